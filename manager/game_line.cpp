/*
 * Turns dates, team names and scores into the text of game lines. The append functions add to a
 * string the caller owns and leave what it already holds, so a listing can chain them. The write
 * functions chain them on a fresh string and pass the result to the console in one call.
 */
#include "manager/game_line.h"

#include <charconv>

namespace korvel {

namespace {

// Taking long long makes a one-byte day print as a number, not as a character. The 24 bytes hold
// any such value with its sign; to_chars adds no end mark, so result.ptr gives the length.
void append_number(std::string& line, long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    line.append(digits, result.ptr);
}

}  // namespace

void append_date(std::string& line, std::int8_t day, std::int8_t month) {
    append_number(line, day);
    line.push_back('.');
    append_number(line, month);
}

void append_teams(std::string& line, std::string_view home, std::string_view guest, std::string_view gap) {
    line.append(home);
    line.push_back('-');
    line.append(guest);
    line.append(gap);
}

void append_score(std::string& line, std::int16_t home_score, std::int16_t guest_score) {
    append_number(line, home_score);
    line.push_back(':');
    append_number(line, guest_score);
}

void write_date(Console& c, std::int8_t day, std::int8_t month) {
    std::string text;
    append_date(text, day, month);
    c.write_text(text);
}

void write_teams_and_score(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                           std::int16_t home_score, std::int16_t guest_score) {
    std::string text;
    append_teams(text, home, guest, gap);
    append_score(text, home_score, guest_score);
    c.write_text(text);
}

void write_game_result(Console& c, std::string_view home, std::string_view guest, std::string_view gap,
                       std::int16_t home_score, std::int16_t guest_score, std::string_view overtime) {
    std::string text;
    append_teams(text, home, guest, gap);
    append_score(text, home_score, guest_score);
    // A stored "OT" gives "3:2 OT"; the single blank stored for no overtime leaves two blanks
    // after the score.
    text.push_back(' ');
    text.append(overtime);
    c.write_text(text);
    c.end_line();
}

}  // namespace korvel
