/*
 * Turns the records of a season's results file into CSV rows, and CSV rows into days added to that
 * file. The export collects rows in a text buffer, passes them to a temporary file and takes the
 * season's write lock only to put that file in place. The import goes through its checks in a
 * fixed order and returns at the first that fails, so add_imported_days gets only a plan without
 * problems and with at least one game. File errors and interrupts are not caught here but pass to
 * the caller.
 */
#include "tools/korvelcsv/season_csv.h"

#include <unordered_set>

#include "common/file_error.h"
#include "common/replace_file.h"
#include "common/season_lock.h"
#include "common/team_list.h"
#include "import/add_imported.h"
#include "import/csv.h"
#include "import/game_identity.h"
#include "import/results_source.h"

namespace korvel {

namespace {

// Keeps a 30.2 record without games out of the sentinel count, so the user is told only of records
// whose games are left out.
bool has_games(const DayRecord& record) {
    for (const GameSlot& slot : record.games)
        if (!slot.is_empty()) return true;
    return false;
}

}  // namespace

int append_day_rows(std::string& out, std::uint64_t record_number, const DayRecord& record) {
    const std::string number = std::to_string(record_number);
    const std::string day = std::to_string(record.day);
    const std::string month = std::to_string(record.month);
    const std::string_view complete = record.complete != 0 ? "1" : "0";
    int rows = 0;
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const GameSlot& game = record.games[static_cast<std::size_t>(i)];
        if (game.is_empty()) continue;
        // The slot is the position in the record, not a count of rows: with slots 1 and 3 in use,
        // the rows say 1 and 3 and the function returns 2.
        const std::string slot = std::to_string(i + 1);
        const std::string home_score = std::to_string(game.home_score);
        const std::string guest_score = std::to_string(game.guest_score);
        std::string marked_home, marked_guest;
        out.append(csv_row({number, day, month, slot, name_cell(game.home.view(), marked_home),
                            name_cell(game.guest.view(), marked_guest), home_score, guest_score,
                            game.is_overtime() ? OVERTIME_MARK : "", complete}));
        ++rows;
    }
    return rows;
}

ExportSummary export_season(const std::filesystem::path& folder, Console* console) {
    ExportSummary summary;
    ResultsFile file;
    SeasonFolder season(folder);
    // Opened before the output is begun, so a results.kln that cannot be read ends the export with
    // results.csv untouched.
    file.open(season.results_path());
    summary.stray_bytes = file.lasting_stray_bytes();
    // A results.csv that leads to a file of the season would replace it with text.
    season.refuse_writing_through(season.file(CSV_NAME), std::string(CSV_NAME));
    ReplacedFile csv(season.file(CSV_NAME));
    std::string text = season_csv_header();
    DayRecord record;
    while (!file.at_end()) {
        // Taken before read_next moves the position. Skipped records use up a number too: if
        // record 3 is empty, the rows go from 2 to 4.
        const std::uint64_t number = file.position() + 1;
        file.read_next(record);
        if (record.is_sentinel()) {
            // As in every season listing, a record dated 30.2 is not a day of the season.
            if (has_games(record)) ++summary.sentinel_days;
            continue;
        }
        const int rows = append_day_rows(text, number, record);
        if (rows == 0) {
            ++summary.empty_days;
            continue;
        }
        ++summary.days;
        summary.games += static_cast<std::uint64_t>(rows);
        // Hands the text on once it reaches 65536 bytes, so memory use does not grow with the
        // length of the season.
        if (text.size() >= (1u << 16)) {
            csv.write(text);
            text.clear();
        }
    }
    file.close();
    // Writes what is left in the buffer. For a season without games that is the header alone.
    csv.write(text);
    const WriteLock held(season.lock(), console);
    // The callback is the last chance to stop. Without a console it does nothing.
    csv.commit(held, [console] {
        if (console) console->check_interrupt();  // the temporary file goes with csv
    });
    return summary;
}

ImportResult import_season(const std::filesystem::path& folder, Console* console) {
    ImportResult result;
    SeasonFolder season(folder);
    {
        // Told first, as before: a missing results.kln is the first thing to mend.
        ResultsFile probe;
        // The inner block closes this file again before add_imported_days works on it.
        probe.open(season.results_path());
    }
    const TeamList teams = read_team_list(season.team_list_path());
    if (!teams.count) {
        result.outcome = ImportResult::Outcome::bad_team_list;
        return result;
    }
    // The options keep a pointer to this set, so it has to outlive the reading of the rows.
    const std::unordered_set<std::string> team_names(teams.names.begin(), teams.names.end());
    result.plan.files.emplace_back();  // one file: its problems say only "line N"
    ImportOptions options;
    options.teams = &team_names;
    const std::string csv = read_results_source(season.file(CSV_NAME), std::string(CSV_NAME));
    read_results_text(csv, ImportShape::korvel, 0, options, result.plan);
    if (!result.plan.ok()) {
        result.outcome = ImportResult::Outcome::bad_rows;
        return result;
    }
    // Has to run before the games are counted, so that the test for none and the adding both see
    // the plan it leaves.
    take_each_game_once(result.plan);
    if (result.plan.games == 0) {
        result.outcome = ImportResult::Outcome::no_games;
        return result;
    }
    const AddedDays added = add_imported_days(season, result.plan, AddRequest{}, console);
    result.stray_bytes = added.stray_bytes;
    result.days_added = added.days;
    result.games_added = added.games;
    result.games_left_out = added.games_left_out;
    result.conflicts = added.conflicts;
    result.conflict_lines = added.conflict_lines;
    // The counts above are copied for either outcome; refused() alone decides which one is
    // reported.
    result.outcome = added.refused() ? ImportResult::Outcome::conflicts : ImportResult::Outcome::added;
    return result;
}

}  // namespace korvel
