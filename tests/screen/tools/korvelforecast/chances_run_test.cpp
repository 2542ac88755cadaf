// korvelforecast --chances in-process: the screen, the CSV columns and one team, on a small
// season early on, held to what the place bounds prove.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/text.h"
#include "support/screen.h"
#include "tools/korvelforecast/forecast_run.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Four teams after two rounds of a double round robin: Oak has won both, Pine and Yew one
// each, Elm none, and four more rounds to play.
void write_early_season(const test::Scratch& folder) {
    // The four games give Oak 6 points, Pine and Yew 3 each and Elm 0. Every count the tests below
    // expect follows from these scores, so changing one means working the numbers out again.
    test::write_team_list(folder / "teamlist.lst", {"Oak", "Pine", "Yew", "Elm"});
    test::write_results(folder / "results.kln",
                        {day_of(30, 2, {}), day_of(3, 9, {game("Oak", "Pine", 3, 0), game("Yew", "Elm", 2, 1)}),
                         day_of(10, 9, {game("Elm", "Oak", 0, 2), game("Pine", "Yew", 1, 0)})});
}

// Runs the tool against string streams and returns the raw output. The exit code is checked with
// EXPECT_EQ because gtest's ASSERT macros return without a value and so do not compile in a
// function that returns a string.
std::string run(const test::Scratch& folder, const ForecastOptions& options, int expected_code = 0) {
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{Console::Keys::lines, false});
    EXPECT_EQ(run_korvelforecast(console, folder.path(), options), expected_code);
    // Flushed before out is read, so that output the console may still hold is in the string.
    console.flush();
    return out.str();
}

// The folder gets no fixtures.lst, so the games left have to come from the double round robin: 4
// teams make 12 games, less the 4 played leaves 8. Seed, threads and runs are all set here so that
// the result does not hang on defaults.
ForecastOptions chances(std::uint64_t seed = 1, unsigned threads = 1) {
    ForecastOptions options;
    options.schedule = RestSource::double_round_robin;
    options.chances = true;
    options.chance.runs = 4000;
    options.chance.seed = seed;
    options.chance.threads = threads;
    return options;
}

// Splits at every comma and knows no quoting, so it suits only team names without commas. An empty
// field in the middle is kept, an empty last one is dropped, and an empty line gives no fields at
// all.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

TEST(Chances, ScreenFitsEightyColumnsAndSaysTheModelKnowsLittleEarlyOn) {
    test::Scratch folder;
    write_early_season(folder);
    const test::Screen screen{run(folder, chances())};
    // The width is counted in columns, not bytes: the dash in 10–90 takes three bytes in UTF-8 but
    // one column.
    for (const std::string& line : screen.lines()) EXPECT_LE(utf8_width(line), 80u) << line;
    const std::string text = screen.text();
    EXPECT_NE(text.find("of the 8 games left, by a model\nfitted to the 4 games played."), std::string::npos) << text;
    // The 2 here is games per team, not the 4 games of the whole league.
    EXPECT_NE(text.find("After 2 games the model knows little: the chances stay close to even."), std::string::npos);
    EXPECT_NE(text.find("  Pts  Expected  10–90   First  Places\n 1 Oak"), std::string::npos) << text;
    EXPECT_NE(text.find("Chance of each place in %"), std::string::npos);
}

TEST(Chances, CsvAddsPointsAndPlacesWithZeroAndOneOnlyWhereProved) {
    test::Scratch folder;
    write_early_season(folder);
    ForecastOptions options = chances();
    options.csv = true;
    const test::Screen screen{run(folder, options)};
    std::vector<std::string> lines = screen.lines();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    // One header and four teams, once the blank lines at the end are gone. ASSERT stops the test
    // here, before the lines are indexed.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::string(FORECAST_CSV_HEADER) + ",expected_points,points_p10,points_p90,p1,p2,p3,p4");
    for (std::size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::string> fields = fields_of(lines[row]);
        // 16 columns of the plain table, 3 for the points and 4 for the places make 23. Columns 14
        // and 15 are the best and worst place, 16 to 18 the expected points, p10 and p90, and 19
        // to 22 the places, hence 18 + place below.
        ASSERT_EQ(fields.size(), 23u) << lines[row];
        // Both bounds must have been proved for the checks below: an unproved one is an empty
        // field, which atoi reads as 0.
        const int best = std::atoi(fields[14].c_str()), worst = std::atoi(fields[15].c_str());
        double sum = 0;
        for (int place = 1; place <= 4; ++place) {
            const std::string& p = fields[18 + static_cast<std::size_t>(place)];
            const double chance = std::atof(p.c_str());
            sum += chance;
            EXPECT_EQ(p.size(), 6u) << p;
            // With bounds 1 and 3, place 4 is impossible and places 1 to 3 are open. With bounds 2
            // and 2, place 2 is certain and the other three are impossible.
            const bool impossible = place < best || place > worst, certain = best == worst && place == best;
            // An open place has to stay between 0.0001 and 0.9999 even if none or all of the 4000
            // runs ended there, since runs prove nothing. The exact 0 and 1 are kept for what the
            // bounds prove.
            if (impossible) EXPECT_EQ(p, "0.0000") << lines[row];
            else if (certain) EXPECT_EQ(p, "1.0000") << lines[row];
            else EXPECT_TRUE(chance >= 0.0001 && chance <= 0.9999) << lines[row];
        }
        // The four chances are rounded one by one to four decimals and open ones are kept off 0
        // and 1, so their sum may miss 1 by a little.
        EXPECT_NEAR(sum, 1.0, 0.003) << lines[row];
        EXPECT_LE(std::atof(fields[17].c_str()), std::atof(fields[18].c_str()));  // p10 at most p90
    }
}

TEST(Chances, APointsAdjustmentCountsInTodaysPointsAndInEveryRun) {
    test::Scratch folder;
    write_early_season(folder);
    test::write_file(folder / "season.cfg", "adjust Oak=-6\n");
    ForecastOptions options = chances();
    options.csv = true;
    const test::Screen csv{run(folder, options)};
    // Without this flag the test would pass with no row for Oak, as the checks in the loop would
    // not run.
    bool seen = false;
    for (const std::string& line : csv.lines()) {
        const std::vector<std::string> fields = fields_of(line);
        // The size is tested first, so a blank line is skipped before fields[1] is read. The
        // header passes the size test but has "team" in that field.
        if (fields.size() < 19 || fields[1] != "Oak") continue;
        seen = true;
        EXPECT_EQ(fields[10], "-6");
        EXPECT_EQ(fields[11], "0");                   // 6 points won, 6 taken off
        EXPECT_GE(std::atoi(fields[17].c_str()), 0);  // p10 from today's 0 up
        // Oak has 4 games left, so 0 + 4 * 3 = 12 is the most any run can give it. An adjustment
        // left out of the runs would start them at 6.
        EXPECT_LE(std::atof(fields[16].c_str()), 12.0);
    }
    EXPECT_TRUE(seen);
    options.csv = false;
    const std::string text = run(folder, options);
    EXPECT_NE(text.find("Oak                     0"), std::string::npos) << text;
}

TEST(Chances, TheSameSeedGivesTheSameBytesWhateverTheThreads) {
    test::Scratch folder;
    write_early_season(folder);
    ForecastOptions options = chances(7, 1);
    options.csv = true;
    const std::string one = run(folder, options);
    options.chance.threads = 5;
    // The whole CSV is compared, so one chance that depends on how the runs are shared among 5
    // threads would show.
    EXPECT_EQ(run(folder, options), one);
    options.chance.seed = 8;
    // Another seed must change the output; otherwise the equality above would also hold for a tool
    // that ignores the seed.
    EXPECT_NE(run(folder, options), one);
}

TEST(Chances, OneTeamsPlacesAndNextGames) {
    test::Scratch folder;
    write_early_season(folder);
    ForecastOptions options = chances();
    // Given in lower case on purpose: the name is matched without regard to case and shown as the
    // team list spells it.
    options.team = "pine";
    const std::string text = run(folder, options);
    EXPECT_NE(text.find("Pine: 3 points now"), std::string::npos) << text;
    EXPECT_NE(text.find("Next games"), std::string::npos);
    EXPECT_NE(text.find("Draw"), std::string::npos);
    // Oak against Pine was played at Oak, so the return game at Pine is still to come.
    EXPECT_NE(text.find("home to Oak"), std::string::npos) << text;
    // The blank before the 0 keeps chances such as 10 % from matching.
    EXPECT_EQ(text.find(" 0 %"), std::string::npos) << text;  // no place of Pine is ruled out yet
    options.team = "Ash";
    // A name that is not in the list ends the run with code 2, and the message repeats it as
    // typed.
    EXPECT_NE(run(folder, options, 2).find("No one team of teamlist.lst is called Ash"), std::string::npos);
}

TEST(Chances, PastTwentyTeamsAListOfLikeliestPlacesStandsForTheGrid) {
    test::Scratch folder;
    std::vector<std::string> names;
    // Makes 22 names, Team A to Team V, two more than the grid of places takes.
    for (char letter = 'A'; letter < 'A' + 22; ++letter) names.push_back(std::string("Team ") + letter);
    test::write_team_list(folder / "teamlist.lst", names);
    test::write_results(folder / "results.kln", {day_of(30, 2, {}), day_of(1, 9, {game("Team A", "Team B", 1, 0)})});
    ForecastOptions options = chances();
    // 22 teams leave 462 - 1 = 461 games, so fewer runs and 20 ms for each proof keep the test
    // short. Nothing below depends on a place being proved.
    options.chance.runs = 300;
    options.limits.per_question = std::chrono::milliseconds(20);
    const test::Screen screen{run(folder, options)};
    const std::string text = screen.text();
    EXPECT_EQ(text.find("Chance of each place in %"), std::string::npos);
    EXPECT_NE(text.find("Places: the likeliest, its chance, and the places of the middle 80 % of the runs"),
              std::string::npos)
        << text;
    // One game has been played, but 20 of the 22 teams have played none, so the count per team is
    // still 0.
    EXPECT_NE(text.find("After 0 games the model knows little"), std::string::npos);
    for (const std::string& line : screen.lines()) EXPECT_LE(utf8_width(line), 80u) << line;
}

TEST(Chances, AnOptionThatDoesNotGoWithTheChancesIsABadArgument) {
    ForecastOptions options;
    // The reader returns the message for a bad argument and std::nullopt when all is well, and
    // puts the values into the options passed in.
    EXPECT_EQ(read_chance_options({{"--runs", "0"}}, {}, options),
              "--runs: '0' is not a number of runs (1 to 10000000)");
    EXPECT_EQ(read_chance_options({{"--at", "19"}}, {}, options), "--at is for --backtest");
    EXPECT_EQ(read_chance_options({{"--backtest", ""}}, {}, options),
              "--backtest needs the files of completed seasons");
    // A bare file name is refused here but accepted below, where --backtest is given with it.
    EXPECT_EQ(read_chance_options({}, {"season.json"}, options), "unexpected argument 'season.json'");
    ForecastOptions csv;
    csv.csv = true;
    EXPECT_EQ(read_chance_options({{"--team", "Oak"}}, {}, csv),
              "--team shows one team on the screen: give it without --csv");
    ForecastOptions good;
    EXPECT_EQ(read_chance_options({{"--backtest", ""}, {"--at", "10,20"}, {"--seed", "18446744073709551615"}},
                                  {"a.json"}, good),
              std::nullopt);
    EXPECT_EQ(good.matchdays, (std::vector<int>{10, 20}));
    // The largest value of 64 unsigned bits must come through unchanged; a signed type or a double
    // on the way could not hold it.
    EXPECT_EQ(good.chance.seed, 18446744073709551615ULL);
}

}  // namespace
}  // namespace korvel
