// The date dialogue the operations share: "Enter day: " and "Enter month: ", each answered
// on its own line and kept in one byte.
#pragma once

#include <cstdint>
#include <string_view>

#include "manager/session.h"

namespace korvel {

// Both prompts, each after the indent; the low 8 bits of each answer.
void read_date(Console& c, std::string_view indent, std::int8_t& day, std::int8_t& month);

// The date of a day about to be stored, at the two prompts given. 30.2 is the date of the
// first record of a fresh results.kln, which every season listing skips, so a day stored
// with it would vanish: it is refused and the day asked for again.
void read_date_to_store(Console& c, std::string_view day_prompt, std::string_view month_prompt, std::int8_t& day,
                        std::int8_t& month);

enum class DateUse { search, store };

// An empty line, "  Enter date of games", then the date into the session's entered date.
void ask_date_of_games(Session& session, DateUse use = DateUse::search);

}  // namespace korvel
