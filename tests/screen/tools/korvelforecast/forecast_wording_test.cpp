// korvelforecast's words where a count is one, a place is proved, nothing is left to play,
// a name is cut or places are shared: each screen says it once and as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/screen.h"
#include "tools/korvelforecast/backtest_run.h"
#include "tools/korvelforecast/forecast_run.h"
#include "tools/korvelforecast/forecast_table.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Three teams, one game played (Ash beat Birch) and the fixtures given.
void write_one_game_season(const test::Scratch& folder, const std::string& fixtures) {
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar"});
    test::write_results(folder / "results.kln", {day_of(30, 2, {}), day_of(3, 9, {game("Ash", "Birch", 2, 0)})});
    test::write_file(folder / "fixtures.lst", fixtures);
}

// The screen's text with its lines joined by blanks, so that a wrapped sentence reads whole.
std::string joined_text(const test::Scratch& folder, const ForecastOptions& options) {
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{Console::Keys::lines, false});
    EXPECT_EQ(run_korvelforecast(console, folder.path(), options), 0);
    console.flush();
    std::string text = test::Screen{out.str()}.text();
    for (char& ch : text)
        if (ch == '\n') ch = ' ';
    return text;
}

ForecastOptions chances_of(std::size_t runs) {
    ForecastOptions options;
    options.chances = true;
    options.chance.runs = runs;
    options.chance.threads = 1;
    return options;
}

TEST(ForecastWording, ACountOfOneTakesTheSingular) {
    struct Case {
        std::size_t runs;
        std::string fixtures;
        std::string said;
    };
    const std::string one = "unknown scheduled \"Cedar\" \"Ash\"\r\n";
    const std::string two = one + "unknown scheduled \"Birch\" \"Cedar\"\r\n";
    const std::vector<Case> cases{
        {1, one,
         "Chances from 1 simulated run-in (seed 1) of the 1 game left, by a model fitted to the 1 game played."},
        {2, two,
         "Chances from 2 simulated run-ins (seed 1) of the 2 games left, by a model fitted to the 1 game played."},
    };
    for (const Case& c : cases) {
        test::Scratch folder;
        write_one_game_season(folder, c.fixtures);
        const std::string text = joined_text(folder, chances_of(c.runs));
        EXPECT_NE(text.find(c.said), std::string::npos) << text;
    }
}

TEST(ForecastWording, OneFixtureOfUnknownTeamsNamesATeam) {
    const std::string known = "unknown scheduled \"Cedar\" \"Ash\"\r\n";
    const std::string stray = "unknown scheduled \"Elm\" \"Ash\"\r\n";
    const std::vector<std::pair<std::string, std::string>> cases{
        {known + stray, "Warning: 1 fixture of fixtures.lst names a team teamlist.lst does not list; left out"},
        {known + stray + stray, "Warning: 2 fixtures of fixtures.lst name a team teamlist.lst does not list; left out"},
    };
    for (const auto& [fixtures, said] : cases) {
        test::Scratch folder;
        write_one_game_season(folder, fixtures);
        const std::string text = joined_text(folder, ForecastOptions{});
        EXPECT_NE(text.find(said), std::string::npos) << text;
    }
}

// Ash drew with Birch and plays Cedar: one point, as the needs and the chances say it.
TEST(ForecastWording, OnePointTakesTheSingular) {
    test::Scratch folder;
    write_one_game_season(folder, "unknown scheduled \"Cedar\" \"Ash\"\r\n");
    test::write_results(folder / "results.kln", {day_of(30, 2, {}), day_of(3, 9, {game("Ash", "Birch", 1, 1)})});
    ForecastOptions needs;
    needs.needs = "Ash";
    ForecastOptions chances = chances_of(10);
    chances.team = "Ash";
    const std::vector<std::pair<ForecastOptions, std::string>> cases{
        {needs, "Ash: 1 point, 1 game left, at most 4 points."},
        {chances, "Ash: 1 point now, "},
    };
    for (const auto& [options, said] : cases) {
        const std::string text = joined_text(folder, options);
        EXPECT_NE(text.find(said), std::string::npos) << text;
    }
}

TEST(ForecastWording, TheBackTestCountsItsRuns) {
    for (const auto& [runs, said] : std::vector<std::pair<std::size_t, std::string>>{
             {1, "Back-test: 1 simulated run-in a season (seed 1)"},
             {200, "Back-test: 200 simulated run-ins a season (seed 1)"}}) {
        std::istringstream in;
        std::ostringstream out;
        Console console(in, out, Console::Options{Console::Keys::lines, false});
        BacktestOptions options;
        options.runs = runs;
        options.seed = 1;
        write_backtest(console, {}, options);
        console.flush();
        EXPECT_NE(out.str().find(said), std::string::npos) << out.str();
    }
}

// Ash has beaten both; Cedar against Birch is the one game left: Ash's first place is
// proved, the others open.
TEST(ForecastWording, AProvedPlaceReadsAsProved) {
    test::Scratch folder;
    write_one_game_season(folder, "unknown scheduled \"Cedar\" \"Birch\"\r\n");
    test::write_results(folder / "results.kln", {day_of(30, 2, {}), day_of(3, 9, {game("Ash", "Birch", 2, 0)}),
                                                 day_of(10, 9, {game("Cedar", "Ash", 0, 1)})});
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Ash", "; place 1 proved."},
        {"Birch", "; places 2–3 not ruled out."},
    };
    for (const auto& [team, said] : cases) {
        ForecastOptions options = chances_of(100);
        options.team = team;
        const std::string text = joined_text(folder, options);
        EXPECT_NE(text.find(said), std::string::npos) << text;
    }
}

TEST(ForecastWording, NoGamesLeftToPlayIsSaidOnce) {
    test::Scratch folder;
    write_one_game_season(folder, "unknown scheduled \"Cedar\" \"Birch\"\r\n");
    ForecastOptions options;
    options.needs = "Ash";
    const std::string ash = joined_text(folder, options);
    EXPECT_NE(ash.find("No games left to play."), std::string::npos) << ash;
    EXPECT_EQ(ash.find("Games left to play:"), std::string::npos) << ash;
    options.needs = "Birch";
    const std::string birch = joined_text(folder, options);
    EXPECT_NE(birch.find("Games left to play: unknown Cedar - Birch"), std::string::npos) << birch;
    EXPECT_EQ(birch.find("No games left"), std::string::npos) << birch;
}

TEST(ForecastWording, ACutNameEndsInItsLastCharacterBeforeTheEllipsis) {
    const std::vector<std::tuple<std::string, std::size_t, std::string>> cases{
        {"Brighton & Hove Albion FC", 20, "Brighton & Hove Alb…"},
        {"Brighton & Hove Albion FC", 12, "Brighton &…"},
        {"Brighton & Hove Albion FC", 11, "Brighton &…"},
        {"Brighton & Hove Albion FC", 10, "Brighton…"},
        {"Brighton & Hove Albion FC", 25, "Brighton & Hove Albion FC"},
    };
    for (const auto& [name, width, shown] : cases) EXPECT_EQ(fitted_name(name, width), shown) << width;
}

// Ash and Birch are level in everything, as are Cedar and Dune: under the Premier League's
// rules a play-off would part them, so the chances number the places as the table does.
TEST(ForecastWording, SharedPlacesAreNumberedAsTheTableShowsThem) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar", "Dune"});
    test::write_results(folder / "results.kln",
                        {day_of(30, 2, {}), day_of(3, 9, {game("Ash", "Birch", 1, 1), game("Cedar", "Dune", 0, 0)}),
                         day_of(10, 9, {game("Birch", "Ash", 1, 1), game("Dune", "Cedar", 0, 0)})});
    test::write_file(folder / "fixtures.lst", "unknown scheduled \"Ash\" \"Cedar\"\r\n");
    test::write_file(folder / "season.cfg", "league england\n");
    const std::string table = joined_text(folder, ForecastOptions{});
    EXPECT_NE(table.find(" 1 Ash "), std::string::npos) << table;
    EXPECT_NE(table.find(" 1 Birch "), std::string::npos) << table;
    const std::string chances = joined_text(folder, chances_of(100));
    for (const char* row : {" 1 Ash ", " 1 Birch ", " 3 Cedar ", " 3 Dune "})
        EXPECT_NE(chances.find(row), std::string::npos) << row << "\n" << chances;
    EXPECT_EQ(chances.find(" 2 Birch "), std::string::npos) << chances;
}

// No game played and none left: the order is only the tie-break, so nothing is marked.
TEST(ForecastWording, AnEmptySeasonMarksNoTeam) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar"});
    test::write_results(folder / "results.kln", {day_of(30, 2, {})});
    const std::string empty = joined_text(folder, ForecastOptions{});
    EXPECT_NE(empty.find(" 1 Ash "), std::string::npos) << empty;
    EXPECT_EQ(empty.find("champions"), std::string::npos) << empty;
    // Once a game is played, a season with none left proves its places again.
    std::filesystem::remove(folder / "fixtures.lst");
    test::write_results(folder / "results.kln", {day_of(30, 2, {}), day_of(3, 9, {game("Ash", "Birch", 2, 0)})});
    const std::string played = joined_text(folder, ForecastOptions{});
    EXPECT_NE(played.find("champions"), std::string::npos) << played;
}

}  // namespace
}  // namespace korvel
