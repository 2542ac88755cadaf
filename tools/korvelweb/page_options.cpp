/*
 * Reads the page's title and tables from the option values and judges whether the output path can
 * take a new file. Each check returns nothing when all is well or the text of the first fault it
 * meets. The title is stored before the tables are read, so the options may be partly changed when
 * a fault comes back.
 */
#include "tools/korvelweb/page_options.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/text.h"

namespace korvel {

namespace {

std::optional<std::string> title_fault(std::string_view title) {
    if (title.empty()) return "--title is empty";
    // The page shows every byte that is not UTF-8 as "?", the terminal every control
    // character (the bidirectional ones too): a title is refused for either.
    const bool utf8 = shown_text(title, Display::page) == title;
    // Equality with the shown form means that nothing had to be replaced. If both comparisons
    // fail, the control character is the fault reported.
    const bool plain = shown_text(title, Display::terminal) == title;
    if (utf8 && plain) return std::nullopt;
    if (!plain) return "--title holds a control character";
    return "--title is not UTF-8";
}

std::optional<std::string> read_tables(std::string_view list, std::vector<TableKind>& tables) {
    // Drops the default tables, so the list replaces them and sets the order.
    tables.clear();
    for (std::size_t from = 0;;) {
        // Without a further comma find() gives npos, which min() turns into the list's end, so the
        // last word is read like the others. "nba," leaves an empty word after the comma, and that
        // is refused as not a table.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string_view word = list.substr(from, comma - from);
        const std::vector<TableKindInfo>& kinds = table_kinds();
        const auto kind =
            std::find_if(kinds.begin(), kinds.end(), [word](const TableKindInfo& info) { return word == info.word; });
        if (kind == kinds.end()) {
            return "--tables: '" + std::string(word) + "' is not a table (football, nhl or nba, comma-separated)";
        }
        if (std::find(tables.begin(), tables.end(), kind->kind) != tables.end()) {
            return "--tables names " + std::string(word) + " twice";
        }
        tables.push_back(kind->kind);
        if (comma == list.size()) return std::nullopt;
        from = comma + 1;
    }
}

}  // namespace

const char* table_word(TableKind kind) { return table_kind(kind).word; }

std::optional<std::string> read_page_options(const std::map<std::string, std::string>& values, PageOptions& options) {
    // An option that was not given leaves its default untouched.
    if (const auto title = values.find("--title"); title != values.end()) {
        if (std::optional<std::string> fault = title_fault(title->second)) return fault;
        options.title = title->second;
    }
    if (const auto tables = values.find("--tables"); tables != values.end()) {
        if (std::optional<std::string> fault = read_tables(tables->second, options.tables)) return fault;
    }
    return std::nullopt;
}

// `output` must not be empty, as its last character is read first.
std::optional<std::string> output_fault(const std::filesystem::path& folder, const std::string& output) {
    const std::string named = "--output '" + shown_text(output) + "'";
    if (output.back() == '/') return named + " names a folder; the page needs a file name";
    const std::string not_a_file =
        named +
        " is not a file of its own: korvelweb puts the page in place as a new file, and says what it wrote "
        "on standard output; give a file name";
    // /dev/stdout and /proc/self/fd/1 lead to whatever standard output is: replacing a file
    // there would take korvelweb's own messages away from it.
    const std::string whole = (folder / output).lexically_normal().string();
    // The path is normalised as text first, so "/tmp/../dev/stdout" is caught here too.
    if (whole.starts_with("/dev/") || whole.starts_with("/proc/")) return not_a_file;
    // stat() follows links, so a link to a folder or a device is judged by what it leads to.
    struct stat info {};
    if (::stat(whole.c_str(), &info) != 0) return std::nullopt;  // a new file, or told when it is written
    if (S_ISDIR(info.st_mode)) return named + " is a folder; the page needs a file name";
    if (!S_ISREG(info.st_mode)) return not_a_file;
    return std::nullopt;
}

}  // namespace korvel
