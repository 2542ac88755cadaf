#include "manager/date_entry.h"

#include <limits>
#include <string>

#include "common/numbers.h"

namespace korvel {

std::int8_t read_date_part(Console& c) {
    return low8(c.read_whole_number(std::numeric_limits<std::int8_t>::min(), std::numeric_limits<std::int8_t>::max()));
}

void read_date(Console& c, std::string_view indent, std::int8_t& day, std::int8_t& month) {
    std::string prompt(indent);
    prompt.append("Enter day: ");
    c.write_text(prompt);
    day = read_date_part(c);
    prompt.assign(indent);
    prompt.append("Enter month: ");
    c.write_text(prompt);
    month = read_date_part(c);
}

void ask_date_of_games(Session& session) {
    Console& c = session.console;
    c.end_line();
    c.write_text("  Enter date of games");
    c.end_line();
    read_date(c, "", session.entered_day, session.entered_month);
}

}  // namespace korvel
