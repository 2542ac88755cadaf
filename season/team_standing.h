// One place of a standings table and the counters every kind's figures are made of.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

enum class TableKind { nba, nhl, football };

// One place of a table. The counters are 64-bit so that a long season never wraps them.
struct TeamStanding {
    std::string name;  // whole, as listed
    std::int64_t won = 0;
    std::int64_t lost = 0;             // lost, not in overtime
    std::int64_t drawn = 0;            // equal scores, not in overtime
    std::int64_t own_points = 0;       // the scores it made: goals, baskets (not table points)
    std::int64_t opponent_points = 0;  // the scores made against it
    std::int64_t overtime_lost = 0;    // overtime games not won, ties in overtime included
};

inline std::int64_t all_games(const TeamStanding& place) {
    return place.won + place.lost + place.drawn + place.overtime_lost;
}
inline std::int64_t games_without_draws(const TeamStanding& place) {
    return place.won + place.lost + place.overtime_lost;
}
// Scored less conceded.
inline std::int64_t goal_difference(const TeamStanding& place) { return place.own_points - place.opponent_points; }

}  // namespace korvel
