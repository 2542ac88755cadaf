#include "manager/game_line.h"

namespace korvel {

void write_date(Console& c, std::int8_t day, std::int8_t month) {
    c.write_whole_number(day);
    c.write_text(".");
    c.write_whole_number(month);
}

void write_teams_and_score(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                           std::int16_t home_score, std::int16_t guest_score) {
    c.write_text(home);
    c.write_text("-");
    c.write_text(guest);
    c.write_text(gap);
    c.write_whole_number(home_score);
    c.write_text(":");
    c.write_whole_number(guest_score);
}

void write_game_result(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                       std::int16_t home_score, std::int16_t guest_score, std::string_view overtime) {
    write_teams_and_score(c, home, guest, gap, home_score, guest_score);
    c.write_text(" ");
    c.write_text(overtime);
    c.end_line();
}

}  // namespace korvel
