#include "common/messages.h"

#include "common/menu.h"
#include "common/season_file_names.h"
#include "common/text.h"

namespace korvel {

std::string stray_bytes_text(std::uint64_t stray_bytes) {
    std::string text = RESULTS_FILE;
    text.append(" ends with ").append(std::to_string(stray_bytes));
    text.append(" stray bytes that are not a whole record; they are left out");
    return text;
}

std::string stray_bytes_warning(std::uint64_t stray_bytes) {
    std::string text = "Warning: ";
    text.append(stray_bytes_text(stray_bytes));
    return text;
}

std::string left_out_text(std::uint64_t games) {
    std::string text = count_of(games, "game", "games");
    text.append(games == 1 ? " already in results.kln was left out" : " already in results.kln were left out");
    return text;
}

void write_listing(Console& c, const std::vector<std::string>& kept, std::uint64_t count, const char* one_more,
                   const char* more) {
    for (const std::string& line : kept) write_line(c, Colour::white, line);
    if (count > kept.size()) write_line(c, Colour::white, "and " + count_of(count - kept.size(), one_more, more));
}

}  // namespace korvel
