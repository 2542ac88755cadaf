#include <string>

#include "manager/game_line.h"
#include "manager/operations.h"

namespace korvel {

namespace {

// A pause comes after the first day that ends with more than this count; the count starts
// at 1, so eleven game lines since the last pause are enough.
constexpr int LINES_BEFORE_PAUSE = 11;

// The slot number and the names in white, the score and the overtime mark in green; each
// part is made in `text` and written whole.
void write_game_line(Console& c, std::string& text, int slot_number, const GameSlot& game) {
    text.assign(7, ' ');
    text.append(std::to_string(slot_number));
    text.push_back('.');
    append_teams(text, game.home.view(), game.guest.view(), "  ");
    c.set_colour(Colour::white);
    c.write_text(text);
    text.clear();
    append_score(text, game.home_score, game.guest_score);
    text.push_back(' ');
    text.append(game.overtime.view());
    c.set_colour(Colour::green);
    c.write_text(text);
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
    std::string text;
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
            write_game_line(c, text, i + 1, game);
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
