// teamlist.lst: the number of teams on line 1, then one name a line; lines end with CR LF.
// Reading follows the text-file rule of the system: a line ends at a carriage return, a
// line feed right after it is skipped, a line feed alone does not end a line, and the
// byte 26 ends the text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

constexpr std::size_t TEAM_LIST_MAX = 32;  // what the original chooser held; we show them all

// Reads a text file line by line by the rule above. A line is kept up to `capacity`
// bytes (cut at a character boundary); the rest of it is skipped without being held.
class TextLineReader {
public:
    explicit TextLineReader(const std::filesystem::path& path);  // throws FileError
    TextLineReader(const TextLineReader&) = delete;
    TextLineReader& operator=(const TextLineReader&) = delete;
    ~TextLineReader();

    // False at the end of the text (no line left).
    bool next_line(std::string& line, std::size_t capacity = 255);
    bool at_end();
    // Whether the line read last ended with a carriage return (the last line of a file may
    // not).
    bool line_ended() const { return line_ended_; }

private:
    int get_byte();
    int peek_byte();
    int fd_ = -1;
    std::string file_name_;
    char buffer_[1 << 16];
    std::size_t pos_ = 0;
    std::size_t size_ = 0;
    bool ended_ = false;  // past the end or past a byte 26
    bool line_ended_ = false;
};

// What the 16-bit count of line 1 holds.
constexpr std::int32_t TEAM_COUNT_MAX = 32767;
constexpr std::int32_t TEAM_COUNT_MIN = -32768;

// Line 1 as the chooser reads it: blanks (not tabs) first are allowed, then exactly one whole number
// (sign, digits or "$" and hex digits). Anything else gives nothing. A count the line cannot
// hold (above 32767 or below -32768) throws FileError ("Cannot read teamlist.lst: its first
// line, 40000, is more teams than it can hold (at most 32767)").
std::optional<std::int16_t> parse_team_count(std::string_view line);

struct TeamList {
    std::optional<std::int16_t> count;  // nothing when line 1 is not a whole number
    std::vector<std::string> names;     // `count` names (missing lines give empty names)
};

// Reads the whole list: line 1 and then max(count, 0) names of at most 255 bytes. Throws
// FileError, also for a count line 1 cannot hold.
TeamList read_team_list(const std::filesystem::path& path);

// The file as mkteams writes it: the count, then the names, each line ending CR LF.
// Throws FileError for a name that may not be stored (may_store_name): the list would read
// back as other names.
std::string format_team_list(std::int16_t count, const std::vector<std::string>& names);
// One name's line of the file, "Ash\r\n", checked as format_team_list checks it.
std::string team_list_line(std::string_view name);

}  // namespace korvel
