// Result classifier and month lengths: small pure pieces the statistics, the standings
// and the period listings share.
#pragma once

#include <cstdint>

namespace korvel {

struct ResultFlags {
    std::int16_t win = 0;
    std::int16_t loss = 0;
    std::int16_t draw = 0;
};

// Seen from the side whose score comes first. Inline: the tables and the page classify
// every game of a season several times.
inline ResultFlags classify_result(std::int16_t own_score, std::int16_t other_score) {
    ResultFlags flags;
    if (own_score > other_score) flags.win = 1;
    else if (own_score == other_score) flags.draw = 1;
    else flags.loss = 1;
    return flags;
}

// No year is stored, so February always has 29 days; any month outside 1 to 12 has 30.
std::int16_t days_in_month(std::int16_t month);

}  // namespace korvel
