// The calendar walk of the period listing and the index that finds a date's records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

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

// Numbers by date (day and month as stored), in the order they were added within a date:
// the walk finds the records of each walked date through it.
class DateIndex {
public:
    void add(std::int8_t day, std::int8_t month, std::size_t n);
    // The numbers added under day.month; none for a date no byte can hold.
    std::span<const std::size_t> records_of(int day, int month) const;

private:
    // By the date's two bytes, day first.
    std::unordered_map<std::uint16_t, std::vector<std::size_t>> records_;
};

}  // namespace korvel
