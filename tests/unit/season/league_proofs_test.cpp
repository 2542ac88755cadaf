// The proofs under a league's head-to-head rules: the ranges proved with league_level_order
// hold every ending that brute force finds by playing the games left with a handful of
// scores each and ranking the table by the league's rules, ties of three teams included.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "season/league_proofs.h"
#include "season/place_bounds.h"

namespace korvel {
namespace {

struct Instance {
    std::vector<TeamStanding> teams;
    std::vector<LeagueGame> played;
    std::vector<RemainingGame> remaining;
};

std::vector<TeamStanding> tally(std::size_t teams, const std::vector<LeagueGame>& games) {
    std::vector<TeamStanding> places(teams);
    for (std::size_t t = 0; t < teams; ++t) places[t].name = std::string(1, static_cast<char>('A' + t));
    for (const LeagueGame& game : games) {
        count_result(game.home_score, game.guest_score, game.overtime, places[game.home]);
        count_result(game.guest_score, game.home_score, game.overtime, places[game.guest]);
    }
    return places;
}

// A double round robin of `teams`, all but `left` of its games played with small scores.
Instance random_instance(std::mt19937& random, std::size_t teams, std::size_t left) {
    std::vector<RemainingGame> all;
    for (std::uint32_t h = 0; h < teams; ++h)
        for (std::uint32_t g = 0; g < teams; ++g)
            if (h != g) all.push_back({h, g});
    std::shuffle(all.begin(), all.end(), random);
    Instance instance;
    std::uniform_int_distribution<int> goals(0, 2);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i < left) instance.remaining.push_back(all[i]);
        else
            instance.played.push_back({all[i].home, all[i].guest, static_cast<std::int16_t>(goals(random)),
                                       static_cast<std::int16_t>(goals(random)), false});
    }
    instance.teams = tally(teams, instance.played);
    return instance;
}

SeasonRest rest_of(const Instance& instance, const LeagueRules& rules) {
    SeasonRest rest;
    for (const TeamStanding& team : instance.teams) rest.points.push_back(football_points(team));
    rest.games = instance.remaining;
    rest.level_order = league_level_order(rules, instance.teams, {}, instance.played, instance.remaining);
    return rest;
}

// Each team's best and worst place over the endings that give each game left one of a
// few scores, the table ranked by the rules (a shared place counted either way).
std::vector<std::pair<std::uint32_t, std::uint32_t>> brute_force(const Instance& instance, const LeagueRules& rules) {
    static const std::vector<std::pair<std::int16_t, std::int16_t>> scores = {{0, 0}, {1, 0}, {0, 1}, {3, 0}, {0, 3}};
    const std::size_t n = instance.teams.size();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found(n, {UINT32_MAX, 0});
    std::vector<std::size_t> pick(instance.remaining.size(), 0);
    while (true) {
        std::vector<LeagueGame> games = instance.played;
        for (std::size_t g = 0; g < pick.size(); ++g) {
            const RemainingGame& game = instance.remaining[g];
            games.push_back({game.home, game.guest, scores[pick[g]].first, scores[pick[g]].second, false});
        }
        const LeagueTable table = rank_league(rules, tally(n, games), {}, games);
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t last = i;
            while (last + 1 < n && table.place[last + 1] == table.place[i]) ++last;
            auto& [best, worst] = found[table.order[i]];
            best = std::min(best, table.place[i] + 1);
            worst = std::max(worst, static_cast<std::uint32_t>(last + 1));
        }
        std::size_t g = 0;
        while (g < pick.size() && ++pick[g] == scores.size()) pick[g++] = 0;
        if (g == pick.size()) break;
    }
    return found;
}

TEST(LeagueProofs, HeadToHeadRangesHoldEveryEndingBruteForceFinds) {
    std::mt19937 random(2027);
    int tighter = 0;
    for (const char* league : {"spain", "italy", "england", "football"}) {
        const LeagueRules& rules = *find_league_rules(league, 2018);
        for (std::size_t round = 0; round < 60; ++round) {
            const Instance instance = random_instance(random, 4, 2 + round % 3);
            const std::vector<PlaceRange> proved = place_bounds(rest_of(instance, rules));
            const std::vector<std::pair<std::uint32_t, std::uint32_t>> found = brute_force(instance, rules);
            SeasonRest open = rest_of(instance, rules);
            open.level_order = {};
            const std::vector<PlaceRange> loose = place_bounds(open);
            for (std::size_t t = 0; t < found.size(); ++t) {
                ASSERT_TRUE(proved[t].best.proved && proved[t].worst.proved);
                EXPECT_LE(proved[t].best.place, found[t].first) << league << " round " << round << " team " << t;
                EXPECT_GE(proved[t].worst.place, found[t].second) << league << " round " << round << " team " << t;
                EXPECT_GE(proved[t].best.place, loose[t].best.place);
                EXPECT_LE(proved[t].worst.place, loose[t].worst.place);
                tighter += proved[t].best.place > loose[t].best.place || proved[t].worst.place < loose[t].worst.place;
            }
        }
    }
    EXPECT_GT(tighter, 0) << "the rules settle some ties that open counting leaves";
}

TEST(LeagueProofs, AHeadToHeadWonTwiceIsFinalWhateverAThirdTeamDoes) {
    // A beat B twice; each has one game left against C. Level with B, A is ahead in every
    // mini-league: with C too, C's two games take off at most what A's lead over B holds.
    const std::vector<LeagueGame> played = {
        {0, 1, 2, 0, false}, {1, 0, 0, 1, false}, {2, 0, 1, 1, false}, {2, 1, 0, 0, false}};
    const std::vector<RemainingGame> remaining = {{0, 2}, {1, 2}};
    const std::vector<TeamStanding> teams = tally(3, played);
    const auto order = league_level_order(*find_league_rules("spain"), teams, {}, played, remaining);
    EXPECT_EQ(order(0, 1), 1);
    EXPECT_EQ(order(1, 0), -1);
    EXPECT_EQ(order(0, 2), 0) << "their meeting at A's ground is still to play";
    // Where the goal difference comes first, the same pair is open while goals can come.
    EXPECT_EQ(league_level_order(*find_league_rules("england"), teams, {}, played, remaining)(0, 1), 0);
    // A play-off for first place leaves it open.
    EXPECT_EQ(league_level_order(*find_league_rules("italy", 2023), teams, {}, played, remaining)(0, 1), 0);
}

}  // namespace
}  // namespace korvel
