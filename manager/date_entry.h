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

// The date of a day about to be stored, at the two prompts given. 30.2 is the date of the
// first record of a fresh results.kln, which every season listing skips, so a day stored
// with it would vanish: it is refused and the day asked for again.
void read_date_to_store(Console& c, std::string_view day_prompt, std::string_view month_prompt, std::int8_t& day,
                        std::int8_t& month);

enum class DateUse { search, store };

// An empty line, "  Enter date of games", then the date into the session's entered date.
void ask_date_of_games(Session& session, DateUse use = DateUse::search);

}  // namespace korvel
