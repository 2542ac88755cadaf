#include <optional>

#include "manager/date_entry.h"
#include "manager/game_line.h"
#include "manager/operations.h"
#include "manager/period_results.h"

namespace korvel {
namespace {

enum class Listing { all_games, one_team };

// Returns the listing chosen at the period menu, or nothing for "Main menu".
std::optional<Listing> period_menu(Session& session) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
        c.set_colour(Colour::green);
        c.write_text("               View results");
        c.end_line();
        c.set_colour(Colour::white);
        c.end_line();
        for (const char* line : {"        1.During period:from date to date", "        2.During period & one team",
                                 "        3.Main menu"}) {
            c.write_text(line);
            c.end_line();
        }
        c.write_text("     Choose 1-3:  ");
        const char key = c.read_key();
        c.end_line();
        if (key == '1') return Listing::all_games;
        if (key == '2') return Listing::one_team;
        if (key == '3') return std::nullopt;
    }
}

void write_game_line(Console& c, const DayRecord& record, const GameSlot& game) {
    c.write_text("        ");
    write_date(c, record.day, record.month);
    c.write_text(" ");
    write_game_result(c, game.home.view(), game.guest.view(), "   ", game.home_score, game.guest_score,
                      game.overtime.view());
}

// After each record: a pause once more than eleven game lines stand since the last one,
// then the colour of the next record from the count of lines before it.
void page_check(Console& c, int& line_count) {
    if (line_count > 11) {
        c.end_line();
        c.write_text("    Press any key to continue");
        c.end_line();
        c.wait_for_enter();
        line_count = 1;
    }
    c.set_colour(line_count % 2 == 0 ? Colour::green : Colour::white);
}

// The walk reads each record of a walked date where the index says it is. Records of other
// dates would add no line and leave the colour as the page check set it, so skipping them
// gives the screen of reading the whole file for every walked day.
void list_period(Session& session, ResultsFile& file, const Period& period, Listing listing) {
    Console& c = session.console;
    show_welcome(session);
    c.set_colour(Colour::red);
    c.write_text("        Results from ");
    write_date(c, period.first_day, period.first_month);
    c.write_text(" to ");
    write_date(c, period.last_day, period.last_month);
    c.end_line();
    c.set_colour(Colour::white);

    open_results_for_listing(session, file);
    DateIndex index;
    index.build(file);
    const TeamName team(session.chosen_team);
    int line_count = 1;
    DayRecord record;
    walk_period(period, [&](int day, int month) {
        for (const std::uint64_t n : index.records_of(day, month)) {
            results_read_at(file, n, record);
            if (listing == Listing::all_games || period.over_new_year()) c.end_line();
            for (const GameSlot& game : record.games) {
                if (game.is_empty()) continue;
                if (listing == Listing::one_team && game.home != team && game.guest != team) continue;
                write_game_line(c, record, game);
                ++line_count;
            }
            page_check(c, line_count);
        }
    });
    c.wait_for_enter();
}

}  // namespace

void view_period_results(Session& session) {
    Console& c = session.console;
    ResultsFile file;
    results_open(file, session.results_path());
    for (;;) {
        const std::optional<Listing> listing = period_menu(session);
        if (!listing) break;
        Period period;
        c.write_text("       Enter 1st date of period");
        c.end_line();
        read_date(c, "     ", period.first_day, period.first_month);
        c.end_line();
        c.write_text("       Enter 2nd date - the end of period");
        c.end_line();
        read_date(c, "     ", period.last_day, period.last_month);
        if (*listing == Listing::one_team) {
            c.end_line();
            c.write_text("       Choose team for results");
            c.end_line();
            choose_team(session, session.chosen_team);
        }
        if (period.refused()) continue;
        list_period(session, file, period, *listing);
        break;
    }
    results_close(file);
}

}  // namespace korvel
