// One team's season: its side in its games and the counters of its statistics. The pure
// pieces of the one-team listing, shared by every program that shows a team's season.
#pragma once

#include <cstddef>
#include <cstdint>

#include "season/classify.h"
#include "season/name_table.h"

namespace korvel {

// The counters are only shown, so they are wide enough never to wrap on any season;
// each score added stays the 16-bit value stored.
struct TeamStats {
    std::int32_t won = 0;
    std::int32_t lost = 0;
    std::int32_t drawn = 0;
    std::int32_t win_run = 0;
    std::int32_t loss_run = 0;
    std::int32_t draw_run = 0;
    std::int64_t own_points = 0;
    std::int64_t opponent_points = 0;
};

// Adds one game, seen from the team's side, to the counters and the runs. Inline: the page
// counts every game of a season.
inline void add_game_to_stats(TeamStats& stats, std::int16_t own_score, std::int16_t other_score) {
    const ResultFlags flags = classify_result(own_score, other_score);
    stats.won += flags.win;
    stats.lost += flags.loss;
    stats.drawn += flags.draw;
    // A run goes on while the games end the same way and falls to 0 at any other end.
    stats.win_run = (stats.win_run + flags.win) * flags.win;
    stats.loss_run = (stats.loss_run + flags.loss) * flags.loss;
    stats.draw_run = (stats.draw_run + flags.draw) * flags.draw;
    stats.own_points += own_score;
    stats.opponent_points += other_score;
}

// The figures of the statistics block, for a team with games: the points per game (its
// own, its opponents' and both) and the shares of its games won, lost and drawn (0.75,
// not 75).
struct TeamFigures {
    double average_own = 0;
    double average_opponent = 0;
    double average_total = 0;
    double won_share = 0;
    double lost_share = 0;
    double drawn_share = 0;
};
TeamFigures team_figures(const TeamStats& stats, std::size_t games);

// The run the team is on: how many of its latest games, counted back from the last one,
// ended the way the last one did.
enum class RunKind { none, winning, losing, drawing };
struct TeamRun {
    RunKind kind = RunKind::none;
    std::int64_t games = 0;
};
TeamRun current_run(const TeamStats& stats);

}  // namespace korvel
