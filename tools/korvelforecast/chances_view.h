// korvelforecast --chances: the simulated run-ins of the season shown beside what is
// proved. On the screen (80 columns) each team's expected points with a 10-90 % range, its
// chances of first place and of each zone and its proved best and worst place, then a grid
// of every place's chance (up to 20 teams; a summary past that); --team one team's place
// distribution and its next games; --csv the chances as columns after the table's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"
#include "season/place_bounds.h"
#include "season/run_in.h"

namespace korvel {

// The season, the proofs and the simulation, by team number.
struct ChancesReport {
    TableKind kind = TableKind::football;
    std::vector<std::string> names;
    std::vector<std::int64_t> points;       // today, adjustments included
    std::vector<std::uint32_t> order;       // the table's order, first place first
    std::vector<std::uint32_t> places;      // of each entry of order, from 1, as the table shows it
    std::vector<PlaceRange> ranges;         // proved best and worst places
    std::vector<std::uint32_t> zone_lines;  // the last place of each zone, ascending
    std::vector<Pairing> remaining;         // in the order of chances.games
    std::vector<std::string> dates;         // of each remaining game, "14.3"; empty where unknown
    std::size_t games_played = 0;
    std::uint64_t seed = 1;
    RunInChances chances;
};

// The most games past which the model is taken to know the teams: fewer a team, and the
// screen says the chances stay close to even.
constexpr std::size_t FEW_GAMES_PER_TEAM = 8;

// The columns --chances --csv adds after the table's header.
std::string chances_csv_header(std::uint32_t teams);
// The added fields of one team's row, each after a comma.
std::string chances_csv_fields(const ChancesReport& report, std::uint32_t team);

void write_chances(Console& c, const ChancesReport& report);
void write_team_chances(Console& c, const ChancesReport& report, std::uint32_t team);

}  // namespace korvel
