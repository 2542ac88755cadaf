// Places of a table made up for a test, by their counters or by their names.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "season/team_standing.h"

namespace korvel::test {

inline TeamStanding place(std::string name, std::int64_t won = 0, std::int64_t drawn = 0, std::int64_t lost = 0,
                          std::int64_t overtime_lost = 0, std::int64_t own = 0, std::int64_t opponent = 0) {
    TeamStanding p;
    p.name = std::move(name);
    p.won = won;
    p.drawn = drawn;
    p.lost = lost;
    p.overtime_lost = overtime_lost;
    p.own_points = own;
    p.opponent_points = opponent;
    return p;
}

inline std::vector<TeamStanding> places_named(const std::vector<std::string>& names) {
    std::vector<TeamStanding> places;
    for (const std::string& name : names) places.push_back(TeamStanding{name});
    return places;
}

}  // namespace korvel::test
