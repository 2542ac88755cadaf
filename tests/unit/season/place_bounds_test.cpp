// The place bounds against brute force: small leagues, every result of every game still to
// play tried, football's 3-1-0 and the NHL's points, ties for and against the team.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "season/place_bounds.h"
#include "season/place_search.h"

namespace korvel {
namespace {

PointsRule football_rule() { return {}; }
PointsRule nhl_rule() { return {2, false, 0, true, 1}; }

// What brute force finds for one team: over every ending, its best and worst place and its
// final totals with which it finished at its best / worst in each place.
struct BruteForce {
    std::uint32_t best = UINT32_MAX;
    std::uint32_t worst = 0;
    std::vector<std::pair<std::int64_t, std::uint32_t>> at_best;   // (total, place with ties for it)
    std::vector<std::pair<std::int64_t, std::uint32_t>> at_worst;  // (total, place with ties against it)
};

std::vector<BruteForce> brute_force(const SeasonRest& rest) {
    const std::vector<GameOutcome> outcomes = game_outcomes(rest.rule);
    const std::size_t n = rest.points.size();
    std::vector<BruteForce> found(n);
    std::vector<std::size_t> pick(rest.games.size(), 0);
    while (true) {
        std::vector<std::int64_t> total(rest.points);
        for (std::size_t g = 0; g < rest.games.size(); ++g) {
            total[rest.games[g].home] += outcomes[pick[g]].home;
            total[rest.games[g].guest] += outcomes[pick[g]].guest;
        }
        for (std::uint32_t t = 0; t < n; ++t) {
            std::uint32_t best = 1, worst = 1;
            for (std::uint32_t j = 0; j < n; ++j) {
                if (j == t) continue;
                const int level = rest.level_order ? rest.level_order(j, t) : 0;
                best += total[j] > total[t] || (total[j] == total[t] && level > 0);
                worst += total[j] > total[t] || (total[j] == total[t] && level >= 0);
            }
            found[t].best = std::min(found[t].best, best);
            found[t].worst = std::max(found[t].worst, worst);
            found[t].at_best.emplace_back(total[t], best);
            found[t].at_worst.emplace_back(total[t], worst);
        }
        std::size_t g = 0;
        while (g < pick.size() && ++pick[g] == outcomes.size()) pick[g++] = 0;
        if (g == pick.size()) break;
    }
    return found;
}

PlaceNeeds brute_needs(const SeasonRest& rest, const BruteForce& found, std::uint32_t team, std::uint32_t place) {
    PlaceNeeds needs;
    needs.place = place;
    std::optional<std::int64_t> losing;
    for (const auto& [total, worst] : found.at_worst) {
        if (worst > place) losing = std::max(losing.value_or(total), total);
    }
    const std::vector<std::int64_t> totals = reachable_totals(rest, team);
    if (!losing) needs.certain.value = totals.front();
    else {
        const auto next = std::upper_bound(totals.begin(), totals.end(), *losing);
        if (next != totals.end()) needs.certain.value = *next;
    }
    for (const auto& [total, best] : found.at_best) {
        if (best <= place) needs.possible.value = std::min(needs.possible.value.value_or(total), total);
    }
    return needs;
}

SeasonRest random_league(std::mt19937& random, const PointsRule& rule, std::uint32_t teams, std::uint32_t games) {
    SeasonRest rest;
    rest.rule = rule;
    std::uniform_int_distribution<std::int64_t> points(0, 9);
    std::uniform_int_distribution<std::uint32_t> team(0, teams - 1);
    for (std::uint32_t t = 0; t < teams; ++t) rest.points.push_back(points(random));
    while (rest.games.size() < games) {
        const std::uint32_t home = team(random), guest = team(random);
        if (home != guest) rest.games.push_back({home, guest});
    }
    if (random() % 2 == 0) {
        std::vector<std::uint32_t> today(teams);
        std::iota(today.begin(), today.end(), 0u);
        std::shuffle(today.begin(), today.end(), random);
        rest.level_order = level_order_from_today(rest, today);
    }
    return rest;
}

void expect_as_brute_force(const SeasonRest& rest) {
    const std::vector<BruteForce> found = brute_force(rest);
    const ProofLimits generous{std::chrono::milliseconds{60'000}};
    const std::vector<PlaceRange> ranges = place_bounds(rest, generous);
    for (std::uint32_t t = 0; t < rest.points.size(); ++t) {
        ASSERT_TRUE(ranges[t].best.proved && ranges[t].worst.proved);
        EXPECT_EQ(ranges[t].best.place, found[t].best) << "team " << t;
        EXPECT_EQ(ranges[t].worst.place, found[t].worst) << "team " << t;
        for (std::uint32_t place = 1; place <= rest.points.size(); ++place) {
            const PlaceNeeds needs = place_needs(rest, t, place, generous);
            const PlaceNeeds brute = brute_needs(rest, found[t], t, place);
            EXPECT_TRUE(needs.certain.proved && needs.possible.proved);
            EXPECT_EQ(needs.certain.value, brute.certain.value) << "team " << t << " place " << place;
            EXPECT_EQ(needs.possible.value, brute.possible.value) << "team " << t << " place " << place;
        }
    }
}

TEST(PlaceBounds, FootballAsBruteForce) {
    std::mt19937 random(2026);
    for (int league = 0; league < 150; ++league) {
        const std::uint32_t teams = 3 + static_cast<std::uint32_t>(random() % 5);
        const SeasonRest rest =
            random_league(random, football_rule(), teams, static_cast<std::uint32_t>(random() % 10));
        SCOPED_TRACE(league);
        expect_as_brute_force(rest);
    }
}

TEST(PlaceBounds, NhlAsBruteForce) {
    std::mt19937 random(1917);
    for (int league = 0; league < 100; ++league) {
        const std::uint32_t teams = 3 + static_cast<std::uint32_t>(random() % 4);
        const SeasonRest rest = random_league(random, nhl_rule(), teams, static_cast<std::uint32_t>(random() % 7));
        SCOPED_TRACE(league);
        expect_as_brute_force(rest);
    }
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// A question cut short is not proved, and what it says then still holds: no place better
// than a best's `safe`, none worse than a worst's.
TEST(PlaceBounds, OutOfTimeIsNotProvedAndStaysSafe) {
    std::mt19937 random(7);
    SeasonRest rest;
    std::uniform_int_distribution<std::int64_t> points(20, 80);
    for (int t = 0; t < 32; ++t) rest.points.push_back(points(random));
    std::uniform_int_distribution<std::uint32_t> team(0, 31);
    while (rest.games.size() < 320) {
        const std::uint32_t home = team(random), guest = team(random);
        if (home != guest) rest.games.push_back({home, guest});
    }
    const std::vector<PlaceRange> proved = place_bounds(rest, ProofLimits{std::chrono::milliseconds{60'000}});
    const std::vector<PlaceRange> hurried = place_bounds(rest, ProofLimits{std::chrono::milliseconds{0}});
    int unproved = 0;
    for (std::uint32_t t = 0; t < rest.points.size(); ++t) {
        ASSERT_TRUE(proved[t].best.proved && proved[t].worst.proved);
        for (const auto& [fast, slow, best] : {std::tuple{hurried[t].best, proved[t].best, true},
                                               std::tuple{hurried[t].worst, proved[t].worst, false}}) {
            if (fast.proved) {
                EXPECT_EQ(fast.place, slow.place);
                continue;
            }
            ++unproved;
            EXPECT_EQ(fast.place, 0u);
            if (best) EXPECT_LE(fast.safe, slow.place);
            else EXPECT_GE(fast.safe, slow.place);
        }
    }
    EXPECT_GT(unproved, 0);
}

// Teams of which neither has a game left stand in today's order when level; a pair with a
// game left stays open, so the tie counts for the team at its best and against it at its
// worst.
TEST(PlaceBounds, LevelPairsWithoutGamesKeepTodaysOrder) {
    SeasonRest rest;
    rest.points = {10, 10, 9, 7};
    rest.games = {{2, 3}};
    rest.level_order = level_order_from_today(rest, {1, 0, 2, 3});
    const std::vector<PlaceRange> ranges = place_bounds(rest);
    EXPECT_EQ(ranges[0].best.place, 2u);   // team 1 is ahead of it when level, and neither plays
    EXPECT_EQ(ranges[0].worst.place, 3u);  // team 2 can reach 12
    EXPECT_EQ(ranges[1].best.place, 1u);
    EXPECT_EQ(ranges[1].worst.place, 2u);
    EXPECT_EQ(ranges[3].best.place, 1u);  // 7 + 3 = 10 level with both, each tie for it
    EXPECT_EQ(ranges[3].worst.place, 4u);
}

// The page and korvelforecast take a kind's games still to play from one rule: the NHL's
// end in a win after overtime, never level.
TEST(PlaceBounds, PointsRuleOfEachKind) {
    const PointsRule football = points_rule(TableKind::football);
    EXPECT_EQ(football.win, 3);
    EXPECT_TRUE(football.draws);
    EXPECT_EQ(football.draw, 1);
    EXPECT_FALSE(football.overtime);
    const PointsRule nhl = points_rule(TableKind::nhl);
    EXPECT_EQ(nhl.win, 2);
    EXPECT_FALSE(nhl.draws);
    EXPECT_TRUE(nhl.overtime);
    EXPECT_EQ(nhl.overtime_loss, 1);
    const PointsRule nba = points_rule(TableKind::nba);
    EXPECT_EQ(nba.win, 1);
    EXPECT_FALSE(nba.draws);
    EXPECT_FALSE(nba.overtime);
}

}  // namespace
}  // namespace korvel
