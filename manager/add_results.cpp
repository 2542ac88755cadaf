#include "manager/date_entry.h"
#include "manager/operations.h"

namespace korvel {

// One day of games, typed game by game and appended to results.kln as one record. The
// record lives in memory until the day is finished: leaving early (Ctrl-C, end of input,
// a team list that cannot be read) leaves the file exactly as it was.
void add_results(Session& session) {
    Console& c = session.console;
    // Told before a day is typed. An edit that starts while this day is typed keeps it
    // (common/season_lock.h).
    if (session.season_lock.edit_elsewhere()) {
        refuse_while_edited(session);
        return;
    }
    ask_date_of_games(session, DateUse::store);

    // Opened before the first game, so a missing file is told before a day is typed.
    ResultsFile file;
    const bool warned = open_results_for_listing(session, file);
    file.close();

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

    std::uint64_t dropped = 0;
    {
        const WriteLock held(session.season_lock);
        dropped = append_day(session.results_path(), record, held);
    }
    // A cut record that another window's crash left while this day was typed.
    if (dropped != 0 && !warned) warn_stray_bytes(session, dropped);
}

}  // namespace korvel
