// The pieces every game line of the listings shares; each listing adds its own indent,
// numbering and gap.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/console.h"

namespace korvel {

// "day.month" at natural widths.
void write_date(Console& c, std::int8_t day, std::int8_t month);

// "home-guest", the gap, "home_score:guest_score"; the line is not ended.
void write_teams_and_score(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                           std::int16_t home_score, std::int16_t guest_score);

// As above, then " " and the overtime mark as stored, and the line is ended.
void write_game_result(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                       std::int16_t home_score, std::int16_t guest_score, std::string_view overtime);

}  // namespace korvel
