// korvelweb in-process, without a browser: the pieces of the page, its messages and its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen.h"
#include "tools/korvelweb/season_data.h"
#include "tools/korvelweb/season_page.h"
#include "tools/korvelweb/web_run.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Each case pairs raw bytes with the text expected in the page. The bytes are first made showable,
// with "?" for what cannot be shown, and HTML's special characters become entities, so the result
// can stand in element text and in a quoted attribute.
TEST(HtmlText, EscapesAndShowsControlCharactersAsTheScreenDoes) {
    struct Case { std::string data; std::string shown; };
    // The length 9 spans a, CR, b, ESC, "[31m" and DEL. Only the control bytes turn into "?", so
    // the harmless rest of the colour sequence stays readable. U+0085 is two bytes in UTF-8 but
    // gives one "?". A lone \xe9 would open a three-byte sequence, yet it must not swallow the "t"
    // behind it.
    const std::vector<Case> cases = {
        {"Åland Seals", "Åland Seals"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"\"><img src=x onerror=alert(1)>", "&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"Tom & Jerry's", "Tom &amp; Jerry&#39;s"},
        {std::string("a\rb\x1b[31m\x7f", 9), "a?b?[31m?"},
        {"C1\xc2\x85!", "C1?!"},
        {"Latin-1 \xe9t\xe9", "Latin-1 ?t?"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(html_text(c.data), c.shown) << c.shown;
}

// With more days than the limit, the picks run from index 0 to the last index in equal steps: 9
// days and 5 points give 8 / 4 = 2, and 10 days and 4 points give 9 / 3 = 3. Exactly as many days
// as the limit still takes every day.
TEST(RaceSamples, AllDaysUpToTheLimitElseEvenlySpreadWithTheLast) {
    EXPECT_EQ(race_samples(0, 5), std::vector<std::size_t>{});
    EXPECT_EQ(race_samples(3, 5), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(race_samples(5, 5), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(race_samples(9, 5), (std::vector<std::size_t>{0, 2, 4, 6, 8}));
    EXPECT_EQ(race_samples(10, 4), (std::vector<std::size_t>{0, 3, 6, 9}));
    // Without a second argument the limit is RACE_POINTS_MAX. The last index, 9999, must be among
    // the points, or the race would stop short of the final standing.
    const std::vector<std::size_t> long_season = race_samples(10000);
    EXPECT_EQ(long_season.size(), RACE_POINTS_MAX);
    EXPECT_EQ(long_season.back(), 9999u);
}

// Two records of the sentinel date and an empty slot are left out; the season starts in
// December, so the January days come last.
std::vector<DayRecord> small_season() {
    // Six games are written and four count: 9:9 goes with its 30.2 record and 33:1 is the empty
    // slot, which leaves 3:2, 1:1, 2:3 after overtime and 0:4. The records are stored out of date
    // order on purpose, and 5.1 stays a day of the season although it has no games.
    return {
        day_of(30, 2, {game("Ash", "Birch", 9, 9)}),
        day_of(20, 12, {game("Ash", "Birch", 3, 2), game("Cedar", "Ash", 33, 1)}),
        day_of(2, 1, {game("Birch", "Cedar", 1, 1), game("Ash", "Cedar", 2, 3, "OT")}),
        day_of(28, 12, {game("Cedar", "Birch", 0, 4)}),
        day_of(5, 1, {}),
    };
}

TEST(SeasonData, ReadsTheDaysInSeasonOrderAndEachTeamsGames) {
    test::ScreenTest t;
    // Ash is listed twice, so places and teams get four entries in list order, with indexes 0 and
    // 3 sharing one name.
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar", "Ash"});
    test::write_results(t.session.results_path(), small_season());
    const SeasonData season = read_season(t.session.folder);
    std::vector<std::string> dates;
    for (const SeasonDay& day : season.days) dates.push_back(std::to_string(day.day) + "." + std::to_string(day.month));
    EXPECT_EQ(dates, (std::vector<std::string>{"20.12", "28.12", "2.1", "5.1"}));
    EXPECT_EQ(season.games.size(), 4u);
    // ASSERT rather than EXPECT, because the lines below index into the vector and must not run on
    // a shorter one.
    ASSERT_EQ(season.places.size(), 4u);
    EXPECT_EQ(season.places[0].won, 1);
    // Ash lost 2:3 to Cedar with the "OT" mark, which is counted apart from its one win, the 3:2
    // over Birch.
    EXPECT_EQ(season.places[0].overtime_lost, 1);
    EXPECT_EQ(season.places[3].won, 1);  // the same name twice: the same games
    ASSERT_EQ(season.teams.size(), 4u);
    EXPECT_EQ(season.teams[3].games, season.teams[0].games);
    const TeamSeason& cedar = season.teams[2];
    ASSERT_EQ(cedar.games.size(), 3u);
    // A team's games are indexes into season.games, not copies, so each one is looked up there
    // before it is read.
    const SeasonGame& first = season.games[cedar.games[0]];
    EXPECT_EQ(first.day, 28);  // Cedar: 28.12, then 2.1 twice in slot order
    EXPECT_TRUE(cedar.is_home(first));
    EXPECT_FALSE(cedar.is_home(season.games[cedar.games[1]]));
    EXPECT_EQ(cedar.own_score(season.games[cedar.games[2]]), 3);
    // The statistics and the home and away records, seen from Cedar's side: 0:4 at home,
    // then 1:1 and 3:2 away.
    EXPECT_EQ(cedar.stats.won, 1);
    EXPECT_EQ(cedar.stats.lost, 1);
    EXPECT_EQ(cedar.stats.drawn, 1);
    // Own points are 0 + 1 + 3 = 4, and the opponents' are 4 + 1 + 2 = 7.
    EXPECT_EQ(cedar.stats.own_points, 4);
    EXPECT_EQ(cedar.stats.opponent_points, 7);
    // The middle counter holds the losses. The home record has just the 0:4, while the away win
    // and the away draw fill the two outer counters.
    EXPECT_EQ(cedar.home, (std::array<std::int64_t, 3>{0, 1, 0}));
    EXPECT_EQ(cedar.away, (std::array<std::int64_t, 3>{1, 0, 1}));
    // Each day's games, the days in season order.
    std::vector<std::size_t> counts;
    for (const SeasonDay& day : season.days) counts.push_back(season.games_of(day).size());
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 2, 0}));
    EXPECT_EQ(season.games_of(season.days[1])[0].home_score, 0);  // 28.12, stored after 2.1
}

TEST(Korvelweb, WritesThePageAndSaysSoInGreen) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
    test::write_results(t.session.results_path(), small_season());
    // The output name is taken relative to the season's folder, which is where the page is read
    // back from below.
    EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
    const test::Screen s = t.screen();
    EXPECT_EQ(s.text(), "Wrote season.html: 4 days, 4 games, 3 teams\n");
    EXPECT_EQ(s.colour_at("Wrote"), Colour::green);
    const std::string page = test::read_file(t.session.file("season.html"));
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'"), std::string::npos);
    EXPECT_NE(page.find("@media print"), std::string::npos);
    // The page has to work without scripts, as its own content policy allows nothing but what it
    // lists.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));  // only the SVG namespace
    EXPECT_EQ(page.find("https://"), std::string::npos);
    // The last day is 5.1, though no game was played then: the span covers the days, not just the
    // game days.
    EXPECT_NE(page.find("<span id=\"first-day\">20.12</span> to <span id=\"last-day\">5.1</span>"), std::string::npos);
    // The same season gives the same bytes.
    EXPECT_EQ(write_season_page(t.console, t.session.folder, "again.html"), 0);
    EXPECT_EQ(test::read_file(t.session.file("again.html")), page);
}

TEST(SeasonPage, ALongSeasonsRaceIsSampledWithTheLastDayAsAPoint) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch"});
    std::vector<DayRecord> days;
    // Days run from 1 to 28 so that every month has them, and the month moves on after 28 records:
    // d = 299 gives 20.11. Ash wins each game, 2:0 or 2:1 in turn.
    for (int d = 0; d < 300; ++d) days.push_back(day_of(d % 28 + 1, d / 28 % 12 + 1, {game("Ash", "Birch", 2, d % 2)}));
    days.push_back(day_of(1, 1, {}));  // a day without games is no point of the race
    test::write_results(t.session.results_path(), days);
    const std::string page = season_page(read_season(t.session.folder));
    const std::size_t line = page.find("<polyline");
    ASSERT_NE(line, std::string::npos);
    // The 8 is the length of the text searched for, so from stands on the first coordinate.
    const std::size_t from = page.find("points=\"", line) + 8;
    const std::string points = page.substr(from, page.find('"', from) - from);
    // Points are separated by single spaces, so their number is one more than the spaces. The cast
    // matches the signed type that std::count returns.
    EXPECT_EQ(std::count(points.begin(), points.end(), ' ') + 1, static_cast<long>(RACE_POINTS_MAX));
    EXPECT_EQ(points.rfind("56,", 0), 0u) << "the first day";
    // After the last day Ash has 300 wins: the NBA line ends at the right edge, at 100 %.
    EXPECT_EQ(points.substr(points.rfind(' ') + 1), "780,16");
    EXPECT_NE(page.find("(120 of 300 game days, evenly spread, the last one included)"), std::string::npos);
}

TEST(Korvelweb, MissingFilesAreToldInRedAndNothingIsWritten) {
    struct Case { bool results; bool teams; const char* message; };
    // Each case leaves out one of the two files, and the message names that file and the program
    // that makes it.
    for (const Case& c : {Case{false, true, "Cannot open results.kln: No such file or directory. Run mkresults first.\n"},
                          Case{true, false, "Cannot open teamlist.lst: No such file or directory. Run mkteams first.\n"}}) {
        test::ScreenTest t;
        if (c.results) test::write_results(t.session.results_path(), small_season());
        if (c.teams) test::write_team_list(t.session.team_list_path(), {"Ash"});
        EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 1);
        EXPECT_EQ(t.screen().text(), c.message);
        EXPECT_EQ(t.screen().colour_at("Cannot"), Colour::red);
        EXPECT_FALSE(std::filesystem::exists(t.session.file("season.html")));
    }
}

// A count of none or less is a table of no teams, as in korvel2; one that the first line
// cannot hold is a file error, and no page is written.
TEST(Korvelweb, ACountTheListCannotHoldIsToldAndNoneOrLessIsNoTeam) {
    struct Case { const char* first_line; int code; const char* shown; };
    // The two names after the first line stay unread when the count is 0 or negative, yet the days
    // and games of the results are still counted.
    for (const Case& c : {Case{"0", 0, "Wrote season.html: 4 days, 4 games, 0 teams\n"},
                          Case{"-32768", 0, "Wrote season.html: 4 days, 4 games, 0 teams\n"},
                          Case{"40000", 1,
                               "Cannot read teamlist.lst: its first line, 40000, is more teams than it can hold (at "
                               "most 32767).\n"}}) {
        test::ScreenTest t;
        // The file is written raw so that its count can disagree with the two names that follow.
        test::write_file(t.session.team_list_path(), std::string(c.first_line) + "\r\nAsh\r\nBirch\r\n");
        test::write_results(t.session.results_path(), small_season());
        EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), c.code) << c.first_line;
        EXPECT_EQ(t.screen().text(), c.shown);
        EXPECT_EQ(std::filesystem::exists(t.session.file("season.html")), c.code == 0) << c.first_line;
        if (c.code != 0) {
            EXPECT_EQ(t.screen().colour_at("Cannot"), Colour::red);
        }
    }
}

// The bound is told before anything of the file is kept: a sparse file costs no disk.
TEST(Korvelweb, AResultsFileTooLargeForOnePageIsRefusedBeforeItIsRead) {
    constexpr std::uintmax_t TWO_TIB = std::uintmax_t{1} << 41;
    // The first size is the smallest one refused, one record above the limit. The second is far
    // beyond 32 bits, so the size and the day count must be computed in a wide type.
    for (const std::uintmax_t size : {(PAGE_DAYS_MAX + 1) * RECORD_SIZE, TWO_TIB + 5}) {
        test::ScreenTest t;
        test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
        test::write_results(t.session.results_path(), small_season());
        std::error_code error;
        std::filesystem::resize_file(t.session.results_path(), size, error);
        // Some file systems cannot hold a file of this size; the case is then reported and
        // skipped, not failed.
        if (error) {
            std::cout << "a results.kln of " << size << " bytes not tried here: " << error.message() << "\n";
            continue;
        }
        EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 1);
        EXPECT_EQ(t.screen().text(), "results.kln is too large for one page (" + std::to_string(size / RECORD_SIZE) +
                                         " days; at most 1000000)\n");
        EXPECT_EQ(t.screen().colour_at("results.kln"), Colour::red);
        EXPECT_FALSE(std::filesystem::exists(t.session.file("season.html")));
        std::filesystem::remove(t.session.results_path());
    }
}

TEST(Korvelweb, CtrlCGivesThePageUpAndLeavesTheOldOne) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar"});
    test::write_results(folder / "results.kln", small_season());
    test::write_file(folder / "season.html", "the old page");
    // The flag is already set before the call, so no real signal is needed. Console keeps only a
    // pointer to it, so it is declared first and outlives the console.
    volatile std::sig_atomic_t interrupted = 1;
    std::istringstream in;
    std::ostringstream out;
    Console::Options options;
    options.interrupt_flag = &interrupted;
    Console console(in, out, options);
    EXPECT_THROW(write_season_page(console, folder.path(), "season.html"), Interrupted);
    EXPECT_EQ(test::read_file(folder / "season.html"), "the old page");
    // The three entries are the two data files and the old page; a leftover temporary file would
    // make four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3) << "no temporary file left";
}

TEST(Korvelweb, NeverWritesThePageOverADataFileOfTheSeason) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
    test::write_results(t.session.results_path(), small_season());
    const std::string season = test::read_file(t.session.results_path());
    // The folder must exist for "sub/../results.kln" to lead back to the results file.
    std::filesystem::create_directory(t.session.file("sub"));
    // The same files are spelled in different ways, so comparing the names as typed would not be
    // enough. The message gives the plain file name, whatever the spelling.
    for (const char* output : {"results.kln", "./teamlist.lst", "sub/../results.kln"}) {
        EXPECT_EQ(write_season_page(t.console, t.session.folder, output), 1) << output;
    }
    EXPECT_EQ(t.screen().text(), "The page would replace results.kln; choose another file\n"
                                 "The page would replace teamlist.lst; choose another file\n"
                                 "The page would replace results.kln; choose another file\n");
    EXPECT_EQ(test::read_file(t.session.results_path()), season);
}

TEST(Korvelweb, AStrayEndIsWarnedAboutAndLeftOut) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
    // The whole records come first, so the three extra bytes cannot shift any of them.
    test::write_file(t.session.results_path(), test::season_bytes(small_season()) + "xyz");
    // Stray bytes are a warning and not a failure: the code stays 0 and the counts equal those of
    // the file without them.
    EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
    EXPECT_EQ(t.screen().text(),
              "Warning: results.kln ends with 3 stray bytes that are not a whole record; they are left out\n"
              "Wrote season.html: 4 days, 4 games, 3 teams\n");
}

}  // namespace
}  // namespace korvel
