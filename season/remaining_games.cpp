/*
 * Derives the points rule from a table kind, lists the results that rule allows a game, and counts
 * each team's remaining games.
 */
#include "season/remaining_games.h"

#include "season/table_kind.h"

namespace korvel {

std::vector<GameOutcome> game_outcomes(const PointsRule& rule) {
    std::vector<GameOutcome> outcomes{{rule.win, 0}, {0, rule.win}};
    if (rule.draws) outcomes.push_back({rule.draw, rule.draw});
    if (rule.overtime) {
        outcomes.push_back({rule.win, rule.overtime_loss});
        outcomes.push_back({rule.overtime_loss, rule.win});
    }
    return outcomes;
}

PointsRule points_rule(TableKind kind) {
    const TableKindInfo& info = table_kind(kind);
    const PointValues& points = info.points;
    // Overtime results are listed only if losing there earns points; at 0 they would repeat the
    // plain win and loss, (win, 0) and (0, win).
    return PointsRule{points.win, info.games_end_level, info.games_end_level ? points.draw : 0,
                      points.overtime_loss != 0, points.overtime_loss};
}

std::vector<std::uint32_t> games_left_of_teams(std::size_t teams, const std::vector<RemainingGame>& games) {
    std::vector<std::uint32_t> left(teams, 0);
    for (const RemainingGame& game : games) {
        ++left[game.home];
        ++left[game.guest];
    }
    return left;
}

}  // namespace korvel
