// Each league's rules: the kinds' own orders, the descriptions, their tie lines, and tables
// ordered by them on fixtures that show each tie-break.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/league_order.h"
#include "season/league_table.h"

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

// Places named `names`, with the counters of `games` (between their numbers).
std::vector<TeamStanding> tally(const std::vector<std::string>& names, const std::vector<LeagueGame>& games) {
    std::vector<TeamStanding> places;
    for (const std::string& name : names) places.push_back(place(name, 0, 0, 0, 0, 0));
    for (const LeagueGame& game : games) {
        count_result(game.home_score, game.guest_score, game.overtime, places[game.home]);
        count_result(game.guest_score, game.home_score, game.overtime, places[game.guest]);
    }
    return places;
}

const LeagueRules& rules_of(std::string_view league, int season = 0) {
    const LeagueRules* rules = find_league_rules(league, season);
    EXPECT_NE(rules, nullptr) << league;
    return rules != nullptr ? *rules : kind_rules(TableKind::football);
}

// The names in the league's order, a shared place written "=" before the name.
std::string ranked(const LeagueRules& rules, const std::vector<TeamStanding>& places,
                   const std::vector<LeagueGame>& games, const std::vector<std::int64_t>& adjustments = {}) {
    const LeagueTable table = rank_league(rules, places, adjustments, games);
    std::string text;
    for (std::size_t i = 0; i < table.order.size(); ++i) {
        if (!text.empty()) text.push_back(' ');
        text += std::to_string(table.place[i] + 1);
        if (table.shared[i] != Shared::no) text += table.shared[i] == Shared::play_off ? "=p" : "=";
        text += ":" + places[table.order[i]].name;
    }
    return text;
}

TEST(LeagueOrder, FootballByPointsThenGoalDifferenceThenGoalsThenName) {
    // The real 2019/20 case: Chelsea and Manchester United on 66, United's difference better.
    const std::vector<TeamStanding> places = {place("Chelsea FC", 20, 6, 12, 69, 54),
                                              place("Manchester United", 18, 12, 8, 66, 36),
                                              place("Liverpool FC", 32, 3, 3, 85, 33),
                                              place("B", 1, 0, 0, 3, 1),
                                              place("A", 1, 0, 0, 3, 1),
                                              place("C", 1, 0, 0, 4, 2),
                                              place("D", 0, 3, 0, 0, 0)};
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

TEST(LeagueRules, EveryLeagueNameIsFoundAndTheNewestRulesAreTheDefault) {
    const std::vector<std::string_view> names = {"football", "england", "germany", "spain",
                                                 "italy",    "france",  "nhl",     "nba"};
    EXPECT_EQ(league_names(), names);
    EXPECT_EQ(find_league_rules("scotland"), nullptr);
    EXPECT_EQ(find_league_rules(""), nullptr);
    EXPECT_TRUE(rules_of("italy").play_off_first_and_last_safe);
    EXPECT_TRUE(rules_of("italy", 2022).play_off_first_and_last_safe);
    EXPECT_FALSE(rules_of("italy", 2018).play_off_first_and_last_safe);
    EXPECT_EQ(rules_of("france", 2019).seasons, "2018-19 to 2024-25");
    EXPECT_EQ(rules_of("france", 2025).seasons, "2025-26 on");
    EXPECT_EQ(rules_of("france", 1990).seasons, "2018-19 to 2024-25");
    EXPECT_EQ(rules_of("nhl").kind, TableKind::nhl);
    EXPECT_EQ(rules_of("nba").kind, TableKind::nba);
    for (const LeagueRules& rules : all_league_rules()) {
        if (rules.name.empty() || rules.name == "football") continue;
        EXPECT_FALSE(rules.source.empty()) << rules.name;
        EXPECT_FALSE(rules.seasons.empty()) << rules.name;
    }
}

TEST(LeagueRules, TheKindsOwnOrdersSayWhatThePageHasAlwaysSaid) {
    EXPECT_EQ(tie_line(kind_rules(TableKind::football)),
              "Ordered by points; equal points by goal difference (GD = F - A), then by goals scored (F), then by "
              "name.");
    EXPECT_EQ(tie_line(kind_rules(TableKind::nhl)),
              "Ordered by points; equal points by wins (W), then by goal difference (Diff = F - A), then by name.");
    EXPECT_EQ(tie_line(kind_rules(TableKind::nba)),
              "Ordered by % (won / (won + lost + OT lost)); equal shares by wins (W), then by name.");
}

TEST(LeagueRules, ALeaguesTieLineNamesItsStepsAndItsRules) {
    EXPECT_EQ(tie_line(rules_of("italy", 2022)),
              "Ordered by points; equal points by points in the games among the teams level (head-to-head), then "
              "by head-to-head goal difference, then by goal difference (GD = F - A), then by goals scored (F); "
              "teams still level share the place (lots decide). Head-to-head counts once the teams level have all "
              "met home and away. Level on points for first place or for the last safe place, two teams share it: "
              "a play-off decides. Rules: Serie A, 2022-23 on.");
    EXPECT_EQ(tie_line(rules_of("nhl")),
              "Ordered by points; equal points by regulation wins (wins without OT), then by wins (W), then by "
              "points in the games among the teams level (head-to-head), then by goal difference (Diff = F - A), "
              "then by goals scored (F); teams still level share the place (the league's further steps decide). "
              "Rules: NHL, 2019-20 on.");
}

TEST(LeagueTable, SerieAHeadToHeadPutsInterAboveLazio) {
    // 2017-18: both on 72; Lazio's goal difference was better, Inter took 4 points of 6 from
    // the two meetings (0:0 at Inter, 2:3 at Lazio) and was 4th.
    const std::vector<TeamStanding> places = {place("Lazio", 21, 9, 8, 89, 49), place("Inter", 20, 12, 6, 66, 30),
                                              place("Milan", 18, 10, 10, 56, 42)};
    const std::vector<LeagueGame> meetings = {{1, 0, 0, 0, false}, {0, 1, 2, 3, false}};
    EXPECT_EQ(ranked(kind_rules(TableKind::football), places, meetings), "1:Lazio 2:Inter 3:Milan");
    EXPECT_EQ(ranked(rules_of("italy", 2017), places, meetings), "1:Inter 2:Lazio 3:Milan");
}

TEST(LeagueTable, LaLigaTwoTeamHeadToHeadCountsOnceBothMeetingsArePlayed) {
    // 2013-14: Getafe won both meetings with Espanyol, level on 42, and finished above it.
    const std::vector<TeamStanding> places = {place("Espanyol", 11, 9, 18, 41, 51), place("Getafe", 11, 9, 18, 35, 54)};
    const std::vector<LeagueGame> both = {{1, 0, 1, 0, false}, {0, 1, 0, 2, false}};
    EXPECT_EQ(ranked(kind_rules(TableKind::football), places, both), "1:Espanyol 2:Getafe");
    EXPECT_EQ(ranked(rules_of("spain"), places, both), "1:Getafe 2:Espanyol");
    // With one meeting still to play the head-to-head is passed over: goal difference decides.
    EXPECT_EQ(ranked(rules_of("spain"), places, {both[0]}), "1:Espanyol 2:Getafe");
}

TEST(LeagueTable, AThreeTeamMiniLeagueIsOneTableOfTheirSixMeetings) {
    // Each beat one of the others twice: 6 points each in the mini-league. Its goal
    // difference puts C first (+2); A and B stay level on it (-1 each) and the next step,
    // the goal difference over all games, decides between them, though A beat B twice.
    const std::vector<LeagueGame> games = {{0, 1, 2, 0, false}, {1, 0, 0, 1, false}, {1, 2, 1, 0, false},
                                           {2, 1, 0, 1, false}, {2, 0, 3, 0, false}, {0, 2, 0, 1, false},
                                           {3, 0, 3, 0, false}, {3, 1, 1, 0, false}, {3, 2, 5, 0, false}};
    const std::vector<TeamStanding> places = tally({"A", "B", "C", "D"}, games);
    ASSERT_EQ(football_points(places[0]), 6);
    ASSERT_EQ(football_points(places[1]), 6);
    ASSERT_EQ(football_points(places[2]), 6);
    EXPECT_EQ(ranked(kind_rules(TableKind::football), places, games), "1:D 2:B 3:C 4:A");
    EXPECT_EQ(ranked(rules_of("spain"), places, games), "1:D 2:C 3:B 4:A");
    EXPECT_EQ(ranked(rules_of("italy", 2018), places, games), "1:D 2:C 3:B 4:A");
    // Where the goal difference comes first (Ligue 1 until 2024-25), no mini-league is needed.
    EXPECT_EQ(ranked(rules_of("france", 2018), places, games), "1:D 2:B 3:C 4:A");
}

TEST(LeagueTable, SerieAPlayOffTiesAreShownLevelNeverDecidedByTheTable) {
    // Seven teams, three relegated: first place and the 4th (the last safe one) are played
    // off when level on points, whatever the head-to-head says.
    const std::vector<TeamStanding> places = {place("Napoli", 10, 0, 0, 20, 5),   place("Inter", 10, 0, 0, 25, 5),
                                              place("Lecce", 5, 0, 5, 10, 10),    place("Spezia", 4, 0, 6, 9, 12),
                                              place("Verona", 4, 0, 6, 8, 14),    place("Cremonese", 1, 0, 9, 3, 30),
                                              place("Sampdoria", 0, 0, 10, 2, 30)};
    const std::vector<LeagueGame> meetings = {
        {0, 1, 1, 0, false}, {1, 0, 1, 1, false}, {3, 4, 2, 0, false}, {4, 3, 0, 0, false}};
    EXPECT_EQ(ranked(rules_of("italy", 2022), places, meetings),
              "1=p:Napoli 1=p:Inter 3:Lecce 4=p:Spezia 4=p:Verona 6:Cremonese 7:Sampdoria");
    EXPECT_EQ(ranked(rules_of("italy", 2018), places, meetings),
              "1:Napoli 2:Inter 3:Lecce 4:Spezia 5:Verona 6:Cremonese 7:Sampdoria");
    EXPECT_EQ(ranked(kind_rules(TableKind::football), places, meetings),
              "1:Inter 2:Napoli 3:Lecce 4:Spezia 5:Verona 6:Cremonese 7:Sampdoria");
}

TEST(LeagueTable, TeamsLevelOnEveryStepShareThePlaceUnlessTheNameDecides) {
    const std::vector<TeamStanding> places = {place("B", 1, 0, 1, 2, 2), place("A", 1, 0, 1, 2, 2),
                                              place("C", 0, 0, 0, 0, 0)};
    const std::vector<LeagueGame> games = {{0, 2, 2, 0, false}, {1, 0, 2, 0, false}};
    EXPECT_EQ(ranked(kind_rules(TableKind::football), places, games), "1:A 2:B 3:C");
    EXPECT_EQ(ranked(rules_of("england"), places, {}), "1=:A 1=:B 3:C");
}

TEST(LeagueTable, NhlRegulationWinsComeBeforeWins) {
    // Both on 6 points: X won three times, twice in overtime; Y twice in regulation time
    // and lost twice in overtime.
    const std::vector<LeagueGame> games = {{0, 2, 3, 2, true},  {0, 2, 3, 2, true},  {0, 2, 3, 1, false},
                                           {1, 2, 4, 1, false}, {1, 2, 4, 1, false}, {2, 1, 3, 2, true},
                                           {2, 1, 3, 2, true}};
    const std::vector<TeamStanding> places = tally({"X", "Y", "Z"}, games);
    ASSERT_EQ(nhl_points(places[0]), 6);
    ASSERT_EQ(nhl_points(places[1]), 6);
    EXPECT_EQ(ranked(kind_rules(TableKind::nhl), places, games), "1:X 2:Y 3:Z");
    EXPECT_EQ(ranked(rules_of("nhl"), places, games), "1:Y 2:X 3:Z");
}

TEST(LeagueTable, NhlHeadToHeadPointsCountTheMeetingsPlayedSoFar) {
    // Level on points, regulation wins and wins; Q beat P in their one meeting, though P's
    // goal difference is better.
    const std::vector<LeagueGame> games = {
        {0, 2, 9, 0, false}, {1, 0, 2, 1, false}, {0, 3, 1, 0, false}, {1, 3, 1, 0, false}};
    const std::vector<TeamStanding> places = tally({"P", "Q", "R", "S"}, games);
    EXPECT_EQ(ranked(kind_rules(TableKind::nhl), places, games), "1:P 2:Q 3:S 4:R");
    EXPECT_EQ(ranked(rules_of("nhl"), places, games), "1:Q 2:P 3:S 4:R");
}

TEST(LeagueTable, NbaHeadToHeadThenPointDifference) {
    // Three level on one win and one loss: the meetings between them go round, so the
    // share of wins among them is level too, and the point difference decides.
    const std::vector<LeagueGame> games = {{0, 1, 100, 90, false}, {1, 2, 100, 99, false}, {2, 0, 100, 80, false}};
    const std::vector<TeamStanding> places = tally({"Bulls", "Cavs", "Heat"}, games);
    EXPECT_EQ(ranked(kind_rules(TableKind::nba), places, games), "1:Bulls 2:Cavs 3:Heat");
    EXPECT_EQ(ranked(rules_of("nba"), places, games), "1:Heat 2:Cavs 3:Bulls");
    // Two level on shares: the one that won their meeting is first.
    const std::vector<LeagueGame> two = {{1, 0, 100, 90, false},
                                         {0, 2, 120, 80, false},
                                         {0, 2, 120, 80, false},
                                         {1, 2, 101, 100, false},
                                         {2, 1, 100, 99, false}};
    const std::vector<TeamStanding> level = tally({"Bulls", "Cavs", "Heat"}, two);
    EXPECT_EQ(ranked(kind_rules(TableKind::nba), level, two), "1:Bulls 2:Cavs 3:Heat");
    EXPECT_EQ(ranked(rules_of("nba"), level, two), "1:Cavs 2:Bulls 3:Heat");
}

TEST(LeagueTable, AdjustmentsMoveTheirTeamsPoints) {
    // 2023-24: Everton's 48 points less the 8 deducted put it below Fulham's 47.
    const std::vector<TeamStanding> places = {place("Fulham FC", 13, 8, 17, 55, 61),
                                              place("Everton FC", 13, 9, 16, 40, 51)};
    EXPECT_EQ(ranked(rules_of("england"), places, {}), "1:Everton FC 2:Fulham FC");
    EXPECT_EQ(ranked(rules_of("england"), places, {}, {0, -8}), "1:Fulham FC 2:Everton FC");
    EXPECT_EQ(adjusted_points(TableKind::football, places[1], -8), 40);
}

}  // namespace
}  // namespace korvel
