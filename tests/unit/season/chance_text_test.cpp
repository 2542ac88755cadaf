// The chances as shown: 0 % and 100 % only where the place bounds prove them.
#include <gtest/gtest.h>

#include "season/chance_text.h"

namespace korvel {
namespace {

// Both ends are proved here, so the third value of each bound, its proved side, is the place
// itself. Places count from 1 and the best is the lower number.
PlaceRange range(std::uint32_t best, std::uint32_t worst) { return {{best, true, best}, {worst, true, worst}}; }

TEST(ChanceText, PlacesOutsideTheProvedRangeAreImpossibleAndASinglePlaceCertain) {
    EXPECT_EQ(place_proof(range(2, 5), 1, 10), Proof::impossible);
    EXPECT_EQ(place_proof(range(2, 5), 2, 10), Proof::open);
    EXPECT_EQ(place_proof(range(2, 5), 6, 10), Proof::impossible);
    EXPECT_EQ(place_proof(range(3, 3), 3, 10), Proof::certain);
    // within_proof asks for this place or a better one. With places 2 to 5 possible, 1 is out of
    // reach, 4 stays open because fifth can still happen, and 5 is certain because the worst place
    // is already inside it.
    EXPECT_EQ(within_proof(range(2, 5), 1, 10), Proof::impossible);
    EXPECT_EQ(within_proof(range(2, 5), 4, 10), Proof::open);
    EXPECT_EQ(within_proof(range(2, 5), 5, 10), Proof::certain);
    // A bound not proved within the time is its proved side: here nothing is ruled out.
    const PlaceRange unproved{{0, false, 1}, {0, false, 10}};
    EXPECT_EQ(place_proof(unproved, 1, 10), Proof::open);
    EXPECT_EQ(place_proof(unproved, 10, 10), Proof::open);
}

TEST(ChanceText, NeverZeroOrAHundredUnlessProved) {
    struct Case {
        double chance;
        Proof proof;
        const char* percent;
        const char* fraction;
        const char* cell;
    };
    // The proof overrules the number: 0.01 proved impossible prints as 0 %, and 0.99 proved
    // certain as 100 %. While open, the ends are held back: 0.99996 would round to 1.0000 at four
    // decimals, so it stops at 0.9999. The limits follow each format, so 0.00049 is below 0.1 %
    // yet still has its own fraction, 0.0005.
    const Case cases[] = {
        {0.0, Proof::open, "<0.1 %", "0.0001", "·"},       {0.00049, Proof::open, "<0.1 %", "0.0005", "·"},
        {0.00004, Proof::open, "<0.1 %", "0.0001", "·"},   {0.372, Proof::open, "37.2 %", "0.3720", "37"},
        {0.99996, Proof::open, ">99.9 %", "0.9999", "99"}, {1.0, Proof::open, ">99.9 %", "0.9999", "99"},
        {0.0, Proof::impossible, "0 %", "0.0000", ""},     {0.01, Proof::impossible, "0 %", "0.0000", ""},
        {1.0, Proof::certain, "100 %", "1.0000", "100"},   {0.99, Proof::certain, "100 %", "1.0000", "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percent_text(c.chance, c.proof), c.percent) << c.chance;
        EXPECT_EQ(fraction_text(c.chance, c.proof), c.fraction) << c.chance;
        EXPECT_EQ(grid_cell(c.chance, c.proof), c.cell) << c.chance;
    }
}

}  // namespace
}  // namespace korvel
