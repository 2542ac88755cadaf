// korvel2's period listings (key 7) as built.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/results_file.h"
#include "support/run_program.h"
#include "support/screen.h"
#include "support/teams.h"

namespace korvel {
namespace {

using test::FIVE_TEAMS;

// Feeds korvel2 typed answers and looks for the listings in its output, first with a season of
// three days, then with results.kln removed. The helpers keep both sides short: one types a period
// as day, month, day, month, a line each, the other makes a day with a single game.
std::string date_lines(int first_day, int first_month, int last_day, int last_month) {
    return std::to_string(first_day) + "\n" + std::to_string(first_month) + "\n" + std::to_string(last_day) + "\n" +
           std::to_string(last_month) + "\n";
}

// The score repeats the date, so a listed game shows which day it came from: 30.12 reads 30:12.
DayRecord one_game(int day, int month, const std::string& home = "Hawks", const std::string& guest = "Lynx") {
    return test::day_of(day, month, {test::game(home, guest, day, month)});
}

TEST(PeriodResults, TheBuiltProgramListsAPeriodAndATeamAndSurvivesAMissingFile) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", FIVE_TEAMS);
    test::write_results(folder / "results.kln",
                        {test::day_of(30, 2, {}), one_game(2, 1), one_game(30, 12, "Otters", "Hawks")});
    // The period runs over New Year, from 1.12 to 31.1, so 30.12 must come before 2.1, though the
    // file holds them the other way round. The team's list has 2.1 first, and finds Hawks both at
    // home and as guest.
    const test::ProgramRun run =
        test::run_program(KORVEL2_PATH, folder.path(), "7\n1\n" + date_lines(1, 12, 31, 1) + "\n4\n3\n1\n\n9\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("        Results from 1.12 to 31.1\n\n        30.12 Otters-Hawks   30:12  \n\n"
                           "        2.1 Hawks-Lynx   2:1  \n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("       1. 2.1 Hawks-Lynx  2:1  \n       2. 30.12 Otters-Hawks  30:12  \n"),
              std::string::npos)
        << run.out;

    std::filesystem::remove(folder / "results.kln");
    // Without results.kln, key 7 must give the advice to run mkresults and print neither prompt,
    // and the program must still end normally.
    const test::ProgramRun missing = test::run_program(KORVEL2_PATH, folder.path(), "7\n\n4\n\n9\n");
    EXPECT_EQ(missing.exit_code, 0) << missing.err;
    EXPECT_EQ(missing.out.find("Choose 1-3:"), std::string::npos);
    EXPECT_EQ(missing.out.find("Type 1-4:"), std::string::npos);
    EXPECT_NE(missing.out.find("Run mkresults first"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace korvel
