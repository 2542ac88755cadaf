// The league's order of a table: each kind's keys in turn, then the name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/league_order.h"

namespace korvel {
namespace {

TeamStanding place(std::string name, std::int64_t won, std::int64_t drawn, std::int64_t lost, std::int64_t scored,
                   std::int64_t conceded, std::int64_t overtime_lost = 0) {
    TeamStanding p;
    p.name = std::move(name);
    p.won = won;
    p.drawn = drawn;
    p.lost = lost;
    p.own_points = scored;
    p.opponent_points = conceded;
    p.overtime_lost = overtime_lost;
    return p;
}

std::string names_in_order(TableKind kind, const std::vector<TeamStanding>& places) {
    std::string text;
    for (std::uint32_t i : league_order(kind, places)) text += places[i].name + " ";
    return text;
}

TEST(LeagueOrder, FootballByPointsThenGoalDifferenceThenGoalsThenName) {
    // The real 2019/20 case: Chelsea and Manchester United on 66, United's difference better.
    const std::vector<TeamStanding> places = {
        place("Chelsea FC", 20, 6, 12, 69, 54), place("Manchester United", 18, 12, 8, 66, 36),
        place("Liverpool FC", 32, 3, 3, 85, 33), place("B", 1, 0, 0, 3, 1), place("A", 1, 0, 0, 3, 1),
        place("C", 1, 0, 0, 4, 2), place("D", 0, 3, 0, 0, 0)};
    EXPECT_EQ(names_in_order(TableKind::football, places), "Liverpool FC Manchester United Chelsea FC C A B D ");
    EXPECT_EQ(goal_difference(places[0]), 15);
}

TEST(LeagueOrder, NhlByPointsThenWinsThenDifference) {
    // Both on 4 points: two wins beat one win, one draw and one overtime loss.
    const std::vector<TeamStanding> places = {place("Draws", 1, 1, 0, 5, 5, 1), place("Wins", 2, 0, 1, 2, 9),
                                              place("Even", 2, 0, 1, 9, 2)};
    EXPECT_EQ(names_in_order(TableKind::nhl, places), "Even Wins Draws ");
}

TEST(LeagueOrder, NbaByTheShareItsColumnShowsThenWins) {
    // 2/3 against 4/6: equal shares, more wins first; overtime losses count as games.
    const std::vector<TeamStanding> places = {place("Few", 2, 0, 1, 0, 0), place("More", 4, 0, 2, 0, 0),
                                              place("Overtime", 3, 0, 0, 0, 0, 3), place("None", 0, 0, 0, 0, 0),
                                              place("Drawn", 0, 5, 0, 0, 0)};
    EXPECT_EQ(names_in_order(TableKind::nba, places), "More Few Overtime Drawn None ");
}

}  // namespace
}  // namespace korvel
