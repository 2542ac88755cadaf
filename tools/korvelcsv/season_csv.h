// A season's results.kln as rows of results.csv, and rows of results.csv as new days of
// results.kln: export_season writes the rows, import_season reads them through import/
// (korvelcsv's shape) and adds their games as korvelimport does. Each puts its file in
// place whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/results_file.h"
#include "common/season_folder.h"
#include "import/import_plan.h"
#include "import/korvel_csv_shape.h"

namespace korvel {

constexpr std::string_view CSV_NAME = CSV_FILE;

// Appends one row per used slot of the record (numbered from 1 in the file), slot by slot;
// returns the number of rows.
int append_day_rows(std::string& out, std::uint64_t record_number, const DayRecord& record);

struct ExportSummary {
    std::uint64_t days = 0;  // days with at least one game, written
    std::uint64_t games = 0;
    std::uint64_t empty_days = 0;     // days without a game: they have no row
    std::uint64_t sentinel_days = 0;  // records dated 30.2 after the first one, with games
    std::uint64_t stray_bytes = 0;    // bytes of a cut last record, left out
};

// Writes folder/results.csv from folder/results.kln. Throws FileError. When Ctrl-C was
// pressed on `console` while the file was written, the old results.csv stays and
// Interrupted passes on.
ExportSummary export_season(const std::filesystem::path& folder, Console* console = nullptr);

struct ImportResult {
    enum class Outcome {
        added,          // the days are in results.kln
        bad_rows,       // plan.problems says why; nothing added
        no_games,       // results.csv has no game rows; nothing added
        bad_team_list,  // line 1 of teamlist.lst is not a whole number; nothing added
        conflicts,      // games results.kln holds with other scores (conflict_lines); nothing added
    };
    Outcome outcome = Outcome::added;
    ImportPlan plan;
    std::uint64_t stray_bytes = 0;
    std::uint64_t days_added = 0;  // days of the plan put in results.kln
    std::uint64_t games_added = 0;
    std::uint64_t games_left_out = 0;  // games of the plan that results.kln holds already
    std::uint64_t conflicts = 0;
    std::vector<std::string> conflict_lines;
};

// Adds the days of folder/results.csv to folder/results.kln by the identity rule
// (add_imported_days): each game that results.kln holds already is left out, one stored
// copy for one row, so a second import of one file adds nothing, and a game it holds with
// other scores is a conflict that adds nothing; when every game is there, results.kln is not written. The new file
// (the old records byte for byte, then the new days) is written under a temporary name,
// flushed and renamed into place. Throws FileError; results.kln is then as it was. So it is when Ctrl-C was
// pressed on `console` before the rename: nothing is added and Interrupted passes on.
ImportResult import_season(const std::filesystem::path& folder, Console* console = nullptr);

}  // namespace korvel
