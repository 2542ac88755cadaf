// korvel2's row of a table (manager/standing_row.h) and its tally of a season folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/file_error.h"
#include "manager/operations.h"
#include "manager/standing_row.h"
#include "season/standings.h"
#include "support/places.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::place;

// A row of `length` blanks with each text placed from its column (counted from 1).
std::string row_of(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& texts) {
    std::string row(length, ' ');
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
    const std::vector<Case> cases = {
        {TableKind::nba,
         place("Denver", 10, 0, 5, 0, 1500, 1400),
         47,
         {{1, "Denver"}, {15, "10"}, {19, "5"}, {25, "66.67"}, {31, "%"}, {35, "100.00"}, {43, "93.33"}}},
        {TableKind::nba,
         place("Miami", 1, 0, 31, 0, 101, 99),
         46,
         {{1, "Miami"}, {15, "1"}, {19, "31"}, {25, "3.13"}, {30, "%"}, {35, "3.16"}, {43, "3.09"}}},
        {TableKind::nhl,
         place(name13, 30, 5, 10, 4, 150, 120),
         44,
         {{1, name13}, {15, "30"}, {19, "5"}, {23, "4"}, {27, "10"}, {31, "150"}, {36, "120"}, {41, "69"}}},
        {TableKind::nhl,
         place("Boston", 3, 0, 1, 0, 9, 7),
         43,
         {{1, "Boston"}, {15, "3"}, {19, "0"}, {23, "0"}, {27, "1"}, {30, "9"}, {35, "7"}, {41, "6"}}},
        {TableKind::football,
         place("Leeds!", 7, 3, 2, 1, 22, 9),
         41,
         {{1, "Leeds!"}, {15, "7"}, {19, "3"}, {23, "2"}, {27, "22"}, {32, "9"}, {38, "24"}}},
        {TableKind::football,
         place(name20, 20, 3, 5, 0, 60, 25),
         43,
         {{1, name20}, {22, "20"}, {26, "3"}, {29, "5"}, {32, "60"}, {36, "25"}, {40, "63"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(format_standing_row(c.kind, c.place), row_of(c.length, c.columns)) << "worked row " << i + 1;
    }
}

TEST(FormatStandingRow, NbaFiguresWithoutGamesAndWithDraws) {
    // 1 win and 1 draw: draws are left out of the shown games, so 100 %.
    EXPECT_EQ(format_standing_row(TableKind::nba, place("A", 1, 1, 0, 0, 10, 8)),
              row_of(46, {{1, "A"}, {15, "1"}, {19, "0"}, {25, "100.00"}, {32, "%"}, {35, "10.00"}, {43, "8.00"}}));
    const std::string none =
        row_of(46, {{1, "B"}, {15, "0"}, {19, "0"}, {25, "0.00"}, {30, "%"}, {35, "0.00"}, {43, "0.00"}});
    EXPECT_EQ(format_standing_row(TableKind::nba, place("B")), none);
    EXPECT_EQ(format_standing_row(TableKind::nba, place("B", 0, 3, 0, 0, 6, 6)), none);  // only draws
    EXPECT_EQ(format_standing_row(TableKind::nhl, place("B")),
              row_of(43, {{1, "B"}, {15, "0"}, {19, "0"}, {23, "0"}, {27, "0"}, {30, "0"}, {35, "0"}, {41, "0"}}));
}

TEST(FormatStandingRow, LongNamesAreCutTo25AndPushTheRow) {
    const std::string long_name = "A name of thirty characters!!";  // 29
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
    const std::vector<TeamStanding> places = {place("Denver", 10, 0, 5, 0, 1500, 1400),
                                              place("Miami", 1, 2, 31, 3, 101, 99), place("B")};
    for (TableKind kind : {TableKind::nba, TableKind::nhl, TableKind::football}) {
        for (const TeamStanding& p : places) {
            std::istringstream words(format_standing_row(kind, p).substr(p.name.size()));
            std::vector<std::string> expected;
            for (std::string word; words >> word;)
                if (word != "%") expected.push_back(word);
            EXPECT_EQ(standing_figures(kind, p), expected) << p.name;
        }
    }
}

// A fixture season: games before and after the sentinel day, an empty slot with a guest
// score, overtime games won and tied, and a team listed twice.
class TallyFixture : public ::testing::Test {
protected:
    const std::string long_name = "Twenty-six characters long!";  // 27 characters
    void SetUp() override {
        using test::game;
        test::write_results(t.session.results_path(),
                            {
                                test::day_of(1, 10,
                                             {game("Ash", "Birch", 100, 90), game("Cedar", "Dogwood", 3, 3, "OT"),
                                              game("Elm", "Fir", 2, 2), game("Ash", "Cedar", 33, 5),
                                              game("Birch", "Ash", 80, 85, "OT")}),
                                test::day_of(30, 2, {game("Ash", "Birch", 10, 0)}, 0),  // the sentinel
                                test::day_of(2, 10,
                                             {game("Dogwood", "Elm", 5, 2), game("Ash", "Ash", 4, 1),
                                              game("Fir", "Birch", 1, 2, "ot"), game(long_name, "Ash", 3, 1),
                                              game("ash", "Birch", 7, 0), game("Elm", "Cedar", 1, 4, "OT")}),
                            });
    }
    test::ScreenTest t;
};

TEST_F(TallyFixture, CountsEveryGameOnceForEachPlaceOfThatName) {
    std::vector<TeamStanding> places = {place("Ash"), place("Birch"),   place("Cedar"), place("Dogwood"), place("Elm"),
                                        place("Fir"), place(long_name), place("Birch"), place("Ash ")};
    EXPECT_FALSE(tally_season_results(t.session, places));
    struct Expected {
        std::int64_t won, drawn, lost, overtime_lost, own, opponent;
    };
    const std::vector<Expected> expected = {
        {3, 0, 1, 0, 100 + 85 + 4 + 1, 90 + 80 + 1 + 3},  // Ash: as home 100-90, as guest 85-80 OT, 4-1 once
        {1, 0, 2, 1, 90 + 80 + 2 + 0, 100 + 85 + 1 + 7},  // Birch: OT loss at home, lost at "ash"
        {1, 0, 0, 1, 3 + 4, 3 + 1},                       // Cedar: tied OT game, won at Elm in OT
        {1, 0, 0, 1, 3 + 5, 3 + 2},                       // Dogwood: the other side of the tie
        {0, 1, 1, 1, 2 + 2 + 1, 2 + 5 + 4},               // Elm: a draw, a loss, an OT loss
        {0, 1, 1, 0, 2 + 1, 2 + 2},                       // Fir
        {1, 0, 0, 0, 3, 1},                               // the long name, compared whole
        {1, 0, 2, 1, 90 + 80 + 2 + 0, 100 + 85 + 1 + 7},  // Birch again: the same games
        {0, 0, 0, 0, 0, 0},                               // "Ash " is another team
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
    EXPECT_EQ(format_standing_row(TableKind::nhl, dogwood).substr(40), "3  ");
    EXPECT_EQ(format_standing_row(TableKind::football, dogwood).substr(37), "3  ");
    EXPECT_EQ(format_standing_row(TableKind::nba, dogwood).substr(24, 6), "50.00 ");
}

TEST_F(TallyFixture, NoPlacesOpensNothingAndAMissingFileIsAFileError) {
    std::filesystem::remove(t.session.results_path());
    std::vector<TeamStanding> none;
    EXPECT_NO_THROW(tally_season_results(t.session, none));
    std::vector<TeamStanding> one = {place("Ash")};
    EXPECT_THROW(tally_season_results(t.session, one), FileError);
}

TEST(TallyStandings, CountersOutgrowSixteenBits) {
    test::ScreenTest t;
    std::vector<DayRecord> days;
    for (int d = 0; d < 2100; ++d) {  // 2100 days of 16 games: 33600 wins, 1680000 points
        std::vector<GameSlot> games(GAMES_PER_DAY, test::game("Big", "Small", 50, 1));
        days.push_back(test::day_of(1 + d % 28, 1 + d % 12, games));
    }
    test::write_results(t.session.results_path(), days);
    std::vector<TeamStanding> places = {place("Big"), place("Small")};
    tally_season_results(t.session, places);
    EXPECT_EQ(places[0].won, 33600);
    EXPECT_EQ(places[0].own_points, 1680000);
    EXPECT_EQ(places[1].lost, 33600);
    const std::string row = format_standing_row(TableKind::football, places[0]);
    EXPECT_EQ(row.substr(row.size() - 10), "  100800  ") << row;
}

}  // namespace
}  // namespace korvel