// In-process screen tests: typed lines in, the rendered screen (text and colours) out.
#pragma once

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/results_file.h"
#include "manager/session.h"
#include "support/scratch.h"

namespace korvel::test {

// What a console wrote, read back as a screen.
struct Screen {
    std::string raw;  // escape sequences included

    // The text without escape sequences; every screen clear becomes a form feed "\f".
    std::string text() const;
    // The text after the last screen clear.
    std::string last_page() const;
    // The text with "<w>", "<g>", "<r>" where the colour changes and "<clear>" at clears.
    std::string coloured() const;
    // The colour in force where the n-th occurrence of needle starts in text().
    std::optional<Colour> colour_at(std::string_view needle, std::size_t occurrence = 0) const;
    std::vector<std::string> lines() const;  // text() split at line ends
};

// A console over typed lines, a session over a scratch season folder.
class ScreenTest {
public:
    explicit ScreenTest(std::string typed = {});
    void type(std::string_view more);  // appends lines still to be read (before running)

    Scratch folder;
    std::istringstream in;
    std::ostringstream out;
    mutable Console console;  // reading the screen hands over what it holds
    Session session;

    // What the console has written so far, the line being written included.
    Screen screen() const {
        console.flush();
        return Screen{out.str()};
    }
};

// The welcome banner as show_welcome writes it: the page after its screen clear.
std::string banner();

// Builders for fixture seasons.
GameSlot game(std::string_view home, std::string_view guest, int home_score, int guest_score,
              std::string_view overtime = " ");
DayRecord day_of(int day, int month, std::vector<GameSlot> games, int complete = 1);
// A record's date and used slots: "26.12: E-F 3:1 A-B 1:0 OT".
std::string games_text(const DayRecord& record);

// The records as results.kln holds them, one after another.
std::string season_bytes(const std::vector<DayRecord>& records);
void write_results(const std::filesystem::path& path, const std::vector<DayRecord>& records);
std::vector<DayRecord> read_results(const std::filesystem::path& path);
void write_team_list(const std::filesystem::path& path, const std::vector<std::string>& names);
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace korvel::test
