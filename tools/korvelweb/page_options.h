// What a page shows besides the season itself: its title, and which tables and races in
// which order (korvelweb's --title and --tables).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/standings.h"

namespace korvel {

struct PageOptions {
    std::string title;  // empty: "Season", then the season's first and last dates
    std::vector<TableKind> tables = {TableKind::nba, TableKind::nhl, TableKind::football};  // key 8's order
};

// The word of a kind in --tables and in the page's ids: "nba", "nhl", "football".
const char* table_word(TableKind kind);

// Takes --title and --tables from the values of the program's options into `options`.
// What is wrong with them, as the middle of korvelweb's one line on standard error, or
// nothing: a title is UTF-8 of at least one character and holds no control character; a
// list of tables names each of football, nhl and nba at most once, comma-separated.
std::optional<std::string> read_page_options(const std::map<std::string, std::string>& values, PageOptions& options);

}  // namespace korvel
