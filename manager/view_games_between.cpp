#include "manager/game_line.h"
#include "manager/operations.h"

namespace korvel {

namespace {

void write_game_line(Console& c, const DayRecord& record, const GameSlot& game) {
    c.write_text("        ");
    write_date(c, record.day, record.month);
    c.write_text(" ");
    write_game_result(c, game.home.view(), game.guest.view(), "   ", game.home_score, game.guest_score,
                      game.overtime.view());
}

}  // namespace

// Head to head: every stored game of the two chosen teams, whichever was at home, in file
// order. Games match by names alone, so placeholder slots take part like any other.
void view_games_between(Session& session) {
    Console& c = session.console;
    show_welcome(session);
    ResultsFile file;
    open_results_for_listing(session, file);
    c.end_line();
    c.set_colour(Colour::green);
    c.write_text("        Games between 2 teams");
    c.end_line();
    c.end_line();
    c.write_text("           Choose 1st team!");
    c.end_line();
    c.set_colour(Colour::white);
    session.chosen_team = choose_team_or_last(session, session.chosen_team);
    c.set_colour(Colour::green);
    c.write_text("           Choose 2nd team!");
    c.end_line();
    c.set_colour(Colour::white);
    session.second_team = choose_team_or_last(session, session.second_team);

    show_welcome(session);
    c.set_colour(Colour::green);
    c.write_text("    Games between ");
    c.write_text(session.chosen_team);
    c.write_text(" and ");
    c.write_text(session.second_team);
    c.end_line();
    c.end_line();
    c.set_colour(Colour::white);

    // Compared as they would be stored in a slot.
    const TeamName first(session.chosen_team);
    const TeamName second(session.second_team);
    DayRecord record;
    while (!results_at_end(file)) {
        results_read_next(file, record);
        if (record.is_sentinel()) continue;
        for (const GameSlot& game : record.games) {
            if ((game.home == first && game.guest == second) || (game.home == second && game.guest == first))
                write_game_line(c, record, game);
        }
    }
    c.write_text("      Press any key to continue");
    c.end_line();
    c.wait_for_enter();
    results_close(file);
}

}  // namespace korvel
