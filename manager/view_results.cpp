#include "manager/date_entry.h"
#include "manager/game_line.h"
#include "manager/operations.h"

namespace korvel {

namespace {

void write_game_line(Console& c, const GameSlot& game) {
    c.write_text("      ");
    write_game_result(c, game.home.view(), game.guest.view(), "  ", game.home_score, game.guest_score,
                      game.overtime.view());
}

}  // namespace

// Every game stored for one date, from every record that carries it, in file order.
void view_results(Session& session) {
    Console& c = session.console;
    ResultsFile file;
    open_results_for_listing(session, file);
    ask_date_of_games(session);

    bool found = false;
    c.end_line();
    DayRecord record;
    while (!file.at_end()) {
        // Only records of the date are decoded; the rest are passed over by their date bytes.
        const RecordDate date = file.next_date();
        if (date.day != session.entered_day || date.month != session.entered_month) continue;
        file.decode_last(record);
        found = true;
        for (const GameSlot& game : record.games) {
            if (!game.is_empty()) write_game_line(c, game);
        }
    }
    if (!found) {
        c.set_colour(Colour::red);
        c.write_text("No date found!");
        c.end_line();
        c.set_colour(Colour::white);
    }
    file.close();
    c.wait_for_enter();
}

}  // namespace korvel
