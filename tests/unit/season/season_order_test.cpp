// The season order of dates: months from the season's first month over the new year, the
// months outside 1 to 12 after them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "season/season_order.h"

namespace korvel {
namespace {

TEST(SeasonOrder, FirstMonthAndRanks) {
    EXPECT_EQ(SeasonOrder().first_month(), 1);
    struct Case {
        int first;
        int given_first;
        std::vector<int> months_in_order;
    };
    // A first month outside 1 to 12 falls back to January. Months outside that range come after
    // the twelve, in ascending number: with October first, 9 is the last regular month and -5
    // follows it.
    const std::vector<Case> cases = {
        {1, 1, {1, 2, 12, -128, -1, 0, 13, 127}},
        {10, 10, {10, 11, 12, 1, 9, -5, 0, 13}},
        {12, 12, {12, 1, 11, -1, 14}},
        {1, 13, {1, 12, 0, 13}},
        {1, 0, {1, 12, 0}},
        {1, -3, {1, 12, -3}},
    };
    for (const Case& c : cases) {
        const SeasonOrder order{static_cast<std::int8_t>(c.given_first)};
        EXPECT_EQ(order.first_month(), c.first) << c.given_first;
        // Comparing neighbours is enough, since the ranks are plain numbers and their order
        // carries over the whole list.
        for (std::size_t i = 0; i + 1 < c.months_in_order.size(); ++i) {
            const auto a = static_cast<std::int8_t>(c.months_in_order[i]);
            const auto b = static_cast<std::int8_t>(c.months_in_order[i + 1]);
            EXPECT_LT(order.month_rank(a), order.month_rank(b)) << c.given_first << ": " << int(a) << " " << int(b);
            // The month decides before the day, so the 31st of the earlier month still comes
            // before the 1st of the later one.
            EXPECT_TRUE(order.before(31, a, 1, b));
            EXPECT_FALSE(order.before(1, b, 31, a));
        }
    }
    const SeasonOrder october{std::int8_t{10}};
    // Within one month the days compare as signed numbers, and a date is not before itself, as
    // sorting needs.
    EXPECT_TRUE(october.before(-2, 10, 1, 10));
    EXPECT_FALSE(october.before(5, 10, 5, 10));
}

}  // namespace
}  // namespace korvel
