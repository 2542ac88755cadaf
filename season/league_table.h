// A table ordered by a league's rules (season/league_rules.h): the places by points with
// their adjustments, each tie broken by the league's steps in turn (head-to-head ones over
// the games among the teams still level), and the teams the rules leave to a play-off or
// to what korvel2 does not keep sharing their place.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "season/league_rules.h"
#include "season/standings.h"

namespace korvel {

// A game of the table between two places (their numbers in the table's list).
struct LeagueGame {
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
    std::int16_t home_score = 0;
    std::int16_t guest_score = 0;
    bool overtime = false;
};

// Why a place is shared with the place above or below it.
enum class Shared { no, by_rules, play_off };

struct LeagueTable {
    std::vector<std::uint32_t> order;  // the places' numbers in the league's order
    std::vector<std::uint32_t> place;  // for each entry of order, its place from 0: equal where shared
    std::vector<Shared> shared;        // for each entry of order
};

// A place's table points with its adjustment (the NBA's table has no points: 0).
std::int64_t adjusted_points(TableKind kind, const TeamStanding& place, std::int64_t adjustment);

// Orders `places` (the counters of every game of `games`) by `rules`. `adjustments` holds a
// figure per place, or is empty for none. `games` are read only where the rules read them
// (reads_games): a kind's own order needs none.
LeagueTable rank_league(const LeagueRules& rules, const std::vector<TeamStanding>& places,
                        const std::vector<std::int64_t>& adjustments, std::span<const LeagueGame> games);

}  // namespace korvel
