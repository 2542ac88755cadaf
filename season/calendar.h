// The calendar of the period listings: a period of dates, its walk in calendar order, the
// set of the dates it walks and an index that finds the days of a date.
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

// A date as one number, by its two bytes, day first: each of the 65536 dates a record can
// carry has its own.
constexpr std::size_t DATE_KEYS = std::size_t{1} << 16;
inline std::uint16_t date_key(std::int8_t day, std::int8_t month) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(day) << 8 | static_cast<std::uint8_t>(month));
}

// The dates a period walks, looked up by date.
class PeriodDates {
public:
    explicit PeriodDates(const Period& period);
    bool contains(std::int8_t day, std::int8_t month) const { return walked_[date_key(day, month)]; }

private:
    std::vector<bool> walked_;  // by date_key
};

// Numbers by date (day and month as stored), in the order they were added within a date:
// the walk finds the days of each walked date through it.
class DateIndex {
public:
    void add(std::int8_t day, std::int8_t month, std::size_t n);
    // The numbers added under day.month; none for a date no byte can hold.
    std::span<const std::uint32_t> records_of(int day, int month) const;

private:
    std::unordered_map<std::uint16_t, std::vector<std::uint32_t>> records_;  // by date_key
};

}  // namespace korvel
