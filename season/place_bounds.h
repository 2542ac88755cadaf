// What every team can still reach, proved: the best and the worst final place of each team
// and the points one team needs for a place, over every result of every game still to
// play. A place outside a team's best-worst range is proved impossible; a place inside it
// is only not ruled out. Pure: the caller gives the figures, the games and the points.
//
// Two teams level on points at the end are counted for the team asked about when finding
// its best place and against it when finding its worst, while goals can still change
// their order; a pair whose order when level is already settled (by default: neither has
// a game left, and today's order decides) is ranked by that order.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "season/remaining_games.h"

namespace korvel {

// The season as it stands and what is left of it.
struct SeasonRest {
    std::vector<std::int64_t> points;  // each team's points today, adjustments included
    std::vector<RemainingGame> games;  // every game still to play
    PointsRule rule;
    // How a pair level on points at the end stands: 1 when a is ahead of b, -1 when b is
    // ahead, 0 when goals or later results could still decide it. Empty: every pair is
    // open (see level_order_from_today).
    std::function<int(std::uint32_t a, std::uint32_t b)> level_order;
};

// Level pairs of which neither team has a game left stand in today's order (`today`: the
// teams' numbers, first place first); every other pair is open.
std::function<int(std::uint32_t, std::uint32_t)> level_order_from_today(const SeasonRest& rest,
                                                                        const std::vector<std::uint32_t>& today);

// How long one question (a team's best place, its worst, one figure of its needs) may take
// before its answer is left "not proved".
constexpr std::chrono::milliseconds DEFAULT_PROOF_TIME{1000};
// All the questions of one table together (place_bounds); once it is spent, each question
// still to ask is settled only where a few hundred steps do it. It keeps a table of
// thousands of teams from taking hours.
constexpr std::chrono::milliseconds DEFAULT_TABLE_PROOF_TIME{60'000};
struct ProofLimits {
    std::chrono::milliseconds per_question = DEFAULT_PROOF_TIME;
    std::chrono::milliseconds whole_table = DEFAULT_TABLE_PROOF_TIME;
};

// A place from 1; proved false when the search ran out of time, place then 0. `safe` is
// proved either way: for a best place no better place is possible, for a worst place no
// worse one; it is the place itself when proved.
struct ProvedPlace {
    std::uint32_t place = 0;
    bool proved = false;
    std::uint32_t safe = 0;
};

struct PlaceRange {
    ProvedPlace best;
    ProvedPlace worst;
};

// Each team's best and worst final place, in the order of SeasonRest::points.
std::vector<PlaceRange> place_bounds(const SeasonRest& rest, const ProofLimits& limits = {});
PlaceRange team_place_bounds(const SeasonRest& rest, std::uint32_t team, const ProofLimits& limits = {});

// A total of points with whether it is proved; value empty when there is no such total.
struct ProvedTotal {
    std::optional<std::int64_t> value;
    bool proved = false;
};

// What one team needs to finish at `place` or higher.
struct PlaceNeeds {
    std::uint32_t place = 1;
    // The lowest final total at and above which no ending loses the place (empty: no
    // total the team can reach makes it certain).
    ProvedTotal certain;
    // The fewest final points with which the place is still possible (empty: impossible).
    ProvedTotal possible;
};
PlaceNeeds place_needs(const SeasonRest& rest, std::uint32_t team, std::uint32_t place, const ProofLimits& limits = {});

// Every final total the team can still reach, lowest first.
std::vector<std::int64_t> reachable_totals(const SeasonRest& rest, std::uint32_t team);

}  // namespace korvel
