// The season as korvelforecast reads it: one place per name of teamlist.lst with its
// figures tallied from results.kln by the tables' rule, the games still to play, and the
// points a game gives in the table kind asked for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fixture_list.h"
#include "common/season_facts.h"
#include "season/league_table.h"
#include "season/place_bounds.h"
#include "season/season_league.h"
#include "season/standings.h"

namespace korvel {

// Where the games still to play come from: none asked for (fixtures.lst when the season
// has one), or what a double round robin still lacks where it has none.
enum class RestSource { fixture_list, double_round_robin };

// A game still to play as the season lists it.
struct ForecastFixture {
    std::int8_t day = 0;
    std::int8_t month = 0;  // 0.0: date unknown
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
    FixtureStatus status = FixtureStatus::scheduled;
    bool overdue = false;  // dated before the last day played, and not cancelled
};

struct ForecastSeason {
    TableKind kind = TableKind::football;
    std::vector<TeamStanding> teams;        // teamlist.lst's names, each once, in list order
    std::vector<ForecastFixture> fixtures;  // by date, unknown dates last
    std::vector<RemainingGame> games;       // still to play (cancelled ones are not), by the numbers of `teams`
    // fixture_list when the season has one (--schedule double then is not used), else the
    // source asked for; none: no games are left to play.
    enum class Rest { none, fixture_list, double_round_robin } rest = Rest::none;
    bool schedule_too_large = false;      // --schedule double refused for more than DOUBLE_SCHEDULE_TEAMS_MAX teams
    std::uint64_t unlisted_fixtures = 0;  // fixtures of a team teamlist.lst does not list, left out
    std::uint64_t stray_bytes = 0;        // a cut record at the end of results.kln, left out
    std::int64_t games_played = 0;        // games of two listed teams
    // season.cfg's league and adjustments: the rules of the table's kind, each team's
    // adjustment (empty: none), and the games played between listed teams, for the rules
    // that read them.
    SeasonFacts facts;
    SeasonLeague league;
    std::vector<std::int64_t> adjustments;
    std::vector<LeagueGame> played;

    const LeagueRules& rules() const { return table_rules(league, kind); }
    std::int64_t adjustment(std::uint32_t team) const { return adjustments.empty() ? 0 : adjustments[team]; }
};

// The most teams whose double round robin --schedule double makes (39,800 games):
// the rest of a list of 32,767 names would be a billion.
constexpr std::size_t DOUBLE_SCHEDULE_TEAMS_MAX = 200;

// Reads teamlist.lst and results.kln of `folder` (throws FileError).
ForecastSeason read_forecast_season(const std::filesystem::path& folder, TableKind kind, RestSource source);

// The table by the rules of season.cfg's league (points with their adjustments, then its
// steps; by default goal difference, goals scored, name).
LeagueTable forecast_table(const ForecastSeason& season);
std::vector<std::uint32_t> forecast_order(const ForecastSeason& season);

// The season as the place bounds take it: points with their adjustments, and level pairs
// ordered where the league's rules settle them (league_level_order).
SeasonRest season_rest(const ForecastSeason& season);

// Each team's games still to play.
std::vector<std::uint32_t> games_left_of(const ForecastSeason& season);

}  // namespace korvel
