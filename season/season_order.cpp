/*
 * The constructor ranks every month byte once, so comparing dates needs only table lookups.
 */
#include "season/season_order.h"

namespace korvel {

namespace {
bool in_calendar(int month) { return month >= 1 && month <= 12; }
}  // namespace

SeasonOrder::SeasonOrder(std::optional<std::int8_t> first_month) {
    if (first_month && in_calendar(*first_month)) first_month_ = *first_month;
    for (int month = -128; month <= 127; ++month) {
        // With October first, October gives 0 and January (1 - 10 + 12) % 12 = 3; month 0 gives
        // 140.
        const int rank = in_calendar(month) ? (month - first_month_ + 12) % 12 : 12 + (month + 128);
        rank_[static_cast<std::uint8_t>(static_cast<std::int8_t>(month))] = static_cast<std::int16_t>(rank);
    }
}

}  // namespace korvel
