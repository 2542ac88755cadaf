// The page's "Chances" section in headless Chromium: a season of ten teams with three
// rounds left in fixtures.lst. Every place a team cannot reach is a blank cell, every
// other one carries a number, the zones are drawn, and the page is the same bytes from run
// to run; a season without fixtures has no such section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/browser.h"
#include "support/fixture_lines.h"
#include "support/run_program.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::all_texts;
using test::dump_dom;
using test::element;
using test::strip_tags;
using test::url_of;

// The inner markup of every element opened by `open`, up to its `close`.
std::vector<std::string> inner_markup(const std::string& html, const std::string& open, const std::string& close) {
    std::vector<std::string> parts;
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        const std::size_t start = html.find('>', at) + 1;
        parts.push_back(html.substr(start, html.find(close, start) - start));
    }
    return parts;
}

const std::vector<std::string> TEAMS = {"Ash", "Birch", "Cedar", "Dune", "Elm",
                                        "Fir", "Gorse", "Holly", "Ivy",  "Juniper"};

// The rounds of a round robin of ten teams by the circle method: team 9 stays, the rest turn.
std::vector<std::pair<std::size_t, std::size_t>> round_pairs(std::size_t round) {
    std::vector<std::pair<std::size_t, std::size_t>> pairs{{9, round % 9}};
    for (std::size_t k = 1; k < 5; ++k) pairs.emplace_back((round + k) % 9, (round + 9 - k) % 9);
    return pairs;
}

// A double round robin of which the last three rounds are to play (fixtures.lst): the
// teams early in the list are the stronger, so the table has spread apart.
void write_late_season(const test::Scratch& folder) {
    test::write_team_list(folder / "teamlist.lst", TEAMS);
    std::vector<DayRecord> days{test::day_of(30, 2, {})};
    std::vector<Fixture> fixtures;
    for (std::size_t round = 0; round < 18; ++round) {
        std::vector<GameSlot> games;
        for (auto [home, guest] : round_pairs(round % 9)) {
            if (round >= 9) std::swap(home, guest);
            const int strength_home = 10 - static_cast<int>(home), strength_guest = 10 - static_cast<int>(guest);
            const int round_number = static_cast<int>(round);
            const int home_goals = (strength_home + round_number) % 3 + (strength_home > strength_guest ? 1 : 0);
            const int guest_goals = (strength_guest + round_number) % 2;
            if (round < 15) games.push_back(test::game(TEAMS[home], TEAMS[guest], home_goals, guest_goals));
            else fixtures.push_back(test::fixture(round_number - 14, 5, TEAMS[home], TEAMS[guest]));
        }
        if (round < 15) days.push_back(test::day_of(static_cast<int>(round) % 28 + 1, round < 12 ? 10 : 11, games));
    }
    test::write_results(folder / "results.kln", days);
    test::write_file(folder / "fixtures.lst", test::list_bytes(fixtures));
}

TEST(ChancesPage, EveryPlaceCellIsBlankExactlyWhereProvedImpossibleAndTheZonesAreDrawn) {
    NEED_CHROMIUM();
    test::Scratch folder;
    write_late_season(folder);
    const test::ProgramRun web = test::run_program(KORVELWEB_PATH, folder.path(), "");
    ASSERT_EQ(web.exit_code, 0) << web.out << web.err << web.signal_number;
    const std::string first = test::read_file(folder / "season.html");
    ASSERT_EQ(test::run_program(KORVELWEB_PATH, folder.path(), "").exit_code, 0);
    EXPECT_EQ(test::read_file(folder / "season.html"), first);  // the same bytes from run to run

    const std::string dom = dump_dom(folder, url_of(folder / "season.html"));
    EXPECT_NE(dom.find("<a href=\"#chances\">Chances</a>"), std::string::npos);
    const std::string section = element(dom, "<section id=\"chances\">", "</section>");
    ASSERT_FALSE(section.empty()) << dom;
    EXPECT_NE(section.find("<dt>Runs</dt><dd>10000 simulated run-ins of the 15 games left</dd>"), std::string::npos);
    EXPECT_NE(section.find("<dt>Seed</dt>"), std::string::npos);
    EXPECT_NE(section.find("<dt>Back-test</dt>"), std::string::npos);
    EXPECT_NE(section.find("no injuries"), std::string::npos);
    // The zones of ten teams: first place, the first four, the seven above the last three.
    const std::vector<std::string> heads =
        all_texts(element(section, "<thead>", "</thead>"), "<th class=\"zone\"", "</th>");
    EXPECT_EQ(heads, (std::vector<std::string>{"1", "4", "7"}));
    const std::vector<std::string> rows = inner_markup(element(section, "<tbody>", "</tbody>"), "<tr", "</tr>");
    ASSERT_EQ(rows.size(), 10u);
    std::size_t blank_cells = 0;
    for (const std::string& row : rows) {
        const std::vector<std::string> cells = inner_markup(row, "<td", "</td>");
        ASSERT_EQ(cells.size(), 14u) << row;  // place, team, ten places, range, spread
        const std::string places = strip_tags(cells[12]);
        const std::size_t dash = places.find("–");
        const int best = std::stoi(places.substr(0, dash));
        const int worst = dash == std::string::npos ? best : std::stoi(places.substr(dash + 3));
        blank_cells += static_cast<std::size_t>(10 - (worst - best + 1));
        for (int p = 1; p <= 10; ++p) {
            const std::string text = strip_tags(cells[static_cast<std::size_t>(p) + 1]);
            if (p < best || p > worst) {
                EXPECT_EQ(text, "") << row;
            } else {
                EXPECT_FALSE(text.empty()) << row;
            }
            EXPECT_NE(text, "0");
            if (best != worst) {
                EXPECT_NE(text, "100") << row;  // 100 only where proved
            } else if (p == best) {
                EXPECT_EQ(text, "100") << row;
            }
        }
        EXPECT_NE(cells[13].find("<svg"), std::string::npos);
    }
    EXPECT_GT(blank_cells, 20u);  // the proofs rule out many places three rounds from the end
    EXPECT_EQ(section.find("title=\"0 %\""), std::string::npos);
    EXPECT_EQ(section.find("title=\"100 %\""), std::string::npos);
}

TEST(ChancesPage, ASeasonWithoutFixturesHasNoChances) {
    test::Scratch folder;
    write_late_season(folder);
    std::filesystem::remove(folder / "fixtures.lst");
    ASSERT_EQ(test::run_program(KORVELWEB_PATH, folder.path(), "").exit_code, 0);
    const std::string page = test::read_file(folder / "season.html");
    EXPECT_EQ(page.find("id=\"chances\""), std::string::npos);
    EXPECT_EQ(page.find("#chances"), std::string::npos);
}

}  // namespace
}  // namespace korvel
