// Editing stored days. Every pass copies results.kln record by record, with the changes
// made on the way, into the file that is to replace results.kln; a pass that found its
// date then adds the days other windows appended meanwhile and puts the new file in place
// by one rename, after flushing it to disk, so at every moment results.kln holds either
// the season as it was or the whole edited season. A pass left with "4", or whose date was
// not found, keeps what it copied as kalen1.kln instead. The edit holds the season's edit
// lock for its whole pass (common/season_lock.h).
#include <unistd.h>

#include <optional>
#include <string>

#include "common/file_error.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/replace_file.h"
#include "manager/date_entry.h"
#include "manager/game_line.h"
#include "manager/operations.h"
#include "season/fixture_takeoff.h"

namespace korvel {

namespace {

enum class Action { changed, pass, leave, start_again };

// The games of the days a pass changed, as they were and as they are.
struct ChangedGames {
    std::vector<GameIdentity> before;
    std::vector<GameIdentity> after;
};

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
    const char key =
        ask_menu(c, Colour::green,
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

// kalen1.kln for one pass: removed when the pass leaves it any other way than the two
// that keep it ("4", and a date that was not found).
class ScratchCopy {
public:
    explicit ScratchCopy(const std::filesystem::path& path) : file(path, SCRATCH_FILE) {}
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;
    ~ScratchCopy() {
        // Only while the name is still this pass's file: another window may have made its own.
        if (!kept_ && file.still_named()) ::unlink(file.path().c_str());
    }
    void keep() {
        kept_ = true;
        file.close();
    }
    // The new season kept as a kalen1.kln made now, whatever happened to the one made at
    // the start of the pass (another edit, which got in after the lock was lost, may have
    // taken its name).
    void keep_anew(ReplacedFile& edited) {
        kept_ = true;
        file.close();
        PlainFile kept(file.path(), SCRATCH_FILE);
        edited.copy_written_to(kept);
        kept.commit();
        kept.close();
    }
    PlainFile file;

private:
    bool kept_ = false;
};

// The edit is not put in place: what the pass made is kept as kalen1.kln, and the reason
// stays on the screen until Enter.
void refuse_write_back(Session& session, ReplacedFile& edited, ScratchCopy& scratch, const std::string& reason) {
    Console& c = session.console;
    scratch.keep_anew(edited);
    c.show_error(reason);
    c.set_colour(Colour::white);
    c.write_text("  Your edited days are kept in kalen1.kln");
    c.end_line();
    c.wait_for_enter();
}

// The days appended to results.kln since the pass opened it go after the edited ones,
// and the new file takes its place, but only while the records the pass read are still
// the first ones of results.kln and the edit lock was never lost: a restore or another
// season copied over it, or an edit that got in after the lock file was removed, is not
// undone. Ctrl-C either cancels before the rename or comes after it; the screen tells which.
void write_back(Session& session, const RecordsDigest& passed, bool warned, ReplacedFile& edited,
                ResultsWriter& edited_records, ScratchCopy& scratch, const ChangedGames& changed) {
    Console& c = session.console;
    std::optional<std::string> refused;
    std::uint64_t stray = 0;
    try {
        const WriteLock held(session.season_lock, &c);
        if (session.season_lock.edit_lost()) {
            refused = "The season lock " + session.season_lock.lock_path().filename().string() +
                      " was removed or replaced while you edited; your edit was not saved";
        } else {
            ResultsFile now;
            now.open(session.results_path());
            edited.replace_only(now.identity());
            RecordsDigest again;
            while (again.records() < passed.records() && !now.at_end()) {
                now.next_view();
                again.add_last_read(now);
            }
            if (again != passed) {
                refused = "results.kln was replaced while you edited; your edit was not saved";
            } else {
                while (!now.at_end()) {
                    now.next_view();
                    edited_records.copy_last_read(now);
                }
                // A cut record that another window's crash left while this edit ran.
                stray = now.stray_bytes();
                now.close();
                // A game the edit newly stores takes its fixture off (season/fixture_takeoff.h).
                FixtureTakeOff fixtures(session.season, newly_stored(changed.before, changed.after), held);
                edited.commit(held, [&c] { c.check_interrupt(); });
                fixtures.finish(held);
            }
        }
    } catch (const Interrupted&) {
        c.say_after_interrupt(Colour::red, "The edit was cancelled; results.kln was not changed");
        throw;
    }
    // What is told here waits for Enter: no longer under the write lock, which others wait for.
    if (refused) {
        refuse_write_back(session, edited, scratch, *refused);
        return;
    }
    if (c.interrupt_pending()) c.say_after_interrupt(Colour::white, "The edit was saved in results.kln");
    if (stray != 0 && !warned) {
        warn_stray_bytes(session, stray);
        c.wait_for_enter();
    }
}

void ask_edit_date(Session& session) {
    Console& c = session.console;
    c.set_colour(Colour::green);
    c.write_text("   Editing results");
    c.end_line();
    c.set_colour(Colour::white);
    c.write_text("  Enter date you want to edit");
    c.end_line();
    read_date(c, "", session.entered_day, session.entered_month);
}

// The pass over the records: each day of the entered date is shown and acted on, the
// others are copied as they stand, byte for byte. Ends at the end of the file, or at the
// day the user left the pass on (whose action it gives).
Action edit_pass(Session& session, ResultsFile& results, ResultsWriter& edited_records, RecordsDigest& read,
                 bool& found, ChangedGames& changed) {
    // Later days are compared with the date typed, even after a re-dating.
    const std::int8_t day = session.entered_day;
    const std::int8_t month = session.entered_month;
    Action action = Action::pass;
    DayRecord record;
    while (!results.at_end()) {
        const RecordDate date = results.next_date();
        read.add_last_read(results);
        if (date.day != day || date.month != month) {
            edited_records.copy_last_read(results);
            continue;
        }
        found = true;
        results.decode_last(record);
        const std::vector<GameIdentity> games_before = games_of_day(record);
        action = act_on_day(session, record);
        if (action == Action::pass) {
            edited_records.copy_last_read(results);
        } else if (action == Action::changed) {
            edited_records.write(record);
            changed.before.insert(changed.before.end(), games_before.begin(), games_before.end());
            const std::vector<GameIdentity> games_after = games_of_day(record);
            changed.after.insert(changed.after.end(), games_after.begin(), games_after.end());
        } else {
            break;
        }
    }
    return action;
}

}  // namespace

void edit_results(Session& session) {
    Console& c = session.console;
    const std::filesystem::path scratch_path = session.file(SCRATCH_FILE);
    for (;;) {
        show_welcome(session);
        {
            // A missing results.kln is told before anything, the lock file included, is made.
            ResultsFile probe;
            probe.open(session.results_path());
        }
        const EditHold hold(session.season_lock);
        if (!hold.held()) {
            refuse_while_edited(session);
            return;
        }
        // results.kln first: when it is missing, nothing is created. Opened under the
        // write lock, so no append is half-way: a cut record is one that stays.
        ResultsFile results;
        {
            const WriteLock held(session.season_lock, &c);
            results.open(session.results_path());
        }
        const bool warned = results.stray_bytes() != 0;
        if (warned) warn_stray_bytes(session, results.stray_bytes());
        session.season.refuse_writing_through(session.results_path(), RESULTS_FILE, SeasonFiles::kept, RESULTS_FILE);
        ReplacedFile edited(session.results_path());  // a file that may not be replaced is told now
        ResultsWriter edited_records(edited);
        // kalen1.kln is made now, so a name that cannot be used is told before the date;
        // its days are copied from the new file only where it is kept.
        session.season.refuse_writing_through(scratch_path, SCRATCH_FILE);
        ScratchCopy scratch(scratch_path);
        RecordsDigest read;

        ask_edit_date(session);
        bool found = false;
        ChangedGames changed;
        const Action action = edit_pass(session, results, edited_records, read, found, changed);
        if (action == Action::start_again) continue;  // kalen1.kln is made anew
        if (action == Action::leave) {
            // kalen1.kln stays with the days before the one on screen.
            edited.copy_written_to(scratch.file);
            scratch.keep();
            return;
        }
        if (!found) {
            // kalen1.kln stays as a full copy.
            edited.copy_written_to(scratch.file);
            scratch.keep();
            c.set_colour(Colour::red);
            c.write_text("  Date not found");
            c.end_line();
            c.set_colour(Colour::white);
            c.wait_for_enter();  // the main menu clears the screen: the message must be seen
            return;
        }
        write_back(session, read, warned, edited, edited_records, scratch, changed);
        return;
    }
}

}  // namespace korvel
