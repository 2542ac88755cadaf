/*
 * Asks for a day, then a month, and puts each answer straight into the caller's byte. Both public
 * readers end in read_day_and_month; the storing one repeats the pair until may_store_date accepts
 * it, while the search one takes the two numbers as they come.
 */
#include "manager/date_entry.h"

#include <limits>
#include <string>

#include "common/numbers.h"
#include "common/results_file.h"

namespace korvel {

std::int8_t read_date_part(Console& c) {
    // The limits make low8 lossless: 200 is refused here instead of wrapping to -56.
    return low8(c.read_whole_number(std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max()));
}

namespace {

void read_day_and_month(Console& c, std::string_view day_prompt, std::string_view month_prompt, std::int8_t& day,
                        std::int8_t& month) {
    c.write_text(day_prompt);
    day = read_date_part(c);
    c.write_text(month_prompt);
    month = read_date_part(c);
}

}  // namespace

void read_date(Console& c, std::string_view indent, std::int8_t& day, std::int8_t& month) {
    // Only views of the prompts are passed on, so these strings must live until the call returns.
    std::string day_prompt(indent);
    day_prompt.append("Enter day: ");
    std::string month_prompt(indent);
    month_prompt.append("Enter month: ");
    read_day_and_month(c, day_prompt, month_prompt, day, month);
}

void read_date_to_store(Console& c, std::string_view day_prompt, std::string_view month_prompt, std::int8_t& day,
                        std::int8_t& month) {
    for (;;) {
        // Writes the caller's variables before the check, so a refused date stays in them until
        // the next answers.
        read_day_and_month(c, day_prompt, month_prompt, day, month);
        if (may_store_date(day, month)) return;
        c.show_error("30.2 marks the start of the season file; choose another date");
    }
}

void ask_date_of_games(Session& session, DateUse use) {
    Console& c = session.console;
    c.end_line();
    c.write_text("  Enter date of games");
    c.end_line();
    if (use == DateUse::store)
        read_date_to_store(c, "Enter day: ", "Enter month: ", session.entered_day, session.entered_month);
    else read_date(c, "", session.entered_day, session.entered_month);
}

}  // namespace korvel
