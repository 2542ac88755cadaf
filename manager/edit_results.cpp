// Editing stored days. Every pass copies results.kln record by record, with the changes
// made on the way, into kalen1.kln; a pass that found its date then puts kalen1.kln in
// place of results.kln by one rename, after flushing it to disk, so at every moment
// results.kln holds either the season as it was or the whole edited season.
#include <algorithm>

#include "common/atomic_file.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "manager/game_line.h"
#include "manager/date_entry.h"
#include "manager/operations.h"

namespace korvel {

namespace {

constexpr const char* SCRATCH_NAME = "kalen1.kln";

enum class Action { changed, pass, leave, start_again };

void show_day(Console& c, const DayRecord& record) {
    c.end_line();
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const GameSlot& slot = record.games[static_cast<std::size_t>(i)];
        if (slot.is_empty()) continue;  // its number is not handed on, so gaps show
        c.write_text("     ");
        c.write_whole_number(i + 1);
        c.write_text(".");
        write_teams_and_score(c, slot.home.view(), slot.guest.view(), "  ", slot.home_score, slot.guest_score);
        c.end_line();  // the overtime mark is not shown here
    }
    c.end_line();
}

char ask_action(Console& c) {
    const char key = ask_menu(
        c, Colour::green,
        {"   1.Edit date", "   2.Edit match", "   3.Next match (if possible)", "   4.Return to main menu"},
        "  Choose 1-4 ");
    c.set_colour(Colour::white);
    return key;
}

// Only the 16 slots of the day can be named: any other number is asked for again.
std::size_t ask_match_number(Console& c) {
    for (;;) {
        c.write_text("   Enter number of match you want to edit: ");
        const std::int16_t number = low16(c.read_whole_number());
        if (number >= 1 && number <= GAMES_PER_DAY) return static_cast<std::size_t>(number - 1);
    }
}

// One action on a found day; the record is changed in place.
Action act_on_day(Session& session, DayRecord& record) {
    Console& c = session.console;
    show_day(c, record);
    switch (ask_action(c)) {
        case '1':
            c.end_line();
            read_date_to_store(c, "   Enter new day: ", "   Enter new month: ", record.day, record.month);
            return Action::changed;
        case '2': {
            const std::size_t slot = ask_match_number(c);
            record.games[slot] = enter_game(session);
            return Action::changed;
        }
        case '3': return Action::pass;
        case '4': return Action::leave;
        default: return Action::start_again;
    }
}

}  // namespace

void edit_results(Session& session) {
    Console& c = session.console;
    const std::filesystem::path scratch_path = session.file(SCRATCH_NAME);
    for (;;) {
        show_welcome(session);
        // results.kln first: when it is missing, nothing is created.
        ResultsFile results;
        open_results_for_listing(session, results);
        ResultsFile scratch;
        results_create(scratch, scratch_path);

        c.set_colour(Colour::green);
        c.write_text("   Editing results");
        c.end_line();
        c.set_colour(Colour::white);
        c.write_text("  Enter date you want to edit");
        c.end_line();
        read_date(c, "", session.entered_day, session.entered_month);
        const std::int8_t day = session.entered_day;
        const std::int8_t month = session.entered_month;

        bool found = false;
        Action action = Action::pass;
        DayRecord record;
        RecordBytes found_bytes{};
        while (!results_at_end(results)) {
            // Days of another date are copied as they stand, byte for byte.
            const std::uint8_t* bytes = results_next_bytes(results);
            // Later days are compared with the date typed above, even after a re-dating.
            if (static_cast<std::int8_t>(bytes[DAY_OFFSET]) != day ||
                static_cast<std::int8_t>(bytes[MONTH_OFFSET]) != month) {
                results_write_next_bytes(scratch, bytes);
                continue;
            }
            found = true;
            std::copy(bytes, bytes + RECORD_SIZE, found_bytes.begin());
            decode_record(found_bytes, record);
            action = act_on_day(session, record);
            if (action == Action::pass) results_write_next_bytes(scratch, found_bytes.data());
            else if (action == Action::changed) results_write_next(scratch, record);
            else break;
        }

        if (action == Action::start_again) continue;  // both files close; kalen1.kln is made anew
        results_close(results);
        if (action == Action::leave) {
            // kalen1.kln stays with the days before the one on screen.
            results_close(scratch);
            return;
        }
        if (!found) {
            // kalen1.kln stays as a full copy.
            results_close(scratch);
            c.set_colour(Colour::red);
            c.write_text("  Date not found");
            c.end_line();
            c.set_colour(Colour::white);
            c.wait_for_enter();  // the main menu clears the screen: the message must be seen
            return;
        }
        // Write-back. Until the rename results.kln is the old season whole; a failure on
        // the way leaves it so and keeps the edited season in kalen1.kln.
        results_commit(scratch);
        results_close(scratch);
        replace_file(scratch_path, session.results_path());
        return;
    }
}

}  // namespace korvel
