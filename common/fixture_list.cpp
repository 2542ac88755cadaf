#include "common/fixture_list.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "common/file_error.h"
#include "common/replace_file.h"
#include "common/results_file.h"
#include "common/team_list.h"

namespace korvel {

namespace {

// The longest line a fixture can take: two names of 255 bytes, each byte written as \xHH.
constexpr std::size_t LINE_CAPACITY = 32 + 2 * (2 + 4 * NAME_ROOM);
constexpr const char* UNKNOWN_DATE = "unknown";

bool is_known_date(int day, int month) {
    // No year is stored, so February has 29 days.
    static constexpr std::array<int, 12> DAYS = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 && day >= 1 && day <= DAYS[static_cast<std::size_t>(month - 1)];
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One or two digits.
std::optional<int> small_number(std::string_view text) {
    if (text.empty() || text.size() > 2 || !is_digit(text[0]) || (text.size() == 2 && !is_digit(text[1])))
        return std::nullopt;
    return text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
}

// The first blank-ended word of `rest`, taken off it with the blank after it.
std::string_view take_word(std::string_view& rest) {
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return word;
}

bool parse_date(std::string_view word, Fixture& fixture) {
    if (word == UNKNOWN_DATE) return true;
    const std::size_t dot = word.find('.');
    if (dot == std::string_view::npos) return false;
    const auto day = small_number(word.substr(0, dot));
    const auto month = small_number(word.substr(dot + 1));
    if (!day || !month || !is_known_date(*day, *month)) return false;
    fixture.day = static_cast<std::int8_t>(*day);
    fixture.month = static_cast<std::int8_t>(*month);
    return true;
}

bool parse_status(std::string_view word, FixtureStatus& status) {
    for (const FixtureStatus s : {FixtureStatus::scheduled, FixtureStatus::postponed, FixtureStatus::cancelled}) {
        if (word == fixture_status_word(s)) {
            status = s;
            return true;
        }
    }
    return false;
}

int hex_value(char c) {
    if (is_digit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A quoted name at the start of `rest`, taken off it; nothing when it is not one.
std::optional<std::string> take_quoted(std::string_view& rest) {
    if (rest.empty() || rest[0] != '"') return std::nullopt;
    std::string name;
    std::size_t i = 1;
    for (; i < rest.size() && rest[i] != '"'; ++i) {
        if (rest[i] != '\\') {
            name.push_back(rest[i]);
            continue;
        }
        if (++i == rest.size()) return std::nullopt;
        if (rest[i] == '\\' || rest[i] == '"') {
            name.push_back(rest[i]);
        } else if (rest[i] == 'x' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 && hex_value(rest[i + 2]) >= 0) {
            name.push_back(static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2])));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    if (i == rest.size()) return std::nullopt;  // no closing quote
    rest.remove_prefix(i + 1);
    return name;
}

// What a line of teamlist.lst can hold and read back as the same name.
bool is_storable_name(std::string_view name) {
    return !name.empty() && name.size() <= NAME_ROOM && name.find('\r') == std::string_view::npos &&
           name.find('\x1a') == std::string_view::npos;
}

void append_quoted(std::string& line, std::string_view name) {
    line.push_back('"');
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            line.push_back('\\');
            line.push_back(c);
        } else if (byte < 32 || byte == 127) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            line.append(escaped);
        } else {
            line.push_back(c);
        }
    }
    line.push_back('"');
}

FileError bad_line(std::uint64_t number) {
    return FileError(FIXTURE_FILE, "read",
                     "line " + std::to_string(number) + " is not a fixture (date, status, \"home\", \"guest\")");
}

}  // namespace

const char* fixture_status_word(FixtureStatus status) {
    switch (status) {
        case FixtureStatus::postponed: return "postponed";
        case FixtureStatus::cancelled: return "cancelled";
        case FixtureStatus::scheduled: break;
    }
    return "scheduled";
}

std::optional<Fixture> parse_fixture_line(std::string_view line) {
    Fixture fixture;
    std::string_view rest = line;
    if (!parse_date(take_word(rest), fixture) || !parse_status(take_word(rest), fixture.status)) return std::nullopt;
    auto home = take_quoted(rest);
    if (!home || rest.empty() || rest[0] != ' ') return std::nullopt;
    rest.remove_prefix(1);
    auto guest = take_quoted(rest);
    if (!guest || !rest.empty() || !is_storable_name(*home) || !is_storable_name(*guest)) return std::nullopt;
    fixture.home = std::move(*home);
    fixture.guest = std::move(*guest);
    return fixture;
}

std::string format_fixture_line(const Fixture& fixture) {
    for (const std::string* name : {&fixture.home, &fixture.guest}) {
        if (!is_storable_name(*name))
            throw FileError(FIXTURE_FILE, "write", "a team name it cannot hold (empty, over 255 bytes, a carriage return or byte 26)");
    }
    std::string line;
    if (!fixture.date_known()) {
        line.append(UNKNOWN_DATE);
    } else if (is_known_date(fixture.day, fixture.month)) {
        line.append(std::to_string(fixture.day));
        line.push_back('.');
        line.append(std::to_string(fixture.month));
    } else {
        throw FileError(FIXTURE_FILE, "write", "a date no day has (" + std::to_string(fixture.day) + "." +
                                                   std::to_string(fixture.month) + ")");
    }
    line.push_back(' ');
    line.append(fixture_status_word(fixture.status));
    line.push_back(' ');
    append_quoted(line, fixture.home);
    line.push_back(' ');
    append_quoted(line, fixture.guest);
    line.append("\r\n");
    return line;
}

bool fixture_list_exists(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

FixtureFileContents read_fixture_file(const std::filesystem::path& path) {
    FixtureFileContents contents;
    if (!fixture_list_exists(path)) return contents;
    TextLineReader reader(path);
    std::string line;
    for (std::uint64_t number = 1; reader.next_line(line, LINE_CAPACITY); ++number) {
        if (line.empty()) continue;
        std::optional<Fixture> fixture = parse_fixture_line(line);
        if (fixture) {
            contents.fixtures.push_back(std::move(*fixture));
        } else if (!reader.line_ended() && reader.at_end()) {
            contents.cut_last_line = true;
        } else {
            throw bad_line(number);
        }
    }
    return contents;
}

std::vector<Fixture> read_fixture_list(const std::filesystem::path& path) {
    return read_fixture_file(path).fixtures;
}

void write_fixture_list(SeasonFolder& season, const std::vector<Fixture>& fixtures, const WriteLock& held) {
    const std::filesystem::path path = season.file(FIXTURE_FILE);
    season.refuse_writing_through(path, FIXTURE_FILE, SeasonFiles::every, FIXTURE_FILE);
    std::string text;
    for (const Fixture& fixture : fixtures) text.append(format_fixture_line(fixture));
    ReplacedFile file(path);
    file.write(text);
    file.commit(held);
}

}  // namespace korvel
