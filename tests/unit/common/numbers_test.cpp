/*
 * Checks how typed words become whole numbers, how values are cut to 8 or 16 bits, and how a
 * double is printed with fixed decimals. The cases are tables of input and expected result, with
 * the limits of 32 bits and one step past them.
 */
#include <gtest/gtest.h>

#include "common/numbers.h"

namespace korvel {
namespace {

TEST(ParseWholeNumber, AcceptsDecimalHexAndSigns) {
    struct Case {
        const char* word;
        std::int32_t value;
    };
    // Both ends of the 32-bit range must pass. The lowest has a magnitude one above the highest,
    // so digits cannot simply be gathered as a positive int32 and negated.
    for (const Case& c :
         {Case{"12", 12}, Case{"-0", 0}, Case{"+7", 7}, Case{"$1F", 31}, Case{"$1f", 31}, Case{"-$10", -16},
          Case{"2147483647", 2147483647}, Case{"-2147483648", INT32_MIN}, Case{"007", 7}}) {
        ASSERT_TRUE(parse_whole_number(c.word).has_value()) << c.word;
        EXPECT_EQ(*parse_whole_number(c.word), c.value) << c.word;
    }
}

TEST(ParseWholeNumber, RefusesEverythingElse) {
    for (const char* word : {"", "x", "12a", "-", "+", "$", "$G", "2147483648", "-2147483649", "1.5", "--1",
                             "99999999999999999999", "1 2"}) {
        EXPECT_FALSE(parse_whole_number(word).has_value()) << word;
    }
}

// Values wrap to the signed range: 200 - 256 is -56, 300 - 256 is 44, and 65537 - 65536 is 1.
TEST(LowBits, KeepTheFieldWidth) {
    EXPECT_EQ(low8(200), -56);
    EXPECT_EQ(low8(256), 0);
    EXPECT_EQ(low8(300), 44);
    EXPECT_EQ(low8(-1), -1);
    EXPECT_EQ(low8(286), 30);
    EXPECT_EQ(low16(32768), -32768);
    EXPECT_EQ(low16(65537), 1);
}

TEST(FormatFixed, RoundsInDecimalHalvesUp) {
    struct Case {
        double value;
        int width;
        int decimals;
        const char* text;
    };
    // Binary holds 0.125 exactly, so it is a true half and must go up to 0.13, not to the even
    // 0.12. Width pads on the left and cuts nothing: 100.00 takes six characters in a width of 5.
    for (const Case& c : {Case{0.125, 0, 2, "0.13"}, Case{9.96, 0, 1, "10.0"}, Case{-0.001, 0, 2, "-0.00"},
                          Case{200.0 / 3.0, 5, 2, "66.67"}, Case{100, 5, 2, "100.00"}, Case{0, 5, 1, "  0.0"},
                          Case{0.75, 5, 2, " 0.75"}, Case{3.125, 0, 2, "3.13"}, Case{12.625, 0, 2, "12.63"},
                          Case{1.0 / 32.0 * 100, 0, 2, "3.13"}, Case{99.5, 0, 0, "100"}, Case{-2.5, 6, 1, "  -2.5"},
                          Case{1e20, 0, 1, "100000000000000000000.0"}, Case{0.000001, 0, 3, "0.000"}}) {
        EXPECT_EQ(format_fixed(c.value, c.width, c.decimals), c.text) << c.value;
    }
}

}  // namespace
}  // namespace korvel
