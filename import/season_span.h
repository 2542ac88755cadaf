// The season's order whatever the order of the files. results.kln keeps no years: its
// order of dates starts at the month of its first day, so a game from before that day, or
// from that month a year on, would be put where it does not belong.
//
// Within one run the files are taken in the order of their first rows' dates (each keeps
// its own row order: published files can be a year off for part of a season). A season
// that korvelimport makes keeps its first date with its year in season.cfg; a later run
// refuses games dated before it or a year or more after it. A season without a kept year
// is held to what the months prove: when the run has games in the month results.kln
// begins with, that month's year is the season's, and games before it or a year on are
// refused likewise.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "import/import_plan.h"

namespace korvel {

// Puts the days of the files with years (the published shapes) in the order of their
// files' first rows' dates; a file of korvelcsv's shape, which gives no year, keeps its
// place. Each file's days keep their order.
void order_files_by_first_date(ImportPlan& plan);

// The date of the plan's first day, with its year: nothing when its games give none.
std::optional<std::chrono::year_month_day> first_dated_day(const ImportPlan& plan);

// Where the season begins, as far as it is known.
struct SeasonStart {
    std::optional<std::chrono::year_month_day> kept_day;  // season.cfg's first day
    std::optional<std::int8_t> first_month;               // of results.kln's first day, when no year is kept
    bool made_by_run = false;                             // results.kln holds no day yet
};

struct OutOfSeason {
    std::vector<std::string> lines;  // one a file, naming its dates
    std::uint64_t games = 0;
    bool ok() const { return games == 0; }
};

// The games of the plan that the season cannot hold in order.
OutOfSeason games_out_of_season(const ImportPlan& plan, const SeasonStart& start);

}  // namespace korvel
