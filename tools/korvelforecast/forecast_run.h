// korvelforecast's run: its options read, the season of a folder read, and the table, a
// team's needs or the games still to play written.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "season/place_bounds.h"
#include "season/season_league.h"
#include "tools/korvelforecast/chances_run.h"
#include "tools/korvelforecast/forecast_season.h"
#include "tools/korvelforecast/forecast_table.h"

namespace korvel {

struct ForecastOptions {
    TableKind kind = TableKind::football;
    std::optional<std::string> needs;  // the team of --needs
    Zones zones;
    bool fixtures = false;
    bool csv = false;
    RestSource schedule = RestSource::fixture_list;
    ProofLimits limits;
    bool chances = false;             // --chances (or --team)
    std::optional<std::string> team;  // the team of --team
    ChanceOptions chance;             // --runs, --seed
    bool backtest = false;
    std::vector<std::filesystem::path> backtest_files;  // the operands of --backtest
    std::vector<int> matchdays{19, 29};                 // --at
    LeagueArguments league;  // --league and --adjust, kept in season.cfg before the season is read
};

// The options of the command line (values by long name); a fault's text when one is wrong.
std::optional<std::string> read_forecast_options(const std::map<std::string, std::string>& values,
                                                 ForecastOptions& options);
// The chances' options and --backtest with its files (the operands), after the others.
std::optional<std::string> read_chance_options(const std::map<std::string, std::string>& values,
                                               const std::vector<std::string>& operands, ForecastOptions& options);

// Writes what the options ask for about the season in `folder` (or the back-test of its
// files): 0, or 1 with the red message of a file that cannot be read, 2 for a --needs or
// --team team the season does not list.
int run_korvelforecast(Console& c, const std::filesystem::path& folder, const ForecastOptions& options);

}  // namespace korvel
