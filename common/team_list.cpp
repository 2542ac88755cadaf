/*
 * Turns the team list file into a count and names, and a count and names back into its text.
 * Reading pulls bytes through one buffer: peek_byte refills it and detects the end, get_byte
 * consumes, and next_line builds a line from the two, so no file is held whole. The first line
 * must be read before the names, because its count decides how many lines follow. Writing only
 * builds strings; saving them is left to the caller.
 */
#include "common/team_list.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/data_file.h"
#include "common/file_error.h"
#include "common/numbers.h"
#include "common/results_file.h"
#include "common/season_folder.h"
#include "common/text.h"

namespace korvel {

TextLineReader::TextLineReader(const std::filesystem::path& path) : file_name_(path.filename().string()) {
    // A pipe or a device under the name (which might never end) is refused instead of
    // holding the program.
    fd_ = open_data_file(path, O_RDONLY, file_name_, "open");
}

TextLineReader::~TextLineReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Looks without consuming, so at_end can be asked repeatedly. Once ended_ is set it stays set, and
// nothing after a byte 26 is ever delivered.
int TextLineReader::peek_byte() {
    if (ended_) return -1;
    if (pos_ == size_) {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw FileError(file_name_, "read", errno);
            if (n == 0) {
                ended_ = true;
                return -1;
            }
            pos_ = 0;
            size_ = static_cast<std::size_t>(n);
            break;
        }
    }
    // Unsigned, so that a byte above 127 is not negative and taken for the end.
    const auto c = static_cast<unsigned char>(buffer_[pos_]);
    if (c == 26) {
        ended_ = true;
        return -1;
    }
    return c;
}

int TextLineReader::get_byte() {
    const int c = peek_byte();
    if (c >= 0) ++pos_;
    return c;
}

bool TextLineReader::at_end() { return peek_byte() < 0; }

bool TextLineReader::next_line(std::string& line, std::size_t capacity) {
    line.clear();
    line_ended_ = false;
    // An empty line still returns true; only a text with no byte left returns false.
    if (peek_byte() < 0) return false;
    bool full = false;
    for (;;) {
        const int c = get_byte();
        if (c < 0) break;
        if (c == '\r') {
            // Peeking refills the buffer if needed, so a CR LF pair split between two reads is
            // still one line end.
            if (peek_byte() == '\n') get_byte();
            line_ended_ = true;
            break;
        }
        if (full) continue;
        line.push_back(static_cast<char>(c));
        // Three bytes past the capacity: a character that starts before the cut is then
        // seen whole, so it is kept or left out whole, never split.
        if (line.size() == capacity + 3) {
            line.resize(utf8_prefix_bytes(line, capacity).size());
            // The cut may leave fewer than `capacity` bytes, so the size alone could not stop
            // later bytes from being appended.
            full = true;
        }
    }
    // Catches a line that ended one or two bytes over: 256 or 257 bytes with a capacity of 255.
    if (line.size() > capacity) line.resize(utf8_prefix_bytes(line, capacity).size());
    return true;
}

std::optional<std::int16_t> parse_team_count(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && line[start] == ' ') ++start;  // blanks only, not tabs
    const auto value = parse_whole_number(line.substr(start));
    if (!value) return std::nullopt;
    // Taken as its low 16 bits, such a count would read as another one (65537 as 1 team).
    if (*value > TEAM_COUNT_MAX) {
        throw FileError(TEAM_LIST_FILE, "read",
                        "its first line, " + std::to_string(*value) + ", is more teams than it can hold (at most " +
                            std::to_string(TEAM_COUNT_MAX) + ")");
    }
    if (*value < TEAM_COUNT_MIN) {
        throw FileError(TEAM_LIST_FILE, "read",
                        "its first line, " + std::to_string(*value) + ", is below the lowest count it can hold (" +
                            std::to_string(TEAM_COUNT_MIN) + ")");
    }
    // Both range checks have passed, so the narrowing keeps the value.
    return static_cast<std::int16_t>(*value);
}

TeamList read_team_list(const std::filesystem::path& path) {
    TextLineReader reader(path);
    TeamList list;
    std::string line;
    if (!reader.next_line(line)) return list;
    list.count = parse_team_count(line);
    // Must precede the reserve: a negative count cast to size_t would ask for an enormous room.
    if (!list.count || *list.count <= 0) return list;
    list.names.reserve(static_cast<std::size_t>(*list.count));
    for (int i = 0; i < *list.count; ++i) {
        if (!reader.next_line(line)) line.clear();
        list.names.push_back(line);
    }
    return list;
}

std::string format_team_list(std::int16_t count, const std::vector<std::string>& names) {
    std::string text = std::to_string(count);
    text.append("\r\n");
    // The count is not compared with names.size(); a count of 3 with two names reads back with an
    // empty third.
    for (const std::string& name : names) text.append(team_list_line(name));
    return text;
}

std::string team_list_line(std::string_view name) {
    if (!may_store_name(name)) {
        throw FileError(TEAM_LIST_FILE, "write",
                        "the name '" + shown_text(utf8_prefix_chars(name, 60)) +
                            "' would not read back as it is (it holds a line break or byte 26, or is over " +
                            std::to_string(NAME_ROOM) + " bytes)");
    }
    std::string line(name);
    line.append("\r\n");
    return line;
}

}  // namespace korvel
