// season.html of a small hostile season, byte for byte against tests/golden/season.html.
//
// The page is made as korvelweb makes it (write_season_page over a season folder), from a
// fixture written here: the generator is the code below, not stored bytes. When a change to
// the page is meant, the test fails, writes the page it made to
// <build>/golden-actual/season.html and names that path; review the difference
// (`diff -u tests/golden/season.html <build>/golden-actual/season.html`) and copy the file
// over tests/golden/season.html in the same commit as the change. See tests/golden/README.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/results_file.h"
#include "support/scratch.h"
#include "support/screen.h"
#include "tools/korvelweb/web_run.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Two names that fill the name room: 255 ampersands (each shown as "&amp;"), and one that
// differs from it only in its last byte.
const std::string AMPERSANDS(NAME_ROOM, '&');
const std::string AMPERSANDS_LT = std::string(NAME_ROOM - 1, '&') + "<";

// Nine places: "Ash" twice, and a count one above the names given, so the last place has
// an empty name. Dogwood is listed but never plays; "Stranger" plays but is not listed.
std::string hostile_team_list() {
    std::string list = "9\r\n";
    for (const std::string& name :
         {AMPERSANDS, std::string("Ash"), std::string("Birch"), AMPERSANDS_LT, std::string("Cedar"), std::string("Ash"),
          std::string("Dogwood"), std::string("Elm")})
        list.append(name).append("\r\n");
    return list;
}

// A full day of 16 games: every team of the list meets others, with every kind of
// overtime field (blank, empty, two blanks, "OT", and marks that are not "OT").
DayRecord full_day() {
    const std::vector<std::string> teams = {AMPERSANDS, "Ash", "Birch", AMPERSANDS_LT, "Cedar", "Elm"};
    const std::vector<std::string> marks = {" ", "OT", "SO", "x", "O", "", "  ", "ot"};
    std::vector<GameSlot> games;
    for (std::size_t i = 0; i < GAMES_PER_DAY; ++i) {
        const std::string& home = teams[i % teams.size()];
        const std::string& guest = teams[(i * 5 + 1) % teams.size()];
        games.push_back(
            game(home, guest, static_cast<int>(i % 7), static_cast<int>(i * 3 % 5), marks[i % marks.size()]));
    }
    return day_of(3, 11, games);
}

// The sentinel first; a season from October over the new year; two records of one date;
// a team that plays itself; a sentinel date with a game later on (left out); a day without
// games; months outside 1 to 12 with days outside a month; a negative score.
std::vector<DayRecord> hostile_season() {
    return {
        sentinel_record(),
        day_of(15, 10,
               {game("Ash", "Birch", 3, 2), game(AMPERSANDS, "Cedar", 1, 1), game("Birch", AMPERSANDS, 2, 3, "OT")}),
        day_of(22, 10, {game("Cedar", "Ash", 4, 5, "SO"), game("Elm", "Birch", 2, 1, "x")}),
        full_day(),
        day_of(3, 11, {game("Elm", "Ash", 0, 0, "O")}, 0),
        day_of(20, 12,
               {game(AMPERSANDS, AMPERSANDS_LT, 7, 6, "O"), game("Ash", "Ash", 2, 2), game("Stranger", "Birch", 1, 0)}),
        day_of(0, 0, {game("Cedar", "Elm", 1, 2)}),
        day_of(45, 13, {game(AMPERSANDS_LT, "Ash", 3, 3, "OT")}),
        day_of(7, 1, {game("Birch", "Cedar", 1, 4), game("Elm", AMPERSANDS, 5, 0)}),
        day_of(-7, -3, {game("Ash", "Cedar", 2, 1, "x")}),
        day_of(30, 2, {game("Ash", "Birch", 9, 0)}),
        day_of(14, 2, {}),
        day_of(1, 3, {game(AMPERSANDS, "Birch", 99, -2), game("Cedar", AMPERSANDS_LT, 0, 1, "SO")}),
        day_of(31, 3, {game("Birch", "Elm", 2, 2, "OT")}),
    };
}

// results.kln through the file layer's writer, teamlist.lst as plain text.
void write_hostile_folder(const std::filesystem::path& folder) {
    PlainFile results(folder / "results.kln", "results.kln");
    ResultsWriter writer(results);
    for (const DayRecord& record : hostile_season()) writer.write(record);
    results.close();
    test::write_file(folder / "teamlist.lst", hostile_team_list());
}

std::filesystem::path golden_path() { return std::filesystem::path(KORVEL_SOURCE_DIR) / "tests/golden/season.html"; }
std::filesystem::path actual_path() { return std::filesystem::path(KORVEL_BINARY_DIR) / "golden-actual/season.html"; }

TEST(SeasonPageGolden, AHostileSeasonGivesTheGoldenPageByteForByte) {
    test::Scratch folder;
    write_hostile_folder(folder.path());
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out, Console::Options{});
    ASSERT_EQ(write_season_page(console, folder.path(), "season.html"), 0) << out.str();
    EXPECT_EQ(test::Screen{out.str()}.text(), "Wrote season.html: 12 days, 33 games, 9 teams\n");
    const std::string page = test::read_file(folder / "season.html");
    const std::string golden = std::filesystem::exists(golden_path()) ? test::read_file(golden_path()) : "";
    if (page == golden) return;
    std::filesystem::create_directories(actual_path().parent_path());
    test::write_file(actual_path(), page);
    std::size_t at = 0;
    while (at < page.size() && at < golden.size() && page[at] == golden[at]) ++at;
    const auto line = std::count(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    ADD_FAILURE() << "season.html differs from " << golden_path().string() << " from byte " << at << " (line " << line
                  << ") on (" << page.size() << " bytes made, " << golden.size() << " expected). The page made is in "
                  << actual_path().string() << ": if the change is meant, review the difference and copy it over "
                  << "the golden file.\nmade:     " << page.substr(at, 120) << "\nexpected: " << golden.substr(at, 120);
}

}  // namespace
}  // namespace korvel
