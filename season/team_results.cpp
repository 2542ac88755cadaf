/*
 * Turns the counters that add_game_to_stats gathers into averages, shares and the current run.
 */
#include "season/team_results.h"

#include "season/classify.h"

namespace korvel {

// games must not be 0: the division is in floating point and would give NaN or infinity, not an
// error.
TeamFigures team_figures(const TeamStats& stats, std::size_t games) {
    const auto count = static_cast<double>(games);
    auto per_game = [count](std::int64_t value) { return static_cast<double>(value) / count; };
    TeamFigures figures;
    figures.average_own = per_game(stats.own_points);
    figures.average_opponent = per_game(stats.opponent_points);
    figures.average_total = per_game(stats.own_points + stats.opponent_points);
    figures.won_share = per_game(stats.won);
    figures.lost_share = per_game(stats.lost);
    figures.drawn_share = per_game(stats.drawn);
    return figures;
}

// Each game resets the runs it does not continue, so the nonzero one is the latest; without games
// the kind is none.
TeamRun current_run(const TeamStats& stats) {
    if (stats.win_run != 0) return {RunKind::winning, stats.win_run};
    if (stats.loss_run != 0) return {RunKind::losing, stats.loss_run};
    if (stats.draw_run != 0) return {RunKind::drawing, stats.draw_run};
    return {};
}

}  // namespace korvel
