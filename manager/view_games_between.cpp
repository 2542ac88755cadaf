#include "manager/game_line.h"
#include "manager/operations.h"
#include "season/season_games.h"

namespace korvel {

namespace {

void write_game_line(Console& c, const RecordView& record, const RecordView::Slot& game) {
    c.write_text("        ");
    write_date(c, record.day(), record.month());
    c.write_text(" ");
    write_game_result(c, game.home, game.guest, "   ", game.home_score, game.guest_score, game.overtime);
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
    stream_games(file, GameFilter::games_between(first.view(), second.view()),
                 [&c](const RecordView& record, const RecordView::Slot& game) { write_game_line(c, record, game); });
    c.write_text("      Press any key to continue");
    c.end_line();
    c.wait_for_enter();
    file.close();
}

}  // namespace korvel
