// korvelforecast --needs TEAM: for first place and each zone, the final total that makes
// the place certain, the fewest points with which it is still possible, the magic number
// for first, and the team's games still to play.
#pragma once

#include <cstdint>
#include <vector>

#include "common/console.h"
#include "season/place_bounds.h"
#include "tools/korvelforecast/forecast_season.h"
#include "tools/korvelforecast/forecast_table.h"

namespace korvel {

// The places asked about: first, then the last place of each zone, each once.
std::vector<std::uint32_t> needs_places(const Zones& zones, std::uint32_t teams);

void write_team_needs(Console& c, const ForecastSeason& season, std::uint32_t team, const Zones& zones,
                      const ProofLimits& limits);

// The games still to play by date, with their status ("overdue" for a fixture dated
// before the last day played).
void write_remaining_games(Console& c, const ForecastSeason& season, const std::vector<ForecastFixture>& fixtures);

}  // namespace korvel
