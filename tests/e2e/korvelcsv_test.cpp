// korvelcsv as built: a season out to results.csv and back into a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/results_file.h"
#include "support/generated_season.h"
#include "support/run_program.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::games_of;
using test::generate_season;
using test::GeneratedSeason;

TEST(Korvelcsv, RoundTripThroughTheBuiltPrograms) {
    const GeneratedSeason season = generate_season(30, 5);
    test::Scratch old_season;
    test::write_team_list(old_season / "teamlist.lst", season.teams);
    test::write_results(old_season / "results.kln", season.records);
    // The input is a script with one answer per line, and it has to end with the menu's 3: a run
    // whose input stops early exits with 1, as the last case below shows.
    const test::ProgramRun written = test::run_program(KORVELCSV_PATH, old_season.path(), "1\n\n3\n");
    ASSERT_EQ(written.exit_code, 0) << written.err;
    EXPECT_NE(written.out.find("  Choose 1-3   1\n"), std::string::npos);
    EXPECT_EQ(written.out.find('\x1b'), std::string::npos) << "no escape sequences into a pipe";

    test::Scratch fresh;
    // Only the team list and the CSV are carried over, so the games compared below cannot come
    // from the old results.kln.
    std::filesystem::copy_file(old_season / "teamlist.lst", fresh / "teamlist.lst");
    std::filesystem::copy_file(old_season / "results.csv", fresh / "results.csv");
    ASSERT_EQ(test::run_program(MKRESULTS_PATH, fresh.path(), "\n").exit_code, 0);
    const test::ProgramRun added = test::run_program(KORVELCSV_PATH, fresh.path(), "2\n\n1\ny\n\n3\n");
    ASSERT_EQ(added.exit_code, 0) << added.err;
    EXPECT_NE(added.out.find("Added 31 days, "), std::string::npos) << added.out;
    // Both sides go through games_of, so the comparison covers what it extracts, not the raw
    // records.
    EXPECT_EQ(games_of(test::read_results(fresh / "results.kln")), games_of(season.records));
    // The fresh results.csv began as a copy, so this checks that adding from it left it unchanged.
    EXPECT_EQ(test::read_file(fresh / "results.csv"), test::read_file(old_season / "results.csv"));

    // Input stops right after menu choice 2, which must end in an error, not a hang or a clean
    // exit.
    const test::ProgramRun ended = test::run_program(KORVELCSV_PATH, fresh.path(), "2\n");
    EXPECT_EQ(ended.exit_code, 1);
    EXPECT_NE(ended.err.find("korvelcsv: standard input ended"), std::string::npos);
}

}  // namespace
}  // namespace korvel
