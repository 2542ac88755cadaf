// The pieces every game line of the listings shares; each listing adds its own indent,
// numbering and gap. A listing builds each line (or each run of one colour) as one text
// and hands it to the console whole: a season's listing writes a million lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"

namespace korvel {

// "day.month" at natural widths.
void append_date(std::string& line, std::int8_t day, std::int8_t month);
// "home-guest" and the gap.
void append_teams(std::string& line, std::string_view home, std::string_view guest, std::string_view gap);
// "home_score:guest_score".
void append_score(std::string& line, std::int16_t home_score, std::int16_t guest_score);

void write_date(Console& c, std::int8_t day, std::int8_t month);

// "home-guest", the gap, "home_score:guest_score"; the line is not ended.
void write_teams_and_score(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                           std::int16_t home_score, std::int16_t guest_score);

// As above, then " " and the overtime mark as stored, and the line is ended.
void write_game_result(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                       std::int16_t home_score, std::int16_t guest_score, std::string_view overtime);

}  // namespace korvel
