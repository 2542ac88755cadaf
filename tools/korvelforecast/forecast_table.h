// korvelforecast's table: every team with its figures, its games left, the most points it
// can still reach and its best and worst final place, on the screen in 80 columns or as
// CSV.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/console.h"
#include "season/place_bounds.h"
#include "tools/korvelforecast/forecast_season.h"

namespace korvel {

// The last place of each zone, ascending ("--zones 1,4,17"); first place is always one.
struct Zones {
    std::vector<std::uint32_t> last_places;
};

struct ForecastRow {
    std::uint32_t team = 0;   // in ForecastSeason::teams
    std::uint32_t place = 0;  // today, from 1
    std::int64_t points = 0;
    std::uint32_t left = 0;
    std::int64_t most_points = 0;
    PlaceRange range;
};

// The rows in table order, each team's range proved within the limits.
std::vector<ForecastRow> forecast_rows(const ForecastSeason& season, const ProofLimits& limits);

// "champions", "clinched 4", "relegated" or nothing: only what the proved range shows.
std::string proved_mark(const ForecastRow& row, const Zones& zones, std::uint32_t teams);

// The CSV header, an interface for scripts: columns are only ever added at its end.
inline constexpr const char* FORECAST_CSV_HEADER =
    "place,team,played,won,drawn,overtime_lost,lost,for,against,difference,adjustment,points,left,most_points,"
    "best_place,worst_place";
// Columns added after the table's, as --chances adds them: their header (from its leading
// comma) and each team's fields (each after a comma).
struct MoreCsvColumns {
    std::string header;
    std::function<std::string(std::uint32_t team)> fields;
};
void write_forecast_csv(Console& c, const ForecastSeason& season, const std::vector<ForecastRow>& rows,
                        const MoreCsvColumns& more = {});

void write_forecast_table(Console& c, const ForecastSeason& season, const std::vector<ForecastRow>& rows,
                          const Zones& zones, const ProofLimits& limits);

// "1 s", "0.25 s": the time bound of a question as the screen says it.
std::string seconds_text(std::chrono::milliseconds time);

// "1 point", "0 points", "-3 points".
std::string points_count(std::int64_t points);

// A text padded with blanks to `width` columns, on the left or the right.
std::string padded_left(const std::string& text, std::size_t width);
std::string padded_right(const std::string& text, std::size_t width);

// A name as the screen shows it, cut to `width` characters with "…" when longer (blanks
// before the "…" dropped).
std::string fitted_name(const std::string& name, std::size_t width);

}  // namespace korvel
