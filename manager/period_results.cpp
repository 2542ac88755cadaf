/*
 * Visits the dates of a period in order, and indexes a results file by date so that a day's
 * records are found without another pass. Until build has run, records_of gives nothing. Its spans
 * point into the index, so a new build invalidates them.
 */
#include "manager/period_results.h"

#include "manager/classify.h"

namespace korvel {

void walk_period(const Period& period, const std::function<void(int day, int month)>& visit) {
    const bool over = period.over_new_year();
    const int first_walked = period.first_month;
    // Over New Year the count runs past 12: months 11 to 2 walk as 11, 12, 13, 14 and are visited
    // as 11, 12, 1, 2.
    const int last_walked = over ? period.last_month + 12 : period.last_month;
    for (int walked = first_walked; walked <= last_walked; ++walked) {
        const int month = over && walked > 12 ? walked - 12 : walked;
        const int from = walked == first_walked ? period.first_day : 1;
        const int to = walked == last_walked ? period.last_day : days_in_month(static_cast<std::int16_t>(month));
        for (int day = from; day <= to; ++day) visit(day, month);
    }
}

namespace {

// Day in the high byte, month in the low: 30.2 gives 7682.
std::size_t key(std::uint8_t day, std::uint8_t month) { return std::size_t{day} << 8 | month; }

}  // namespace

void DateIndex::build(ResultsFile& file) {
    records_.assign(std::size_t{1} << 16, {});
    while (!results_at_end(file)) {
        const std::uint64_t n = file.position();
        const std::uint8_t* bytes = results_next_bytes(file);
        records_[key(bytes[DAY_OFFSET], bytes[MONTH_OFFSET])].push_back(n);
    }
}

std::span<const std::uint64_t> DateIndex::records_of(int day, int month) const {
    // Without the range test the casts would fold day 286 onto day 30.
    if (records_.empty() || day < INT8_MIN || day > INT8_MAX || month < INT8_MIN || month > INT8_MAX) return {};
    return records_[key(static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month))];
}

}  // namespace korvel
