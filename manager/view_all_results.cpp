#include <string>

#include "common/numbers.h"
#include "manager/operations.h"

namespace korvel {

namespace {

// A pause comes after the first day that ends with more than this count; the count starts
// at 1, so eleven game lines since the last pause are enough.
constexpr int LINES_BEFORE_PAUSE = 11;

// The white part and the green part of the line are each built in `line` (kept by the
// caller, so the listing allocates it once) and written in one piece.
void write_game_line(Console& c, std::string& line, int slot_number, const GameSlot& game) {
    line.assign("       ");
    append_whole_number(line, slot_number);
    line.push_back('.');
    line.append(game.home.view());
    line.push_back('-');
    line.append(game.guest.view());
    line.append("  ");
    c.set_colour(Colour::white);
    c.write_text(line);
    line.clear();
    append_whole_number(line, game.home_score);
    line.push_back(':');
    append_whole_number(line, game.guest_score);
    line.push_back(' ');
    line.append(game.overtime.view());
    c.set_colour(Colour::green);
    c.write_text(line);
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
    std::string line;
    DayRecord record;
    while (!results_at_end(file)) {
        results_read_next(file, record);
        if (record.is_sentinel()) continue;
        c.set_colour(Colour::red);
        c.write_text("       Date:");
        c.write_whole_number(record.day);
        c.write_text(".");
        c.write_whole_number(record.month);
        c.end_line();
        c.set_colour(Colour::white);
        for (int i = 0; i < GAMES_PER_DAY; ++i) {
            const GameSlot& game = record.games[static_cast<std::size_t>(i)];
            if (game.is_empty()) continue;
            ++line_count;
            write_game_line(c, line, i + 1, game);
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
    results_close(file);
}

}  // namespace korvel
