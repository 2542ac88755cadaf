// korvelweb in-process, without a browser: the pieces of the page, its messages and its bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/screen.h"
#include "support/small_season.h"
#include "tools/korvelweb/html_text.h"
#include "tools/korvelweb/page_options.h"
#include "tools/korvelweb/race_chart.h"
#include "tools/korvelweb/season_data.h"
#include "tools/korvelweb/season_page.h"
#include "tools/korvelweb/web_run.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

TEST(HtmlText, EscapesAndShowsControlCharactersAsTheScreenDoes) {
    struct Case {
        std::string data;
        std::string shown;
    };
    // Carriage return, escape and delete each become one question mark. A C1 control of two bytes
    // also becomes one, not two, while each stray Latin-1 byte gets its own. The length 9 counts
    // the bytes of that text up to and including the delete character.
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

TEST(RaceSamples, AllDaysUpToTheLimitElseEvenlySpreadWithTheLast) {
    EXPECT_EQ(race_samples(0, 5), std::vector<std::size_t>{});
    EXPECT_EQ(race_samples(3, 5), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(race_samples(5, 5), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    // The limit counts points, so there is one gap fewer: 9 days at 5 points give 8 / 4 = 2 days a
    // gap, and 10 days at 4 points give 9 / 3 = 3. Index 0 and the last index are both kept.
    EXPECT_EQ(race_samples(9, 5), (std::vector<std::size_t>{0, 2, 4, 6, 8}));
    EXPECT_EQ(race_samples(10, 4), (std::vector<std::size_t>{0, 3, 6, 9}));
    const std::vector<std::size_t> long_season = race_samples(10000);
    EXPECT_EQ(long_season.size(), RACE_POINTS_MAX);
    EXPECT_EQ(long_season.back(), 9999u);
    // Every date of a season for a league's list; a list of thousands keeps fewer a line.
    for (const std::size_t places : {0u, 2u, 32u, 64u}) EXPECT_EQ(race_points_max(places), 366u) << places;
    // The limits fit a total of 64 * 366 = 23424 points over all lines: divided by 65 that is 360,
    // by 1000 it is 23. For 32767 teams it would be 0, but a line keeps at least two points, its
    // first and its last.
    EXPECT_EQ(race_points_max(65), 360u);
    EXPECT_EQ(race_points_max(1000), 23u);
    EXPECT_EQ(race_points_max(32767), 2u);
}

using test::small_season;

TEST(SeasonData, ReadsTheDaysInSeasonOrderAndEachTeamsGames) {
    test::ScreenTest t;
    // Ash is listed twice on purpose: a result names its teams by text, so both entries have to
    // get the same games.
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar", "Ash"});
    test::write_results(t.session.results_path(), small_season());
    const SeasonData season = read_season(t.session.folder);
    std::vector<std::string> dates;
    // The day and month are one-byte integers, which a stream would print as characters; to_string
    // makes them numbers.
    for (const SeasonDay& day : season.days) dates.push_back(std::to_string(day.day) + "." + std::to_string(day.month));
    EXPECT_EQ(dates, (std::vector<std::string>{"20.12", "28.12", "2.1", "5.1"}));
    EXPECT_EQ(season.games.size(), 4u);
    ASSERT_EQ(season.places.size(), 4u);
    EXPECT_EQ(season.places[0].won, 1);
    EXPECT_EQ(season.places[0].overtime_lost, 1);
    EXPECT_EQ(season.places[3].won, 1);  // the same name twice: the same games
    ASSERT_EQ(season.teams.size(), 4u);
    // Teams stand at the index of their line in the list, so 0 and 3 are the two entries of Ash.
    EXPECT_EQ(season.teams[3].games, season.teams[0].games);
    const TeamSeason& cedar = season.teams[2];
    ASSERT_EQ(cedar.games.size(), 3u);
    // A team holds indices into season.games, not games of its own, so a game is looked up there
    // and then asked which side the team was on.
    const SeasonGame& first = season.games[cedar.games[0]];
    EXPECT_EQ(first.day, 28);  // Cedar: 28.12, then 2.1 twice in slot order
    EXPECT_TRUE(cedar.is_home(first));
    EXPECT_FALSE(cedar.is_home(season.games[cedar.games[1]]));
    // Cedar is the away team in this 3:2, written from the winner's side, so its own score has to
    // come from the away side of the game.
    EXPECT_EQ(cedar.own_score(season.games[cedar.games[2]]), 3);
    // The statistics and the home and away records, seen from Cedar's side: 0:4 at home,
    // then 1:1 and 3:2 in overtime away.
    EXPECT_EQ(cedar.stats.won, 1);
    EXPECT_EQ(cedar.stats.lost, 1);
    EXPECT_EQ(cedar.stats.drawn, 1);
    // Own points are 0 + 1 + 3 = 4 and the opponents' 4 + 1 + 2 = 7. The overtime win counts as a
    // plain win; only a loss in overtime has a count of its own.
    EXPECT_EQ(cedar.stats.own_points, 4);
    EXPECT_EQ(cedar.stats.opponent_points, 7);
    // Puts the six counts into one array, in the order won, drawn, lost in overtime, lost, own
    // points, opponent's points, so that a single comparison covers a whole side.
    const auto record = [](const TeamStanding& side) {
        return std::array<std::int64_t, 6>{side.won,  side.drawn,      side.overtime_lost,
                                           side.lost, side.own_points, side.opponent_points};
    };
    EXPECT_EQ(record(cedar.sides.home), (std::array<std::int64_t, 6>{0, 0, 0, 1, 0, 4}));
    EXPECT_EQ(record(cedar.sides.away), (std::array<std::int64_t, 6>{1, 1, 0, 0, 4, 3}));
    // Ash lost 2:3 in overtime at home: an overtime loss, as the tables count it.
    EXPECT_EQ(record(season.teams[0].sides.home), (std::array<std::int64_t, 6>{1, 0, 1, 0, 5, 5}));
    // Each day's games, the days in season order.
    std::vector<std::size_t> counts;
    for (const SeasonDay& day : season.days) counts.push_back(season.games_of(day).size());
    // The last day, 5.1, has no games and still counts as a day of the season.
    EXPECT_EQ(counts, (std::vector<std::size_t>{1, 1, 2, 0}));
    EXPECT_EQ(season.games_of(season.days[1])[0].home_score, 0);  // 28.12, stored after 2.1
}

TEST(Korvelweb, WritesThePageAndSaysSoInGreen) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
    test::write_results(t.session.results_path(), small_season());
    EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
    const test::Screen s = t.screen();
    // The four days include the one without games.
    EXPECT_EQ(s.text(), "Wrote season.html: 4 days, 4 games, 3 teams\n");
    EXPECT_EQ(s.colour_at("Wrote"), Colour::green);
    const std::string page = test::read_file(t.session.file("season.html"));
    // Searching backwards from position 0 can match only at the very start, so nothing may come
    // before the doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
    // The policy lets the browser load nothing from elsewhere; only the styles written into the
    // page itself are allowed.
    EXPECT_NE(page.find("content=\"default-src 'none'; style-src 'unsafe-inline'"), std::string::npos);
    EXPECT_NE(page.find("@media print"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("http://"), page.find("http://www.w3.org/2000/svg"));  // only the SVG namespace
    EXPECT_EQ(page.find("https://"), std::string::npos);
    EXPECT_NE(page.find("<span id=\"first-day\">20.12</span> to <span id=\"last-day\">5.1</span>"), std::string::npos);
    // The same season gives the same bytes.
    EXPECT_EQ(write_season_page(t.console, t.session.folder, "again.html"), 0);
    // The two runs differ in the name of the output, so that name must not find its way into the
    // page.
    EXPECT_EQ(test::read_file(t.session.file("again.html")), page);
}

// A season of more game days than any season of real dates has (months 13 to 15 are a
// damaged file's): its race keeps RACE_POINTS_MAX of them, the first and the last.
TEST(SeasonPage, ALongSeasonsRaceIsSampledWithTheLastDayAsAPoint) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch"});
    std::vector<DayRecord> days;
    // Each d gives a date of its own: 0 is 1.1 and 399 is 8.15, since 399 = 14 * 28 + 7. Days stay
    // within 1 to 28, so they fit every month. Ash wins each game, 2:0 or 2:1, which keeps its
    // line at 100 % throughout.
    for (int d = 0; d < 400; ++d) days.push_back(day_of(d % 28 + 1, d / 28 % 15 + 1, {game("Ash", "Birch", 2, d % 2)}));
    days.push_back(day_of(1, 1, {}));  // a day without games is no point of the race
    test::write_results(t.session.results_path(), days);
    const SeasonData season = read_season(t.session.folder);
    EXPECT_EQ(season.game_days, 400u);
    ASSERT_EQ(season.race.size(), RACE_POINTS_MAX);
    const std::string page = season_page(season);
    const std::size_t chart = page.find("id=\"race-nba-figure\"");
    // Goes from the chart to Ash's group and from there to its line. A search that starts at npos
    // gives npos again, so the one assertion below catches a miss at any of the three steps.
    const std::size_t line =
        page.find("<polyline", page.find("<g class=\"line leader t1\" id=\"race-nba-figure-t1\"><title>Ash", chart));
    ASSERT_NE(line, std::string::npos);
    // The 8 is the length of the attribute's opening, up to and including its quote.
    const std::size_t from = page.find("points=\"", line) + 8;
    const std::string points = page.substr(from, page.find('"', from) - from);
    // Points are separated by single blanks, so there is one more point than there are blanks.
    EXPECT_EQ(std::count(points.begin(), points.end(), ' ') + 1, static_cast<long>(RACE_POINTS_MAX));
    // Built from the same order and days as the page's own calendar, so the expected x values
    // follow the plot's scale and need no figures written out here.
    const page::RaceCalendar calendar(season.order, season.days);
    EXPECT_EQ(points.substr(0, points.find(' ')), std::to_string(calendar.x_of(1, 1)) + ",30")
        << "1.1, Ash's first win: 100 % at the top of the axis";
    // After the last day, 8.15, Ash has 400 wins and Birch none.
    EXPECT_EQ(points.substr(points.rfind(' ') + 1), std::to_string(calendar.x_of(8, 15)) + ",30");
    EXPECT_NE(page.find("366 of 400 game days, evenly spread, the last one included."), std::string::npos);
}

// A fixture of a name the list does not hold, or of a team against itself, is no game of
// the table: the page leaves it out of "Still to play" and of the count of games, and says so.
TEST(SeasonPage, FixturesOfTeamsTheListDoesNotHoldAreLeftOutAndTold) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch"});
    test::write_results(t.session.results_path(), {sentinel_record(), day_of(1, 9, {game("Ash", "Birch", 2, 0)})});
    // Only the first fixture can be played: the second names a team not listed, and the third sets
    // Ash against itself.
    test::write_file(t.session.file("fixtures.lst"),
                     "8.9 scheduled \"Birch\" \"Ash\"\r\n"
                     "9.9 scheduled \"Birch\" \"Nobody\"\r\n"
                     "10.9 scheduled \"Ash\" \"Ash\"\r\n");
    const SeasonData season = read_season(t.session.folder);
    EXPECT_EQ(season.fixtures.size(), 1u);
    EXPECT_EQ(season.fixtures_left_out, 2u);
    const std::string page = season_page(season);
    // The 2 is the one result and the one fixture kept; with the two left out it would be 4.
    EXPECT_NE(page.find("after 1 of 2 games"), std::string::npos);
    EXPECT_NE(page.find("2 fixtures of fixtures.lst with a team teamlist.lst does not list, left out."),
              std::string::npos);
    EXPECT_EQ(page.find("Nobody"), std::string::npos);
}

TEST(SeasonPage, TheTitleAndTheTablesAreThoseAskedForInTheirOrder) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
    test::write_results(t.session.results_path(), small_season());
    const SeasonData season = read_season(t.session.folder);
    // Gives the position of each text in the page, in the order asked, so that sorted positions
    // mean the texts appear in that order.
    const auto order = [](const std::string& page, const std::vector<std::string>& texts) {
        std::vector<std::size_t> at;
        for (const std::string& text : texts) at.push_back(page.find(text));
        return at;
    };
    const std::string plain = season_page(season);
    EXPECT_NE(plain.find("<title>Season 20.12 to 5.1</title>"), std::string::npos);
    EXPECT_NE(plain.find("<h1>Season 20.12 to 5.1</h1>"), std::string::npos);
    const std::vector<std::size_t> all = order(plain, {"standings nba", "standings nhl", "standings football",
                                                       "id=\"race-nba\"", "id=\"race-nhl\"", "id=\"race-football\""});
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end())) << "korvel2's order: NBA, NHL, football";
    // A text that is not found gives npos, the largest value there is, and at the end of the list
    // that would still pass as sorted. This count rules it out.
    EXPECT_EQ(std::count(all.begin(), all.end(), std::string::npos), 0);

    PageOptions options;
    options.title = "Cup <of> \"Tom & Jerry's\"";
    // Football before NBA is the reverse of the default order, and NHL is missing, so both the
    // order and the choice have to come from the options.
    options.tables = {TableKind::football, TableKind::nba};
    const std::string chosen = season_page(season, options);
    EXPECT_NE(chosen.find("<title>Cup &lt;of&gt; &quot;Tom &amp; Jerry&#39;s&quot;</title>"), std::string::npos);
    EXPECT_NE(chosen.find("<h1>Cup &lt;of&gt; &quot;Tom &amp; Jerry&#39;s&quot;</h1>"), std::string::npos);
    const std::vector<std::size_t> two =
        order(chosen, {"standings football", "standings nba", "id=\"race-football\"", "id=\"race-nba\""});
    EXPECT_TRUE(std::is_sorted(two.begin(), two.end()));
    EXPECT_EQ(std::count(two.begin(), two.end(), std::string::npos), 0);
    EXPECT_EQ(chosen.find("standings nhl"), std::string::npos);
    // The shorter text, without the id attribute, also rules out longer ids such as the one of the
    // figure.
    EXPECT_EQ(chosen.find("race-nhl"), std::string::npos);
    // The results and the teams' sections are the same whatever the tables.
    EXPECT_EQ(chosen.substr(chosen.find("<section id=\"results\">")),
              plain.substr(plain.find("<section id=\"results\">")));
}

TEST(PageOptions, ReadsTheTitleAndTheTablesAndTellsWhatIsWrong) {
    struct Case {
        std::map<std::string, std::string> values;
        std::string fault;  // empty: read
        std::vector<TableKind> tables;
        std::string title;
    };
    const std::vector<TableKind> every = {TableKind::nba, TableKind::nhl, TableKind::football};
    // Items are taken as written: blanks and capitals are not forgiven, and the comma at the end
    // of 'nba,' leaves an empty last item. The C1 control is split from '31m' because a hex escape
    // would otherwise take the digits 3 and 1 as its own.
    const std::vector<Case> cases = {
        {{}, "", every, ""},
        {{{"--tables", "football"}}, "", {TableKind::football}, ""},
        {{{"--tables", "nhl,football,nba"}}, "", {TableKind::nhl, TableKind::football, TableKind::nba}, ""},
        {{{"--title", "NHL 2023/24 \xe2\x80\x94 regular season"}},
         "",
         every,
         "NHL 2023/24 \xe2\x80\x94 regular season"},
        {{{"--tables", "nba,"}}, "--tables: '' is not a table (football, nhl or nba, comma-separated)", {}, ""},
        {{{"--tables", " nba"}}, "--tables: ' nba' is not a table (football, nhl or nba, comma-separated)", {}, ""},
        {{{"--tables", "NBA"}}, "--tables: 'NBA' is not a table (football, nhl or nba, comma-separated)", {}, ""},
        {{{"--tables", "nba,nhl,nba"}}, "--tables names nba twice", {}, ""},
        {{{"--title", ""}}, "--title is empty", {}, ""},
        {{{"--title", "a\nb"}}, "--title holds a control character", {}, ""},
        {{{"--title", "a\x7f"}}, "--title holds a control character", {}, ""},
        {{{"--title",
           "a\xc2\x9b"
           "31m"}},
         "--title holds a control character",
         {},
         ""},
        {{{"--title", "Latin-1 \xe9t\xe9"}}, "--title is not UTF-8", {}, ""},
    };
    for (const Case& c : cases) {
        // Fresh options for each case, so values read by the one before cannot make this one pass.
        PageOptions options;
        const std::optional<std::string> fault = read_page_options(c.values, options);
        EXPECT_EQ(fault.value_or(""), c.fault);
        // After a fault the options are not compared, which is why those cases leave their tables
        // and title empty.
        if (c.fault.empty()) {
            EXPECT_EQ(options.tables, c.tables) << c.fault;
            EXPECT_EQ(options.title, c.title);
        }
    }
}

TEST(RaceChart, EveryPlaceOfThePaletteHasItsOwnColourAndNeighboursDiffer) {
    std::vector<std::string> colours;
    for (std::size_t rank = 0; rank < page::PALETTE_SIZE; ++rank) colours.push_back(page::team_colour(rank));
    // Each rank turns the hue by 123.75 degrees and switches between the lightnesses 36 % and 48
    // %. Rank 3 is at 371.25 - 360 = 11.25, rounded to 11. After 32 ranks the turns add up to 3960
    // degrees, exactly 11 circles, so the hues start over there.
    EXPECT_EQ(colours[0], "hsl(0,75%,36%)");
    EXPECT_EQ(colours[1], "hsl(124,75%,48%)") << "123.75 degrees on, the other lightness";
    EXPECT_EQ(colours[3], "hsl(11,75%,48%)");
    std::vector<std::string> sorted = colours;
    std::sort(sorted.begin(), sorted.end());
    // unique only finds equal neighbours, hence the sort. It returns the end when no colour had to
    // be dropped.
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (std::size_t rank = 0; rank < page::PALETTE_SIZE; ++rank) EXPECT_STREQ(page::team_dashes(rank), "") << rank;
    // Past the palette the colours come round again, told apart by dashes.
    EXPECT_EQ(page::team_colour(32), colours[0]);
    // Rank 65 is 2 * 32 + 1, so it takes the colour of rank 1 in the third round.
    EXPECT_EQ(page::team_colour(65), colours[1]);
    // Held as strings so that the set and the count compare the dash patterns themselves and not
    // their addresses.
    const std::vector<std::string> rounds = {page::team_dashes(32), page::team_dashes(64), page::team_dashes(96)};
    EXPECT_EQ(std::set<std::string>(rounds.begin(), rounds.end()).size(), 3u);
    EXPECT_EQ(std::count(rounds.begin(), rounds.end(), ""), 0);
}

TEST(RaceChart, FigureAxesGoUpInStepsOfOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        std::int64_t top;
        std::int64_t step;
    };
    // Each expected step is the smallest one that needs no more than five steps to reach the top:
    // 25 / 5 = 5 still fits, while 26 needs 10. The pairs sit on both sides of such changes. A top
    // of 0 gives 1, so the step is never zero.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{5, 1}, Case{6, 2}, Case{10, 2}, Case{11, 5}, Case{25, 5},
                          Case{26, 10}, Case{99, 20}, Case{100, 20}, Case{101, 50}, Case{250, 50}, Case{251, 100},
                          Case{4001, 1000}, Case{9999, 2000}}) {
        EXPECT_EQ(page::round_step(c.top), c.step) << c.top;
    }
}

TEST(RaceChart, NamesAreCutToTwentyFourCharactersEscapedAndIsolated) {
    // The mark of a cut goes in as the second argument, because it has to stand outside the
    // isolated name.
    const auto isolated = [](const std::string& name, const std::string& after = "") {
        return "<tspan unicode-bidi=\"isolate\">" + name + "</tspan>" + after;
    };
    EXPECT_EQ(page::chart_name("Wolverhampton Wanderers"), isolated("Wolverhampton Wanderers"));
    EXPECT_EQ(page::chart_name("Brighton & Hove Albion"), isolated("Brighton &amp; Hove Albion"));
    EXPECT_EQ(page::chart_name(std::string(24, 'x')), isolated(std::string(24, 'x')));
    // The mark counts as a character: 23 letters and the mark make 24, so a name of 25 loses two
    // letters.
    EXPECT_EQ(page::chart_name(std::string(25, 'x')), isolated(std::string(23, 'x'), "\xe2\x80\xa6"));
    // A cut that ends at a blank drops it: "Albion …" would read as a whole word and more.
    EXPECT_EQ(page::chart_name("Brighton & Hove Albion Football Club"),
              isolated("Brighton &amp; Hove Albion", "\xe2\x80\xa6"));
    // Both names are cut to the same 23 ampersands, and escaping comes after the cut, so no entity
    // is ever split.
    EXPECT_EQ(page::chart_name(std::string(255, '&')), page::chart_name(std::string(30, '&')));
    // The first letter is two bytes but one character: 1 + 22 = 23 before the mark. A count of
    // bytes would keep one letter fewer.
    EXPECT_EQ(page::chart_name("\xc3\x85" + std::string(30, 'a')),
              isolated("\xc3\x85" + std::string(22, 'a'), "\xe2\x80\xa6"));
    EXPECT_EQ(page::chart_name("Bell\x07"), isolated("Bell?"));
    // A right-to-left override acts within the name alone, the cut's "..." after it.
    EXPECT_EQ(page::chart_name(std::string(30, 'x') + "\xe2\x80\xae"), isolated(std::string(23, 'x'), "\xe2\x80\xa6"));
    EXPECT_EQ(page::chart_name("Tigers\xe2\x80\xae"), isolated("Tigers\xe2\x80\xae"));
}

// The calendar of a season from August over the new year: each date at its count of days
// from 1 August, a month between dates with games counted whole, a day outside its month
// on its edge, and a month outside 1 to 12 after the season's months.
TEST(RaceChart, TheCalendarCountsDaysInSeasonOrder) {
    // Takes plain ints and narrows them to the one-byte fields, so the dates below can be written
    // without casts.
    const auto day = [](int d, int m) {
        SeasonDay season_day;
        season_day.day = static_cast<std::int8_t>(d);
        season_day.month = static_cast<std::int8_t>(m);
        return season_day;
    };
    const SeasonOrder order(8);
    // The days run from August to the following July and on into month 13, so all twelve months
    // are counted, then the odd one.
    const page::RaceCalendar calendar(order, {day(9, 8), day(26, 12), day(1, 3), day(26, 7), day(5, 13)});
    struct Case {
        int day;
        int month;
        long count;
    };
    // 1.1 is 31 + 30 + 31 + 30 + 31 = 153 days after 1.8. February has 29 days, so 31.2 falls back
    // to 29.2 at 212, and 0.3 and -5.3 move up to 1.3 at 213. Month 13 starts at 366 and has 30
    // days, so 45.13 stops at 395.
    for (const Case& c :
         {Case{1, 8, 0}, Case{9, 8, 8}, Case{31, 8, 30}, Case{1, 9, 31}, Case{1, 1, 153}, Case{29, 2, 212},
          Case{31, 2, 212}, Case{0, 3, 213}, Case{-5, 3, 213}, Case{31, 7, 365}, Case{1, 13, 366}, Case{45, 13, 395}}) {
        EXPECT_EQ(calendar.day_count(static_cast<std::int8_t>(c.day), static_cast<std::int8_t>(c.month)), c.count)
            << c.day << "." << c.month;
    }
    EXPECT_EQ(calendar.x_of(1, 8), page::PLOT_LEFT);
    // 396 days over the plot's 616 pixels.
    EXPECT_EQ(calendar.x_of(1, 1), page::PLOT_LEFT + (153 * 616 * 2 + 396) / (2 * 396));
    // The last day is number 395 of 0 to 395, so it lands at 614 of the 616 pixels, short of the
    // right edge.
    EXPECT_LT(calendar.x_of(30, 13), page::PLOT_RIGHT);
    const page::RaceCalendar empty(order, {});
    // Without days there is no span to divide by; a date then falls on the left edge.
    EXPECT_EQ(empty.x_of(5, 5), page::PLOT_LEFT);
}

TEST(Korvelweb, MissingFilesAreToldInRedAndNothingIsWritten) {
    struct Case {
        bool results;
        bool teams;
        const char* message;
    };
    // One file is missing in each case and the other is in place, so the message can only be about
    // the missing one.
    for (const Case& c :
         {Case{false, true, "Cannot open results.kln: No such file or directory. Run mkresults first.\n"},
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
    struct Case {
        const char* first_line;
        int code;
        const char* shown;
    };
    // The first line alone decides the number of teams: with 0 or -32768 the two names after it
    // are not read as teams. The games are still counted, as they come from results.kln.
    for (const Case& c : {Case{"0", 0, "Wrote season.html: 4 days, 4 games, 0 teams\n"},
                          Case{"-32768", 0, "Wrote season.html: 4 days, 4 games, 0 teams\n"},
                          Case{"40000", 1,
                               "Cannot read teamlist.lst: its first line, 40000, is more teams than it can hold (at "
                               "most 32767).\n"}}) {
        test::ScreenTest t;
        test::write_file(t.session.team_list_path(), std::string(c.first_line) + "\r\nAsh\r\nBirch\r\n");
        test::write_results(t.session.results_path(), small_season());
        EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), c.code) << c.first_line;
        EXPECT_EQ(t.screen().text(), c.shown);
        // The page has to exist exactly when the code is 0, so one line covers both outcomes.
        EXPECT_EQ(std::filesystem::exists(t.session.file("season.html")), c.code == 0) << c.first_line;
        if (c.code != 0) {
            EXPECT_EQ(t.screen().colour_at("Cannot"), Colour::red);
        }
    }
}

// The bound is told before anything of the file is kept: a sparse file costs no disk.
TEST(Korvelweb, AResultsFileTooLargeForOnePageIsRefusedBeforeItIsRead) {
    constexpr std::uintmax_t TWO_TIB = std::uintmax_t{1} << 41;
    // The first size is a single day over the bound. The second needs more than 32 bits: cut to 32
    // it would be just 5 bytes and slip under the bound.
    for (const std::uintmax_t size : {(PAGE_DAYS_MAX + 1) * RECORD_SIZE, TWO_TIB + 5}) {
        test::ScreenTest t;
        test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
        test::write_results(t.session.results_path(), small_season());
        std::error_code error;
        // Lengthens the file without writing its contents. With the error_code form, a file system
        // that refuses such a size gives an error instead of an exception, and the case is skipped
        // with a note.
        std::filesystem::resize_file(t.session.results_path(), size, error);
        if (error) {
            std::cout << "a results.kln of " << size << " bytes not tried here: " << error.message() << "\n";
            continue;
        }
        EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 1);
        // The days told are whole records, as the division drops any rest. The screen holds this
        // line alone, so no warning about stray bytes comes with it.
        EXPECT_EQ(t.screen().text(), "results.kln is too large for one page (" + std::to_string(size / RECORD_SIZE) +
                                         " days; at most 1000000)\n");
        EXPECT_EQ(t.screen().colour_at("results.kln"), Colour::red);
        EXPECT_FALSE(std::filesystem::exists(t.session.file("season.html")));
        // Takes the huge file away as soon as its case is done.
        std::filesystem::remove(t.session.results_path());
    }
}

TEST(Korvelweb, CtrlCGivesThePageUpAndLeavesTheOldOne) {
    // Uses a bare folder and a console of its own, because the interrupt flag has to be handed
    // over in the console's options.
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar"});
    test::write_results(folder / "results.kln", small_season());
    test::write_file(folder / "season.html", "the old page");
    // Set before the run starts, so no signal has to be timed. The type is the one a signal
    // handler may write to.
    volatile std::sig_atomic_t interrupted = 1;
    std::istringstream in;
    std::ostringstream out;
    Console::Options options;
    options.interrupt_flag = &interrupted;
    Console console(in, out, options);
    // The interrupt leaves write_season_page as an exception, not as an exit code, and must do so
    // before the old page is replaced.
    EXPECT_THROW(write_season_page(console, folder.path(), "season.html"), Interrupted);
    EXPECT_EQ(test::read_file(folder / "season.html"), "the old page");
    // Three entries are the list, the results and the old page; a half-written page under another
    // name would be a fourth.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3) << "no temporary file left";
}

TEST(Korvelweb, NeverWritesThePageOverADataFileOfTheSeason) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
    test::write_results(t.session.results_path(), small_season());
    const std::string season = test::read_file(t.session.results_path());
    // The folder has to exist for the path that goes through it and back to reach results.kln.
    std::filesystem::create_directory(t.session.file("sub"));
    // The last two spell the path differently from the file's plain name, so comparing the texts
    // would miss them; what counts is the file the path leads to.
    for (const char* output : {"results.kln", "./teamlist.lst", "sub/../results.kln"}) {
        EXPECT_EQ(write_season_page(t.console, t.session.folder, output), 1) << output;
    }
    EXPECT_EQ(t.screen().text(),
              "The page would replace results.kln; choose another file\n"
              "The page would replace teamlist.lst; choose another file\n"
              "The page would replace results.kln; choose another file\n");
    // Compared with the bytes read before the runs, as a message alone would not prove that the
    // file was left untouched.
    EXPECT_EQ(test::read_file(t.session.results_path()), season);
}

TEST(Korvelweb, AStrayEndIsWarnedAboutAndLeftOut) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar"});
    // Three bytes after the last whole record. The records before them still count, so the run
    // ends with 0 and the same totals as for the clean file.
    test::write_file(t.session.results_path(), test::season_bytes(small_season()) + "xyz");
    EXPECT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
    EXPECT_EQ(t.screen().text(),
              "Warning: results.kln ends with 3 stray bytes that are not a whole record; they are left out\n"
              "Wrote season.html: 4 days, 4 games, 3 teams\n");
}

}  // namespace
}  // namespace korvel
