// fixtures.lst: the games of the season still to play, one a line:
//
//   14.3 scheduled "Arsenal FC" "Chelsea FC"
//   unknown postponed "Wolverhampton Wanderers FC" "Leeds United FC"
//
// the date (day.month, or "unknown"), the status (scheduled, postponed or cancelled), then
// the home and the guest team, each in double quotes. Inside the quotes a backslash and a
// double quote are written with a backslash before them, and every byte below 32 and the
// byte 127 as \xHH, so that a name holds any byte a line of teamlist.lst can hold and the
// line stays one line to an editor. Lines end with CR LF and are read by the text-file
// rule of teamlist.lst (a line ends at a carriage return, byte 26 ends the text). Empty
// lines are skipped.
//
// A line is whole once it ends with the guest's closing quote; the writer ends every
// line with CR LF. A last line without its line end that is not whole is a cut line (a
// file cut short): it is left out and told, as the stray bytes of a cut record of
// results.kln are. Any other line that is not a fixture makes the file unreadable
// (FileError naming the line), so that no rewrite loses a line somebody typed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/season_folder.h"
#include "common/season_lock.h"

namespace korvel {

enum class FixtureStatus { scheduled, postponed, cancelled };

struct Fixture {
    std::int8_t day = 0;
    std::int8_t month = 0;  // 0.0: date unknown
    std::string home;
    std::string guest;
    FixtureStatus status = FixtureStatus::scheduled;

    bool date_known() const { return month != 0; }
    bool operator==(const Fixture&) const = default;
};

// The word of a status in the file ("scheduled", "postponed", "cancelled").
const char* fixture_status_word(FixtureStatus status);

// A take-off written down just before the game it is for is stored (the way of
// season/fixture_takeoff.h): once results.kln holds more than `copies_before` games of
// this date, home and guest, the game is stored and one fixture of its pair is off. Its
// line: pending 14.3 0 "Arsenal FC" "Chelsea FC". Until a program settles it, the fixture
// is still listed, so a reader of the list alone sees it as still to play.
struct PendingTakeOff {
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::string home;
    std::string guest;
    std::uint32_t copies_before = 0;
    bool operator==(const PendingTakeOff&) const = default;
};

// What a read found: the fixtures and the pending take-offs in file order, and whether
// the last line was cut.
struct FixtureFileContents {
    std::vector<Fixture> fixtures;
    std::vector<PendingTakeOff> pending;
    bool cut_last_line = false;
};

// One line of the file without its line end; nothing when it is not a fixture.
std::optional<Fixture> parse_fixture_line(std::string_view line);
// The line of one fixture, ended with CR LF. Throws FileError for a name no line can hold
// (empty, over 255 bytes, a line break or byte 26 in it), or a date no day has.
std::string format_fixture_line(const Fixture& fixture);
std::optional<PendingTakeOff> parse_pending_line(std::string_view line);
std::string format_pending_line(const PendingTakeOff& pending);

// No file: nothing (and no cut line). Throws FileError for a file that cannot be read or a
// line that is not a fixture (the last line excepted, as said above).
FixtureFileContents read_fixture_file(const std::filesystem::path& path);
std::vector<Fixture> read_fixture_list(const std::filesystem::path& path);
// Whether the folder has a fixture list at all (an empty one included).
bool fixture_list_exists(const std::filesystem::path& path);

// Replaces the season's fixtures.lst with `fixtures` through the file layer, under the
// season's write lock; never through a link to another file of the season.
void write_fixture_list(SeasonFolder& season, const std::vector<Fixture>& fixtures, const WriteLock& held);
// The same with pending take-offs after the fixtures (the cut-line flag is not written).
void write_fixture_file(SeasonFolder& season, const FixtureFileContents& contents, const WriteLock& held);

}  // namespace korvel
