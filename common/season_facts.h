// season.cfg: the facts of a season that results.kln cannot hold, one a line.
//
//   first-day 2019-08-09     the season's first date with its year (korvelimport keeps it
//                            when it makes a season; a later import refuses games before it)
//   league NAME              the league whose rules rank the table
//   adjust TEAM=N            points a league added (N > 0) or deducted (N < 0), a line a team
//
// Lines end with a line feed (a carriage return before it is dropped when read). Every
// other line (blank, a "#" comment, a fact of a newer version) is kept as it is when the
// file is rewritten, after the facts above. A line of a known fact that does not read as
// one, or a fact given twice, makes the file one that cannot be read: a first day read
// wrong would let an import put games where they do not belong.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/season_folder.h"
#include "common/season_lock.h"

namespace korvel {

struct PointAdjustment {
    std::string team;
    int points;
};

struct SeasonFacts {
    std::optional<std::chrono::year_month_day> first_day;
    std::string league;  // empty: none named
    std::vector<PointAdjustment> adjustments;
    std::vector<std::string> other_lines;  // kept as they are, without their line ends
};

// The facts of the text of a season.cfg. Throws FileError ("Cannot read season.cfg: line
// 2, 'first-day 2019-13-01', is not a first day YYYY-MM-DD").
SeasonFacts parse_season_facts(std::string_view text);
// The text that parse_season_facts reads back as `facts`. Throws FileError for a fact the
// file cannot hold and read back (a name with a line break, an empty team name).
std::string format_season_facts(const SeasonFacts& facts);

// The facts of the season (no season.cfg: empty facts). Throws FileError.
SeasonFacts read_season_facts(const SeasonFolder& season);
// Replaces season.cfg through the file layer, under the season's write lock.
void write_season_facts(SeasonFolder& season, const SeasonFacts& facts, const WriteLock& held);

// "TEAM=N" (N a whole number from -1,000,000 to 1,000,000, with or without its sign; the
// last "=" ends the name, which may hold one), as an adjust line and --adjust write it.
std::optional<PointAdjustment> parse_point_adjustment(std::string_view text);

// "2019-08-09".
std::string iso_date_text(const std::chrono::year_month_day& date);
// A date YYYY-MM-DD that the calendar has; nothing for anything else.
std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text);

}  // namespace korvel
