// One team's season: which games are the team's, their order by date, and the counters of
// its statistics. The pure pieces of the one-team listing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/results_file.h"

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
    std::uint32_t number_of(std::string_view name);
    std::string_view name(std::uint32_t number) const { return names_[number]; }

private:
    std::vector<std::string> names_;
    std::map<std::string, std::uint32_t, std::less<>> numbers_;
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
// A season's worth of one team's games. The list is not limited to it (a team with
// play-offs plays more); the order is the one that TEAM_GAMES_MAX neighbour-swap passes
// give wherever they suffice.
constexpr std::size_t TEAM_GAMES_MAX = 82;

// By month, then day, both signed; games of one date keep their order.
void sort_by_date(std::vector<TeamGame>& games);
// Adds one game, seen from the team's side, to the counters and the runs.
void add_game_to_stats(TeamStats& stats, std::int16_t own_score, std::int16_t other_score);

}  // namespace korvel
