// End to end: a fresh season from mkresults, a day added through korvel2 and listed again.
#include <gtest/gtest.h>

#include "common/results_file.h"
#include "support/run_program.h"
#include "support/screen.h"

namespace korvel {
namespace {

TEST(Korvel2EndToEnd, AddsADayAndListsIt) {
    test::Scratch folder;
    ASSERT_EQ(test::run_program(MKRESULTS_PATH, folder.path(), "\n").exit_code, 0);
    test::write_team_list(folder / "teamlist.lst", {"Alpha", "Beta", "Gamma"});

    // Teams are chosen by their place in the list, so 1, 87, 2, 80, y gives Alpha-Beta 87:80 OT.
    // The n after it keeps the day open for 3, 101, 1, 99, n, which is Gamma-Alpha without
    // overtime, and the last y stores the day.
    const std::string add = "2\n12\n3\n1\n87\n2\n80\ny\nn\n3\n101\n1\n99\nn\ny\n";
    const std::string list_date = "1\n12\n3\n\n";
    const std::string list_all = "3\n\n";
    const test::ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), add + list_date + list_all + "9\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The search starts at the echoed month so that it can only match the one-date listing. A game
    // without overtime still ends in two blanks.
    EXPECT_NE(run.out.find("Enter month: 3\n\n      Alpha-Beta  87:80 OT\n      Gamma-Alpha  101:99  \n\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("           All results!\n\n       Date:12.3\n       1.Alpha-Beta  87:80 OT\n"
                           "       2.Gamma-Alpha  101:99  \n\n"),
              std::string::npos)
        << run.out;

    const std::vector<DayRecord> records = test::read_results(folder / "results.kln");
    // mkresults wrote the sentinel, and both games share the one record appended after it.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].is_sentinel());
    EXPECT_EQ(records[1].complete, 1);
    EXPECT_EQ(records[1].games[1].guest.view(), "Alpha");
    EXPECT_TRUE(records[1].games[2].is_empty());
}

TEST(Korvel2EndToEnd, NoResultsFileIsToldAndNothingIsWritten) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Alpha", "Beta"});
    const test::ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "2\n12\n3\n\n9\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(
        run.out.find("Enter month: 3\nCannot open results.kln: No such file or directory. Run mkresults first.\n"),
        std::string::npos)
        << run.out;
    // The missing file is told right after the date, before any team is asked for.
    EXPECT_EQ(run.out.find("Choose home team"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "results.kln"));
}

TEST(Korvel2EndToEnd, EndOfInputInTheMiddleOfADayAddsNothing) {
    test::Scratch folder;
    ASSERT_EQ(test::run_program(MKRESULTS_PATH, folder.path(), "\n").exit_code, 0);
    test::write_team_list(folder / "teamlist.lst", {"Alpha", "Beta"});
    const std::string before = test::read_file(folder / "results.kln");
    // The first game is complete, but the input stops after the second game's home team. The day
    // is stored only by the final y, so even the finished game must not reach the file.
    const test::ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "2\n12\n3\n1\n87\n2\n80\ny\nn\n1\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(test::read_file(folder / "results.kln"), before);
}

}  // namespace
}  // namespace korvel
