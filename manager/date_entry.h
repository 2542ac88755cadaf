// The date dialogue the operations share: "Enter day: " and "Enter month: ", each answered
// on its own line and kept in one byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "manager/session.h"

namespace korvel {

// A day or a month as typed after its prompt: a whole number that fits the byte it is
// kept in (-128 to 127); one outside is refused and asked for again.
std::int8_t read_date_part(Console& c);

// Both prompts, each after the indent, each answered as read_date_part reads it.
void read_date(Console& c, std::string_view indent, std::int8_t& day, std::int8_t& month);

// An empty line, "  Enter date of games", then the date into the session's entered date.
void ask_date_of_games(Session& session);

}  // namespace korvel
