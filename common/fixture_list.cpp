/*
 * Reads and writes the fixture list as text, one fixture or pending take-off a line. The parsers
 * take words off the front of a shared view, so each step depends on the one before having
 * consumed exactly its part. The formatters check a record first and then build the line in the
 * order the parsers expect. Reading collects both kinds of line into FixtureFileContents; writing
 * forms the whole text before it replaces the file under the caller's lock.
 */
#include "common/fixture_list.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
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
constexpr const char* PENDING_WORD = "pending";

bool is_known_date(int day, int month) {
    // No year is stored, so February has 29 days.
    static constexpr std::array<int, 12> DAYS = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested first because it indexes the table. 29.2 passes; 30.2 and 31.4 do not.
    return month >= 1 && month <= 12 && day >= 1 && day <= DAYS[static_cast<std::size_t>(month - 1)];
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One or two digits.
std::optional<int> small_number(std::string_view text) {
    // A leading zero is accepted, so "07.03" is read as 7.3 and written back without the zeros.
    if (text.empty() || text.size() > 2 || !is_digit(text[0]) || (text.size() == 2 && !is_digit(text[1])))
        return std::nullopt;
    return text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
}

// The first blank-ended word of `rest`, taken off it with the blank after it.
std::string_view take_word(std::string_view& rest) {
    const std::size_t end = rest.find(' ');
    const std::string_view word = rest.substr(0, end);
    // Without a blank the word is the whole rest, and rest becomes empty. Two blanks in a row
    // yield an empty word, which the date, status and count parsers refuse.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return word;
}

// Decimal digits only, up to what 32 bits hold.
std::optional<std::uint32_t> copies_count(std::string_view word) {
    // Ten digits fit easily in 64 bits, so the sum cannot overflow before the last test:
    // 4294967295 passes, 4294967296 does not.
    if (word.empty() || word.size() > 10) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : word) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

bool parse_date(std::string_view word, Fixture& fixture) {
    // Leaves day and month as they were, so the caller passes a fresh Fixture.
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
    // Compares with the words the writer uses, so both directions share one spelling.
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
        // Steps onto the character after the backslash; a backslash at the very end has none. For
        // \x1A, i now stands on the x, the two digits give 1 * 16 + 10 = 26, and i += 2 leaves it
        // on the A for the loop to step past.
        if (++i == rest.size()) return std::nullopt;
        if (rest[i] == '\\' || rest[i] == '"') {
            name.push_back(rest[i]);
        } else if (rest[i] == 'x' && i + 2 < rest.size() && hex_value(rest[i + 1]) >= 0 &&
                   hex_value(rest[i + 2]) >= 0) {
            name.push_back(static_cast<char>(hex_value(rest[i + 1]) * 16 + hex_value(rest[i + 2])));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    if (i == rest.size()) return std::nullopt;  // no closing quote
    // i stands on the closing quote, which goes too.
    rest.remove_prefix(i + 1);
    return name;
}

// A fixture's team is a name of the team list: one that may be stored, and not empty.
bool is_storable_name(std::string_view name) { return !name.empty() && may_store_name(name); }

void append_quoted(std::string& line, std::string_view name) {
    line.push_back('"');
    for (const char c : name) {
        // Unsigned, since a byte above 127 could be negative as a char and pass for a control
        // character. Such bytes are written as they are, while a tab becomes \x09.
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

// The two names after the words of a line, and the end of the line.
bool take_names(std::string_view& rest, std::string& home, std::string& guest) {
    // Exactly one blank must part the names and nothing may follow the second. home and guest are
    // assigned only once everything has passed.
    auto first = take_quoted(rest);
    if (!first || rest.empty() || rest[0] != ' ') return false;
    rest.remove_prefix(1);
    auto second = take_quoted(rest);
    if (!second || !rest.empty() || !is_storable_name(*first) || !is_storable_name(*second)) return false;
    home = std::move(*first);
    guest = std::move(*second);
    return true;
}

// Runs before formatting, so that no line is written which the parsers would refuse. Without a
// known date the day must be 0, because append_date would write "unknown" and drop it.
void check_fixture(const Fixture& fixture) {
    for (const std::string* name : {&fixture.home, &fixture.guest}) {
        if (!is_storable_name(*name))
            throw FileError(FIXTURE_FILE, "write",
                            "a team name it cannot hold (empty, over 255 bytes, a line break or byte 26)");
    }
    if (fixture.date_known() ? !is_known_date(fixture.day, fixture.month) : fixture.day != 0) {
        throw FileError(
            FIXTURE_FILE, "write",
            "a date no day has (" + std::to_string(fixture.day) + "." + std::to_string(fixture.month) + ")");
    }
}

void append_date(std::string& line, const Fixture& fixture) {
    if (!fixture.date_known()) {
        line.append(UNKNOWN_DATE);
        return;
    }
    line.append(std::to_string(fixture.day));
    line.push_back('.');
    line.append(std::to_string(fixture.month));
}

// The blank, the two names and the line end.
void append_names(std::string& line, const Fixture& fixture) {
    line.push_back(' ');
    append_quoted(line, fixture.home);
    line.push_back(' ');
    append_quoted(line, fixture.guest);
    line.append("\r\n");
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
    // The || operators run left to right, which keeps the order date, status, names on the shared
    // rest, and stop at the first failure.
    if (!parse_date(take_word(rest), fixture) || !parse_status(take_word(rest), fixture.status) ||
        !take_names(rest, fixture.home, fixture.guest))
        return std::nullopt;
    return fixture;
}

std::optional<PendingTakeOff> parse_pending_line(std::string_view line) {
    std::string_view rest = line;
    if (take_word(rest) != PENDING_WORD) return std::nullopt;
    Fixture date;
    const std::string_view date_word = take_word(rest);
    // parse_date accepts "unknown", but a pending take-off needs a real date. pending 12.3 2 "A"
    // "B" gives day 12, month 3 and copies_before 2.
    if (date_word == UNKNOWN_DATE || !parse_date(date_word, date)) return std::nullopt;
    const std::optional<std::uint32_t> count = copies_count(take_word(rest));
    if (!count) return std::nullopt;
    PendingTakeOff pending{date.day, date.month, {}, {}, *count};
    if (!take_names(rest, pending.home, pending.guest)) return std::nullopt;
    return pending;
}

std::string format_pending_line(const PendingTakeOff& pending) {
    const Fixture as_fixture{pending.day, pending.month, pending.home, pending.guest};
    check_fixture(as_fixture);
    // Mirrors parse_pending_line, which refuses a line without a date.
    if (!as_fixture.date_known()) throw FileError(FIXTURE_FILE, "write", "a pending take-off without a date");
    std::string line(PENDING_WORD);
    line.push_back(' ');
    append_date(line, as_fixture);
    line.push_back(' ');
    line.append(std::to_string(pending.copies_before));
    append_names(line, as_fixture);
    return line;
}

std::string format_fixture_line(const Fixture& fixture) {
    check_fixture(fixture);
    std::string line;
    append_date(line, fixture);
    line.push_back(' ');
    line.append(fixture_status_word(fixture.status));
    append_names(line, fixture);
    return line;
}

bool fixture_list_exists(const std::filesystem::path& path) {
    struct stat info {};
    // stat follows links, so a link whose target is missing counts as no list.
    return ::stat(path.c_str(), &info) == 0;
}

FixtureFileContents read_fixture_file(const std::filesystem::path& path) {
    FixtureFileContents contents;
    if (!fixture_list_exists(path)) return contents;
    TextLineReader reader(path);
    std::string line;
    // Empty lines are skipped but still counted, so the number in an error matches the line in the
    // file.
    for (std::uint64_t number = 1; reader.next_line(line, LINE_CAPACITY); ++number) {
        if (line.empty()) continue;
        // The order of the two parsers does not matter: "pending" has no dot, so it fails as a
        // date.
        if (std::optional<Fixture> fixture = parse_fixture_line(line)) {
            contents.fixtures.push_back(std::move(*fixture));
        } else if (std::optional<PendingTakeOff> pending = parse_pending_line(line)) {
            contents.pending.push_back(std::move(*pending));
        } else if (!reader.line_ended() && reader.at_end()) {
            // A last line without its line end that parses as neither kind is flagged instead of
            // thrown, and what came before it is kept. One that still parses was stored above as
            // usual.
            contents.cut_last_line = true;
        } else {
            throw bad_line(number);
        }
    }
    return contents;
}

std::vector<Fixture> read_fixture_list(const std::filesystem::path& path) { return read_fixture_file(path).fixtures; }

void write_fixture_list(SeasonFolder& season, const std::vector<Fixture>& fixtures, const WriteLock& held) {
    // Writes no pending take-offs, so any in the old file are gone afterwards; write_fixture_file
    // keeps those it is given.
    write_fixture_file(season, FixtureFileContents{fixtures, {}, false}, held);
}

void write_fixture_file(SeasonFolder& season, const FixtureFileContents& contents, const WriteLock& held) {
    const std::filesystem::path path = season.file(FIXTURE_FILE);
    season.refuse_writing_through(path, FIXTURE_FILE, SeasonFiles::every, FIXTURE_FILE);
    std::string text;
    // Formatting may throw on a bad name or date, so it is finished before ReplacedFile is
    // created. Fixtures come first, then pending lines; cut_last_line is not written.
    for (const Fixture& fixture : contents.fixtures) text.append(format_fixture_line(fixture));
    for (const PendingTakeOff& pending : contents.pending) text.append(format_pending_line(pending));
    ReplacedFile file(path);
    file.write(text);
    file.commit(held);
}

}  // namespace korvel
