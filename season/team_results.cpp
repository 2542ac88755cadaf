#include "season/team_results.h"

#include <algorithm>

#include "season/classify.h"

namespace korvel {

bool takes_game(const GameSlot& game, TeamFilter filter, std::string_view team) {
    if (game.is_empty()) return false;
    switch (filter) {
        case TeamFilter::home_games: return game.home.view() == team;
        case TeamFilter::away_games: return game.guest.view() == team;
        case TeamFilter::all_games: return game.home.view() == team || game.guest.view() == team;
    }
    return false;
}

bool team_is_home(const GameSlot& game, TeamFilter filter, std::string_view team) {
    return filter == TeamFilter::home_games || (filter == TeamFilter::all_games && game.home.view() == team);
}

std::uint32_t TeamNames::number_of(std::string_view name) {
    const auto found = numbers_.find(name);
    if (found != numbers_.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(name);
    numbers_.emplace(names_.back(), number);
    return number;
}

void sort_by_date(std::vector<TeamGame>& games) {
    // Stable: games of one date keep their file and slot order. The year is not part of the
    // date, so January comes before October.
    std::stable_sort(games.begin(), games.end(), [](const TeamGame& a, const TeamGame& b) {
        if (a.month != b.month) return a.month < b.month;
        return a.day < b.day;
    });
}

void count_game(TeamStats& stats, std::int16_t own_score, std::int16_t other_score) {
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

}  // namespace korvel
