// korvelimport --league and --adjust: kept in season.cfg beside the first day once the
// games are in, told, and only told under --check.
#include <gtest/gtest.h>

#include <string>

#include "common/season_facts.h"
#include "support/screen.h"
#include "tools/korvelimport/import_run.h"

namespace korvel {
namespace {

// One game, so 18 August 2018 is also the first day that the checks on season.cfg expect.
const std::string SEASON = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n18/08/2018,Inter,Lazio,0,0\n";

// Writes the same file and imports it with the league italy; t keeps the folder, so a second call
// works on what the first left there.
int import_with(test::ScreenTest& t, bool check_only, const std::vector<std::string>& adjust) {
    test::write_file(t.folder / "season.csv", SEASON);
    ImportRequest request;
    request.files = {t.folder / "season.csv"};
    request.add_teams = true;
    request.check_only = check_only;
    // nullopt means the arguments were read without an error. EXPECT and not ASSERT, since a fatal
    // assertion cannot stand in a function that returns a value.
    EXPECT_EQ(read_league_arguments(std::string("italy"), adjust, request.league), std::nullopt);
    return run_import(t.console, t.folder.path(), request);
}

TEST(ImportLeague, TheLeagueAndTheAdjustmentsAreKeptInSeasonCfg) {
    test::ScreenTest t;
    ASSERT_EQ(import_with(t, true, {"Lazio=-2"}), 0);
    EXPECT_NE(t.screen().text().find("Would keep the league italy and 1 adjustment in season.cfg"), std::string::npos)
        << t.screen().text();
    EXPECT_FALSE(std::filesystem::exists(t.folder / "season.cfg"));
    ASSERT_EQ(import_with(t, false, {"Lazio=-2", "Inter=3"}), 0);
    EXPECT_NE(t.screen().text().find("Kept the league italy and 2 adjustments in season.cfg"), std::string::npos)
        << t.screen().text();
    const SeasonFacts facts = parse_season_facts(test::read_file(t.folder / "season.cfg"));
    EXPECT_EQ(facts.league, "italy");
    // Stops the test if there is no date, as the next line dereferences it.
    ASSERT_TRUE(facts.first_day.has_value());
    EXPECT_EQ(iso_date_text(*facts.first_day), "2018-08-18");
    ASSERT_EQ(facts.adjustments.size(), 2u);
    // The adjustments keep the order they were given in, and the minus sign.
    EXPECT_EQ(facts.adjustments[0].team, "Lazio");
    EXPECT_EQ(facts.adjustments[0].points, -2);
}

}  // namespace
}  // namespace korvel
