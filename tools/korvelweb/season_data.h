// A season as the page shows it: every day in season order, the places of the tables of
// all teams (tallied as korvel2 tallies them) and each team's games in season order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/results_file.h"
#include "season/season_order.h"
#include "season/standings.h"
#include "season/team_results.h"

namespace korvel {

struct SeasonGame {
    std::uint32_t home = 0;   // numbers in SeasonData::names
    std::uint32_t guest = 0;
    std::int16_t home_score = 0;
    std::int16_t guest_score = 0;
    FixedText<OVERTIME_ROOM> overtime;
};

struct SeasonDay {
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::vector<SeasonGame> games;  // the used slots, in slot order
};

struct SeasonData {
    SeasonOrder order;
    TeamNames names;                 // every name of a game, and of the team list
    std::vector<SeasonDay> days;     // every day but 30.2, in season order
    std::uint64_t games = 0;
    std::uint64_t stray_bytes = 0;   // a cut record at the end of results.kln, left out
    // The table of all teams before ordering: one place per name of teamlist.lst.
    std::vector<TeamStanding> places;
    // For each place, its games (all of them, seen from its side) in season order.
    std::vector<std::vector<TeamGame>> team_games;
};

// Reads teamlist.lst as the table of all teams reads it (its count, then as many lines,
// missing ones empty) and results.kln from its first record. Throws FileError.
SeasonData read_season(const std::filesystem::path& folder);

}  // namespace korvel
