/*
 * Turns a period into the dates it covers and finds things by date. PeriodDates runs walk_period
 * once and keeps a flag for each date reached, while DateIndex must be filled through add before
 * records_of can answer for a date.
 */
#include "season/calendar.h"

#include <cassert>

#include "season/classify.h"

namespace korvel {

void walk_period(const Period& period, const std::function<void(int day, int month)>& visit) {
    const bool over = period.over_new_year();
    const int first_walked = period.first_month;
    const int last_walked = over ? period.last_month + 12 : period.last_month;
    for (int walked = first_walked; walked <= last_walked; ++walked) {
        // From month 11 to month 2 the loop counts 11 to 14 and visits 11, 12, 1 and 2. Without a
        // new year in between, a month above 12 stays as stored.
        const int month = over && walked > 12 ? walked - 12 : walked;
        const int from = walked == first_walked ? period.first_day : 1;
        const int to = walked == last_walked ? period.last_day : days_in_month(static_cast<std::int16_t>(month));
        for (int day = from; day <= to; ++day) visit(day, month);
    }
}

PeriodDates::PeriodDates(const Period& period) : walked_(DATE_KEYS, false) {
    // Every walked day and month lies within a byte: the walk starts and ends at byte values.
    walk_period(period, [this](int day, int month) {
        walked_[date_key(static_cast<std::int8_t>(day), static_cast<std::int8_t>(month))] = true;
    });
}

void DateIndex::add(std::int8_t day, std::int8_t month, std::size_t n) {
    assert(n <= UINT32_MAX);
    records_[date_key(day, month)].push_back(static_cast<std::uint32_t>(n));
}

std::span<const std::uint32_t> DateIndex::records_of(int day, int month) const {
    // Tested before the casts, since day 256 would wrap to 0 and find another date's numbers.
    if (day < INT8_MIN || day > INT8_MAX || month < INT8_MIN || month > INT8_MAX) return {};
    const auto found = records_.find(date_key(static_cast<std::int8_t>(day), static_cast<std::int8_t>(month)));
    if (found == records_.end()) return {};
    return found->second;
}

}  // namespace korvel
