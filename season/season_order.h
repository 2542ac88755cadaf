// The season order of dates. No year is stored, and a season runs over the new year: its
// dates go from the month of its first day through December, then January up to the month
// before. The first day is the first record of results.kln not dated 30.2.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace korvel {

// Sorts dates of one season. Months outside 1 to 12 (only damaged or hostile files hold
// them) come after the season's twelve months, by their signed value.
class SeasonOrder {
public:
    // The month of the season's first day; nothing (no day yet) and a month outside 1 to
    // 12 count as January, where the season order is the plain order of months.
    explicit SeasonOrder(std::optional<std::int8_t> first_month = std::nullopt);

    std::int8_t first_month() const { return first_month_; }
    // 0 to 11 for the season's months in order, 12 and more for the others.
    int month_rank(std::int8_t month) const { return rank_[static_cast<std::uint8_t>(month)]; }
    // True when a comes strictly before b: by month in season order, then by day.
    bool before(std::int8_t day_a, std::int8_t month_a, std::int8_t day_b, std::int8_t month_b) const {
        const int rank_a = month_rank(month_a);
        const int rank_b = month_rank(month_b);
        if (rank_a != rank_b) return rank_a < rank_b;
        return day_a < day_b;
    }

private:
    std::int8_t first_month_ = 1;
    std::array<std::int16_t, 256> rank_{};  // by the month's byte; long seasons sort many games
};

// Entries with a day and a month (days, games) in season order. Stable: entries of one date
// keep their order. Most seasons are stored in order, and a long one is not sorted again.
template <typename Dated>
void sort_in_season_order(std::vector<Dated>& entries, const SeasonOrder& order) {
    const auto before = [&order](const Dated& a, const Dated& b) {
        return order.before(a.day, a.month, b.day, b.month);
    };
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::stable_sort(entries.begin(), entries.end(), before);
}

}  // namespace korvel
