// The teamlist.lst reader over any bytes: lines end at CR (LF after it skipped), the byte
// 26 ends the text, every line is cut to its capacity at a character boundary, and the list
// holds exactly as many names as a positive count announces; a count the 16-bit line cannot
// hold is refused.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "common/file_error.h"
#include "common/numbers.h"
#include "common/results_file.h"
#include "common/team_list.h"
#include "common/text.h"
#include "fuzz/fuzz_support.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::ScratchFile scratch("teams");
    const std::string& path = scratch.path();
    scratch.write(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view before_end = text.substr(0, std::min(text.find('\x1a'), text.size()));
    try {
        const std::size_t capacity = size == 0 ? 255 : 1 + data[0] % 255;
        TextLineReader reader(path);
        std::string line;
        std::size_t lines = 0;
        std::size_t from = 0;  // where the line being read starts in the text
        while (reader.next_line(line, capacity)) {
            check(line.size() <= capacity, "line within its capacity");
            check(line.find('\r') == std::string::npos && line.find('\x1a') == std::string::npos, "no CR, no 26");
            // The line as a whole is cut where the text of the whole line would be.
            const std::size_t cr = std::min(before_end.find('\r', from), before_end.size());
            check(line == utf8_prefix_bytes(before_end.substr(from, cr - from), capacity),
                  "cut at a character boundary");
            from = cr + 1;
            if (from < before_end.size() && before_end[from] == '\n') ++from;
            check(++lines <= before_end.size() + 1, "no more lines than bytes");
        }
        check(reader.at_end(), "at end after the last line");

        std::string first_line;
        {
            TextLineReader again(path);
            again.next_line(first_line);
        }
        // A count that line 1 cannot hold is a file error of the whole list, and only that is.
        const std::size_t digits = std::min(first_line.find_first_not_of(' '), first_line.size());
        const std::optional<std::int32_t> value = parse_whole_number(std::string_view(first_line).substr(digits));
        if (value && (*value > TEAM_COUNT_MAX || *value < TEAM_COUNT_MIN)) {
            bool refused = false;
            try {
                (void)read_team_list(path);
            } catch (const FileError&) {
                refused = true;
            }
            check(refused, "a count line 1 cannot hold is refused");
            return 0;
        }
        const TeamList list = read_team_list(path);
        check(list.count == parse_team_count(first_line), "count from line 1");
        const std::size_t expected = list.count && *list.count > 0 ? static_cast<std::size_t>(*list.count) : 0;
        check(list.names.size() == expected, "as many names as announced");
        for (const std::string& name : list.names) check(name.size() <= 255, "names within 255 bytes");
        // The writer takes back every list whose names may be stored, and only those; a line
        // feed alone inside a line reads as part of a name, which the writer refuses.
        const bool storable = std::all_of(list.names.begin(), list.names.end(),
                                          [](const std::string& name) { return may_store_name(name); });
        bool written = true;
        try {
            (void)format_team_list(list.count.value_or(0), list.names);
        } catch (const FileError&) {
            written = false;
        }
        check(written == storable, "the writer refuses exactly the names that would not read back");
    } catch (const FileError&) {
        check(false, "a regular file of any bytes reads without a file error");
    }
    return 0;
}
