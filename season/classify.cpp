/*
 * Gives a month's length from its number alone, with unlisted numbers falling to 30.
 */
#include "season/classify.h"

namespace korvel {

std::int16_t days_in_month(std::int16_t month) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12: return 31;
        case 2: return 29;
        default: return 30;
    }
}

}  // namespace korvel
