#include "season/season_order.h"

namespace korvel {

namespace {
bool in_calendar(int month) { return month >= 1 && month <= 12; }
}  // namespace

SeasonOrder::SeasonOrder(std::optional<std::int8_t> first_month) {
    if (first_month && in_calendar(*first_month)) first_month_ = *first_month;
}

int SeasonOrder::month_rank(std::int8_t month) const {
    if (in_calendar(month)) return (month - first_month_ + 12) % 12;
    return 12 + (month + 128);
}

bool SeasonOrder::before(std::int8_t day_a, std::int8_t month_a, std::int8_t day_b, std::int8_t month_b) const {
    const int rank_a = month_rank(month_a);
    const int rank_b = month_rank(month_b);
    if (rank_a != rank_b) return rank_a < rank_b;
    return day_a < day_b;
}

}  // namespace korvel
