// The date dialogue the operations share: "Enter day: " and "Enter month: ", each answered
// on its own line and kept in one byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "manager/session.h"

namespace korvel {

// Both prompts, each after the indent; the low 8 bits of each answer.
void read_date(Console& c, std::string_view indent, std::int8_t& day, std::int8_t& month);

// An empty line, "  Enter date of games", then the date into the session's entered date.
void ask_date_of_games(Session& session);

}  // namespace korvel
