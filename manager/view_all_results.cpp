#include <algorithm>
#include <charconv>
#include <string_view>

#include "manager/game_line.h"
#include "manager/operations.h"

namespace korvel {

namespace {

// A pause comes after the first day that ends with more than this count; the count starts
// at 1, so eleven game lines since the last pause are enough.
constexpr int LINES_BEFORE_PAUSE = 11;

// The white part and the green part of the line are each built in one buffer, long enough
// for two names of NAME_ROOM bytes, and written in one piece.
void write_game_line(Console& c, int slot_number, const GameSlot& game) {
    char chars[7 + 2 + 1 + 2 * NAME_ROOM + 1 + 2];
    char* const end = chars + sizeof chars;
    char* at = std::copy_n("       ", 7, chars);
    at = std::to_chars(at, end, slot_number).ptr;
    *at++ = '.';
    const std::string_view home = game.home.view();
    const std::string_view guest = game.guest.view();
    at = std::copy(home.begin(), home.end(), at);
    *at++ = '-';
    at = std::copy(guest.begin(), guest.end(), at);
    at = std::copy_n("  ", 2, at);
    c.set_colour(Colour::white);
    c.write_text(std::string_view(chars, static_cast<std::size_t>(at - chars)));
    // "-32768:-32768 " and two bytes of overtime
    at = std::to_chars(chars, end, game.home_score).ptr;
    *at++ = ':';
    at = std::to_chars(at, end, game.guest_score).ptr;
    *at++ = ' ';
    const std::string_view overtime = game.overtime.view();
    at = std::copy(overtime.begin(), overtime.end(), at);
    c.set_colour(Colour::green);
    c.write_text(std::string_view(chars, static_cast<std::size_t>(at - chars)));
    c.end_line();
    c.set_colour(Colour::white);
}

}  // namespace

// Every stored day with its games, the sentinel day left out; days are never split by a
// pause.
void view_all_results(Session& session) {
    Console& c = session.console;
    c.clear_screen();
    c.set_colour(Colour::green);
    c.write_text("           All results!");
    c.end_line();
    c.end_line();

    ResultsFile file;
    open_results_for_listing(session, file);
    int line_count = 1;
    DayRecord record;
    while (!file.at_end()) {
        file.read_next(record);
        if (record.is_sentinel()) continue;
        c.set_colour(Colour::red);
        c.write_text("       Date:");
        write_date(c, record.day, record.month);
        c.end_line();
        c.set_colour(Colour::white);
        for (int i = 0; i < GAMES_PER_DAY; ++i) {
            const GameSlot& game = record.games[static_cast<std::size_t>(i)];
            if (game.is_empty()) continue;
            ++line_count;
            write_game_line(c, i + 1, game);
        }
        if (line_count > LINES_BEFORE_PAUSE) {
            c.set_colour(Colour::white);
            c.write_text("         Press any key to kontinue");
            c.end_line();
            c.wait_for_enter();
            line_count = 1;
        }
    }
    c.wait_for_enter();
    file.close();
}

}  // namespace korvel
