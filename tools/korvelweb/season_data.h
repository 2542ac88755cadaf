// A season as the page shows it: every day in season order, the places of the tables of
// all teams (tallied as korvel2 tallies them) and each team's games in season order.
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/fixture_list.h"
#include "common/results_file.h"
#include "common/season_facts.h"
#include "season/league_table.h"
#include "season/season_games.h"
#include "season/season_league.h"
#include "season/standings.h"
#include "season/team_results.h"

namespace korvel {

// One place's games and what its section and its rows show of them.
struct TeamSeason {
    static constexpr std::uint32_t NO_NAME = static_cast<std::uint32_t>(-1);
    std::uint32_t name = NO_NAME;      // its name's number in SeasonData::names, if a game has it
    std::vector<std::uint32_t> games;  // numbers in SeasonData::games, all its games in season order
    TeamStats stats;                   // key 4's statistics of all its games
    HomeAwayTally sides;               // its games at home and away

    // A game of its own with itself is a home game.
    bool is_home(const SeasonGame& game) const { return game.home() == name; }
    std::int16_t own_score(const SeasonGame& game) const { return is_home(game) ? game.home_score : game.guest_score; }
    std::int16_t other_score(const SeasonGame& game) const {
        return is_home(game) ? game.guest_score : game.home_score;
    }
};

// The season's games (every game of every day but 30.2, the days in season order) and
// what the page tallies of them.
struct SeasonData : SeasonGames {
    std::uint64_t stray_bytes = 0;  // a cut record at the end of results.kln, left out
    // The table of all teams before ordering: one place per name of teamlist.lst.
    std::vector<TeamStanding> places;
    std::vector<TeamSeason> teams;  // for each place
    // The race: the places' counters after each game day (the last day of each date that
    // has games); more than RACE_POINTS_MAX game days are sampled evenly, the first and
    // the last included.
    std::size_t game_days = 0;
    std::vector<std::size_t> race_days;           // index in days of each point
    std::vector<std::vector<TeamStanding>> race;  // for each point, each place's counters (no names)
    // season.cfg's facts and the league they name. Where its rules read the games (a
    // head-to-head, say) the page keeps every game between two listed names, in season
    // order, by the number of the first place of each name, and for each point of the
    // race how many of them were played by then.
    SeasonFacts facts;
    SeasonLeague league;
    std::vector<LeagueGame> league_games;
    std::vector<std::size_t> race_games;
    std::vector<Fixture> fixtures;      // fixtures.lst's games still to play, where the season has one
    std::size_t fixtures_left_out = 0;  // fixtures.lst's games of a name the list does not hold
};

// The most points a line of the race has: every date of a season of real dates (no year
// is stored, so February has 29 days). Only a season of months outside 1 to 12 has more
// game days; it is sampled evenly, and the last day is always one of them.
constexpr std::size_t RACE_POINTS_MAX = 366;
// Up to this many places every line has them all. A longer list has fewer points a line,
// as many as keep the race within the points of RACE_POINTS_MAX of this many lines (each
// point a place's counters kept, and some 16 bytes in each chart), two at least: a list
// of 32767 names would otherwise keep a gigabyte for its race.
constexpr std::size_t RACE_FULL_PLACES = 64;

// The most points of a line of a race of `places` places.
std::size_t race_points_max(std::size_t places);

// Which of `days` game days the race shows: all of them up to `max_points`, else evenly
// spread ones, the first and the last included.
std::vector<std::size_t> race_samples(std::size_t days, std::size_t max_points = RACE_POINTS_MAX);

// The most records of results.kln that one page is made of. A page keeps some 500 bytes
// per record (room for 16 games of 12 bytes, the day, each game's number in its
// teams' lists) and writes some 1.2 kB of page per day: at the bound, 100 times the 10,000
// days of the benchmark, that is 8.3 GB of results.kln read, half a gigabyte of memory
// held and a page of over 1 GB. A larger file is refused before anything is kept of it.
constexpr std::uint64_t PAGE_DAYS_MAX = 1'000'000;

// results.kln holds more than PAGE_DAYS_MAX records.
struct SeasonTooLarge : std::runtime_error {
    explicit SeasonTooLarge(std::uint64_t record_count)
        : std::runtime_error("results.kln is too large for one page"), days(record_count) {}
    std::uint64_t days;
};

// Reads teamlist.lst as the table of all teams reads it (its count, then as many lines,
// missing ones empty), results.kln from its first record, season.cfg and fixtures.lst. Throws FileError, and
// SeasonTooLarge for a results.kln of more than PAGE_DAYS_MAX records.
SeasonData read_season(const std::filesystem::path& folder);

}  // namespace korvel
