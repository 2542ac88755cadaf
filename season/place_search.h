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
    explicit Deadline(std::chrono::steady_clock::duration allowed) : end_(std::chrono::steady_clock::now() + allowed) {}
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

// How far a relaxation falls short, in its own units: the points (or points of a win) that
// no flow can place, and each team's share of the network (the points of its games for the
// teams bounded from above, what it lacks for those bounded from below). Freeing a team of
// its bound lowers the shortfall by at most its share, so a shortfall that the largest m
// shares cannot cover needs at least m + 1 teams freed.
struct Shortfall {
    std::int64_t missing = 0;
    std::vector<std::int64_t> share;  // by team; filled only where asked for
};
Shortfall relaxation_shortfall(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                               const std::vector<PointsBounds>& bounds, const PointsRule& rule, bool upper);

}  // namespace korvel
