/*
 * Checks the team results screen from the outside: a test writes a results file and usually a team
 * list, queues the keystrokes, calls view_team_results and compares the printed text and colours.
 * The files and the input must be in place before that call, because the screen consumes them
 * while it runs. For the five standard teams run does these steps, and listing then cuts the
 * banner off the last page so that expectations start at the listing itself. Two tests also go
 * below the screen and call add_game_to_stats and sort_in_season_order directly, with counts and
 * orders that are easier to check on the data than in text.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "manager/operations.h"
#include "season/season_games.h"
#include "season/team_results.h"
#include "support/screen.h"
#include "support/teams.h"

namespace korvel {
namespace {

using test::FIVE_TEAMS;

using test::banner;

// The listing page after the banner: what follows the last screen clear.
std::string listing(const test::ScreenTest& t) {
    // The banner is checked here, so each caller also proves that the listing starts on a freshly
    // cleared page. An EXPECT lets the function go on to return a value; a page shorter than the
    // banner would make the last substr throw.
    const std::string page = t.screen().last_page();
    const std::string head = banner();
    EXPECT_EQ(page.substr(0, head.size()), head);
    return page.substr(head.size());
}

// Runs the item with key `key`, the team numbered `team` and enough Enters for the pauses.
test::ScreenTest& run(test::ScreenTest& t, const std::vector<DayRecord>& season, char key, int team) {
    test::write_team_list(t.session.team_list_path(), FIVE_TEAMS);
    test::write_results(t.session.results_path(), season);
    // The input is three parts in the order the screen asks for them: the submenu key, the team
    // number, then blank lines. Forty cover the longest listing used here, 120 games, which pauses
    // 13 times.
    t.type(std::string(1, key) + "\n" + std::to_string(team) + "\n" + std::string(40, '\n'));
    view_team_results(t.session);
    return t;
}

// Hawks: a draw against itself, a win stored twice, a loss in overtime, a win in January
// stored after the October days (the season starts in October, so it comes last), an
// empty slot (home score 33) and a game on the sentinel date, which are neither listed nor
// counted.
std::vector<DayRecord> fixture_season() {
    // The first dated day is 12.10, so October opens the season although 3.10 is stored later. The
    // 30.2 record comes first and its 50:1 would show up in the totals if it were counted; the
    // same goes for the 33:40 slot.
    return {
        test::day_of(30, 2, {test::game("Hawks", "Lynx", 50, 1)}),
        test::day_of(12, 10, {test::game("Hawks", "Lynx", 102, 99), test::game("Otters", "Comets", 1, 2)}),
        test::day_of(12, 10, {test::game("Hawks", "Lynx", 102, 99)}),
        test::day_of(3, 10, {test::game("Otters", "Hawks", 90, 80, "OT"), test::game("Hawks", "Hawks", 70, 70)}),
        test::day_of(20, 1, {test::game("Comets", "Hawks", 77, 88), test::game("Hawks", "Otters", 33, 40)}),
    };
}

TEST(TeamResults, ListsTheSeasonInDateOrderWithTheWholeStatisticsBlock) {
    test::ScreenTest t;
    run(t, fixture_season(), '3', 1);
    // The whole page is compared, blank lines and trailing spaces included. Hawks' own points are
    // 80 + 70 + 102 + 102 + 88 = 442 and the other side's 90 + 70 + 99 + 99 + 77 = 435. Over five
    // games that gives 88.4 and 87.0, together 175.4. The run is 3 because the January win follows
    // the two October wins.
    EXPECT_EQ(listing(t),
              "\n"
              "         Games for team...Hawks\n"
              "       1. 3.10 Otters-Hawks  90:80 OT\n"
              "       2. 3.10 Hawks-Hawks  70:70  \n"
              "       3. 12.10 Hawks-Lynx  102:99  \n"
              "       4. 12.10 Hawks-Lynx  102:99  \n"
              "       5. 20.1 Comets-Hawks  77:88  \n"
              "\n"
              "       Stats of team....Hawks\n"
              "   GAMES WON....3\n"
              "   GAMES LOST...1\n"
              "   GAMES DRAWN...1\n"
              "\n"
              "        Scored ahead: 442 Scored for: 435\n"
              "\n"
              "        Average sc.ahead:  88.4 Average sc.for:  87.0 Average total: 175.4\n"
              "\n"
              "         Hawks has a wining run 3 games\n"
              "\n"
              "            Won pct:  0.60 Lost pct:  0.20 Drawn pct:  0.20\n"
              "                 Thats\"s all for Hawks\n"
              "\n");
    const test::Screen s = t.screen();
    // An empty line after the submenu's answer, then the team is asked for.
    EXPECT_NE(s.coloured().find("Type 1-4: 3\n\nChoose team!\n     Choose team\n"), std::string::npos) << s.coloured();
    EXPECT_EQ(s.colour_at("Choose team!"), Colour::white);
    EXPECT_EQ(s.colour_at("5. 20.1"), Colour::green);  // won
    EXPECT_EQ(s.colour_at("1. 3.10"), Colour::white);  // lost in overtime
    EXPECT_EQ(s.colour_at("2. 3.10"), Colour::red);    // drawn
    EXPECT_EQ(s.colour_at("       Stats of team"), Colour::white);
    // The line break and the next label are part of the search text because the team name occurs
    // many times on the page. This pins the name in the statistics heading, which is red while the
    // words before it are white.
    EXPECT_EQ(s.colour_at("Hawks\n   GAMES WON"), Colour::red);
    EXPECT_EQ(s.colour_at("   GAMES WON"), Colour::green);
    EXPECT_EQ(s.colour_at("   GAMES LOST"), Colour::white);
    EXPECT_EQ(s.colour_at("   GAMES DRAWN"), Colour::red);
    EXPECT_EQ(s.colour_at("\n        Scored ahead"), Colour::white);
    EXPECT_EQ(s.colour_at("            Won pct"), Colour::white);
    EXPECT_EQ(s.colour_at("                 Thats"), Colour::red);
    // The closing line is red, so the colour has to be set back before returning, or whatever is
    // printed next would inherit it.
    EXPECT_EQ(t.console.colour(), Colour::white);
}

TEST(TeamResults, FiltersPickTheSideAndKeyFourLeavesOutTheStatistics) {
    {
        test::ScreenTest t;
        run(t, fixture_season(), '1', 1);
        const std::string text = listing(t);
        // With home games only, the Otters-Hawks game drops out and the draw becomes number 1:
        // entries are numbered as listed, not by their place in the season.
        EXPECT_NE(text.find("       1. 3.10 Hawks-Hawks  70:70  \n       2. 12.10 Hawks-Lynx"), std::string::npos)
            << text;
        EXPECT_EQ(text.find("Comets-Hawks"), std::string::npos);
        EXPECT_NE(text.find("   GAMES WON....2\n   GAMES LOST...0\n   GAMES DRAWN...1\n"), std::string::npos) << text;
    }
    {
        // Away: the team against itself is seen from the guest side, still a draw.
        test::ScreenTest t;
        run(t, fixture_season(), '2', 1);
        const std::string text = listing(t);
        EXPECT_NE(text.find("       1. 3.10 Otters-Hawks  90:80 OT\n       2. 3.10 Hawks-Hawks  70:70  \n"
                            "       3. 20.1 Comets-Hawks  77:88  \n\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("   GAMES WON....1\n   GAMES LOST...1\n   GAMES DRAWN...1\n"), std::string::npos) << text;
        // The sums follow the filter too: 80 + 70 + 88 = 238 for Hawks and 90 + 70 + 77 = 237
        // against them.
        EXPECT_NE(text.find("Scored ahead: 238 Scored for: 237\n"), std::string::npos) << text;
    }
    test::ScreenTest all;
    run(all, fixture_season(), '3', 1);
    test::ScreenTest only;
    run(only, fixture_season(), '4', 1);
    const std::string full = listing(all);
    const std::string games_only = listing(only);
    // The cut falls after the blank line that ends the list, so appending the closing line gives
    // the complete page for key 4. If the heading were not found, the whole page would be kept and
    // the comparison below would fail.
    const std::string list_part = full.substr(0, full.find("       Stats of team"));
    EXPECT_EQ(games_only, list_part + "                 Thats\"s all for Hawks\n\n");
    // Without the statistics the closing line is white, while the same line after key 3 is red.
    EXPECT_EQ(only.screen().colour_at("                 Thats"), Colour::white);
}

TEST(TeamResults, TheRunLineTellsTheKindOfTheLastGame) {
    struct Case {
        std::vector<std::pair<int, int>> scores;
        const char* line;
    };
    // Lynx is the home team throughout, so the first number is its own score. Five wins, a loss
    // and two wins must give 2, not the longest run of 5; a draw after three wins starts a drawing
    // run of 1. The -1:0 game shows that a negative score is still a played game, here the second
    // loss in a row.
    const std::vector<Case> cases = {
        {{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 0}}, "         Lynx has a wining run 2 games\n"},
        {{{1, 0}, {1, 0}, {1, 0}, {2, 2}}, "         Lynx has a drawing run 1 games\n"},
        {{{2, 2}, {0, 5}, {-1, 0}}, "         Lynx has a losing run 2 games\n"},
    };
    for (const Case& c : cases) {
        std::vector<DayRecord> season;
        // Ascending days in one month make the order of the scores the order of play, so the last
        // pair decides the kind of run.
        for (std::size_t i = 0; i < c.scores.size(); ++i)
            season.push_back(test::day_of(static_cast<int>(i) + 1, 11,
                                          {test::game("Lynx", "Otters", c.scores[i].first, c.scores[i].second)}));
        test::ScreenTest t;
        run(t, season, '3', 2);
        const std::string text = listing(t);
        EXPECT_NE(text.find(std::string("\n\n") + c.line + "\n            Won pct"), std::string::npos) << text;
    }
}

TEST(TeamResults, ATeamWithoutGamesShowsZeroCountersOnly) {
    test::ScreenTest none;
    run(none, fixture_season(), '3', 5);
    // Team 5, Foxes, plays in none of the fixture's games. Averages and percentages over zero
    // games have no value, so those lines and the run line are missing, while the blank lines
    // around them stay.
    EXPECT_EQ(listing(none),
              "\n"
              "         Games for team...Foxes\n"
              "\n"
              "       Stats of team....Foxes\n"
              "   GAMES WON....0\n"
              "   GAMES LOST...0\n"
              "   GAMES DRAWN...0\n"
              "\n"
              "        Scored ahead: 0 Scored for: 0\n"
              "\n"
              "\n"
              "\n"
              "                 Thats\"s all for Foxes\n"
              "\n");
}

TEST(TeamResults, PausesBeforeEveryNinthEntry) {
    // Eight games stay just below the first pause, nine reach it, and eighteen show that it comes
    // again after another nine entries.
    for (int games : {8, 9, 18}) {
        std::vector<DayRecord> season;
        for (int i = 1; i <= games; ++i) season.push_back(test::day_of(i, 3, {test::game("Hawks", "Lynx", i, 0)}));
        test::ScreenTest t;
        run(t, season, '4', 1);
        const std::string text = listing(t);
        const std::string pause = "Press any key to continue\n\n";  // the Enter is echoed
        // Compares two truth values: the pause text must be absent for 8 games and present for 9
        // and 18.
        EXPECT_EQ(text.find(pause) == std::string::npos, games == 8) << text;
        if (games >= 9) {
            EXPECT_NE(text.find("8. 8.3 Hawks-Lynx  8:0  \n" + pause + "       9. 9.3"), std::string::npos) << text;
        }
        if (games == 18) {
            EXPECT_NE(text.find("17. 17.3 Hawks-Lynx  17:0  \n" + pause + "       18. 18.3"), std::string::npos)
                << text;
        }
    }
}

TEST(TeamResults, KeepsEveryGameOfALongSeasonInDateOrder) {
    // 120 games, far more than a regular season: the first day (1.1, so the season starts in
    // January) stored first, the others from the last date back.
    std::vector<DayRecord> season = {test::day_of(1, 1, {test::game("Hawks", "Lynx", 100, 1000)})};
    // Counting days in blocks of 28 gives each i its own valid date, later for a larger i: 27 is
    // 28.1, 28 is 1.2 and 119 is 8.5. Stored backwards, these 119 entries would need 118
    // neighbour-swap passes, more than the 82 that neighbour_swap_sort makes, so a sort with that
    // limit would fail here.
    for (int i = 119; i >= 1; --i) {
        const int day = i % 28 + 1;
        const int month = i / 28 + 1;
        // The home score i + 100 ties an entry to its date, so a score listed under the wrong day
        // is noticed.
        season.push_back(test::day_of(day, month, {test::game("Hawks", "Lynx", i + 100, 1000)}));
    }
    test::ScreenTest t;
    run(t, season, '3', 1);
    const std::vector<std::string> lines = test::Screen{t.out.str()}.lines();
    std::vector<std::string> games;
    for (const std::string& line : lines)
        if (line.find("Hawks-Lynx") != std::string::npos) games.push_back(line);
    // An ASSERT, because the loop below indexes 120 elements and must not run on a shorter list.
    ASSERT_EQ(games.size(), 120u);
    for (int i = 0; i < 120; ++i) {
        const std::string expected = "       " + std::to_string(i + 1) + ". " + std::to_string(i % 28 + 1) + "." +
                                     std::to_string(i / 28 + 1) + " Hawks-Lynx  " + std::to_string(i + 100) + ":1000  ";
        EXPECT_EQ(games[static_cast<std::size_t>(i)], expected);
    }
    const std::string text = listing(t);
    EXPECT_NE(text.find("   GAMES LOST...120\n"), std::string::npos);
    // The home scores run from 100 to 219: 120 * 100 + (0 + 1 + ... + 119) = 12000 + 7140 = 19140.
    EXPECT_NE(text.find("Scored ahead: 19140 Scored for: 120000\n"), std::string::npos) << text;
}

// Three games of 30000:20000 sum to 90000 and 60000. Both are beyond the 32767 a signed 16-bit
// number can hold, although each single score fits.
TEST(TeamResults, PointSumsDoNotWrap) {
    std::vector<DayRecord> season;
    for (int i = 1; i <= 3; ++i) season.push_back(test::day_of(i, 4, {test::game("Hawks", "Lynx", 30000, 20000)}));
    test::ScreenTest t;
    run(t, season, '3', 1);
    const std::string text = listing(t);
    EXPECT_NE(text.find("        Scored ahead: 90000 Scored for: 60000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Average sc.ahead: 30000.0 Average sc.for: 20000.0 Average total: 50000.0\n"),
              std::string::npos)
        << text;

    // 40000 wins take the counters themselves past 32767, which would be slow to set up through a
    // results file. The -3:-3 draw then ends the winning run, starts a drawing run and lowers the
    // points to 39997, so negative scores are added with their sign.
    TeamStats stats;
    for (int i = 0; i < 40000; ++i) add_game_to_stats(stats, 1, 0);
    EXPECT_EQ(stats.won, 40000);
    EXPECT_EQ(stats.win_run, 40000);
    EXPECT_EQ(stats.own_points, 40000);
    add_game_to_stats(stats, -3, -3);
    EXPECT_EQ(stats.drawn, 1);
    EXPECT_EQ(stats.win_run, 0);
    EXPECT_EQ(stats.draw_run, 1);
    EXPECT_EQ(stats.own_points, 39997);
}

// The neighbour-swap sort the order is defined by: 82 passes, a pair swapped only when the
// later entry has the strictly earlier date.
void neighbour_swap_sort(std::vector<SeasonGame>& games) {
    constexpr std::size_t passes = 82;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        // Writing the bound as i + 1 < size keeps an empty list out of the loop; size() - 1 would
        // wrap round to a huge unsigned number.
        for (std::size_t i = 0; i + 1 < games.size(); ++i) {
            const SeasonGame& a = games[i];
            const SeasonGame& b = games[i + 1];
            // The strict comparison leaves entries of the same date in their stored order, which
            // makes the result stable. Swapping equal dates as well would change the order the
            // test below expects.
            if (b.month < a.month || (b.month == a.month && b.day < a.day)) std::swap(games[i], games[i + 1]);
        }
    }
}

// A season that starts in January keeps the plain date order of the neighbour-swap passes.
TEST(TeamResults, DateOrderEqualsTheNeighbourSwapPassesWhereverTheySuffice) {
    // The fixed seed, with plain remainders instead of a standard distribution, gives the same
    // lists on each run and platform, so a reported round can be repeated.
    std::mt19937 random(4711);
    for (int round = 0; round < 200; ++round) {
        const std::size_t n = random() % 84;  // 82 passes order any list of up to 83 entries
        std::vector<SeasonGame> games(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Days run from -2 to 4 and months from 1 to 5. That is 35 dates for up to 83 entries,
            // so the longer lists must contain ties.
            games[i].day = static_cast<std::int8_t>(static_cast<int>(random() % 7) - 2);  // few dates, negatives too
            games[i].month = static_cast<std::int8_t>(static_cast<int>(random() % 5) + 1);
            games[i].home_score = static_cast<std::int16_t>(i);  // marks the collection order
        }
        std::vector<SeasonGame> expected = games;
        neighbour_swap_sort(expected);
        // Starting in January leaves the months unrotated, which makes this order comparable with
        // the plain month and day comparison of the passes.
        sort_in_season_order(games, SeasonOrder(std::int8_t{1}));
        for (std::size_t i = 0; i < n; ++i) {
            // The score is unique within a round, so comparing it alone shows which entry stands
            // at each place, including the order among equal dates.
            EXPECT_EQ(games[i].home_score, expected[i].home_score) << round << " " << i;
        }
    }
}

// The listing runs from the month of the season's first day (the first record not dated
// 30.2) through December, then from January on; months outside 1 to 12 come last.
TEST(TeamResults, ListsInSeasonOrderOverTheNewYear) {
    struct Case {
        std::vector<std::pair<int, int>> stored;  // day and month, in file order
        std::vector<std::string> listed;
    };
    // The start is a month, not a day: in the last case 8.3 is listed first although 9.3 opens the
    // file. Months outside 1 to 12 are sorted among themselves by number, hence -1, 0, 13.
    const std::vector<Case> cases = {
        {{{20, 12}, {28, 12}, {2, 1}, {4, 1}}, {"20.12", "28.12", "2.1", "4.1"}},
        {{{2, 1}, {20, 10}, {3, 1}}, {"2.1", "3.1", "20.10"}},               // starts in January: as designed
        {{{30, 2}, {15, 10}, {1, 1}, {31, 12}}, {"15.10", "31.12", "1.1"}},  // 30.2 is not the first day
        {{{1, 10}, {30, 9}, {2, 10}}, {"1.10", "2.10", "30.9"}},             // September ends the season
        {{{5, 13}, {1, 10}, {2, 1}, {3, 0}, {4, -1}}, {"2.1", "1.10", "4.-1", "3.0", "5.13"}},  // 13 counts as 1
        {{{9, 3}, {8, 3}, {9, 3}}, {"8.3", "9.3", "9.3"}},
    };
    for (const Case& c : cases) {
        std::vector<DayRecord> season;
        for (const auto& [day, month] : c.stored)
            season.push_back(test::day_of(day, month, {test::game("Hawks", "Lynx", 1, 0)}));
        test::ScreenTest t;
        run(t, season, '4', 1);
        std::vector<std::string> listed;
        for (const std::string& line : test::Screen{t.out.str()}.lines()) {
            // The first dot followed by a space ends the entry number, since the dot inside a date
            // has no space after it. From "1. 20.12 Hawks-Lynx" the text up to the next space is
            // "20.12".
            const std::size_t dot = line.find(". ");
            if (line.find(" Hawks-Lynx") == std::string::npos || dot == std::string::npos) continue;
            listed.push_back(line.substr(dot + 2, line.find(' ', dot + 2) - dot - 2));
        }
        EXPECT_EQ(listed, c.listed) << c.listed.front();
    }
}

// A hockey season from 20.12 to 12.1: the run is the one the team is on after its last game.
TEST(TeamResults, TheRunOverTheNewYearIsTheRunTheTeamIsOn) {
    const std::vector<std::string> teams = {"Åland Seals", "Borealis", "Cold Harbour",
                                            "Drift",       "Eskers",   "A team name of 31 characters.."};
    // In season order Åland Seals win 3:2, lose 1:4, then win 2:1 and 5:0, a winning run of 2.
    // Taken by calendar month, January would come first and the 28.12 defeat last, giving a losing
    // run of 1.
    const std::vector<DayRecord> season = {
        test::day_of(30, 2, {}),
        test::day_of(20, 12, {test::game("Åland Seals", "Borealis", 3, 2), test::game("Drift", "Eskers", 1, 1)}),
        test::day_of(28, 12, {test::game("Cold Harbour", "Åland Seals", 4, 1)}),
        test::day_of(2, 1, {test::game("Åland Seals", "Drift", 2, 1, "OT")}),
        test::day_of(4, 1, {test::game(teams[5], "Åland Seals", 0, 5)}),
        test::day_of(12, 1, {test::game("Borealis", "Eskers", 2, 3)}),
    };
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), teams);
    test::write_results(t.session.results_path(), season);
    t.type("3\n1\n" + std::string(10, '\n'));
    view_team_results(t.session);
    const std::string text = listing(t);
    EXPECT_NE(text.find("       1. 20.12 Åland Seals-Borealis  3:2  \n"
                        "       2. 28.12 Cold Harbour-Åland Seals  4:1  \n"
                        "       3. 2.1 Åland Seals-Drift  2:1 OT\n"
                        "       4. 4.1 A team name of 31 characters..-Åland Seals  0:5  \n\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n         Åland Seals has a wining run 2 games\n"), std::string::npos) << text;
}

TEST(TeamResults, KeyFiveReturnsAndOtherKeysShowTheSubmenuAgain) {
    // No team list is written, because key 5 leaves before a team is asked for. The results file
    // is still needed, as it is read ahead of the submenu.
    test::ScreenTest t("x\n\n5\n");
    test::write_results(t.session.results_path(), fixture_season());
    view_team_results(t.session);
    const std::string text = t.screen().text();
    EXPECT_EQ(text.find("Choose team!"), std::string::npos);
    EXPECT_EQ(t.screen().last_page(), banner() +
                                          "     Results of one of the teams!\n\n"
                                          "    1.Home results\n    2.Away results\n    3.All results\n"
                                          "    4.Only results(without stats)\n    5.Main menu\n"
                                          "Type 1-4: 5\n");
    std::size_t menus = 0;
    // Three answers, "x", an empty line and "5", mean three prompts. They are counted in the full
    // text, since the last page holds just the final one.
    for (std::size_t at = text.find("Type 1-4: "); at != std::string::npos; at = text.find("Type 1-4: ", at + 1))
        ++menus;
    EXPECT_EQ(menus, 3u);
}

TEST(TeamResults, ABadTeamListKeepsTheTeamChosenBefore) {
    // After the submenu key there are blank lines only: the list is rejected, so no team number is
    // asked for.
    test::ScreenTest t("3\n\n\n");
    test::write_file(t.session.team_list_path(), "many\r\nHawks\r\n");
    test::write_results(t.session.results_path(), fixture_season());
    t.session.chosen_team = "Lynx";
    view_team_results(t.session);
    const std::string text = t.screen().text();
    EXPECT_NE(text.find("Choose team!\nBad file format\n"), std::string::npos) << text;
    // Lynx takes no part in the 3.10 games, so its listing opens with 12.10. That shows the
    // earlier choice is really used to pick the games and not just printed in the heading.
    EXPECT_NE(listing(t).find("         Games for team...Lynx\n       1. 12.10 Hawks-Lynx  102:99  \n"),
              std::string::npos);
}

TEST(TeamResults, AMissingResultsFileIsAFileErrorBeforeTheSubmenu) {
    test::ScreenTest t("3\n1\n");
    // The team list is present, so the missing results file is the sole cause of the error. The
    // exception must reach the caller, with nothing of the submenu printed.
    test::write_team_list(t.session.team_list_path(), FIVE_TEAMS);
    EXPECT_THROW(view_team_results(t.session), FileError);
    EXPECT_EQ(t.screen().text().find("Results of one of the teams"), std::string::npos);
}

}  // namespace
}  // namespace korvel
