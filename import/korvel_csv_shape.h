// korvelcsv's own results.csv: one row per game with the record it came from. The export
// writes it; korvelcsv's import and korvelimport read it back through read_korvel_csv.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "import/import_plan.h"

namespace korvel {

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

// Whether the first row of a CSV text is the header season_csv_header writes.
bool has_korvel_csv_header(std::string_view text);

// Reads the rows of a results.csv into days of `plan` (file number `file`) and counts the
// problems of its rows. Rows with one record value make one day wherever they stand, and
// those days keep the order of their record values; rows without one make a day of
// consecutive rows of one date. With `teams`, every name must be one of them (each row
// that has another says so).
void read_korvel_csv(std::string_view text, std::uint32_t file, ImportPlan& plan,
                     const std::unordered_set<std::string>* teams = nullptr);

}  // namespace korvel
