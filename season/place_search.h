// The exact search under the place bounds: is there an ending of the season in which every
// team's final points lie within given bounds? Every result of every game still to play is
// searched, cut by two relaxations solved as maximum flows (the points the teams bounded
// from above must at least take, the points the teams bounded from below can at most get).
#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "season/remaining_games.h"

namespace korvel {

constexpr std::int64_t NO_LOW_BOUND = std::numeric_limits<std::int64_t>::min() / 4;
constexpr std::int64_t NO_HIGH_BOUND = std::numeric_limits<std::int64_t>::max() / 4;

// A team's final points must lie within [low, high].
struct PointsBounds {
    std::int64_t low = NO_LOW_BOUND;
    std::int64_t high = NO_HIGH_BOUND;
    bool bounded() const { return low != NO_LOW_BOUND || high != NO_HIGH_BOUND; }
};

// The time one question may take; the clock is read every few hundred steps.
class Deadline {
public:
    explicit Deadline(std::chrono::steady_clock::duration allowed)
        : end_(std::chrono::steady_clock::now() + allowed) {}
    bool passed();

private:
    std::chrono::steady_clock::time_point end_;
    std::uint32_t steps_ = 0;
    bool passed_ = false;
};

enum class Found { yes, no, unknown };

// Whether some result of every game in `games` puts every team's final points (today's
// `points` plus what the games give) within its bounds; unknown once the deadline passed.
Found ending_within(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                    const std::vector<PointsBounds>& bounds, const PointsRule& rule, Deadline& deadline);

// The relaxations alone: false when they prove that no ending keeps the bounds.
bool relaxation_allows(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                       const std::vector<PointsBounds>& bounds, const PointsRule& rule);

}  // namespace korvel
