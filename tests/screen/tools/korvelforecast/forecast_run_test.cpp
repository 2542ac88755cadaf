// korvelforecast in-process: the table, its CSV, a team's needs and the games still to
// play, on small seasons written into a scratch folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "common/text.h"
#include "support/screen.h"
#include "tools/korvelforecast/forecast_run.h"
#include "tools/korvelforecast/forecast_table.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Four teams, a double round robin of which two rounds are played: Ash has won all four
// of its games, Birch two, Cedar one with a draw, Dune none.
void write_small_season(const test::Scratch& folder) {
    // The results below give Ash 12 points, Birch 6, Cedar 4 and Dune 1. With 8 of 12 games
    // played, Ash - Dune, Cedar - Ash, Cedar - Birch and Dune - Birch are left, two for each team.
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar", "Dune"});
    test::write_results(folder / "results.kln",
                        {day_of(30, 2, {}), day_of(3, 9, {game("Ash", "Birch", 2, 0), game("Cedar", "Dune", 1, 1)}),
                         day_of(10, 9, {game("Ash", "Cedar", 3, 1), game("Birch", "Dune", 2, 1)}),
                         day_of(17, 9, {game("Dune", "Ash", 0, 1), game("Birch", "Cedar", 1, 0)}),
                         day_of(24, 9, {game("Birch", "Ash", 0, 2), game("Dune", "Cedar", 0, 2)})});
}

// What a run leaves behind: its exit code, and its output both as raw bytes and as the screen's
// text.
struct ForecastRun {
    int code;
    test::Screen screen;
};

// Hands the exit code back without checking it, so that the tests of refused or failed runs can
// use it too. With ansi off the output has to be free of escape sequences.
ForecastRun run(const test::Scratch& folder, const ForecastOptions& options, bool ansi = false) {
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{Console::Keys::lines, ansi});
    const int code = run_korvelforecast(console, folder.path(), options);
    console.flush();
    return {code, test::Screen{out.str()}};
}

// For folders without a fixtures.lst: under the default options such a season has no games left.
ForecastOptions double_schedule() {
    ForecastOptions options;
    options.schedule = RestSource::double_round_robin;
    return options;
}

TEST(Forecast, TableOfADoubleRoundRobinHalfPlayed) {
    test::Scratch folder;
    write_small_season(folder);
    const ForecastRun shown = run(folder, double_schedule());
    EXPECT_EQ(shown.code, 0);
    const std::string text = shown.screen.text();
    EXPECT_NE(text.find("Still to play: what a double round robin still lacks, 4 games, dates unknown."),
              std::string::npos)
        << text;
    // Ash is caught only if Birch beats Cedar and Dune while Ash loses to both, and a
    // level tie counts against Ash at its worst; Dune reaches second by beating Ash and
    // Birch while Cedar draws with Birch.
    EXPECT_NE(text.find(" # Team                 P W D L F A GD Pts Left Most  Places\n"), std::string::npos) << text;
    // Most is the points now plus 3 for each game left: 12 + 2 * 3 = 18.
    EXPECT_NE(text.find(" 1 Ash                  4 4 0 0 8 1 +7  12    2   18  1–2\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 4 Dune                 4 0 1 3 2 6 -4   1    2    7  2–4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("only not ruled out"), std::string::npos);
    // The note about unproved places must be missing, as every bound of so small a season is found
    // in time.
    EXPECT_EQ(text.find("not proved"), std::string::npos);
}

TEST(Forecast, ChampionsOnlyWhenProvedAndInGreenOnATerminal) {
    test::Scratch folder;
    write_small_season(folder);
    // With the double round robin Birch can still reach 6 + 2 * 3 = 12 and draw level with Ash, so
    // no one may be called champions yet.
    EXPECT_EQ(run(folder, double_schedule()).screen.text().find("champions"), std::string::npos);
    // One game left, Cedar against Birch: Birch can reach 9, Ash has 12.
    test::write_file(folder / "fixtures.lst", "unknown scheduled \"Cedar\" \"Birch\"\r\n");
    const ForecastRun shown = run(folder, ForecastOptions{}, true);
    EXPECT_NE(shown.screen.text().find("champions"), std::string::npos) << shown.screen.text();
    EXPECT_EQ(shown.screen.colour_at("champions"), Colour::green);
    EXPECT_NE(shown.screen.raw.find('\x1b'), std::string::npos);
    // The same season without ansi: the raw output is searched because a single escape byte would
    // spoil a redirected file.
    EXPECT_EQ(run(folder, ForecastOptions{}).screen.raw.find('\x1b'), std::string::npos);
}

TEST(Forecast, CsvUnderItsHeader) {
    test::Scratch folder;
    write_small_season(folder);
    ForecastOptions options = double_schedule();
    options.csv = true;
    const ForecastRun shown = run(folder, options);
    const std::vector<std::string> lines = shown.screen.lines();
    // The header and four teams; ASSERT protects the indexing of lines[4] below.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              "place,team,played,won,drawn,overtime_lost,lost,for,against,difference,adjustment,points,left,"
              "most_points,best_place,worst_place");
    // Read against the header: played 4, won 0, drawn 1, lost 3, goals 2:6, adjustment 0, 1 point,
    // 2 games left, at most 7 points, places 2 to 4. Without the chances no further columns
    // follow.
    EXPECT_EQ(lines[4], "4,Dune,4,0,1,0,3,2,6,-4,0,1,2,7,2,4");
}

TEST(Forecast, NeedsOfOneTeam) {
    test::Scratch folder;
    write_small_season(folder);
    ForecastOptions options = double_schedule();
    options.needs = "birch";
    // Asks about first place and the top two, which become the rows "first" and "top 2".
    options.zones.last_places = {1, 2};
    const ForecastRun shown = run(folder, options);
    EXPECT_EQ(shown.code, 0);
    const std::string text = shown.screen.text();
    EXPECT_NE(text.find("Birch: 6 points, 2 games left, at most 12 points."), std::string::npos) << text;
    // Ash already has 12, and that is Birch's most. Birch can finish first with 12 if Ash loses
    // twice, but being level guarantees nothing, hence "never" and no magic number.
    EXPECT_NE(text.find("first     never        12\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Magic number for first: none"), std::string::npos) << text;
    // 10 points are sure to do: with 9, from beating Dune and losing to Cedar, Cedar could still
    // pass with 4 + 6 = 10. 7 is the least that can do: with 6 Birch has lost to Cedar, which then
    // has at least 7.
    EXPECT_NE(text.find("top 2     10           7\n"), std::string::npos) << text;
    // The home name is padded to the longest one, so Dune gets a second blank before the dash.
    EXPECT_NE(text.find("unknown Dune  - Birch"), std::string::npos) << text;
    options.needs = "Elm";
    // A team that is not in the list gives code 2, unlike the code 1 of a season that cannot be
    // read.
    EXPECT_EQ(run(folder, options).code, 2);
}

TEST(Forecast, FixturesByDateWithTheirStatus) {
    test::Scratch folder;
    write_small_season(folder);
    // The lines are out of order on purpose, and the expected order is by date: sorted as text,
    // 1.10 would come before 20.9. Of the six, the cancelled one and the one with Elm do not
    // count, which leaves the 4 games to play.
    test::write_file(folder / "fixtures.lst",
                     "8.10 scheduled \"Ash\" \"Dune\"\r\n"
                     "unknown postponed \"Cedar\" \"Birch\"\r\n"
                     "1.10 scheduled \"Dune\" \"Birch\"\r\n"
                     "20.9 scheduled \"Cedar\" \"Ash\"\r\n"
                     "2.10 cancelled \"Dune\" \"Cedar\"\r\n"
                     "3.10 scheduled \"Elm\" \"Ash\"\r\n");
    ForecastOptions options;
    options.fixtures = true;
    const std::string text = run(folder, options).screen.text();
    EXPECT_NE(text.find("Still to play: 4 games of fixtures.lst."), std::string::npos) << text;
    EXPECT_NE(text.find("1 fixture of fixtures.lst names a team teamlist.lst does not list"), std::string::npos);
    // 20.9 is overdue because results.kln already goes up to 24.9.
    const std::size_t overdue = text.find("20.9    Cedar - Ash"), first = text.find("1.10    Dune  - Birch");
    const std::size_t cancelled = text.find("cancelled"), unknown = text.find("unknown Cedar - Birch");
    // ASSERT, as this position is where the next search starts. The other positions need no such
    // check: a text not found gives npos, the largest value, and one of the comparisons or the
    // last search then fails.
    ASSERT_NE(overdue, std::string::npos) << text;
    EXPECT_NE(text.find("scheduled, overdue", overdue), std::string::npos);
    EXPECT_LT(overdue, first);
    EXPECT_LT(first, cancelled);
    EXPECT_LT(cancelled, unknown);
    EXPECT_NE(text.find("postponed", unknown), std::string::npos);
}

TEST(Forecast, NoFixtureListMeansNoGamesLeft) {
    test::Scratch folder;
    write_small_season(folder);
    const std::string text = run(folder, ForecastOptions{}).screen.text();
    EXPECT_NE(text.find("No fixtures.lst: no games are left to play"), std::string::npos) << text;
    // With nothing left, most equals the points, the place is a single number and Ash is proved
    // first.
    EXPECT_NE(text.find(" 1 Ash                  4 4 0 0 8 1 +7  12    0   12  1      champions\n"), std::string::npos)
        << text;
}

TEST(Forecast, LongNamesAreCutToKeepEightyColumns) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Wolverhampton Wanderers FC", "Brighton & Hove Albion FC"});
    test::write_results(
        folder / "results.kln",
        {day_of(30, 2, {}), day_of(3, 9, {game("Wolverhampton Wanderers FC", "Brighton & Hove Albion FC", 2, 0)})});
    const ForecastRun shown = run(folder, double_schedule());
    // 19 characters and the ellipsis fill the 20 columns of the name.
    EXPECT_NE(shown.screen.text().find("Wolverhampton Wande…"), std::string::npos) << shown.screen.text();
    for (const std::string& line : shown.screen.lines()) EXPECT_LE(utf8_width(line), 80u) << line;
}

// A team's needs and the games still to play keep 80 columns too: a long name in the
// heading, an overdue postponed fixture of two long names, a first place out of reach.
TEST(Forecast, NeedsAndFixturesKeepEightyColumns) {
    test::Scratch folder;
    const std::string longest = "Aurora Borealis Hockey Club of the Far North and the Islands Beyond";
    test::write_team_list(folder / "teamlist.lst",
                          {"Wolverhampton Wanderers FC", "Brighton & Hove Albion FC", longest});
    test::write_results(folder / "results.kln",
                        {day_of(30, 2, {}), day_of(3, 9, {game("Brighton & Hove Albion FC", longest, 2, 0)}),
                         day_of(10, 9, {game(longest, "Brighton & Hove Albion FC", 0, 2)})});
    // Results go up to 10.9, so the postponed game of 1.9 is overdue and gets the longest status
    // text beside two long names.
    test::write_file(folder / "fixtures.lst",
                     "1.9 postponed \"Wolverhampton Wanderers FC\" \"Brighton & Hove Albion FC\"\r\n"
                     "17.9 scheduled \"" +
                         longest + "\" \"Wolverhampton Wanderers FC\"\r\n");
    ForecastOptions options;
    options.fixtures = true;
    const ForecastRun fixtures = run(folder, options);
    EXPECT_NE(fixtures.screen.text().find("postponed, overdue"), std::string::npos) << fixtures.screen.text();
    options.fixtures = false;
    options.needs = longest;
    const ForecastRun needs = run(folder, options);
    EXPECT_NE(needs.screen.text().find("Magic number for first: none"), std::string::npos) << needs.screen.text();
    // The long name lost both its games, so it can reach 0 + 3 = 3 points while Brighton has 6:
    // first place is out of reach. Only the cut end of the heading is checked, as the name does
    // not fit on the line.
    EXPECT_NE(needs.screen.text().find("…: 0 points, 1 game left, at most 3 points."), std::string::npos)
        << needs.screen.text();
    for (const ForecastRun* shown : {&fixtures, &needs}) {
        for (const std::string& line : shown->screen.lines()) EXPECT_LE(utf8_width(line), 80u) << line;
    }
}

// Builds the rows by hand and calls the two writers directly, since a proof that runs out of time
// cannot be brought about reliably with a real season.
TEST(Forecast, APlaceNotProvedInTimeIsLeftEmpty) {
    ForecastSeason season;
    // After the name come games won, lost and drawn, in that order, then goals for and against:
    // Ash has 3 won, 0 lost, 1 drawn and so 10 points.
    season.teams = {TeamStanding{"Ash", 3, 0, 1, 7, 2, 0}, TeamStanding{"Birch", 1, 2, 1, 4, 6, 0}};
    std::vector<ForecastRow> rows(2);
    // The flag in each bound says whether it was proved. Ash's best place is proved and its worst
    // is not, and Birch is the other way round, so both sides are seen empty.
    rows[0] = {0, 1, 10, 5, 25, PlaceRange{{1, true, 1}, {0, false, 2}}};
    rows[1] = {1, 2, 4, 5, 19, PlaceRange{{0, false, 1}, {2, true, 2}}};
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{Console::Keys::lines, false});
    // Both writers go to the same stream, so the checks below search one text with the CSV first
    // and the table after it.
    write_forecast_csv(console, season, rows);
    write_forecast_table(console, season, rows, Zones{}, ProofLimits{std::chrono::milliseconds{1500}});
    console.flush();
    const std::string text = out.str();
    // The unproved bound is an empty field and its comma stays, so the columns do not shift: Ash
    // ends in "1," and Birch in ",,2".
    EXPECT_NE(text.find("\n1,Ash,4,3,1,0,0,7,2,5,0,10,5,25,1,\n2,Birch,4,1,1,0,2,4,6,-2,0,4,5,19,,2\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" 1 Ash                  4 3 1 0 7 2 +5  10    5   25  1–\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 2 Birch                4 1 1 2 4 6 -2   4    5   19  –2\n"), std::string::npos) << text;
    // The time comes from the limits passed in: 1500 ms is shown as 1.5 s.
    EXPECT_NE(text.find("A place left empty was not proved within 1.5 s a question: not proved.\n"), std::string::npos)
        << text;
}

TEST(Forecast, ADoubleRoundRobinOfTooManyTeamsIsRefused) {
    test::Scratch folder;
    std::vector<std::string> names;
    // Counts from 0 to 200, which makes 201 names, one more than the limit.
    for (int t = 0; t < 201; ++t) names.push_back("Team " + std::to_string(t));
    test::write_team_list(folder / "teamlist.lst", names);
    test::write_results(folder / "results.kln", {day_of(30, 2, {})});
    const ForecastRun shown = run(folder, double_schedule());
    EXPECT_EQ(shown.code, 1);
    // The whole screen is compared, so no part of a table may come before the refusal.
    EXPECT_EQ(shown.screen.text(), "--schedule double makes the rest of at most 200 teams; teamlist.lst lists 201\n");
}

TEST(Forecast, AnUnreadableSeasonIsAFileError) {
    // The folder stays empty, so the team list is the first file missed.
    test::Scratch folder;
    const ForecastRun shown = run(folder, ForecastOptions{});
    EXPECT_EQ(shown.code, 1);
    EXPECT_NE(shown.screen.text().find("Cannot open teamlist.lst"), std::string::npos) << shown.screen.text();
}

TEST(Forecast, AFixtureWhoseGameACrashLeftStoredIsNotPlayedAgain) {
    // A crash between storing Birch-Ash on 24.9 and taking its fixture off leaves the
    // fixture and a pending line that names the copies results.kln held before (none).
    test::Scratch folder;
    write_small_season(folder);
    test::write_file(folder / "fixtures.lst",
                     "24.9 scheduled \"Birch\" \"Ash\"\r\n"
                     "unknown scheduled \"Cedar\" \"Birch\"\r\n"
                     "pending 24.9 0 \"Birch\" \"Ash\"\r\n");
    const std::string text = run(folder, ForecastOptions{}).screen.text();
    // Birch - Ash counts once, as a result: Ash has played 4 and has 0 left. Taken as still to
    // play, it would show 1 left and at most 15 points. Only Cedar - Birch remains, which cannot
    // bring Birch past 9.
    EXPECT_NE(text.find(" 1 Ash                  4 4 0 0 8 1 +7  12    0   12  1      champions\n"), std::string::npos)
        << text;
}

}  // namespace
}  // namespace korvel
