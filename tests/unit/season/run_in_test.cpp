// Simulated run-ins against exact enumeration of every ending, and their determinism.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "season/league_rules.h"
#include "season/run_in.h"

namespace korvel {
namespace {

// Fields are home, guest, their scores and the overtime flag, with teams as numbers 0 to 3. Each
// team has two home and two guest games, with level scores and overtime among them, so the same
// list can feed the football, nhl and nba tables.
const std::vector<ScoredGame> PLAYED = {{0, 1, 2, 1, false}, {2, 3, 0, 0, false}, {1, 2, 3, 3, false},
                                        {3, 0, 1, 2, false}, {0, 2, 1, 1, true},  {3, 1, 0, 2, false},
                                        {2, 0, 2, 3, true},  {1, 3, 1, 0, false}};
// Five games with five kinds of result make 5^5 = 3125 endings to enumerate; one more pairing
// would multiply that by five.
const std::vector<Pairing> REMAINING = {{0, 3}, {1, 2}, {2, 3}, {3, 1}, {0, 1}};

// The index in the returned list is the team number that PLAYED and REMAINING use. The size is
// fixed at four, so the games passed in may name teams 0 to 3 only.
std::vector<TeamStanding> standings_after(const std::vector<ScoredGame>& played) {
    std::vector<TeamStanding> teams(4);
    for (std::size_t t = 0; t < teams.size(); ++t) teams[t].name = std::string(1, static_cast<char>('A' + t));
    for (const ScoredGame& game : played) {
        // A game counts once for each side; the scores change places in the second call because
        // the team's own score comes first.
        count_result(game.home_score, game.guest_score, game.overtime, teams[game.home]);
        count_result(game.guest_score, game.home_score, game.overtime, teams[game.guest]);
    }
    return teams;
}

// Points only, equal points level: a rule that leaves ties, so that the even split is tested.
RankEnding rank_by_points(TableKind kind) {
    // The kind is captured by value because the returned function outlives this call.
    return [kind](const std::vector<TeamStanding>& ending, std::span<const ScoredGame>, RankedEnding& ranked) {
        // The caller may hand in the same RankedEnding again and again, so the order and the flags
        // are both rebuilt from scratch for each ending.
        ranked.order.resize(ending.size());
        std::iota(ranked.order.begin(), ranked.order.end(), 0u);
        // Being stable, the sort leaves level teams in ascending team number; the flags below, not
        // that order, say that they share their places.
        std::stable_sort(ranked.order.begin(), ranked.order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return table_points(kind, ending[a]) > table_points(kind, ending[b]);
        });
        // The last place keeps 0 because nothing follows it, which also ends a group there. Points
        // of 7, 4, 4, 1 give the flags 0, 1, 0, 0.
        ranked.level_with_next.assign(ending.size(), 0);
        for (std::size_t p = 0; p + 1 < ending.size(); ++p)
            ranked.level_with_next[p] =
                table_points(kind, ending[ranked.order[p]]) == table_points(kind, ending[ranked.order[p + 1]]);
    };
}

// Every combination of the games' results, each a score standing for its kind of result.
std::vector<double> enumerate_places(TableKind kind, const MatchModel& model, const std::vector<TeamStanding>& today) {
    // The order must match by_kind below: home win, home overtime win, draw, guest overtime win,
    // guest win. The two leading zeros are team numbers that are not read; the teams come from
    // REMAINING.
    const std::vector<ScoredGame> results = {
        {0, 0, 2, 0, false}, {0, 0, 3, 2, true}, {0, 0, 1, 1, false}, {0, 0, 2, 3, true}, {0, 0, 0, 2, false}};
    const std::size_t kinds = results.size(), teams = today.size();
    // One row a team and one column a place, flattened as team * teams + place, the layout that
    // the simulated chances are compared in.
    std::vector<double> places(teams * teams, 0.0);
    std::size_t combinations = 1;
    for (std::size_t i = 0; i < REMAINING.size(); ++i) combinations *= kinds;
    RankedEnding ranked;
    for (std::size_t code = 0; code < combinations; ++code) {
        std::vector<TeamStanding> ending = today;
        double chance = 1;
        // The code is read as a number in base five, one digit a game. Code 7 is 2 + 1 * 5: game 0
        // is a draw, game 1 a home overtime win and the other three are home wins.
        for (std::size_t i = 0, rest = code; i < REMAINING.size(); ++i, rest /= kinds) {
            const GameChances c = model.chances(model.most_likely(), REMAINING[i]);
            const double by_kind[] = {c.home_win, c.home_overtime_win, c.draw, c.guest_overtime_win, c.guest_win};
            const ScoredGame& r = results[rest % kinds];
            // The games are taken as independent, so the chance of an ending is the product over
            // its five results.
            chance *= by_kind[rest % kinds];
            count_result(r.home_score, r.guest_score, r.overtime, ending[REMAINING[i].home]);
            count_result(r.guest_score, r.home_score, r.overtime, ending[REMAINING[i].guest]);
        }
        // An ending with an impossible result adds nothing to any place, so it need not be ranked.
        if (chance == 0) continue;
        // The empty list of games is enough here, since rank_by_points ignores that argument.
        rank_by_points(kind)(ending, {}, ranked);
        // Walks the groups of level teams: first to last is one group, a single team when its flag
        // is 0.
        for (std::size_t first = 0; first < teams;) {
            std::size_t last = first;
            while (last + 1 < teams && ranked.level_with_next[last]) ++last;
            // Each team of a group gets an equal part of each place the group covers. Two teams
            // level on places 1 and 2 in an ending of chance 0.2 get 0.1 in both places, so a
            // team's row still grows by 0.2.
            for (std::size_t p = first; p <= last; ++p)
                for (std::size_t q = first; q <= last; ++q)
                    places[ranked.order[p] * teams + q] += chance / static_cast<double>(last - first + 1);
            first = last + 1;
        }
    }
    return places;
}

class RunInEnumeration : public ::testing::TestWithParam<TableKind> {};

TEST_P(RunInEnumeration, ChancesMatchEveryEndingCountedExactly) {
    const TableKind kind = GetParam();
    const MatchModel model(kind, 4, PLAYED);
    // The simulation must rank with the same rule as the enumeration, or ties would be split
    // differently on the two sides.
    const RunInSetup setup{standings_after(PLAYED), {}, REMAINING, rank_by_points(kind)};
    RunInOptions options;
    options.runs = 200000;
    // The enumeration asks for the chances of most_likely() alone, so the runs must not draw other
    // strengths.
    options.draw_strengths = false;
    options.threads = 4;
    const RunInChances simulated = simulate_run_ins(model, setup, options);
    const std::vector<double> exact = enumerate_places(kind, model, setup.today);
    // With 200000 runs the standard error of a share is at most sqrt(0.25 / 200000), about 0.0011,
    // so 0.005 leaves more than four of them.
    for (std::size_t i = 0; i < exact.size(); ++i) EXPECT_NEAR(simulated.place[i], exact[i], 0.005) << i;
    for (std::size_t i = 0; i < REMAINING.size(); ++i) {
        const GameChances c = model.chances(model.most_likely(), REMAINING[i]);
        EXPECT_NEAR(simulated.games[i].home_win, c.home_win, 0.005);
        EXPECT_NEAR(simulated.games[i].draw, c.draw, 0.005);
        EXPECT_NEAR(simulated.games[i].guest_overtime_win, c.guest_overtime_win, 0.005);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RunInEnumeration, ::testing::Values(TableKind::football, TableKind::nhl),
                         [](const ::testing::TestParamInfo<TableKind>& param) {
                             // GoogleTest needs a distinct name for each parameter; a third kind
                             // added to the values above would need its own name here, or it would
                             // be called nhl as well.
                             return param.param == TableKind::football ? "football" : "nhl";
                         });

TEST(RunIn, SameSeedGivesTheSameChancesWhateverTheThreads) {
    for (const TableKind kind : {TableKind::football, TableKind::nhl, TableKind::nba}) {
        const MatchModel model(kind, 4, PLAYED);
        const RunInSetup setup{standings_after(PLAYED), {}, REMAINING, rank_by_league_order(kind)};
        RunInOptions options;
        // 1234 is not a multiple of 3 or 8, so those thread counts cannot share the runs evenly.
        options.runs = 1234;
        options.seed = 77;
        // The reference uses the thread count that RunInOptions starts with.
        const RunInChances one = simulate_run_ins(model, setup, options);
        for (const unsigned threads : {2u, 3u, 8u}) {
            options.threads = threads;
            const RunInChances many = simulate_run_ins(model, setup, options);
            // The doubles are compared exactly: not even the rounding of a sum may depend on how
            // the runs were spread over threads.
            EXPECT_EQ(many.place, one.place);
            EXPECT_EQ(many.expected_points, one.expected_points);
            EXPECT_EQ(many.points_p10, one.points_p10);
            EXPECT_EQ(many.points_p90, one.points_p90);
        }
        // The thread count is still 8 from the loop, and that run has just matched the reference,
        // so a difference now comes from the seed.
        options.seed = 78;
        EXPECT_NE(simulate_run_ins(model, setup, options).place, one.place);
    }
}

TEST(RunIn, PointsRangeAndExpectedPointsFollowTheRuns) {
    const MatchModel model(TableKind::football, 4, PLAYED);
    const std::vector<TeamStanding> today = standings_after(PLAYED);
    // The second list holds point adjustments by team number: team 1 starts three points down.
    const RunInSetup setup{today, {0, -3, 0, 0}, REMAINING, rank_by_league_order(TableKind::football)};
    RunInOptions options;
    options.runs = 5000;
    const RunInChances chances = simulate_run_ins(model, setup, options);
    for (std::size_t t = 0; t < 4; ++t) {
        // Football points cannot fall as games are added, so today's points with the adjustment
        // are a floor for the low end of the range. Team 1 has two wins and a draw, 7 points, so
        // its floor is 4.
        const std::int64_t now = table_points(TableKind::football, today[t]) + setup.adjustments[t];
        EXPECT_GE(chances.points_p10[t], now);
        EXPECT_LE(chances.points_p10[t], chances.points_p90[t]);
        EXPECT_GE(chances.expected_points[t], static_cast<double>(chances.points_p10[t]) - 1e-9);
        EXPECT_LE(chances.expected_points[t], static_cast<double>(chances.points_p90[t]) + 1e-9);
        double row = 0;
        // A run gives each team one place, or parts of several that add up to one, so a row sums
        // to 1 but for rounding.
        for (std::size_t p = 0; p < 4; ++p) row += chances.chance(t, p);
        EXPECT_NEAR(row, 1.0, 1e-9);
    }
}

TEST(RunIn, TheGenericRulesRankAsTheLeagueOrderDoes) {
    const MatchModel model(TableKind::football, 4, PLAYED);
    RunInSetup by_order{standings_after(PLAYED), {}, REMAINING, rank_by_league_order(TableKind::football)};
    RunInSetup by_rules = by_order;
    by_rules.rank = rank_by_rules(kind_rules(TableKind::football), {}, PLAYED);
    RunInOptions options;
    options.runs = 500;
    // Both setups share the model, the options and so the seed; they differ in the ranking
    // function alone, which is why the places can be compared without a tolerance.
    EXPECT_EQ(simulate_run_ins(model, by_order, options).place, simulate_run_ins(model, by_rules, options).place);
}

TEST(RunIn, ThePlayOffsOfTheRulesShareTheirPlacesEvenly) {
    // Two teams, one game left, level after it on every step: a play-off decides first.
    const std::vector<ScoredGame> played = {{0, 1, 1, 0, false}};
    std::vector<TeamStanding> today(2);
    today[0].name = "A";
    today[1].name = "B";
    // These standings are counted by hand and must agree with the single game in `played`, since
    // the ranking gets both.
    count_result(1, 0, false, today[0]);
    count_result(0, 1, false, today[1]);
    const LeagueRules* italy = find_league_rules("italy");
    ASSERT_NE(italy, nullptr);
    const MatchModel model = MatchModel::league_rates(TableKind::football, 2, {});
    // The return game has team 1, B, at home, so a 1-0 there mirrors the first result.
    const RunInSetup setup{today, {}, {{1, 0}}, rank_by_rules(*italy, {}, played)};
    RunInOptions options;
    options.runs = 3000;
    const RunInChances chances = simulate_run_ins(model, setup, options);
    // B's 1-0 win makes them level on everything: half a first place each in those runs.
    EXPECT_GT(chances.chance(1, 0), 0.1);
    // A run hands out one first place, whole or as two halves, so the column adds up to 1.
    EXPECT_NEAR(chances.chance(0, 0) + chances.chance(1, 0), 1.0, 1e-12);
}

}  // namespace
}  // namespace korvel
