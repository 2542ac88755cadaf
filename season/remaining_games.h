// The games of a season still to play, as the proofs and the chances of the rest of it
// take them: pairs of team numbers, and the points a game can give its two sides.
#pragma once

#include <cstdint>
#include <vector>

#include "season/team_standing.h"

namespace korvel {

// The points a game still to play can give its two sides: a win and a regulation loss
// always; a draw where the sport has draws; a win after overtime against an overtime loss
// where it has overtime. A win is worth at least as much as anything else.
struct PointsRule {
    std::int64_t win = 3;
    bool draws = true;
    std::int64_t draw = 1;
    bool overtime = false;
    std::int64_t overtime_loss = 0;
};

// One result a game can end in: the points of its home side and of its guest.
struct GameOutcome {
    std::int64_t home = 0;
    std::int64_t guest = 0;
};
std::vector<GameOutcome> game_outcomes(const PointsRule& rule);

// The points games still to play give in a table of `kind` (the NBA's: a win counts one),
// draws only where its games can end level.
PointsRule points_rule(TableKind kind);

// A game still to play, by the numbers of its teams in SeasonRest::points.
struct RemainingGame {
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
};

// Each team's games in `games`, for `teams` teams.
std::vector<std::uint32_t> games_left_of_teams(std::size_t teams, const std::vector<RemainingGame>& games);

}  // namespace korvel
