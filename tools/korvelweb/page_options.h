// What a page shows besides the season itself: its title, and which tables and races in
// which order (korvelweb's --title and --tables).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/standings.h"

namespace korvel {

struct PageOptions {
    std::string title;                                   // empty: "Season", then the season's first and last dates
    std::vector<TableKind> tables = every_table_kind();  // key 8's order
};

// The word of a kind in --tables and in the page's ids: "nba", "nhl", "football".
const char* table_word(TableKind kind);

// Takes --title and --tables from the values of the program's options into `options`.
// What is wrong with them, as the middle of korvelweb's one line on standard error, or
// nothing: a title is UTF-8 of at least one character and holds no control character; a
// list of tables names each of football, nhl and nba at most once, comma-separated.
std::optional<std::string> read_page_options(const std::map<std::string, std::string>& values, PageOptions& options);

// What is wrong with --output (a path from `folder`), said as read_page_options says it,
// or nothing. The page is put in place as a new file of its own, so the output must name
// a file: not a folder ("pages/", or one that is there), and nothing under /dev or /proc
// nor a device or pipe, such as /dev/stdout, where the page would meet korvelweb's own
// messages.
std::optional<std::string> output_fault(const std::filesystem::path& folder, const std::string& output);

}  // namespace korvel
