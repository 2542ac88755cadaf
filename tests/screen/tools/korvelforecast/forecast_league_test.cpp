// korvelforecast under a league's rules: --league and --adjust kept in season.cfg and used
// by the next run, the adjustment in the points, its CSV column and its mark.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/season_facts.h"
#include "support/screen.h"
#include "tools/korvelforecast/forecast_run.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Inter and Lazio level on 7 points, Lazio's goal difference better, Inter's head-to-head.
void write_italian_season(const test::Scratch& folder) {
    // Inter has 4:3 goals and Lazio 11:3. In their two meetings Inter took 4 points (0:0 and 3:2)
    // and Lazio 1, so the two tie-breaks give opposite orders. Milan has 3 points and Roma 0.
    test::write_team_list(folder / "teamlist.lst", {"Lazio", "Inter", "Milan", "Roma"});
    test::write_results(folder / "results.kln",
                        {day_of(19, 8, {game("Inter", "Lazio", 0, 0), game("Lazio", "Milan", 5, 0)}),
                         day_of(26, 8, {game("Lazio", "Inter", 2, 3), game("Roma", "Inter", 0, 1)}),
                         day_of(2, 9, {game("Milan", "Inter", 1, 0), game("Lazio", "Roma", 4, 0)})});
}

// Takes the options by value, so switching CSV on here leaves the caller's copy as it was.
std::string csv_of(const test::Scratch& folder, ForecastOptions options) {
    options.csv = true;
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{Console::Keys::lines, false});
    EXPECT_EQ(run_korvelforecast(console, folder.path(), options), 0);
    console.flush();
    return out.str();
}

TEST(ForecastLeague, LeagueAndAdjustmentsAreKeptAndRankTheTable) {
    test::Scratch folder;
    write_italian_season(folder);
    // A fact that has nothing to do with the league, written first so that the last check can show
    // that it outlives both rewrites of the file.
    test::write_file(folder / "season.cfg", "first-day 2017-08-19\n");
    ForecastOptions options;
    const std::string plain = csv_of(folder, options);
    EXPECT_NE(plain.find("\n1,Lazio,4,"), std::string::npos) << "goal difference first by default\n" << plain;
    // Only fills options.league; season.cfg is changed by the run that follows. ASSERT, because
    // the rest means nothing if the arguments were refused.
    ASSERT_EQ(read_league_arguments(std::string("italy"), {"Inter=-1", "Roma=2"}, options.league), std::nullopt);
    const std::string italian = csv_of(folder, options);
    // Inter's 7 less 1 puts it below Lazio; Roma's 2 added stay below Milan's 3.
    EXPECT_NE(italian.find("\n1,Lazio,4,2,1,0,1,11,3,8,0,7,"), std::string::npos) << italian;
    // The last two fields are the adjustment and the points: 7 - 1 = 6. The goal difference of 1
    // before them is not touched.
    EXPECT_NE(italian.find("\n2,Inter,4,2,1,0,1,4,3,1,-1,6,"), std::string::npos) << italian;
    EXPECT_NE(italian.find("\n4,Roma,2,0,0,0,2,0,5,-5,2,2,"), std::string::npos) << italian;
    // Read back from the disk, since the next run has only this file to learn the league from.
    const SeasonFacts facts = parse_season_facts(test::read_file(folder / "season.cfg"));
    EXPECT_EQ(facts.league, "italy");
    ASSERT_EQ(facts.adjustments.size(), 2u);
    // A later run without the options reads the kept league; =0 takes an adjustment off.
    ForecastOptions later;
    // No league is passed this time, so the order below can only come from the one kept in
    // season.cfg.
    ASSERT_EQ(read_league_arguments(std::nullopt, {"Inter=0", "Roma=0"}, later.league), std::nullopt);
    const std::string kept = csv_of(folder, later);
    // With its point back Inter is level with Lazio on 7, and now the head-to-head decides, where
    // the first run went by goal difference.
    EXPECT_NE(kept.find("\n1,Inter,4,"), std::string::npos) << "the head-to-head puts Inter first\n" << kept;
    EXPECT_NE(kept.find("\n2,Lazio,4,"), std::string::npos) << kept;
    // The whole file is compared: an adjustment set to 0 has its line removed, not kept as =0, and
    // the first-day line is still there.
    EXPECT_EQ(test::read_file(folder / "season.cfg"), "first-day 2017-08-19\nleague italy\n");
}

TEST(ForecastLeague, TheTableMarksAdjustedPointsAndSaysByHowMuch) {
    test::Scratch folder;
    write_italian_season(folder);
    // Milan won one game of two, so 3 - 3 = 0 points, and the star after the 0 leads to the note
    // below the table.
    test::write_file(folder / "season.cfg", "league italy\nadjust Milan=-3\n");
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{Console::Keys::lines, false});
    ASSERT_EQ(run_korvelforecast(console, folder.path(), ForecastOptions{}), 0);
    console.flush();
    const std::string text = test::Screen{out.str()}.text();
    EXPECT_NE(text.find(" 0*"), std::string::npos) << text;
    EXPECT_NE(text.find("* Points adjusted by the league: Milan -3."), std::string::npos) << text;
}

// A kept league that ranks no table of this run, or an adjustment of a team the list does
// not hold, is told, never passed over in silence.
TEST(ForecastLeague, ALeagueThatRanksAnotherKindOrNoneIsTold) {
    test::Scratch folder;
    write_italian_season(folder);
    // Writes season.cfg anew for each case over the same results, then runs with no league option,
    // so a warning can only come from the file. The code must be 0: a warning does not fail the
    // run.
    const auto screen_of = [&folder](const std::string& facts, TableKind kind) {
        test::write_file(folder / "season.cfg", facts);
        ForecastOptions options;
        options.kind = kind;
        std::istringstream in;
        std::ostringstream out;
        Console console(in, out, Console::Options{Console::Keys::lines, false});
        EXPECT_EQ(run_korvelforecast(console, folder.path(), options), 0);
        console.flush();
        return test::Screen{out.str()}.text();
    };
    EXPECT_NE(screen_of("league nhl\n", TableKind::football)
                  .find("Warning: league nhl ranks --table nhl; this table keeps its own order\n"),
              std::string::npos);
    // The line break inside the expected text is where the screen wraps the sentence.
    EXPECT_NE(screen_of("league mars\n", TableKind::football)
                  .find("Warning: season.cfg names the league mars,\nwhich korvelforecast has no rules for"),
              std::string::npos);
    // Milna is Milan misspelt. The adjustment has no team to go to, and the warning is what lets
    // the user notice.
    EXPECT_NE(screen_of("adjust Milna=-3\n", TableKind::football)
                  .find("Warning: season.cfg adjusts the points of Milna,\nwhich teamlist.lst does not list"),
              std::string::npos);
    // The other half of the rule: a league that fits the table, an adjustment of a listed team and
    // an empty season.cfg must all stay without a warning.
    EXPECT_EQ(screen_of("league nhl\n", TableKind::nhl).find("Warning"), std::string::npos);
    EXPECT_EQ(screen_of("adjust Milan=-3\n", TableKind::football).find("Warning"), std::string::npos);
    EXPECT_EQ(screen_of("league italy\n", TableKind::football).find("Warning"), std::string::npos);
    EXPECT_EQ(screen_of("", TableKind::nhl).find("Warning"), std::string::npos);
}

}  // namespace
}  // namespace korvel
