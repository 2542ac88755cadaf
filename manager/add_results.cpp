#include "manager/date_entry.h"
#include "manager/operations.h"
#include "season/fixture_takeoff.h"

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
    // So is a file this window may not write: nobody types a day that cannot be stored.
    session.season.refuse_writing_through(session.results_path(), RESULTS_FILE, SeasonFiles::kept, RESULTS_FILE);
    check_may_append(session.results_path());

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
    try {
        const WriteLock held(session.season_lock, &c);
        // The day's games take their fixtures off fixtures.lst, which tells nothing here:
        // a list that cannot be read or written keeps its fixtures (season/fixture_takeoff.h).
        FixtureTakeOff fixtures(session.season, games_of_day(record), held);
        dropped = append_day(session.results_path(), record, held);
        fixtures.finish(held);
    } catch (const Interrupted&) {
        c.say_after_interrupt(Colour::red, "The day was not stored; results.kln was not changed");
        throw;
    }
    if (c.interrupt_pending()) c.say_after_interrupt(Colour::white, "The day was stored in results.kln");
    // A cut record that another window's crash left while this day was typed.
    if (dropped != 0 && !warned) warn_stray_bytes(session, dropped);
}

}  // namespace korvel
