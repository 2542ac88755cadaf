// A small season for the page's tests: two records of the sentinel date and an empty slot,
// which the page leaves out, and a season that starts in December, so that the January
// days come last.
#pragma once

#include <vector>

#include "common/results_file.h"
#include "support/screen.h"

namespace korvel::test {

inline std::vector<DayRecord> small_season() {
    return {
        day_of(30, 2, {game("Ash", "Birch", 9, 9)}),
        day_of(20, 12, {game("Ash", "Birch", 3, 2), game("Cedar", "Ash", 33, 1)}),
        day_of(2, 1, {game("Birch", "Cedar", 1, 1), game("Ash", "Cedar", 2, 3, "OT")}),
        day_of(28, 12, {game("Cedar", "Birch", 0, 4)}),
        day_of(5, 1, {}),
    };
}

}  // namespace korvel::test
