// The calendar walk of the period listing and the index that finds a date's records.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/results_file.h"

namespace korvel {

// A first and a last date, each value as a byte field reads back (signed).
struct Period {
    std::int8_t first_day = 0;
    std::int8_t first_month = 0;
    std::int8_t last_day = 0;
    std::int8_t last_month = 0;

    // A last month before the first is no error: the period runs over the new year.
    bool over_new_year() const { return last_month < first_month; }
    // Only a last day before the first day within one month is refused.
    bool refused() const { return last_month == first_month && last_day < first_day; }
};

// Calls visit(day, month) for every walked day in calendar order: the months from the
// first to the last (over the new year up to the last plus 12, which stand for the months
// 12 less), the days from 1 (the first day in the first month) to the month's length (the
// last day in the last month). Day numbers are not checked against the month, so a period
// ending on 31.4 walks a 31st of April; a month outside 1 to 12 has 30 days.
void walk_period(const Period& period, const std::function<void(int day, int month)>& visit);

// Record numbers of results.kln by date, in file order within a date, from one pass over
// the file that looks at the date bytes alone.
class DateIndex {
public:
    void build(ResultsFile& file);
    // The records dated day.month, in file order; none for a date no byte can hold.
    std::span<const std::uint64_t> records_of(int day, int month) const;

private:
    // By the date's two bytes, day first.
    std::vector<std::vector<std::uint64_t>> records_;
};

}  // namespace korvel
