// korvelimport's team list on the screen, in process: names likely one team are told
// with the --rename arguments that join them before a list is made or added to,
// --distinct adds them all the same, and renames that make a team play itself are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen.h"
#include "tools/korvelimport/import_run.h"

namespace korvel {
namespace {

// korvelimport's screen, in process, for files written into its folder.
struct NamesScreen {
    // The folder and the screen last as long as the struct, so a second run finds the files the
    // first one left, and its text follows the text before it.
    test::ScreenTest t;
    ImportRequest request;
    // Writes each named text into the folder and imports just those files; the result is
    // run_import's exit code. The file list is emptied first, or a second call would import the
    // paths of the first again. The other settings, such as renames and distinct, stay as the test
    // left them.
    int run(const std::vector<std::pair<std::string, std::string>>& files) {
        request.files.clear();
        for (const auto& [name, text] : files) {
            test::write_file(t.folder / name.c_str(), text);
            request.files.push_back(t.folder / name.c_str());
        }
        return run_import(t.console, t.folder.path(), request);
    }
    std::string text() const { return t.screen().text(); }
};

const std::string SPELLED_TWO_WAYS =
    "Date,HomeTeam,AwayTeam,FTHG,FTAG\n"
    "03/08/2019,Leeds United,Bristol City,1,1\n"
    "04/08/2019,Bristol City FC,Hull City,2,0\n"
    "10/08/2019,Hull City,Leeds United FC,0,2\n"
    "17/08/2019,Leeds United,Hull City,1,0\n";

TEST(ImportNames, NamesLikelyOneTeamAreToldWithTheirRenamesBeforeANewListIsMade) {
    NamesScreen s;
    EXPECT_EQ(s.run({{"E1.csv", SPELLED_TWO_WAYS}}), 1);
    // The spelling with more rows is the one to keep: Leeds United by 2 to 1. Bristol City ties 1
    // to 1, and the one kept is both the first met and the one without the affix.
    EXPECT_EQ(s.text(),
              "'Leeds United' (2 rows) and 'Leeds United FC' (1 row) look like one team: "
              "--rename 'Leeds United FC=Leeds United'\n"
              "'Bristol City' (1 row) and 'Bristol City FC' (1 row) look like one team: "
              "--rename 'Bristol City FC=Bristol City'\n"
              "To join them all: --rename 'Leeds United FC=Leeds United' --rename 'Bristol City FC=Bristol City'\n"
              "Nothing added: 2 groups of names look like one team (they differ only in case, blanks, punctuation or "
              "a club affix). Join them with the --rename arguments above, or give --distinct if they are different "
              "teams\n");
    EXPECT_EQ(s.t.screen().colour_at("Nothing added"), Colour::red);
    // A refusal comes before either file is made, so the run with renames below still starts from
    // a folder without a list.
    EXPECT_FALSE(std::filesystem::exists(s.t.folder / "teamlist.lst"));
    EXPECT_FALSE(std::filesystem::exists(s.t.folder / "results.kln"));

    // The printed arguments join them.
    s.request.renames = {{"Leeds United FC", "Leeds United"}, {"Bristol City FC", "Bristol City"}};
    EXPECT_EQ(s.run({{"E1.csv", SPELLED_TWO_WAYS}}), 0) << s.text();
    // The list is its count, then the names in alphabetical order, not in the order of the rows,
    // with CR LF after each line.
    EXPECT_EQ(test::read_file(s.t.folder / "teamlist.lst"), "3\r\nBristol City\r\nHull City\r\nLeeds United\r\n");
}

TEST(ImportNames, DistinctSaysNamesThatLookAlikeAreDifferentTeams) {
    NamesScreen s;
    s.request.distinct = true;
    EXPECT_EQ(s.run({{"E1.csv", SPELLED_TWO_WAYS}}), 0) << s.text();
    EXPECT_NE(s.text().find("Made teamlist.lst of 5 teams\n"), std::string::npos) << s.text();

    // Adding a name to a list: told the same way, and --add-teams --distinct adds it.
    test::ScreenTest& t = s.t;
    // Clears distinct, which would let the new name through untold. The list of five teams stays
    // in the folder.
    s.request = {};
    s.request.add_teams = true;
    const std::string more = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n24/08/2019,hull city,Leeds United,0,0\n";
    EXPECT_EQ(s.run({{"more.csv", more}}), 1);
    EXPECT_NE(s.text().find("'Hull City' (in teamlist.lst) and 'hull city' (1 row) look like one team: "
                            "--rename 'hull city=Hull City'\n"),
              std::string::npos)
        << s.text();
    EXPECT_NE(s.text().find("or give --add-teams --distinct if they are different teams\n"), std::string::npos);
    s.request.distinct = true;
    EXPECT_EQ(s.run({{"more.csv", more}}), 0) << s.text();
    // The search is for a whole line in lower case, so the Hull City already listed cannot match.
    EXPECT_NE(test::read_file(t.folder / "teamlist.lst").find("\r\nhull city\r\n"), std::string::npos);
}

TEST(ImportNames, RenamesThatMakeATeamPlayItselfAreRefused) {
    NamesScreen s;
    s.request.distinct = true;
    s.request.renames = {{"Leeds United FC", "Hull City"}};
    EXPECT_EQ(s.run({{"E1.csv", SPELLED_TWO_WAYS}}), 2);
    EXPECT_EQ(s.text(),
              "Nothing added: --rename would make E1.csv line 4 (Hull City-Leeds United FC) a game of "
              "'Hull City' against itself\n");
    s.request.renames = {{"Leeds United", "Bristol"}, {"Bristol City", "Bristol"}};
    EXPECT_EQ(s.run({{"E1.csv", SPELLED_TWO_WAYS}}), 2);
    EXPECT_NE(s.text().find("E1.csv line 2 (Leeds United-Bristol City) a game of 'Bristol' against itself\n"),
              std::string::npos)
        << s.text();
    EXPECT_FALSE(std::filesystem::exists(s.t.folder / "results.kln"));
}

}  // namespace
}  // namespace korvel
