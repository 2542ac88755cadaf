/*
 * Checks that a result sets one flag of win, loss and draw as seen from the first score, and that
 * a month's length is found without a year, with an answer even for numbers that are no month.
 */
#include <gtest/gtest.h>

#include "season/classify.h"

namespace korvel {
namespace {

TEST(ClassifyResult, OneFlagFromTheFirstSidesView) {
    struct Case {
        std::int16_t own, other, win, loss, draw;
    };
    // The last case guards against overflow: -32768 less 32767 is -65535, which wraps to 1 in 16
    // bits and would turn the loss into a win.
    for (const Case& c : {Case{102, 99, 1, 0, 0}, Case{99, 102, 0, 1, 0}, Case{3, 3, 0, 0, 1}, Case{-1, 0, 0, 1, 0},
                          Case{-32768, 32767, 0, 1, 0}}) {
        const ResultFlags flags = classify_result(c.own, c.other);
        EXPECT_EQ(flags.win, c.win) << c.own << ":" << c.other;
        EXPECT_EQ(flags.loss, c.loss) << c.own << ":" << c.other;
        EXPECT_EQ(flags.draw, c.draw) << c.own << ":" << c.other;
    }
}

TEST(DaysInMonth, FebruaryHas29AndStrangeMonthsHave30) {
    const int expected[] = {30, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 30};  // months 0..13
    for (int month = 0; month <= 13; ++month)
        EXPECT_EQ(days_in_month(static_cast<std::int16_t>(month)), expected[month]) << month;
    EXPECT_EQ(days_in_month(-1), 30);
    EXPECT_EQ(days_in_month(127), 30);
}

}  // namespace
}  // namespace korvel
