/*
 * Follows a table of teams from the results file to the printed row: games are tallied into
 * TeamStanding records, the records are ordered by a key that depends on the TableKind, and each
 * is laid out in columns. The format and order tests build their standings by hand and touch no
 * file. The tally tests first write a season to the session's results path, then pass in named
 * places whose counters are filled. The order and the row compute their figures separately, and
 * for nba they treat draws differently.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/file_error.h"
#include "manager/operations.h"
#include "manager/standing_row.h"
#include "season/standings.h"
#include "support/screen.h"

namespace korvel {
namespace {

// The arguments run won, drawn, lost, overtime lost, but an nhl row shows overtime losses before
// losses: 30, 5, 10, 4 is printed as 30, 5, 4, 10.
TeamStanding place(std::string name, std::int64_t won = 0, std::int64_t drawn = 0, std::int64_t lost = 0,
                   std::int64_t overtime_lost = 0, std::int64_t own = 0, std::int64_t opponent = 0) {
    TeamStanding p;
    p.name = std::move(name);
    p.won = won;
    p.drawn = drawn;
    p.lost = lost;
    p.overtime_lost = overtime_lost;
    p.own_points = own;
    p.opponent_points = opponent;
    return p;
}

// A row of `length` blanks with each text placed from its column (counted from 1).
std::string row_of(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& texts) {
    std::string row(length, ' ');
    // Overwrites as many blanks as the text has bytes, so the row keeps its length as long as the
    // text fits. A letter of two bytes has to be put in separately, as the "Malmö" row does.
    for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
    return row;
}

TEST(FormatStandingRow, WorkedRowsColumnByColumn) {
    struct Case {
        TableKind kind;
        TeamStanding place;
        std::size_t length;
        std::vector<std::pair<std::size_t, std::string>> columns;
    };
    const std::string name13 = "Thirteen Char";
    const std::string name20 = "Twenty Characters AB";
    // Denver won 10 of 15: 66.67 %, 1500/15 = 100.00 and 1400/15 = 93.33. An nhl total is two per
    // win and one per draw or overtime loss: 60 + 5 + 4 = 69. A football total is three per win
    // and one per draw: 21 + 3 = 24. The 20-character name moves the wins from column 15 to 22 but
    // the total only from 38 to 40.
    const std::vector<Case> cases = {
        {TableKind::nba, place("Denver", 10, 0, 5, 0, 1500, 1400), 47,
         {{1, "Denver"}, {15, "10"}, {19, "5"}, {25, "66.67"}, {31, "%"}, {35, "100.00"}, {43, "93.33"}}},
        {TableKind::nba, place("Miami", 1, 0, 31, 0, 101, 99), 46,
         {{1, "Miami"}, {15, "1"}, {19, "31"}, {25, "3.13"}, {30, "%"}, {35, "3.16"}, {43, "3.09"}}},
        {TableKind::nhl, place(name13, 30, 5, 10, 4, 150, 120), 44,
         {{1, name13}, {15, "30"}, {19, "5"}, {23, "4"}, {27, "10"}, {31, "150"}, {36, "120"}, {41, "69"}}},
        {TableKind::nhl, place("Boston", 3, 0, 1, 0, 9, 7), 43,
         {{1, "Boston"}, {15, "3"}, {19, "0"}, {23, "0"}, {27, "1"}, {30, "9"}, {35, "7"}, {41, "6"}}},
        {TableKind::football, place("Leeds!", 7, 3, 2, 1, 22, 9), 41,
         {{1, "Leeds!"}, {15, "7"}, {19, "3"}, {23, "2"}, {27, "22"}, {32, "9"}, {38, "24"}}},
        {TableKind::football, place(name20, 20, 3, 5, 0, 60, 25), 43,
         {{1, name20}, {22, "20"}, {26, "3"}, {29, "5"}, {32, "60"}, {36, "25"}, {40, "63"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // Compares whole strings, so the blanks at the end of a row count too. The length given
        // with each case covers them.
        EXPECT_EQ(format_standing_row(c.kind, c.place), row_of(c.length, c.columns)) << "worked row " << i + 1;
    }
}

TEST(FormatStandingRow, NbaFiguresWithoutGamesAndWithDraws) {
    // 1 win and 1 draw: draws are left out of the shown games, so 100 %.
    EXPECT_EQ(format_standing_row(TableKind::nba, place("A", 1, 1, 0, 0, 10, 8)),
              row_of(46, {{1, "A"}, {15, "1"}, {19, "0"}, {25, "100.00"}, {32, "%"}, {35, "10.00"}, {43, "8.00"}}));
    // With no games to divide by, the percentage and both averages are 0.00. The "%" follows the
    // number after one blank, so its column moves with the number's width.
    const std::string none = row_of(46, {{1, "B"}, {15, "0"}, {19, "0"}, {25, "0.00"}, {30, "%"}, {35, "0.00"},
                                         {43, "0.00"}});
    EXPECT_EQ(format_standing_row(TableKind::nba, place("B")), none);
    // Three draws leave no shown games either, so the 6 points on each side are not averaged.
    EXPECT_EQ(format_standing_row(TableKind::nba, place("B", 0, 3, 0, 0, 6, 6)), none);  // only draws
    EXPECT_EQ(format_standing_row(TableKind::nhl, place("B")),
              row_of(43, {{1, "B"}, {15, "0"}, {19, "0"}, {23, "0"}, {27, "0"}, {30, "0"}, {35, "0"}, {41, "0"}}));
}

TEST(FormatStandingRow, LongNamesAreCutTo25AndPushTheRow) {
    const std::string long_name = "A name of thirty characters!!";  // 29
    // With the X the name has 30 characters. Cut to 25 and followed by one blank, it puts the wins
    // in column 27 instead of 15.
    const std::string row = format_standing_row(TableKind::football, place(long_name + "X", 1));
    EXPECT_EQ(row.substr(0, 27), long_name.substr(0, 25) + " 1");
    // Widths count characters, so a name with accents lines up like any other.
    EXPECT_EQ(format_standing_row(TableKind::nhl, place("Malmö", 3, 0, 1, 0, 9, 7)),
              row_of(43, {{1, "Malm"}, {15, "3"}, {19, "0"}, {23, "0"}, {27, "1"}, {30, "9"}, {35, "7"}, {41, "6"}})
                  .replace(4, 1, "ö"));
}

// The figures a page shows cell by cell are the blank-separated words of the row after
// the name (the nba percentage without its "%").
TEST(StandingFigures, AreTheWordsOfTheRow) {
    const std::vector<TeamStanding> places = {place("Denver", 10, 0, 5, 0, 1500, 1400), place("Miami", 1, 2, 31, 3, 101, 99),
                                              place("B")};
    for (TableKind kind : {TableKind::nba, TableKind::nhl, TableKind::football}) {
        for (const TeamStanding& p : places) {
            // Skipping the name by its size works because these names are plain ASCII and shorter
            // than the 25 characters a row keeps. A cut name would make the offset overshoot into
            // the figures.
            std::istringstream words(format_standing_row(kind, p).substr(p.name.size()));
            std::vector<std::string> expected;
            for (std::string word; words >> word;)
                if (word != "%") expected.push_back(word);
            // Reading words skips runs of blanks, so the figures are compared as text, rounding
            // included, whatever their padding.
            EXPECT_EQ(standing_figures(kind, p), expected) << p.name;
        }
    }
}

TEST(OrderStandings, TheOrderAsNumbersIsTheOrderOfThePlaces) {
    std::vector<TeamStanding> places = {place("P", 2), place("Q", 1), place("R", 2), place("S"), place("T", 2)};
    // The numbers are indexes into places, which stays as it is. The copy below is sorted in
    // place.
    const std::vector<std::uint32_t> numbers = standings_order(TableKind::nhl, places);
    std::vector<TeamStanding> ordered = places;
    order_standings(TableKind::nhl, ordered);
    ASSERT_EQ(numbers.size(), places.size());
    // P, R and T tie with key 4, so the two functions have to agree on the order of ties as well
    // as on the keys.
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[numbers[i]].name, ordered[i].name) << i;
}

TEST(FormatHundredths, HalvesGoUpWithoutBinaryFractions) {
    struct Case { std::int64_t n; std::int64_t d; const char* text; };
    // Halves are rounded away from zero: 100/32 = 3.125 gives 3.13 and -1/8 = -0.125 gives -0.13.
    // 1999/200 = 9.995 carries into the whole part, a zero divisor gives 0.00, and -1/1000 keeps
    // its sign although it rounds to zero. The last case needs more than 32 bits.
    for (const Case& c : {Case{100, 32, "3.13"}, Case{101, 8, "12.63"}, Case{200, 3, "66.67"}, Case{100, 3, "33.33"},
                          Case{201, 200, "1.01"},  // 1.005: a binary double is just below the half
                          Case{1, 200, "0.01"}, Case{1, 201, "0.00"}, Case{1999, 200, "10.00"},
                          Case{0, 7, "0.00"}, Case{5, 0, "0.00"}, Case{-1, 8, "-0.13"}, Case{-1, 1000, "-0.00"},
                          Case{9'000'000'000'000LL, 3, "3000000000000.00"}}) {
        EXPECT_EQ(format_hundredths(c.n, c.d), c.text) << c.n << "/" << c.d;
    }
}

TEST(StandingKey, ByKindAndZeroWithoutGames) {
    const TeamStanding p = place("P", 1, 1, 1, 1);  // 4 games
    // One win in 4 games. The nhl key is 2 + 1 + 1 = 4, with a point for the overtime loss, and
    // the football key 3 + 1 = 4, without one.
    EXPECT_DOUBLE_EQ(standing_key(TableKind::nba, p), 0.25);
    EXPECT_DOUBLE_EQ(standing_key(TableKind::nhl, p), 4.0);
    EXPECT_DOUBLE_EQ(standing_key(TableKind::football, p), 4.0);
    // Draws count as games in the key: 1 of 2 is 0.5, although the row of such a team shows 100.00
    // %.
    EXPECT_DOUBLE_EQ(standing_key(TableKind::nba, place("Q", 1, 1)), 0.5);
    for (TableKind kind : {TableKind::nba, TableKind::nhl, TableKind::football})
        EXPECT_EQ(standing_key(kind, place("R", 0, 0, 0, 0, 50, 10)), 0.0);
}

// Teams "1" to "n" without games. Their keys are all zero, so the order they end in comes from the
// handling of ties alone.
std::vector<TeamStanding> numbered(int n) {
    std::vector<TeamStanding> places;
    for (int i = 1; i <= n; ++i) places.push_back(place(std::to_string(i)));
    return places;
}

std::vector<std::string> names_of(const std::vector<TeamStanding>& places) {
    std::vector<std::string> names;
    for (const TeamStanding& p : places) names.push_back(p.name);
    return names;
}

// The list 1..n turned left by `by` places.
std::vector<std::string> turned(int n, int by) {
    std::vector<std::string> names;
    // The modulo wraps the front of the list round to its end: n = 3 and by = 1 give 2, 3, 1.
    for (int i = 0; i < n; ++i) names.push_back(std::to_string((i + by) % n + 1));
    return names;
}

TEST(OrderStandings, EqualKeysTurnTheListLeftByThePasses) {
    struct Case { int n; int first; };
    // Equal neighbours swap, so one pass carries the first place to the end and turns the list
    // left by one. The expected leaders fit 82 passes, or one fewer than the places if that is
    // more: 82 mod 30 = 22, so 23 leads, while 90 places turn by 89 and 90 leads.
    for (const Case& c : {Case{30, 23}, Case{32, 19}, Case{3, 2}, Case{83, 83}, Case{90, 90}, Case{1, 1}}) {
        std::vector<TeamStanding> places = numbered(c.n);
        order_standings(TableKind::nhl, places);
        EXPECT_EQ(names_of(places), turned(c.n, c.first - 1)) << c.n << " places";
    }
    std::vector<TeamStanding> none;
    order_standings(TableKind::nba, none);
    EXPECT_TRUE(none.empty());
}

TEST(OrderStandings, TiesSwapUnlessTheFirstIsStrictlyGreater) {
    std::vector<TeamStanding> places = {place("P", 2), place("Q", 1), place("R", 2)};  // keys 4, 2, 4
    order_standings(TableKind::nhl, places);
    // The first pass gives P, R, Q, the second swaps the tied P and R to R, P, Q. Further passes
    // go on swapping the two, so their final order depends on whether the number of passes is
    // even. A stable sort would give P, R, Q and fail.
    EXPECT_EQ(names_of(places), (std::vector<std::string>{"R", "P", "Q"}));
    // The whole place moves with its key.
    EXPECT_EQ(places[2].won, 1);
}

TEST(OrderStandings, LongTablesEndInOrder) {
    // Keys rising from the first place to the last: the worst case needs one pass fewer
    // than the places.
    for (int n : {32, 84, 200}) {
        // The best team starts last and moves up one place per pass, so 84 places take 83 passes
        // and 200 take 199. A fixed number of passes that suits short tables would leave the
        // longest unsorted.
        std::vector<TeamStanding> places;
        for (int i = 0; i < n; ++i) {
            std::string name = "T";
            name.append(std::to_string(i));
            places.push_back(place(name, i));
        }
        order_standings(TableKind::football, places);
        for (int i = 0; i < n; ++i) ASSERT_EQ(places[static_cast<std::size_t>(i)].won, n - 1 - i) << n;
    }
    // nba keys are won over all games, so draws and overtime losses count against.
    std::vector<TeamStanding> places = {place("A", 1, 1), place("B", 1), place("C", 1, 0, 0, 1), place("D")};
    // The keys are A 1/2, B 1/1, C 1/2 and D 0. A and C tie, so only the two ends are checked.
    order_standings(TableKind::nba, places);
    EXPECT_EQ(names_of(places).front(), "B");
    EXPECT_EQ(names_of(places).back(), "D");
}

// A fixture season: games before and after the sentinel day, an empty slot with a guest
// score, overtime games won and tied, and a team listed twice.
class TallyFixture : public ::testing::Test {
protected:
    const std::string long_name = "Twenty-six characters long!";  // 27 characters
    // Runs before each TEST_F on a new fixture object, so a test may delete the results file
    // without affecting the next.
    void SetUp() override {
        using test::game;
        // Two entries must add nothing: the 33:5 slot of Ash and Cedar, and the 10:0 game on 30
        // February. Days after that sentinel still count. The lower-case "ot" is not taken as
        // overtime, so Fir's 1:2 is a plain loss.
        test::write_results(t.session.results_path(),
                            {
                                test::day_of(1, 10, {game("Ash", "Birch", 100, 90), game("Cedar", "Dogwood", 3, 3, "OT"),
                                                     game("Elm", "Fir", 2, 2), game("Ash", "Cedar", 33, 5),
                                                     game("Birch", "Ash", 80, 85, "OT")}),
                                test::day_of(30, 2, {game("Ash", "Birch", 10, 0)}, 0),  // the sentinel
                                test::day_of(2, 10, {game("Dogwood", "Elm", 5, 2), game("Ash", "Ash", 4, 1),
                                                     game("Fir", "Birch", 1, 2, "ot"), game(long_name, "Ash", 3, 1),
                                                     game("ash", "Birch", 7, 0), game("Elm", "Cedar", 1, 4, "OT")}),
                            });
    }
    test::ScreenTest t;
};

TEST_F(TallyFixture, CountsEveryGameOnceForEachPlaceOfThatName) {
    // Birch is listed twice and both entries must get the full figures, so a search that stops at
    // the first match fails. "Ash " checks that names are not trimmed.
    std::vector<TeamStanding> places = {place("Ash"),  place("Birch"), place("Cedar"),  place("Dogwood"),
                                        place("Elm"),  place("Fir"),   place(long_name), place("Birch"),
                                        place("Ash ")};
    EXPECT_FALSE(tally_standings(t.session, places));
    struct Expected { std::int64_t won, drawn, lost, overtime_lost, own, opponent; };
    // Matched to places by index, so the two lists have to keep the same order. A tied overtime
    // game is an overtime loss for both sides, not a draw, and Ash against itself counts once,
    // from the home side.
    const std::vector<Expected> expected = {
        {3, 0, 1, 0, 100 + 85 + 4 + 1, 90 + 80 + 1 + 3},  // Ash: as home 100-90, as guest 85-80 OT, 4-1 once
        {1, 0, 2, 1, 90 + 80 + 2 + 0, 100 + 85 + 1 + 7},   // Birch: OT loss at home, lost at "ash"
        {1, 0, 0, 1, 3 + 4, 3 + 1},                        // Cedar: tied OT game, won at Elm in OT
        {1, 0, 0, 1, 3 + 5, 3 + 2},                        // Dogwood: the other side of the tie
        {0, 1, 1, 1, 2 + 2 + 1, 2 + 5 + 4},                // Elm: a draw, a loss, an OT loss
        {0, 1, 1, 0, 2 + 1, 2 + 2},                        // Fir
        {1, 0, 0, 0, 3, 1},                                // the long name, compared whole
        {1, 0, 2, 1, 90 + 80 + 2 + 0, 100 + 85 + 1 + 7},   // Birch again: the same games
        {0, 0, 0, 0, 0, 0},                                // "Ash " is another team
    };
    for (std::size_t i = 0; i < places.size(); ++i) {
        const TeamStanding& p = places[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.won, e.won) << p.name;
        EXPECT_EQ(p.drawn, e.drawn) << p.name;
        EXPECT_EQ(p.lost, e.lost) << p.name;
        EXPECT_EQ(p.overtime_lost, e.overtime_lost) << p.name;
        EXPECT_EQ(p.own_points, e.own) << p.name;
        EXPECT_EQ(p.opponent_points, e.opponent) << p.name;
    }
    // The tied overtime game: one point each in an NHL table, none in a football table.
    const TeamStanding& dogwood = places[3];
    // Offset 40 is column 41, the nhl total: 2 for the win and 1 for the tie. The football total,
    // also 3, is the win alone.
    EXPECT_EQ(format_standing_row(TableKind::nhl, dogwood).substr(40), "3  ");
    EXPECT_EQ(format_standing_row(TableKind::football, dogwood).substr(37), "3  ");
    // One win of two shown games: unlike a draw, an overtime loss counts among the games behind
    // the nba percentage.
    EXPECT_EQ(format_standing_row(TableKind::nba, dogwood).substr(24, 6), "50.00 ");
}

TEST_F(TallyFixture, NoPlacesOpensNothingAndAMissingFileIsAFileError) {
    // With the file gone, a call that opened it would throw, so the empty list passing without an
    // exception shows that nothing was opened.
    std::filesystem::remove(t.session.results_path());
    std::vector<TeamStanding> none;
    EXPECT_NO_THROW(tally_standings(t.session, none));
    std::vector<TeamStanding> one = {place("Ash")};
    EXPECT_THROW(tally_standings(t.session, one), FileError);
}

TEST(TallyStandings, CountersOutgrowSixteenBits) {
    test::ScreenTest t;
    std::vector<DayRecord> days;
    for (int d = 0; d < 2100; ++d) {  // 2100 days of 16 games: 33600 wins, 1680000 points
        // 2100 times 16 is 33600, past the 32767 of a signed 16-bit counter. The points pass 65535
        // as well, the limit of an unsigned one.
        std::vector<GameSlot> games(GAMES_PER_DAY, test::game("Big", "Small", 50, 1));
        // Days run from 1 to 28 and months from 1 to 12, so no date can be the 30 February
        // sentinel. Dates repeat every 84 days and are not in order, which the tally has to
        // accept.
        days.push_back(test::day_of(1 + d % 28, 1 + d % 12, games));
    }
    test::write_results(t.session.results_path(), days);
    std::vector<TeamStanding> places = {place("Big"), place("Small")};
    tally_standings(t.session, places);
    EXPECT_EQ(places[0].won, 33600);
    EXPECT_EQ(places[0].own_points, 1680000);
    EXPECT_EQ(places[1].lost, 33600);
    const std::string row = format_standing_row(TableKind::football, places[0]);
    // Three points for each of 33600 wins. The six digits have to fit the total's field without
    // pushing out the blanks around them.
    EXPECT_EQ(row.substr(row.size() - 10), "  100800  ") << row;
}

}  // namespace
}  // namespace korvel
