// korvel2's tables as built: key 8 writes schedule.tbl until the options switch it off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/results_file.h"
#include "support/run_program.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Builds a season of two teams with mkteams and mkresults, adds one game to it, and runs korvel2
// twice with typed keys. The first run must write the table to schedule.tbl, the second, with the
// option changed first, must only show it.
TEST(Korvel2Tables, KeyEightWritesTheScheduleFileUntilOptionsCancelIt) {
    test::Scratch folder;
    ASSERT_EQ(test::run_program(MKTEAMS_PATH, folder.path(), "2\nAsh\nBirch\n").exit_code, 0);
    ASSERT_EQ(test::run_program(MKRESULTS_PATH, folder.path(), "\n").exit_code, 0);
    std::vector<DayRecord> season = test::read_results(folder / "results.kln");
    season.push_back(day_of(1, 10, {game("Birch", "Ash", 1, 3)}));
    test::write_results(folder / "results.kln", season);

    const test::ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "8\n1\n3\n\n9\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Ash won 3:1 away: one win, goals 3 and 1, 3 points. The file ends its lines with CR LF, the
    // screen with LF alone.
    const std::string rows = "Ash           1   0   0   3    1     3  \r\nBirch         0   0   1   1    3     0  \r\n";
    EXPECT_EQ(test::read_file(folder / "schedule.tbl"), rows);
    EXPECT_NE(run.out.find("          -European football-        \n"), std::string::npos) << run.out;

    // The second run would write the same rows again, so a marker text is put in the file to show
    // whether it was touched.
    test::write_file(folder / "schedule.tbl", "kept\r\n");
    const test::ProgramRun cancelled = test::run_program(KORVEL2_PATH, folder.path(), "0\n2\n8\n1\n3\n\n9\n");
    ASSERT_EQ(cancelled.exit_code, 0) << cancelled.err;
    EXPECT_EQ(test::read_file(folder / "schedule.tbl"), "kept\r\n");
    EXPECT_NE(cancelled.out.find("Ash           1   0   0   3    1     3  \n"), std::string::npos) << cancelled.out;
}

}  // namespace
}  // namespace korvel
