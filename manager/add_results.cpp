#include "manager/date_entry.h"
#include "manager/operations.h"

namespace korvel {

// One day of games, typed game by game and appended to results.kln as one record. The
// record lives in memory until the day is finished: leaving early (Ctrl-C, end of input,
// a team list that cannot be read) leaves the file exactly as it was.
void add_results(Session& session) {
    Console& c = session.console;
    ask_date_of_games(session, DateUse::store);

    // Opened before the first game, so a missing file is told before a day is typed.
    ResultsFile file;
    open_results_for_listing(session, file);

    DayRecord record;
    record.complete = 0;
    record.day = session.entered_day;
    record.month = session.entered_month;
    for (GameSlot& slot : record.games) slot = placeholder_slot();

    for (GameSlot& slot : record.games) {
        slot = enter_game(session);
        c.write_text("That\"s all for this day? y/n");
        c.end_line();
        const char answer = c.read_key();
        if (answer == 'y' || answer == 'Y') {
            record.complete = 1;
            break;
        }
        c.end_line();
        c.end_line();
    }

    results_append(file, record);
    results_close(file);
}

}  // namespace korvel
