// Simulated run-ins: the games still to play, played over and over by a fitted model, each
// ending ranked by a given rule; what comes out is each team's chance of each final place,
// its final points and each remaining game's results. Run r draws its numbers from its own
// stream (the seed and r), and the runs are tallied in fixed blocks that are summed in
// order, so the chances are the same to the last bit whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "season/match_model.h"
#include "season/standings.h"

namespace korvel {

// One ranked ending: the teams from first place down, and for each position whether it is
// level with the next (a tie the rules leave to a play-off: its places are split evenly).
struct RankedEnding {
    std::vector<std::uint32_t> order;
    std::vector<std::uint8_t> level_with_next;
};

// Ranks an ending: the final figures of every team (names kept) and the games of the
// run-in as played, for head-to-head rules.
using RankEnding = std::function<void(const std::vector<TeamStanding>& ending, std::span<const ScoredGame> run_in,
                                      RankedEnding& ranked)>;

// The league order of the table kind (points, then its figures, then the name): no ties.
RankEnding rank_by_league_order(TableKind kind);

// A league's rules (head-to-head over the played games and the run-in, adjustments
// included); the ties they leave to a play-off or to what korvel2 does not keep are level.
// The rules are kept by reference: the descriptions of season/league_rules live on.
RankEnding rank_by_rules(const LeagueRules& rules, std::vector<std::int64_t> adjustments,
                         std::vector<ScoredGame> played);

// The points a table counts for a team are its kind's table_points (season/table_kind.h):
// football 3-1-0, NHL 2-1 (a win, an overtime loss), NBA the wins.

struct RunInSetup {
    std::vector<TeamStanding> today;        // each team's figures now, named
    std::vector<std::int64_t> adjustments;  // points a league added or took, by team (may be empty)
    std::vector<Pairing> remaining;
    RankEnding rank;
};

struct RunInOptions {
    std::size_t runs = 10000;
    std::uint64_t seed = 1;
    unsigned threads = 1;
    bool draw_strengths = true;  // false: every run plays with the most likely strengths
};

struct RunInChances {
    std::size_t runs = 0;
    std::size_t teams = 0;
    std::vector<double> place;  // team * teams + place (from 0): the share of runs
    std::vector<double> expected_points;
    std::vector<std::int64_t> points_p10;  // the lowest total at or above which 90 % of runs end
    std::vector<std::int64_t> points_p90;  // the lowest total that 90 % of runs end at or below
    std::vector<GameChances> games;        // each remaining game's results, as shares of runs

    double chance(std::size_t team, std::size_t place_index) const { return place[team * teams + place_index]; }
};

RunInChances simulate_run_ins(const MatchModel& model, const RunInSetup& setup, const RunInOptions& options);

}  // namespace korvel
