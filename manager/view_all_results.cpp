#include "manager/game_line.h"
#include "manager/operations.h"

namespace korvel {

namespace {

// A pause comes after the first day that ends with more than this count; the count starts
// at 1, so eleven game lines since the last pause are enough.
constexpr int LINES_BEFORE_PAUSE = 11;

// The slot number and the names in white, the score and the overtime mark in green.
void write_game_line(Console& c, int slot_number, const GameSlot& game) {
    c.set_colour(Colour::white);
    c.write_text("       ");
    c.write_whole_number(slot_number);
    c.write_text(".");
    c.write_text(game.home.view());
    c.write_text("-");
    c.write_text(game.guest.view());
    c.write_text("  ");
    c.set_colour(Colour::green);
    c.write_whole_number(game.home_score);
    c.write_text(":");
    c.write_whole_number(game.guest_score);
    c.write_text(" ");
    c.write_text(game.overtime.view());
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
    while (!results_at_end(file)) {
        results_read_next(file, record);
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
    results_close(file);
}

}  // namespace korvel
