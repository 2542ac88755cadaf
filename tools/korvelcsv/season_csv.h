// A season's results.kln as rows of results.csv, and rows of results.csv as new days of
// results.kln. The checks and the CSV text are pure; export_season and import_season do
// the file work, each putting its file in place whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/results_file.h"

namespace korvel {

constexpr std::string_view CSV_NAME = "results.csv";
constexpr std::size_t SHOWN_PROBLEMS = 20;  // problems listed on the screen; the rest are counted

// "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete" and CR LF.
std::string season_csv_header();

// A team name whose first character a spreadsheet takes for the start of a formula (= + - @)
// or drops or changes (a tab, a carriage return, the ' that marks text) is written with a
// ' before it, which a spreadsheet reads as "text follows"; the import takes one ' off the
// front of a name again, so every name comes back as it was.
constexpr char NAME_MARK = '\'';
constexpr std::string_view MARKED_NAME_STARTS = "=+-@\t\r'";
// The cell of a name: the name itself, or the name after a ' kept in `marked`.
std::string_view name_cell(std::string_view name, std::string& marked);
// The name of a cell: the cell with one ' taken off its front, if it starts with one.
std::string_view name_of_cell(std::string_view cell);

// Appends one row per used slot of the record (numbered from 1 in the file), slot by slot;
// returns the number of rows.
int append_day_rows(std::string& out, std::uint64_t record_number, const DayRecord& record);

struct ExportSummary {
    std::uint64_t days = 0;            // days with at least one game, written
    std::uint64_t games = 0;
    std::uint64_t empty_days = 0;      // days without a game: they have no row
    std::uint64_t sentinel_days = 0;   // records dated 30.2 after the first one, with games
    std::uint64_t stray_bytes = 0;     // bytes of a cut last record, left out
};

// Writes folder/results.csv from folder/results.kln. Throws FileError. When Ctrl-C was
// pressed on `console` while the file was written, the old results.csv stays and
// Interrupted passes on.
ExportSummary export_season(const std::filesystem::path& folder, Console* console = nullptr);

struct ImportedGame {
    std::size_t line = 0;
    int slot = 0;  // 1 to 16; 0 takes the first slot of its day left free
    std::string home;
    std::string guest;
    std::int16_t home_score = 0;
    std::int16_t guest_score = 0;
    bool overtime = false;
};

struct ImportedDay {
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::uint8_t complete = 1;
    std::vector<ImportedGame> games;  // every slot placed, none twice

    DayRecord to_record() const;  // free slots hold the placeholder of adding results
};

struct ImportPlan {
    std::vector<ImportedDay> days;
    std::uint64_t games = 0;
    std::vector<std::string> problems;  // the first SHOWN_PROBLEMS, each "line N: ..."
    std::uint64_t problem_count = 0;
    bool ok() const { return problem_count == 0; }
};

// Checks every row of a CSV text against the team names and groups the rows into days.
// When any row is bad, the plan holds no days.
ImportPlan plan_import(std::string_view csv_text, const std::vector<std::string>& team_names);

struct ImportResult {
    enum class Outcome {
        added,          // the days are in results.kln
        bad_rows,       // plan.problems says why; nothing added
        no_games,       // results.csv has no game rows; nothing added
        bad_team_list,  // line 1 of teamlist.lst is not a whole number; nothing added
    };
    Outcome outcome = Outcome::added;
    ImportPlan plan;
    std::uint64_t stray_bytes = 0;
    std::uint64_t days_added = 0;     // days of the plan put in results.kln
    std::uint64_t games_added = 0;
    std::uint64_t days_left_out = 0;  // days of the plan that results.kln holds already
};

// Whether a stored day is the day of results.csv: the same date and the same games in the
// same order, as every listing and table reads them (the used slots in slot order, each
// with its teams, scores and overtime mark). Nothing reads the complete flag or the bytes
// of an empty slot, and where a gap falls shows only in the edit's numbering, so none of
// them counts: a day written to results.csv and read back is the same day.
bool is_same_day(const DayRecord& stored, const ImportedDay& day);

// Adds the days of folder/results.csv to folder/results.kln, leaving out each day that
// results.kln holds already (is_same_day), so a second import of one file adds nothing;
// when every day is there, results.kln is not written. The new file (the old records
// byte for byte, then the new days) is written under a temporary name, flushed and renamed
// into place. Throws FileError; results.kln is then as it was. So it is when Ctrl-C was
// pressed on `console` before the rename: nothing is added and Interrupted passes on.
ImportResult import_season(const std::filesystem::path& folder, Console* console = nullptr);

}  // namespace korvel
