// A quick look for an ending before the exact search proves there is none: a walk that
// changes one result at a time, each time of a team outside its bounds, to the result that
// brings the teams nearest to their bounds (now and then another, to leave a dead end).
// Deterministic; it only ever finds, never rules out.
#pragma once

#include <cstdint>
#include <vector>

#include "season/remaining_games.h"

namespace korvel {

struct WalkGame {
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
    const std::vector<GameOutcome>* outcomes = nullptr;  // two or more
};

// Whether a result of every game puts every team's points (`points` plus what the games
// give) within [low, high], found within `steps` changes.
bool walk_to_ending(const std::vector<std::int64_t>& points, const std::vector<WalkGame>& games,
                    const std::vector<std::int64_t>& low, const std::vector<std::int64_t>& high, std::uint64_t steps);

}  // namespace korvel
