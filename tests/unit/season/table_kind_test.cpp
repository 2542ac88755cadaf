// korvel2's order of each table kind and the figures it is made of (season/table_kind.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "season/table_kind.h"
#include "support/places.h"

namespace korvel {
namespace {

using test::place;

TEST(OrderStandings, TheOrderAsNumbersIsTheOrderOfThePlaces) {
    // P, R and T are level on 4 points, so two functions that treat ties differently would not
    // agree here.
    std::vector<TeamStanding> places = {place("P", 2), place("Q", 1), place("R", 2), place("S"), place("T", 2)};
    const std::vector<std::uint32_t> numbers = standings_order(TableKind::nhl, places);
    // Ordering a copy leaves `places` as it was, which the numbers index into.
    std::vector<TeamStanding> ordered = places;
    order_standings(TableKind::nhl, ordered);
    ASSERT_EQ(numbers.size(), places.size());
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[numbers[i]].name, ordered[i].name) << i;
}

TEST(FormatHundredths, HalvesGoUpWithoutBinaryFractions) {
    struct Case {
        std::int64_t n;
        std::int64_t d;
        const char* text;
    };
    // A half moves away from zero, so -1/8 = -0.125 becomes -0.13. A negative value keeps its sign
    // even when it rounds to nothing, and a zero divisor gives 0.00.
    for (const Case& c :
         {Case{100, 32, "3.13"}, Case{101, 8, "12.63"}, Case{200, 3, "66.67"}, Case{100, 3, "33.33"},
          Case{201, 200, "1.01"},  // 1.005: a binary double is just below the half
          Case{1, 200, "0.01"}, Case{1, 201, "0.00"}, Case{1999, 200, "10.00"}, Case{0, 7, "0.00"}, Case{5, 0, "0.00"},
          Case{-1, 8, "-0.13"}, Case{-1, 1000, "-0.00"}, Case{9'000'000'000'000LL, 3, "3000000000000.00"}}) {
        EXPECT_EQ(format_hundredths(c.n, c.d), c.text) << c.n << "/" << c.d;
    }
}

TEST(StandingKey, ByKindAndZeroWithoutGames) {
    const TeamStanding p = place("P", 1, 1, 1, 1);  // 4 games
    // One each of won, drawn, lost and lost in overtime: nba 1 / 4, nhl 2 + 1 + 1, football 3 + 1.
    EXPECT_DOUBLE_EQ(standing_key(TableKind::nba, p), 0.25);
    EXPECT_DOUBLE_EQ(standing_key(TableKind::nhl, p), 4.0);
    EXPECT_DOUBLE_EQ(standing_key(TableKind::football, p), 4.0);
    EXPECT_DOUBLE_EQ(standing_key(TableKind::nba, place("Q", 1, 1)), 0.5);
    // The place below has figures of 50 and 10 but no games, so the nba share must not divide by
    // its zero games.
    for (TableKind kind : {TableKind::nba, TableKind::nhl, TableKind::football})
        EXPECT_EQ(standing_key(kind, place("R", 0, 0, 0, 0, 50, 10)), 0.0);
}

// None of these places has a game, so their keys are equal and the handling of ties alone decides
// the order.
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
    // For n = 3 and by = 2 this gives 3, 1, 2.
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(std::to_string((i + by) % n + 1));
    return names;
}

TEST(OrderStandings, EqualKeysTurnTheListLeftByThePasses) {
    struct Case {
        int n;
        int first;
    };
    // A pass swaps equal neighbours, which carries the first place to the end and turns the list
    // by one. The cases fit 82 passes, or n - 1 where that is more: 82 mod 30 = 22 puts 23 in
    // front, and 90 places turn by 89.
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
    // The first pass leaves P before Q and swaps Q with R, giving P, R, Q. Each further pass swaps
    // the level P and R, so the result depends on an even number of passes, not on the keys alone.
    std::vector<TeamStanding> places = {place("P", 2), place("Q", 1), place("R", 2)};  // keys 4, 2, 4
    order_standings(TableKind::nhl, places);
    EXPECT_EQ(names_of(places), (std::vector<std::string>{"R", "P", "Q"}));
    // The whole place moves with its key.
    EXPECT_EQ(places[2].won, 1);
}

TEST(OrderStandings, LongTablesEndInOrder) {
    // Keys rising from the first place to the last: the worst case needs one pass fewer
    // than the places.
    for (int n : {32, 84, 200}) {
        // The best place starts last and moves up one position a pass, so n places need n - 1
        // passes. At 84 that is 83, one more than the 82 that suffice for shorter tables.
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
    order_standings(TableKind::nba, places);
    // Only the two ends are checked: A and C both have 1 / 2, and their order would depend on the
    // number of passes.
    EXPECT_EQ(names_of(places).front(), "B");
    EXPECT_EQ(names_of(places).back(), "D");
}

TEST(TableKinds, EachDescriptionIsWholeAndItsOwn) {
    const std::vector<TableKindInfo>& kinds = table_kinds();
    ASSERT_EQ(kinds.size(), 3u);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const TableKindInfo& info = kinds[i];
        // Compared by address: the lookup by kind must return this very entry of the list.
        EXPECT_EQ(&table_kind(info.kind), &info) << info.word;
        for (std::size_t j = 0; j < i; ++j) EXPECT_STRNE(kinds[j].word, info.word);
        const TeamStanding p = place("P", 3, 2, 1, 1, 40, 30);
        // Figures and columns belong together by position, so a column added to a kind needs its
        // figure as well.
        EXPECT_EQ(standing_figures(info.kind, p).size(), info.columns.size()) << info.word;
        // Each head of the page's columns stands in korvel2's heads too.
        for (const KindColumn& column : info.columns) {
            EXPECT_NE(std::string(info.screen_heads).find(column.head), std::string::npos) << column.head;
        }
        // The figures that make up a record must each have a column of their own in the same
        // table.
        for (const Figure figure : info.record) {
            EXPECT_TRUE(std::any_of(info.columns.begin(), info.columns.end(), [figure](const KindColumn& c) {
                return c.figure == figure;
            })) << info.word;
        }
    }
}

TEST(TableKinds, PointsAreTheKindsValuesOfEachResult) {
    // The four counts differ, so a value applied to the wrong kind of result changes the sum.
    // Football gives 11, with nothing for the overtime losses, and nhl gives 12, with one point
    // for each of them.
    const TeamStanding p = place("P", 3, 2, 1, 4);  // won, drawn, lost, overtime lost
    EXPECT_EQ(table_points(TableKind::football, p), 3 * 3 + 2);
    EXPECT_EQ(table_points(TableKind::nhl, p), 2 * 3 + 2 + 4);
    EXPECT_EQ(table_points(TableKind::nba, p), 3);  // no points column: the wins
    EXPECT_EQ(football_points(p), table_points(TableKind::football, p));
    EXPECT_EQ(nhl_points(p), table_points(TableKind::nhl, p));
}

TEST(TableKinds, TheWinShareIsOrderedOverAllGamesAndShownWithoutDraws) {
    // 2 won, 1 drawn, 1 lost: ordered by 2 / 4, shown as 2 / 3.
    const TeamStanding p = place("P", 2, 1, 1);
    EXPECT_DOUBLE_EQ(standing_key(TableKind::nba, p), 0.5);
    // The win share is the third nba figure, a percentage of won and lost games: 100 * 2 / 3.
    EXPECT_EQ(standing_figures(TableKind::nba, p)[2], "66.67");
    // The number itself is not rounded to hundredths; only its text is.
    EXPECT_DOUBLE_EQ(race_figure(TableKind::nba, p), 200.0 / 3.0);
    EXPECT_EQ(race_figure_text(TableKind::nba, p), "66.67");
    EXPECT_EQ(race_figure_text(TableKind::nhl, p), "5");
}

TEST(TableKinds, RecordsInTheKindsColumns) {
    // Four different counts show which one stands where: nba leaves out draws and overtime losses,
    // football leaves out overtime losses, and nhl puts overtime losses before the other losses.
    const TeamStanding side = place("P", 4, 3, 2, 1);
    EXPECT_EQ(record_text(TableKind::nba, side), "4-2");
    EXPECT_EQ(record_text(TableKind::nhl, side), "4-3-1-2");
    EXPECT_EQ(record_text(TableKind::football, side), "4-3-2");
}

}  // namespace
}  // namespace korvel
