// The calendar walk of the period listings and the index that finds a date's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "common/results_file.h"
#include "manager/session.h"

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

// Record numbers of results.kln by date, in file order within a date; built from one pass
// over the file that looks at the date bytes alone, or from a list of dates (key()), whose
// positions it then gives by date.
class DateIndex {
public:
    void build(ResultsFile& file);
    void build(std::span<const std::uint16_t> keys);
    // The records dated day.month, in file order; none for a date no byte can hold.
    std::span<const std::uint64_t> records_of(int day, int month) const;

    static std::uint16_t key(std::uint8_t day, std::uint8_t month) {
        return static_cast<std::uint16_t>((day << 8) | month);
    }

private:
    // starts_[k] .. starts_[k + 1] are the positions in records_ of the dates with key k.
    std::vector<std::size_t> starts_;
    std::vector<std::uint64_t> records_;
};

// The bytes the period listing holds the games of the walked days in, all counted: one
// pass keeps every walked record that fits, and the records past it are read again from
// the file, date by date, for the same screen.
constexpr std::size_t PERIOD_MEMORY_BUDGET = std::size_t{8} << 20;

// view_period_results with another memory budget (a small one shows the records past it).
void view_period_results(Session& session, std::size_t memory_budget);

}  // namespace korvel
