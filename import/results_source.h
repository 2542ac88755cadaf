// A file of results as it comes: read whole (up to a bound), its shape found from its
// first line or given, and its rows read into a plan.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "import/csv_shapes.h"
#include "import/import_plan.h"

namespace korvel {

enum class ImportShape { korvel, football_csv, json, columns, fixtures_csv };

// "korvel", "football-csv", "json", "columns", "fixtures-csv".
std::optional<ImportShape> shape_named(std::string_view name);

// The largest file read. A plan keeps some 40 bytes a game, and a game takes 30 bytes or
// more of a file, so the memory held stays within about twice the file's size.
constexpr std::uint64_t IMPORT_FILE_MAX = std::uint64_t{256} << 20;

struct ImportOptions {
    std::optional<ImportShape> shape;     // found from the first line when not given
    std::optional<ColumnChoice> columns;  // --columns; gives the columns shape
    bool month_first = false;             // --dates mdy: slashed dates of CSV files are mm/dd
    // Every name of korvelcsv's shape must be one of these (checked row by row).
    const std::unordered_set<std::string>* teams = nullptr;
};

// The file's bytes, when it is a regular file of at most IMPORT_FILE_MAX bytes. Throws
// FileError naming it `name` (a larger file: with its size and the bound).
std::string read_results_source(const std::filesystem::path& path, const std::string& name);

// The shape of a text: the one given, --columns, JSON, korvelcsv's header, the football
// header or a header of fixtures; nothing when it has none of them.
std::optional<ImportShape> find_shape(std::string_view text, const ImportOptions& options);
// What a file of no shape should have been, after its name: "is not ...".
std::string expected_shapes_text();

// Reads the rows of a text of the shape into `plan`, as its file number `file`. A file of
// korvelcsv's shape or JSON with `month_first` is a problem: neither writes dd/mm.
void read_results_text(std::string_view text, ImportShape shape, std::uint32_t file, const ImportOptions& options,
                       ImportPlan& plan);

// Gives each name of the plan that `renames` maps (FROM to TO) the new name.
void rename_teams(ImportPlan& plan, const std::map<std::string, std::string>& renames);
// The first game of two teams that `renames` would make one, a team against itself.
std::optional<ImportedGame> game_renamed_into_itself(const ImportPlan& plan,
                                                     const std::map<std::string, std::string>& renames);

}  // namespace korvel
