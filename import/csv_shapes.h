// Results as CSV files with a header publish them: the football shape (Date, HomeTeam,
// AwayTeam, FTHG, FTAG and any other columns) and any header at all through a choice of
// columns. Either separator, the comma or the semicolon, is told from the header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/import_plan.h"

namespace korvel {

// The separator of a CSV text's first line: the semicolon when it has more of them than
// commas (outside quotes), else the comma.
char header_separator(std::string_view text);

// Whether the first line names the football columns (Home, Away, HG and AG do as well).
bool has_football_header(std::string_view text);
// Reads a football results CSV into days of `plan` (dates dd/mm/yy or dd/mm/yyyy; with
// `month_first`, mm/dd/yy or mm/dd/yyyy).
void read_football_csv(std::string_view text, std::uint32_t file, ImportPlan& plan, bool month_first = false);

// Whether the first line names a date, a home and a guest column (Date, HomeTeam or Home,
// AwayTeam or Away; date, home, guest) and no score columns: a file of fixtures, whose
// every row is a game still to play (a Status column may say "postponed" or "cancelled").
bool has_fixtures_header(std::string_view text);
// Reads a file of fixtures into `plan` (dates as for --columns; an empty date is one not
// known yet).
void read_fixtures_csv(std::string_view text, std::uint32_t file, ImportPlan& plan, bool month_first = false);

// Which column holds what: each a header name or a column number from 1.
struct ColumnChoice {
    std::string date;
    std::string home;
    std::string guest;
    std::string home_score;
    std::string guest_score;
    std::string overtime;  // empty: no overtime column
    std::string status;    // empty: no status column (of games without a result)
};
// "date=Date,home=Home,guest=Visitor,home_score=PTS,guest_score=4[,overtime=OT][,status=S]",
// or nothing and what is wrong in `error`. Without both score columns it chooses the
// columns of a file of fixtures: every row a game still to play.
std::optional<ColumnChoice> parse_column_choice(std::string_view text, std::string& error);
// Reads any CSV with a header through the chosen columns (dates yyyy-mm-dd, dd/mm/yyyy,
// dd/mm/yy or dd.mm.yyyy; with `month_first` the slashed ones read mm/dd).
void read_columns_csv(std::string_view text, std::uint32_t file, ImportPlan& plan, const ColumnChoice& columns,
                      bool month_first);

}  // namespace korvel
