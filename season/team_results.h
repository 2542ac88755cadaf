// One team's season: which games are the team's, their order by date, and the counters of
// its statistics. The pure pieces of the one-team listing, shared by every program that
// shows a team's season.
#pragma once

#include <cstddef>
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/results_file.h"
#include "season/classify.h"
#include "season/season_order.h"

namespace korvel {

enum class TeamFilter { home_games, away_games, all_games };

// A collected game as the listing keeps it: the scores and the overtime mark of its slot,
// the two names as numbers in the listing's TeamNames (a season has few names, and a long
// season has thousands of games), the date, and the team's side.
struct TeamGame {
    struct Slot {
        std::uint32_t home = 0;
        std::uint32_t guest = 0;
        std::int16_t home_score = EMPTY_SCORE;
        std::int16_t guest_score = EMPTY_SCORE;
        FixedText<OVERTIME_ROOM> overtime;
    } slot;
    std::int8_t day = 0;
    std::int8_t month = 0;
    bool team_home = true;
};

// Each different name once, numbered in the order first met.
class TeamNames {
public:
    TeamNames() = default;
    // The numbers are keyed by views of the names held, which a move keeps and a copy would not.
    TeamNames(const TeamNames&) = delete;
    TeamNames& operator=(const TeamNames&) = delete;
    TeamNames(TeamNames&&) = default;
    TeamNames& operator=(TeamNames&&) = default;

    std::uint32_t number_of(std::string_view name);
    std::string_view name(std::uint32_t number) const { return names_[number]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(names_.size()); }

private:
    std::deque<std::string> names_;  // a deque, so that the keys below stay where they are
    std::unordered_map<std::string_view, std::uint32_t> numbers_;
    // A season's few names come again and again: the first names met are also kept in a
    // small open table under their length and their first and last eight bytes, which are
    // the whole name up to 16 bytes (a longer one is compared whole), tried before the map.
    // Past the table's half the names met later go to the map alone.
    struct Recent {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::uint32_t length = NO_LENGTH;
        std::uint32_t number = 0;
    };
    static constexpr std::uint32_t NO_LENGTH = static_cast<std::uint32_t>(-1);
    static constexpr std::size_t RECENT_BITS = 9;
    static constexpr std::size_t RECENT_SIZE = std::size_t{1} << RECENT_BITS;
    std::array<Recent, RECENT_SIZE> recent_{};
    std::size_t recent_kept_ = 0;
};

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

// A used slot in which the team plays on the side the filter asks for.
bool takes_game(const GameSlot& game, TeamFilter filter, std::string_view team);
// The team's side in a listed game: home, unless the filter is away games or the team is
// the guest. A team that plays itself is the home side.
bool team_is_home(const GameSlot& game, TeamFilter filter, std::string_view team);
// The entry of a game the team takes, found in `record`.
TeamGame team_game(const DayRecord& record, const GameSlot& game, TeamFilter filter, std::string_view team,
                   TeamNames& names);
std::int16_t own_score(const TeamGame& game);
std::int16_t other_score(const TeamGame& game);

// In season order (month from the season's first month, then day); games of one date keep
// their order.
void sort_in_season_order(std::vector<TeamGame>& games, const SeasonOrder& order);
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

// The figures of the statistics block as the listing writes them, width 5: the averages of
// points per game with one decimal, the shares of games won, lost and drawn with two (0.75,
// not 75). Only for a team with games.
struct TeamFigures {
    std::string average_own;
    std::string average_opponent;
    std::string average_total;
    std::string won_share;
    std::string lost_share;
    std::string drawn_share;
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
// What the run line says between the name and the number: " has a wining run " and so on.
const char* run_words(RunKind kind);

}  // namespace korvel
