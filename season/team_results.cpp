#include "season/team_results.h"

#include "common/numbers.h"
#include "season/classify.h"

namespace korvel {

TeamFigures team_figures(const TeamStats& stats, std::size_t games) {
    const auto count = static_cast<double>(games);
    auto per_game = [count](std::int64_t value, int decimals) {
        return format_fixed(static_cast<double>(value) / count, 5, decimals);
    };
    TeamFigures figures;
    figures.average_own = per_game(stats.own_points, 1);
    figures.average_opponent = per_game(stats.opponent_points, 1);
    figures.average_total = per_game(stats.own_points + stats.opponent_points, 1);
    figures.won_share = per_game(stats.won, 2);
    figures.lost_share = per_game(stats.lost, 2);
    figures.drawn_share = per_game(stats.drawn, 2);
    return figures;
}

TeamRun current_run(const TeamStats& stats) {
    if (stats.win_run != 0) return {RunKind::winning, stats.win_run};
    if (stats.loss_run != 0) return {RunKind::losing, stats.loss_run};
    if (stats.draw_run != 0) return {RunKind::drawing, stats.draw_run};
    return {};
}

const char* run_words(RunKind kind) {
    switch (kind) {
        case RunKind::winning: return " has a wining run ";
        case RunKind::losing: return " has a losing run ";
        case RunKind::drawing: return " has a drawing run ";
        case RunKind::none: break;
    }
    return "";
}

}  // namespace korvel
