/*
 * Decides which games of a plan are new, first within the run and then against results.kln.
 * take_each_game_once keeps one copy of a game that several files give and records the rows that
 * disagree. StoredSeason notes the plan's dates when it is made, gathers the stored games of those
 * dates through look_at, and compares them with the plan in decide. Both stages look games up by
 * date, home and guest and mark the copies they have matched, so that a game standing twice can be
 * matched twice.
 */
#include "import/game_identity.h"

#include <algorithm>

#include "common/text.h"
#include "season/calendar.h"
#include "season/season_games.h"

namespace korvel {

namespace {

GameOutcome outcome_of(const SeasonGame& game) { return {game.home_score, game.guest_score, game.is_overtime()}; }

// Packs the date above bit 40, the home number from bit 20 and the guest number below it: home 3
// and guest 5 give 3145733 under the date. Keys stay distinct while name numbers are below
// 1048576. The numbers come from the plan's own name table, so the key has a meaning within one
// plan only.
std::uint64_t run_key(const ImportedDay& day, const SeasonGame& game) {
    return std::uint64_t{date_key(day.day, day.month)} << 40 | std::uint64_t{game.home()} << 20 | game.guest();
}

std::string game_heading(const ImportedDay& day, const SeasonGame& game, const NameTable& names) {
    std::string text = date_text(day.day, day.month);
    text.push_back(' ');
    text.append(shown_text(names.name(game.home()))).push_back('-');
    text.append(shown_text(names.name(game.guest()))).append(": ");
    return text;
}

std::string row_says(const ImportPlan& plan, std::uint32_t file, std::uint64_t line, const GameOutcome& outcome) {
    return plan.file_name(file) + " line " + number_text(static_cast<long long>(line)) + " says " +
           outcome_text(outcome);
}

// The copies of the games the run has taken so far, and the files that met each again.
class RunCopies {
public:
    explicit RunCopies(ImportPlan& plan) : plan_(plan) {}

    // True when the game is one to keep: the first copy of its game in the run.
    bool take(const ImportedDay& day, const ImportedGame& imported) {
        const GameOutcome outcome = outcome_of(imported.game);
        std::vector<Copy>& copies = copies_[run_key(day, imported.game)];
        const std::uint32_t file = imported.file;
        auto met_by_file = [file](const Copy& copy) {
            return copy.file == file || std::find(copy.met_by.begin(), copy.met_by.end(), file) != copy.met_by.end();
        };
        // A published file names a game once: a second row of it is the same game again.
        if (!plan_.is_numbered(file)) {
            const auto met = std::find_if(copies.begin(), copies.end(), met_by_file);
            if (met != copies.end()) return shared_or_disagreeing(*met, day, imported, outcome);
        }
        // Equal outcomes are tried before any disagreement. If a numbered file gave a game twice
        // as 2:1, two copies are kept, and two such rows of a second numbered file match one copy
        // each.
        for (Copy& copy : copies) {
            if (met_by_file(copy) || copy.outcome != outcome) continue;
            copy.met_by.push_back(file);
            ++plan_.games_shared;
            return false;
        }
        // A copy this file has not met, with another outcome, is a disagreement. When the file has
        // met all the copies, or there are none, the game is kept as a new copy; that is how a
        // numbered file may hold one game twice.
        const auto other =
            std::find_if(copies.begin(), copies.end(), [&](const Copy& copy) { return !met_by_file(copy); });
        if (other != copies.end()) return shared_or_disagreeing(*other, day, imported, outcome);
        copies.push_back(Copy{outcome, file, imported.line, {}});
        return true;
    }

private:
    struct Copy {
        GameOutcome outcome;
        std::uint32_t file = 0;
        std::uint64_t line = 0;
        std::vector<std::uint32_t> met_by;  // other files whose copy this one matched
    };

    bool shared_or_disagreeing(Copy& copy, const ImportedDay& day, const ImportedGame& imported,
                               const GameOutcome& outcome) {
        if (copy.outcome == outcome) {
            ++plan_.games_shared;
            return false;
        }
        // Counts the row as paired with this copy although they disagree, so that a later row of
        // the same numbered file is not set against it again.
        copy.met_by.push_back(imported.file);
        plan_.row_conflict(game_heading(day, imported.game, plan_.names) +
                           row_says(plan_, copy.file, copy.line, copy.outcome) + ", " +
                           row_says(plan_, imported.file, imported.line, outcome));
        return false;
    }

    ImportPlan& plan_;
    std::unordered_map<std::uint64_t, std::vector<Copy>> copies_;
};

// Uses the names themselves, since a stored record knows nothing of the plan's name numbers. The
// length of the home name marks where the guest begins: without it "ab" against "c" and "a"
// against "bc" would share a key.
std::string stored_key(std::int8_t day, std::int8_t month, std::string_view home, std::string_view guest) {
    std::string key;
    key.reserve(3 + home.size() + guest.size());
    key.push_back(static_cast<char>(day));
    key.push_back(static_cast<char>(month));
    key.push_back(static_cast<char>(home.size()));  // names hold at most 255 bytes
    key.append(home).append(guest);
    return key;
}

}  // namespace

std::string outcome_text(const GameOutcome& outcome) {
    std::string text = number_text(outcome.home_score);
    text.push_back(':');
    text.append(number_text(outcome.guest_score));
    if (outcome.overtime) text.append(" OT");
    return text;
}

namespace {

// Days of one date that two files of the run give next to each other (a season in two
// halves that part on a match day) go in as one day, as the date of one file does; korvelcsv's
// numbered days keep their records as they were.
void join_days_of_one_date(ImportPlan& plan) {
    std::vector<ImportedDay> joined;
    for (ImportedDay& day : plan.days) {
        // Taken afresh for each day, because push_back may move the elements of `joined`. Only
        // neighbours are joined, and only up to GAMES_PER_DAY: with 16 to a day, 10 and 6 games
        // become one day while 10 and 7 stay two.
        ImportedDay* last = joined.empty() ? nullptr : &joined.back();
        if (last && last->day == day.day && last->month == day.month && last->complete == day.complete &&
            !plan.is_numbered(last->games.front().file) && !plan.is_numbered(day.games.front().file) &&
            last->games.size() + day.games.size() <= static_cast<std::size_t>(GAMES_PER_DAY)) {
            last->games.insert(last->games.end(), day.games.begin(), day.games.end());
        } else {
            joined.push_back(std::move(day));
        }
    }
    plan.days = std::move(joined);
}

}  // namespace

void take_each_game_once(ImportPlan& plan) {
    RunCopies run(plan);
    std::uint64_t dropped = 0;
    for (ImportedDay& day : plan.days) {
        const std::size_t before = day.games.size();
        std::erase_if(day.games, [&](const ImportedGame& game) { return !run.take(day, game); });
        dropped += before - day.games.size();
    }
    // Has to come before the joining, which calls games.front() on each day it compares and so
    // needs days that hold a game.
    std::erase_if(plan.days, [](const ImportedDay& day) { return day.games.empty(); });
    join_days_of_one_date(plan);
    plan.games -= dropped;
    // Left to the end, as the loop above works on plan.days in place.
    plan.drop_days_if_bad();
}

StoredSeason::StoredSeason(const ImportPlan& plan) : dates_(DATE_KEYS) {
    for (const ImportedDay& day : plan.days) dates_[date_key(day.day, day.month)] = true;
}

// Expects the records in file order, since the first one that is not a sentinel sets first_day_,
// whether or not the plan has its date. The date test then passes over records of days the plan
// does not touch. The names are copied into the key, while record number and slot are kept so that
// a correction can find the game again.
void StoredSeason::look_at(std::uint64_t record_number, const RecordView& record) {
    if (!first_day_ && !record.is_sentinel()) first_day_ = RecordDate{record.day(), record.month()};
    static const GameFilter every = GameFilter::every_game();
    if (!dates_[date_key(record.day(), record.month())] || !every.takes_day(record)) return;
    RecordView::Slot slot;
    for (std::size_t i = 0; i < GAMES_PER_DAY; ++i) {
        if (!every.takes_slot(record, i, slot)) continue;
        copies_[stored_key(record.day(), record.month(), slot.home, slot.guest)].push_back(
            Copy{record_number, static_cast<std::uint8_t>(i),
                 GameOutcome{slot.home_score, slot.guest_score, slot.overtime == OVERTIME_MARK}, false});
    }
}

std::string StoredSeason::key_of(const ImportedDay& day, const ImportedGame& game, const ImportPlan& plan) const {
    return stored_key(day.day, day.month, plan.names.name(game.game.home()), plan.names.name(game.game.guest()));
}

// Marks stored copies as used while it matches them, so it is meant for one call, after look_at
// has seen the records.
GamesDecided StoredSeason::decide(const ImportPlan& plan, bool update) {
    GamesDecided decided;
    // First every copy that a stored copy with its result matches, so that a game typed
    // twice is matched one to one before anything is a conflict.
    std::vector<std::vector<bool>> stored(plan.days.size());
    for (std::size_t d = 0; d < plan.days.size(); ++d) {
        const ImportedDay& day = plan.days[d];
        stored[d].resize(day.games.size());
        for (std::size_t g = 0; g < day.games.size(); ++g) {
            const auto found = copies_.find(key_of(day, day.games[g], plan));
            if (found == copies_.end()) continue;
            for (Copy& copy : found->second) {
                if (copy.used || copy.outcome != outcome_of(day.games[g].game)) continue;
                copy.used = true;
                stored[d][g] = true;
                ++decided.left_out;
                break;
            }
        }
    }
    // What is left is new or a conflict. With 1:0 and 2:2 stored and 3:3 and 1:0 in the plan, the
    // first pass has paired the two 1:0, so 3:3 is set against 2:2 and there is one conflict, not
    // two.
    for (std::size_t d = 0; d < plan.days.size(); ++d) {
        const ImportedDay& day = plan.days[d];
        ImportedDay kept = day;
        kept.games.clear();
        for (std::size_t g = 0; g < day.games.size(); ++g) {
            if (stored[d][g]) continue;
            const ImportedGame& imported = day.games[g];
            const auto found = copies_.find(key_of(day, imported, plan));
            // An unused copy found here has another outcome than the game, because the first pass
            // would have matched an equal one.
            Copy* other = nullptr;
            if (found != copies_.end())
                for (Copy& copy : found->second)
                    if (!copy.used && !other) other = &copy;
            if (!other) {
                kept.games.push_back(imported);
                continue;
            }
            const GameOutcome outcome = outcome_of(imported.game);
            // Counts each conflict, while conflict_lines stops at SHOWN_PROBLEMS, so the number
            // can be larger than the list.
            ++decided.conflicts;
            if (decided.conflict_lines.size() < SHOWN_PROBLEMS)
                decided.conflict_lines.push_back(game_heading(day, imported.game, plan.names) + "results.kln holds " +
                                                 outcome_text(other->outcome) + ", " +
                                                 row_says(plan, imported.file, imported.line, outcome));
            if (update) {
                // Spends the copy, so a stored slot gets at most one correction.
                other->used = true;
                decided.corrections.push_back(Correction{other->record, other->slot, outcome});
            }
        }
        if (kept.games.empty()) continue;
        decided.games += kept.games.size();
        decided.days.push_back(std::move(kept));
    }
    // Corrections were gathered in the plan's order; sorted, they follow the records of the file
    // and the slots within each.
    std::sort(decided.corrections.begin(), decided.corrections.end(), [](const Correction& a, const Correction& b) {
        return a.record != b.record ? a.record < b.record : a.slot < b.slot;
    });
    return decided;
}

}  // namespace korvel
