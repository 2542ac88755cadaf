// The chances of the season korvelforecast reads: the model fitted to its played games,
// its games still to play simulated, each ending ranked by the table's rules, beside the
// proved places of the table's rows.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/korvelforecast/chances_view.h"
#include "tools/korvelforecast/forecast_season.h"
#include "tools/korvelforecast/forecast_table.h"

namespace korvel {

struct ChanceOptions {
    std::size_t runs = 10000;
    std::uint64_t seed = 1;
    unsigned threads = 1;  // the chances are the same whatever the number
};

// The zones the chances show: the ones asked for, else in football (with 10 teams or more)
// the first four and the places above the last three.
std::vector<std::uint32_t> chance_zone_lines(const ForecastSeason& season, const Zones& zones);

ChancesReport season_chances(const ForecastSeason& season, const std::vector<ForecastRow>& rows, const Zones& zones,
                             const ChanceOptions& options);

}  // namespace korvel
