/*
 * Picks one team's games out of the stored days, puts them in date order and words its statistics.
 * takes_game decides whether a slot belongs to the listing, and team_game then makes a compact
 * entry whose names are numbers from a shared TeamNames. The runs in TeamStats depend on the order
 * in which games are added, so sort_in_season_order has to come before the counting if current_run
 * is to describe the latest games.
 */
#include "season/team_results.h"

#include <algorithm>
#include <cstring>

#include "common/numbers.h"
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

// Expects a game that takes_game accepted: under home_games or away_games the names are not looked
// at, and the filter alone gives the side.
bool team_is_home(const GameSlot& game, TeamFilter filter, std::string_view team) {
    return filter == TeamFilter::home_games || (filter == TeamFilter::all_games && game.home.view() == team);
}

std::uint32_t TeamNames::number_of(std::string_view name) {
    // Most names are eight bytes or longer: their ends are two fixed-size loads.
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    // From 8 to 16 bytes the two loads overlap or meet and so cover the name: with 10 bytes they
    // hold bytes 0 to 7 and 2 to 9.
    if (name.size() >= 8) {
        std::memcpy(&head, name.data(), 8);
        std::memcpy(&tail, name.data() + name.size() - 8, 8);
    } else {
        // The bytes not filled stay zero, and the length kept in the entry tells apart names that
        // differ only by trailing zero bytes.
        std::memcpy(&head, name.data(), name.size());
        tail = head;
    }
    const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15u) ^ (tail * 0xC2B2AE3D27D4EB4Fu) ^ name.size();
    std::size_t at = static_cast<std::size_t>(mixed >> (64 - RECENT_BITS));
    // The probe ends because at most 256 of the 512 entries are ever filled, so a free one is
    // always reached.
    for (;; at = (at + 1) & (RECENT_SIZE - 1)) {
        const Recent& entry = recent_[at];
        if (entry.length == NO_LENGTH) break;
        if (entry.length == name.size() && entry.head == head && entry.tail == tail &&
            (name.size() <= 16 || names_[entry.number] == name))
            return entry.number;
    }
    // A miss above does not prove the name new, since names met after the table's half was filled
    // are only in the map.
    const auto found = numbers_.find(name);
    std::uint32_t number = 0;
    if (found != numbers_.end()) {
        number = found->second;
    } else {
        number = static_cast<std::uint32_t>(names_.size());
        names_.emplace_back(name);
        // The key must view the stored copy, as the caller's text may be gone by the next call.
        numbers_.emplace(names_.back(), number);
    }
    if (recent_kept_ < RECENT_SIZE / 2) {
        // The probe stopped at a free entry, so at is where a later search for this name will
        // look.
        recent_[at] = Recent{head, tail, static_cast<std::uint32_t>(name.size()), number};
        ++recent_kept_;
    }
    return number;
}

TeamGame team_game(const DayRecord& record, const GameSlot& game, TeamFilter filter, std::string_view team,
                   TeamNames& names) {
    TeamGame entry;
    // Home is numbered before guest, which fixes the numbers of new names; they mean something
    // only together with this TeamNames.
    entry.slot.home = names.number_of(game.home.view());
    entry.slot.guest = names.number_of(game.guest.view());
    entry.slot.home_score = game.home_score;
    entry.slot.guest_score = game.guest_score;
    entry.slot.overtime = game.overtime;
    entry.day = record.day;
    entry.month = record.month;
    entry.team_home = team_is_home(game, filter, team);
    return entry;
}

std::int16_t own_score(const TeamGame& game) { return game.team_home ? game.slot.home_score : game.slot.guest_score; }

std::int16_t other_score(const TeamGame& game) { return game.team_home ? game.slot.guest_score : game.slot.home_score; }

void sort_in_season_order(std::vector<TeamGame>& games, const SeasonOrder& order) {
    // Stable: games of one date keep their file and slot order. Most seasons are stored in
    // order, and a long one is not sorted again.
    const auto before = [&order](const TeamGame& a, const TeamGame& b) {
        return order.before(a.day, a.month, b.day, b.month);
    };
    if (!std::is_sorted(games.begin(), games.end(), before)) std::stable_sort(games.begin(), games.end(), before);
}

TeamFigures team_figures(const TeamStats& stats, std::size_t games) {
    // As a double, so that 3 wins in 4 games divide to 0.75 and not to 0.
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

// add_game_to_stats sets the other two runs to 0 with every game, so at most one is nonzero and
// the order of these tests does not matter.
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
