// korvelweb as built: its page, its --output and its arguments.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/results_file.h"
#include "support/run_program.h"
#include "support/screen.h"
#include "support/small_season.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

using test::small_season;

// Runs the built korvelweb again and again in one scratch folder, so each run starts from the
// files the earlier ones left. A plain run writes season.html, and its text is kept as the measure
// for a page written elsewhere. Runs with bad arguments follow, and the last checks count what
// stands in the folder, so a run added here that leaves a file changes that count.
TEST(Korvelweb, RunAsBuiltWithItsArguments) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar"});
    test::write_results(folder / "results.kln", small_season());
    const test::ProgramRun plain = test::run_program(KORVELWEB_PATH, folder.path(), "");
    EXPECT_EQ(plain.exit_code, 0) << plain.out << plain.err;
    EXPECT_EQ(plain.out, "Wrote season.html: 4 days, 4 games, 3 teams\n");
    const std::string page = test::read_file(folder / "season.html");

    // The same arguments run twice, before and after share is made: korvelweb does not create the
    // folder, and reports the failure on standard output with exit code 1, not the 2 of a wrong
    // argument.
    const test::ProgramRun other =
        test::run_program(KORVELWEB_PATH, folder.path(), "", {"--output", "share/page.html"});
    EXPECT_EQ(other.exit_code, 1) << "no such folder";
    EXPECT_NE(other.out.find("Cannot "), std::string::npos) << other.out;
    std::filesystem::create_directory(folder / "share");
    const test::ProgramRun elsewhere =
        test::run_program(KORVELWEB_PATH, folder.path(), "", {"--output", "share/page.html"});
    EXPECT_EQ(elsewhere.exit_code, 0) << elsewhere.out;
    EXPECT_EQ(elsewhere.out, "Wrote share/page.html: 4 days, 4 games, 3 teams\n");
    // The page's text must not depend on where it is written: only the "Wrote" line names the
    // path.
    EXPECT_EQ(test::read_file(folder / "share/page.html"), page);

    const test::ProgramRun help = test::run_program(KORVELWEB_PATH, folder.path(), "", {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("season.html"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--output FILE"), std::string::npos) << help.out;

    // An unknown option, and --output with no value after it. Both must leave standard output
    // empty and explain themselves on standard error.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--colour"}, {"--output"}}) {
        const test::ProgramRun wrong = test::run_program(KORVELWEB_PATH, folder.path(), "", bad);
        EXPECT_EQ(wrong.exit_code, 2) << bad[0];
        EXPECT_EQ(wrong.out, "") << bad[0];
        EXPECT_NE(wrong.err, "") << bad[0];
    }
    struct Refused {
        std::vector<std::string> arguments;
        std::string err;
    };
    // The messages are compared whole, so a change of wording in korvelweb must be made here too.
    // "--tables nba" and "--tables=nhl" count as one option given twice. "pages/" does not exist
    // and is refused for its closing slash; "share" has no slash and is refused because the folder
    // was made above.
    const std::vector<Refused> refused = {
        {{"--output", "a.html", "--output", "b.html"},
         "korvelweb: option '--output' is given twice; see 'korvelweb --help'\n"},
        {{"--title", "A", "--title", "B"}, "korvelweb: option '--title' is given twice; see 'korvelweb --help'\n"},
        {{"--tables", "nba", "--tables=nhl"}, "korvelweb: option '--tables' is given twice; see 'korvelweb --help'\n"},
        {{"--output", "share/"},
         "korvelweb: --output 'share/' names a folder; the page needs a file name; see 'korvelweb --help'\n"},
        {{"--output", "pages/"},
         "korvelweb: --output 'pages/' names a folder; the page needs a file name; see 'korvelweb --help'\n"},
        {{"--output", "share"},
         "korvelweb: --output 'share' is a folder; the page needs a file name; see 'korvelweb --help'\n"},
        {{"--output", "/dev/stdout"},
         "korvelweb: --output '/dev/stdout' is not a file of its own: korvelweb puts the page in place as a new file, "
         "and "
         "says what it wrote on standard output; give a file name; see 'korvelweb --help'\n"},
        {{"--output", "/proc/self/fd/1"},
         "korvelweb: --output '/proc/self/fd/1' is not a file of its own: korvelweb puts the page in place as a new "
         "file, and says what it wrote on standard output; give a file name; see 'korvelweb --help'\n"},
    };
    for (const Refused& r : refused) {
        const test::ProgramRun run = test::run_program(KORVELWEB_PATH, folder.path(), "", r.arguments);
        EXPECT_EQ(run.exit_code, 2) << r.err;
        EXPECT_EQ(run.out, "") << r.err;
        EXPECT_EQ(run.err, r.err);
    }
    // The season's files, the page and the season lock; no temporary file left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5) << "no temporary file left";
    // The lock is one of the five entries, beside teamlist.lst, results.kln, season.html and
    // share. The count does not go into share, so page.html there is not in it.
    EXPECT_TRUE(std::filesystem::exists(folder / ".korvel.lock"));
}

}  // namespace
}  // namespace korvel
