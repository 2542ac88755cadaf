#include "season/classify.h"

namespace korvel {

ResultFlags classify_result(std::int16_t own_score, std::int16_t other_score) {
    ResultFlags flags;
    if (own_score > other_score) flags.win = 1;
    else if (own_score == other_score) flags.draw = 1;
    else flags.loss = 1;
    return flags;
}

std::int16_t days_in_month(std::int16_t month) {
    switch (month) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12: return 31;
        case 2: return 29;
        default: return 30;
    }
}

}  // namespace korvel
