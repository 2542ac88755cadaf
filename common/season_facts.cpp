/*
 * Converts the text of season.cfg to a SeasonFacts and back, and reads or replaces the file
 * itself. A read passes the whole text to parse_season_facts, which offers its lines one by one to
 * read_fact and keeps those it does not claim in other_lines. A write builds and checks the full
 * text before the file is replaced, which needs the caller's WriteLock. Both directions use the
 * same key constants and the same points limit. The parse functions for a single value report bad
 * input as nullopt, and the code around them turns that into a FileError naming the line.
 */
#include "common/season_facts.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/data_file.h"
#include "common/file_error.h"
#include "common/replace_file.h"
#include "common/text.h"

namespace korvel {

namespace {

constexpr std::size_t FACTS_FILE_MAX = std::size_t{1} << 20;  // far beyond a season's few lines
constexpr int ADJUSTMENT_MAX = 1'000'000;
// The trailing space is part of each key, so a bare "league" or a "leagues X" is no known fact and
// is kept as another line.
constexpr std::string_view FIRST_DAY_KEY = "first-day ";
constexpr std::string_view LEAGUE_KEY = "league ";
constexpr std::string_view ADJUST_KEY = "adjust ";

FileError unreadable(std::size_t line, std::string_view text, const std::string& why) {
    std::string reason = "line " + std::to_string(line) + ", '" + shown_text(text) + "', " + why;
    return FileError(SEASON_FACTS_FILE, "read", reason);
}

std::optional<int> parse_points(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Seven digits are enough for 1,000,000 and keep the value at or below 9,999,999, so the int
    // cannot overflow below. Leading zeros count too: "00000005" is refused. A sign alone is empty
    // by now.
    if (text.empty() || text.size() > 7) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > ADJUSTMENT_MAX) return std::nullopt;
    return negative ? -value : value;
}

// substr stops at the end of the text, so a line shorter than the key compares unequal.
bool starts_with(std::string_view text, std::string_view key) { return text.substr(0, key.size()) == key; }

// Reads one line of a known fact into `facts`; false when the line is no known fact.
bool read_fact(std::string_view line, std::size_t number, SeasonFacts& facts) {
    if (starts_with(line, FIRST_DAY_KEY)) {
        if (facts.first_day) throw unreadable(number, line, "is a second first day");
        facts.first_day = parse_iso_date(line.substr(FIRST_DAY_KEY.size()));
        if (!facts.first_day) throw unreadable(number, line, "is not a first day YYYY-MM-DD");
        return true;
    }
    if (starts_with(line, LEAGUE_KEY)) {
        const std::string_view name = line.substr(LEAGUE_KEY.size());
        // An empty league means none read yet; this holds only because the next check refuses an
        // empty name.
        if (!facts.league.empty()) throw unreadable(number, line, "is a second league");
        if (name.empty()) throw unreadable(number, line, "names no league");
        facts.league.assign(name);
        return true;
    }
    if (starts_with(line, ADJUST_KEY)) {
        std::optional<PointAdjustment> read = parse_point_adjustment(line.substr(ADJUST_KEY.size()));
        if (!read) throw unreadable(number, line, "is not adjust TEAM=POINTS");
        // Names are compared exactly, so two spellings that differ in case or spaces count as two
        // teams.
        for (const PointAdjustment& adjustment : facts.adjustments)
            if (adjustment.team == read->team) throw unreadable(number, line, "adjusts a team a second time");
        facts.adjustments.push_back(std::move(*read));
        return true;
    }
    return false;
}

// A line break inside a value would split it into two lines when read back, so either break
// character is refused wherever it stands.
void check_storable(std::string_view text, const char* what) {
    if (text.find_first_of("\r\n") != std::string_view::npos)
        throw FileError(SEASON_FACTS_FILE, "write",
                        std::string(what) + " '" + shown_text(text) + "' holds a line break");
}

}  // namespace

std::optional<PointAdjustment> parse_point_adjustment(std::string_view text) {
    const std::size_t equals = text.rfind('=');  // a team name may hold "="
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    // "A=B=-3" gives the team "A=B" and -3 points; "A=" fails here because no digits follow.
    const std::optional<int> points = parse_points(text.substr(equals + 1));
    if (!points) return std::nullopt;
    return PointAdjustment{std::string(text.substr(0, equals)), *points};
}

std::string iso_date_text(const std::chrono::year_month_day& date) {
    // The widest text is a sign, five year digits, and three digits each for an invalid month and
    // day: 14 characters with the hyphens, plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text) {
    // The length is tested first, which keeps the fixed positions used here and below inside the
    // text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int fields[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (std::size_t f = 0; f < 3; ++f) {
        for (std::size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            fields[f] = fields[f] * 10 + (text[i] - '0');
        }
    }
    const std::chrono::year_month_day date{std::chrono::year(fields[0]),
                                           std::chrono::month(static_cast<unsigned>(fields[1])),
                                           std::chrono::day(static_cast<unsigned>(fields[2]))};
    // Digits alone do not make a date: 2019-02-29 gets this far and is refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}

SeasonFacts parse_season_facts(std::string_view text) {
    SeasonFacts facts;
    std::size_t number = 0;
    // A last line without a line feed still counts, while a final line feed adds no empty line:
    // "a\n\nb\n" gives "a", "" and "b".
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!read_fact(line, number, facts)) facts.other_lines.emplace_back(line);
    }
    return facts;
}

std::string format_season_facts(const SeasonFacts& facts) {
    std::string text;
    if (facts.first_day) {
        if (!facts.first_day->ok())
            throw FileError(SEASON_FACTS_FILE, "write", "its first day is no date of the calendar");
        text.append(FIRST_DAY_KEY).append(iso_date_text(*facts.first_day)).push_back('\n');
    }
    if (!facts.league.empty()) {
        check_storable(facts.league, "the league");
        text.append(LEAGUE_KEY).append(facts.league).push_back('\n');
    }
    for (const PointAdjustment& adjustment : facts.adjustments) {
        check_storable(adjustment.team, "the team");
        // These are the limits parsing applies; a line outside them would make the whole file
        // unreadable next time.
        if (adjustment.team.empty() || adjustment.points > ADJUSTMENT_MAX || adjustment.points < -ADJUSTMENT_MAX)
            throw FileError(SEASON_FACTS_FILE, "write",
                            "an adjustment of " + std::to_string(adjustment.points) + " points for '" +
                                shown_text(adjustment.team) + "' cannot be kept");
        text.append(ADJUST_KEY).append(adjustment.team).push_back('=');
        // A positive number is written without its sign, so "+3" comes back as "3", the same
        // value.
        text.append(std::to_string(adjustment.points)).push_back('\n');
    }
    for (const std::string& line : facts.other_lines) {
        check_storable(line, "the line");
        // A kept line that starts as a fact would come back as one, or not at all.
        if (starts_with(line, FIRST_DAY_KEY) || starts_with(line, LEAGUE_KEY) || starts_with(line, ADJUST_KEY))
            throw FileError(SEASON_FACTS_FILE, "write", "the kept line '" + shown_text(line) + "' reads as a fact");
        text.append(line).push_back('\n');
    }
    return text;
}

SeasonFacts read_season_facts(const SeasonFolder& season) {
    int fd = -1;
    try {
        fd = open_data_file(season.file(SEASON_FACTS_FILE), O_RDONLY, SEASON_FACTS_FILE, "open");
    } catch (const FileError& error) {
        // Only a missing file means no facts. Other failures go on to the caller, so a file that
        // cannot be opened is not taken for an empty one.
        if (error.error_number == ENOENT) return SeasonFacts{};
        throw;
    }
    const Descriptor source(fd);
    std::string text;
    char buffer[1 << 12];
    for (;;) {
        const ssize_t n = ::read(source.fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) throw FileError(SEASON_FACTS_FILE, "read", errno);
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after each block, so the text passes the limit by at most one buffer before the
        // read stops.
        if (text.size() > FACTS_FILE_MAX)
            throw FileError(SEASON_FACTS_FILE, "read", "it is larger than the 1 MiB a season.cfg may hold");
    }
    return parse_season_facts(text);
}

void write_season_facts(SeasonFolder& season, const SeasonFacts& facts, const WriteLock& held) {
    // Formatting comes first, so a fact that cannot be stored throws before the file is touched.
    // The whole file is replaced: a caller changing one fact should read the others under the same
    // lock, or lose what another window wrote in between.
    const std::string text = format_season_facts(facts);
    const std::filesystem::path path = season.file(SEASON_FACTS_FILE);
    // The last argument leaves season.cfg out of the lookup, so it may be written as itself, but
    // not when it is a link to, say, results.kln.
    season.refuse_writing_through(path, SEASON_FACTS_FILE, SeasonFiles::kept, SEASON_FACTS_FILE);
    ReplacedFile file(path);
    file.write(text);
    file.commit(held);
}

}  // namespace korvel
