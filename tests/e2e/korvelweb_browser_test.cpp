// season.html in a real browser: headless Chromium reads the page of a fixture season and
// its DOM is compared with what korvel2 shows and writes for the same season. CI installs
// Chromium; elsewhere these tests skip when it is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifdef KORVEL_HAVE_PNG
#include <png.h>
#endif

#include "common/results_file.h"
#include "common/text.h"
#include "manager/operations.h"
#include "season/league_order.h"
#include "season/standings.h"
#include "support/browser.h"
#include "support/run_program.h"
#include "support/screen.h"
#include "tools/korvelweb/web_run.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

using test::all_texts;
using test::chromium;
using test::dump_dom;
using test::element;
using test::measure;
using test::split;
using test::strip_tags;
using test::url_of;
using test::without_blanks;

// The rows korvel2 writes to schedule.tbl for the table of all teams of one kind (key 8:
// '1' NBA, '2' NHL, '3' football).
std::vector<std::string> schedule_rows(const std::filesystem::path& folder, char kind) {
    test::ScreenTest k;
    k.session.folder = folder;
    k.type(std::string("1\n") + kind + "\n" + std::string(10, '\n'));
    make_tables(k.session);
    std::vector<std::string> rows;
    const std::string text = test::read_file(folder / "schedule.tbl");
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        rows.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return rows;
}

// The names of the season's table of `kind` in the league's order, from the tally of
// season/standings.h.
std::vector<std::string> league_names(const std::filesystem::path& folder, TableKind kind) {
    std::vector<TeamStanding> places = TeamListPlaces(folder / "teamlist.lst").places();
    ResultsFile file;
    file.open(folder / "results.kln");
    tally_standings(file, places);
    std::vector<std::string> names;
    for (const std::uint32_t place : league_order(kind, places)) names.push_back(places[place].name);
    return names;
}

struct PageRow {
    std::string place;
    std::string name;
    std::vector<std::string> figures;  // the cells of korvel2's row after the name
    std::vector<std::string> difference;
    std::string home;
    std::string away;
};

std::vector<PageRow> page_rows(const std::string& dom, const std::string& kind) {
    const std::string table = element(dom, "<table class=\"standings " + kind + "\"", "</table>");
    const std::string body = element(table, "<tbody>", "</tbody>");
    std::vector<PageRow> rows;
    for (std::size_t at = body.find("<tr>"); at != std::string::npos; at = body.find("<tr>", at + 1)) {
        const std::string tr = body.substr(at, body.find("</tr>", at) - at);
        PageRow row;
        const std::vector<std::string> cells = all_texts(tr, "<td class=\"k", "</td>");
        row.place = all_texts(tr, "<td class=\"place\"", "</td>").at(0);
        row.name = cells.at(0);
        row.figures.assign(cells.begin() + 1, cells.end());
        row.difference = all_texts(tr, "<td class=\"gd\"", "</td>");
        row.home = all_texts(tr, "<td class=\"home\"", "</td>").at(0);
        row.away = all_texts(tr, "<td class=\"away\"", "</td>").at(0);
        rows.push_back(row);
    }
    return rows;
}

std::vector<long> numbers_of(const std::string& record) {
    std::vector<long> numbers;
    for (const std::string& part : split(record, '-')) numbers.push_back(std::stol(part));
    return numbers;
}

// The page's table of a kind (key: its key-8 choice) row by row: each row holds korvel2's
// figures for its team, its place, F - A with its sign where the kind has a difference,
// and home and away records in the row's own columns that add up to them. The names in
// the page's order.
std::vector<std::string> expect_korvel2_figures(const std::string& dom, const std::filesystem::path& folder, char key,
                                                const std::string& kind) {
    const std::vector<std::string> rows = schedule_rows(folder, key);
    const std::vector<PageRow> shown = page_rows(dom, kind);
    EXPECT_EQ(shown.size(), rows.size()) << kind;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const PageRow& row = shown[i];
        names.push_back(row.name);
        EXPECT_EQ(row.place, std::to_string(i + 1)) << kind;
        // The page shows the name whole; the row holds its first 25 bytes.
        const std::string prefix(utf8_prefix_bytes(row.name, 25));
        const auto listed =
            std::find_if(rows.begin(), rows.end(), [&](const std::string& r) { return r.rfind(prefix + " ", 0) == 0; });
        EXPECT_NE(listed, rows.end()) << kind << ": " << row.name;
        if (listed == rows.end()) continue;
        std::istringstream words(listed->substr(prefix.size()));
        std::vector<std::string> expected;
        for (std::string word; words >> word;)
            if (word != "%") expected.push_back(word);
        EXPECT_EQ(row.figures, expected) << kind << ": " << row.name;
        // W D L, W D OL L or W L: the first figures of the row, which the records split.
        const std::size_t counted = kind == "nhl" ? 4 : kind == "football" ? 3 : 2;
        const std::vector<long> home = numbers_of(row.home), away = numbers_of(row.away);
        EXPECT_EQ(home.size(), counted) << kind << ": " << row.home;
        EXPECT_EQ(away.size(), counted) << kind << ": " << row.away;
        if (home.size() != counted || away.size() != counted || expected.size() < counted) continue;
        for (std::size_t f = 0; f < counted; ++f)
            EXPECT_EQ(home[f] + away[f], std::stol(expected.at(f))) << kind << ": " << row.name << " figure " << f;
        if (kind == "nba") {
            EXPECT_TRUE(row.difference.empty());
            continue;
        }
        const std::size_t scored = kind == "nhl" ? 4 : 3;
        const long difference = std::stol(expected.at(scored)) - std::stol(expected.at(scored + 1));
        EXPECT_EQ(row.difference.size(), 1u) << kind;
        if (row.difference.size() != 1 || expected.size() <= scored + 1) continue;
        EXPECT_EQ(row.difference[0], (difference > 0 ? "+" : "") + std::to_string(difference))
            << kind << ": " << row.name;
    }
    return names;
}

const std::vector<std::pair<char, TableKind>> KINDS = {
    {'1', TableKind::nba}, {'2', TableKind::nhl}, {'3', TableKind::football}};
std::string word_of(TableKind kind) {
    return kind == TableKind::nba ? "nba" : kind == TableKind::nhl ? "nhl" : "football";
}

// ---- The fixture: a hockey season over the new year, overtime games, draws, ties that the
// ordering passes rotate, an accent, a name of 31 characters, a team without games.

const std::vector<std::string> TEAMS = {"Åland Seals", "Borealis", "Cold Harbour", "A team name of 31 characters..",
                                        "Drift",       "Eskers",   "Fjord Lions",  "Glacier"};

std::vector<DayRecord> fixture_season() {
    return {
        day_of(30, 2, {}),
        day_of(20, 12,
               {game("Åland Seals", "Borealis", 3, 2), game("Drift", "Eskers", 1, 1),
                game("Cold Harbour", TEAMS[3], 2, 3, "OT")}),
        day_of(28, 12, {game("Cold Harbour", "Åland Seals", 4, 1), game("Eskers", "Borealis", 2, 2, "OT")}),
        day_of(2, 1, {game("Åland Seals", "Drift", 2, 1, "OT"), game(TEAMS[3], "Fjord Lions", 0, 0)}),
        day_of(4, 1,
               {game(TEAMS[3], "Åland Seals", 0, 5), game("Borealis", "Cold Harbour", 6, 1),
                game("Fjord Lions", "Drift", 33, 2)}),
        day_of(28, 12, {game("Drift", "Borealis", 3, 4)}),
        day_of(12, 1,
               {game("Borealis", "Eskers", 2, 3), game("Eskers", "Fjord Lions", 1, 0, "OT"),
                game("Fjord Lions", "Fjord Lions", 2, 2)}),
    };
}

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_CHROMIUM();
        test::write_team_list(t.session.team_list_path(), TEAMS);
        test::write_results(t.session.results_path(), fixture_season());
        ASSERT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
        page = t.session.file("season.html");
    }

    // Key 4's screen for team `number` of the list, all games with statistics: its last
    // page, and that page with its colours marked ("<g>", "<w>", "<r>").
    std::pair<std::string, std::string> team_screen(std::size_t number) {
        test::ScreenTest k;
        k.session.folder = t.session.folder;
        k.type("3\n" + std::to_string(number) + "\n" + std::string(10, '\n'));
        view_team_results(k.session);
        const std::string coloured = k.screen().coloured();
        const std::size_t clear = coloured.rfind("<clear>");
        if (clear == std::string::npos) return {k.screen().last_page(), coloured};
        // The page starts in the colour set last before it.
        std::string start;
        std::size_t start_at = 0;
        for (const char* mark : {"<w>", "<g>", "<r>"}) {
            const std::size_t at = coloured.rfind(mark, clear);
            if (at != std::string::npos && (start.empty() || at > start_at)) {
                start = mark;
                start_at = at;
            }
        }
        return {k.screen().last_page(), start + coloured.substr(clear + 7)};
    }

    test::ScreenTest t;
    std::filesystem::path page;
};

TEST_F(PageTest, StandingsHoldKorvel2sFiguresInTheLeaguesOrder) {
    const std::string dom = dump_dom(t.folder, url_of(page));
    for (const auto& [key, kind] : KINDS) {
        EXPECT_EQ(expect_korvel2_figures(dom, t.session.folder, key, word_of(kind)),
                  league_names(t.session.folder, kind))
            << word_of(kind);
    }
    EXPECT_NE(dom.find("><bdi>A team name of 31 characters..</bdi></a>"), std::string::npos) << "long names whole";
}

TEST_F(PageTest, TeamSectionsHoldKeyFoursGamesAndStatistics) {
    const std::string dom = dump_dom(t.folder, url_of(page));
    for (std::size_t number : {1u, 2u, 4u, 7u, 8u}) {
        const auto [screen, coloured] = team_screen(number);
        const std::string section =
            element(dom, "<article class=\"team-section\" id=\"team-" + std::to_string(number) + "\"", "</article>");
        ASSERT_FALSE(section.empty()) << number;
        std::map<std::string, std::string> stats;
        const std::regex stat("<dd data-stat=\"([a-z-]+)\">([^<]*)</dd>");
        for (std::sregex_iterator it(section.begin(), section.end(), stat), end; it != end; ++it)
            stats[(*it)[1]] = (*it)[2];
        std::smatch m;
        ASSERT_TRUE(std::regex_search(screen, m,
                                      std::regex("GAMES WON\\.\\.\\.\\.(\\d+)\n   GAMES LOST\\.\\.\\.(\\d+)\n"
                                                 "   GAMES DRAWN\\.\\.\\.(\\d+)\n")))
            << screen;
        EXPECT_EQ(stats["won"], m[1]) << number;
        EXPECT_EQ(stats["lost"], m[2]) << number;
        EXPECT_EQ(stats["drawn"], m[3]) << number;
        ASSERT_TRUE(std::regex_search(screen, m, std::regex("Scored ahead: (-?\\d+) Scored for: (-?\\d+)\n")));
        EXPECT_EQ(stats["own"], m[1]);
        EXPECT_EQ(stats["opponent"], m[2]);
        if (std::regex_search(
                screen, m, std::regex("Average sc.ahead: +(\\S+) Average sc.for: +(\\S+) Average total: +(\\S+)\n"))) {
            EXPECT_EQ(stats["average-own"], m[1]);
            EXPECT_EQ(stats["average-opponent"], m[2]);
            EXPECT_EQ(stats["average-total"], m[3]);
            ASSERT_TRUE(
                std::regex_search(screen, m, std::regex("Won pct: +(\\S+) Lost pct: +(\\S+) Drawn pct: +(\\S+)\n")));
            EXPECT_EQ(stats["won-share"], m[1]);
            EXPECT_EQ(stats["lost-share"], m[2]);
            EXPECT_EQ(stats["drawn-share"], m[3]);
        } else {
            EXPECT_EQ(stats.count("average-own"), 0u) << "a team without games has no averages";
        }
        // The run line, the run key 4 tells in the page's words, and the games in the
        // order and colour of the listing.
        const std::vector<std::string> run = all_texts(section, "<p class=\"run-line\"", "</p>");
        if (std::regex_search(screen, m,
                              std::regex("\n         (.*) has a (wining|losing|drawing) run (\\d+) games\n"))) {
            ASSERT_EQ(run.size(), 1u);
            const std::string verb = m[2] == "wining" ? "won" : m[2] == "losing" ? "lost" : "drawn";
            const std::string games = m[3] == "1" ? std::string("game") : m[3].str() + " games";
            EXPECT_EQ(run[0], m[1].str() + " has " + verb + " its last " + games);
        } else {
            EXPECT_TRUE(run.empty());
        }
        // Each game line with the colour it is written in: green a win, white a loss, red a
        // draw; on the page a win's li has class w, a draw's class d and a loss's class l.
        std::vector<std::string> listed;
        std::string colour;
        std::string line;
        std::string line_colour;  // in force at the line's first character that is not a blank
        const auto take_line = [&] {
            const std::size_t dot = line.find(". ");
            if (line.rfind("       ", 0) == 0 && dot != std::string::npos && line.find(':') != std::string::npos &&
                line.find("Stats") == std::string::npos && line.find("Average") == std::string::npos &&
                line.find("Scored") == std::string::npos && line.find("pct") == std::string::npos) {
                const char* kind = line_colour == "<g>"   ? "w "
                                   : line_colour == "<w>" ? "- "
                                   : line_colour == "<r>" ? "d "
                                                          : "? ";
                listed.push_back(kind + without_blanks(line.substr(dot + 2)));
            }
            line.clear();
        };
        for (std::size_t at = 0; at < coloured.size(); ++at) {
            if (coloured[at] == '<') {
                const std::size_t end = coloured.find('>', at);
                colour = coloured.substr(at, end - at + 1);
                at = end;
            } else if (coloured[at] == '\n') {
                take_line();
            } else {
                if (coloured[at] != ' ' && line.find_first_not_of(' ') == std::string::npos) line_colour = colour;
                line.push_back(coloured[at]);
            }
        }
        take_line();
        std::vector<std::string> shown;
        const std::string list = element(section, "<ol class=\"screen\"", "</ol>");
        for (std::size_t at = list.find("<li"); at != std::string::npos; at = list.find("<li", at + 1)) {
            const std::string tag = list.substr(at, list.find('>', at) - at + 1);
            const char* kind = tag == "<li class=\"w\">"   ? "w "
                               : tag == "<li class=\"l\">" ? "- "
                               : tag == "<li class=\"d\">" ? "d "
                                                           : "? ";
            const std::size_t start = at + tag.size();
            shown.push_back(kind + without_blanks(strip_tags(list.substr(start, list.find("</li>", start) - start))));
        }
        EXPECT_EQ(shown, listed) << number;
    }
    // Seals' season over the new year ends with two wins.
    EXPECT_NE(dom.find("<p class=\"run-line\"><bdi>Åland Seals</bdi> has won its last 2 games</p>"), std::string::npos);
}

TEST_F(PageTest, ResultsListEveryGameOnceInSeasonOrder) {
    const std::string dom = dump_dom(t.folder, url_of(page));
    const std::string results = element(dom, "<section id=\"results\">", "</section>");
    std::vector<std::string> shown;
    std::vector<std::string> dates;
    for (std::size_t at = results.find("<div class=\"day\">"); at != std::string::npos;
         at = results.find("<div class=\"day\">", at + 1)) {
        const std::string day = results.substr(at, results.find("</div>", at) - at);
        const std::string date = all_texts(day, "<h4", "</h4>").at(0);
        dates.push_back(date);
        for (const std::string& g : all_texts(day, "<li", "</li>")) shown.push_back(date + " " + without_blanks(g));
        // A decided game's winner is the name in its i.
        for (std::size_t li = day.find("<li"); li != std::string::npos; li = day.find("<li", li + 1)) {
            const std::string line = day.substr(li, day.find("</li>", li) - li);
            std::smatch m;
            ASSERT_TRUE(std::regex_search(line, m, std::regex("<b>(\\d+):(\\d+)")));
            const int home = std::stoi(m[1]), guest = std::stoi(m[2]);
            const std::vector<std::string> winner = all_texts(line, "<i>", "</i>");
            if (home == guest) {
                EXPECT_TRUE(winner.empty()) << line;
                EXPECT_EQ(line.rfind("<li class=\"d\">", 0), 0u) << line;
                continue;
            }
            ASSERT_EQ(winner.size(), 1u) << line;
            // The fixture's names hold no '-'.
            const std::string names = strip_tags(line.substr(0, line.find("<b>")));
            const std::size_t dash = names.find('-');
            EXPECT_EQ(winner[0], home > guest ? names.substr(0, dash) : names.substr(dash + 1)) << line;
        }
    }
    EXPECT_EQ(dates, (std::vector<std::string>{"20.12", "28.12", "28.12", "2.1", "4.1", "12.1"}));
    std::vector<std::string> stored;
    for (const DayRecord& record : fixture_season()) {
        if (record.is_sentinel()) continue;
        for (const GameSlot& slot : record.games) {
            if (slot.is_empty()) continue;
            stored.push_back(std::to_string(record.day) + "." + std::to_string(record.month) + " " +
                             without_blanks(slot.home.str() + "-" + slot.guest.str() + std::to_string(slot.home_score) +
                                            ":" + std::to_string(slot.guest_score) + slot.overtime.str()));
        }
    }
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, stored);
    EXPECT_EQ(shown.size(), 13u);
    EXPECT_NE(dom.find("<details open=\"\"><summary>December</summary>"), std::string::npos);
}

// Every game line, in the results and in the teams' lists, is laid out as one line at a
// desktop's width with its score bold beside the names: checked from a page that holds
// the season's page in a frame (the season's page itself runs no script).
TEST_F(PageTest, EachGameLineIsOneLineWithItsScoreInBold) {
    const std::filesystem::path frame = t.folder / "lines.html";
    test::write_file(frame, "<!DOCTYPE html><html><body><iframe id=\"f\" src=\"" + url_of(page) +
                                "\" style=\"width:1280px;height:900px\"></iframe><script>"
                                "addEventListener('load',function(){var d=document.getElementById('f').contentDocument,"
                                "w=d.defaultView,n=0,bad=[];"
                                "d.querySelectorAll('ul.games li,ol.screen li').forEach(function(li){n++;"
                                "var s=li.querySelector('b'),h=parseFloat(w.getComputedStyle(li).lineHeight);"
                                "if(li.getClientRects().length!=1||li.getBoundingClientRect().height>1.5*h||!s||"
                                "w.getComputedStyle(s).display!='inline'||w.getComputedStyle(s).fontWeight!='700'||"
                                "s.getClientRects().length!=1)bad.push(li.textContent);});"
                                "document.body.setAttribute('data-lines',n+' '+bad.length+' '+bad.join('|'));});"
                                "</script></body></html>");
    const std::string dom = dump_dom(t.folder, url_of(frame), {"--allow-file-access-from-files"});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dom, m, std::regex("data-lines=\"(\\d+) (\\d+) ?([^\"]*)\""))) << dom.substr(0, 400);
    // 13 games in the results, and in the teams' lists twice but for the game of Fjord Lions
    // with itself.
    EXPECT_EQ(m[1].str(), "38");
    EXPECT_EQ(m[2].str(), "0") << m[3].str();
}

#ifdef KORVEL_HAVE_PNG
struct Picture {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<unsigned char> rgb;
};

Picture read_png(const std::filesystem::path& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
    image.format = PNG_FORMAT_RGB;
    picture.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) return {};
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

// Pixels of a clear colour (not grey, white or black) in rows top to bottom, by hue in
// twelve steps: the lines of a chart, not its text or axes.
std::map<int, int> coloured_pixels(const Picture& p, unsigned top, unsigned bottom) {
    std::map<int, int> hues;
    for (unsigned y = top; y < std::min(bottom, p.height); ++y) {
        for (unsigned x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.rgb[(std::size_t{y} * p.width + x) * 3];
            const int r = px[0], g = px[1], b = px[2];
            const int high = std::max({r, g, b}), low = std::min({r, g, b});
            if (high - low < 60) continue;
            int hue = 0;
            if (high == r) hue = (60 * (g - b) / (high - low) + 360) % 360;
            else if (high == g) hue = 60 * (b - r) / (high - low) + 120;
            else hue = 60 * (r - g) / (high - low) + 240;
            ++hues[hue / 30];
        }
    }
    return hues;
}
#endif

// A page that shows the season's page in a frame of a phone's size and notes how wide its
// content is (the season's page itself runs no script).
std::string frame_page(const test::Scratch& folder, const std::filesystem::path& page, const std::string& fragment) {
    const std::filesystem::path frame = folder / "frame.html";
    test::write_file(frame, "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" src=\"" + url_of(page) +
                                fragment +
                                "\" style=\"border:0;width:390px;height:844px\"></iframe><script>"
                                "addEventListener('load',function(){var d=document.getElementById('f').contentDocument;"
                                "document.body.setAttribute('data-widths',d.scrollingElement.scrollWidth+' '+"
                                "d.documentElement.clientWidth);});</script></body></html>");
    return url_of(frame);
}

TEST_F(PageTest, ScreenshotsAtPhoneAndDesktopWidthDrawTheChartsWithinThePhone) {
    const std::filesystem::path out = KORVEL_BINARY_DIR;
    struct Shot {
        const char* name;
        const char* size;
        unsigned width;
    };
    for (const Shot& shot :
         {Shot{"korvelweb-phone.png", "390,844", 390}, Shot{"korvelweb-desktop.png", "1280,900", 1280}}) {
        std::filesystem::remove(out / shot.name);
        const test::ProgramRun run =
            chromium(t.folder, {"--hide-scrollbars", "--screenshot=" + (out / shot.name).string(),
                                std::string("--window-size=") + shot.size, url_of(page)});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        ASSERT_TRUE(std::filesystem::exists(out / shot.name)) << run.err;
#ifdef KORVEL_HAVE_PNG
        const Picture picture = read_png(out / shot.name);
        EXPECT_EQ(picture.width, shot.width);
#endif
    }
    // The page laid out in a phone's width is no wider than it.
    const std::string framed = frame_page(t.folder, page, "");
    const std::string dom = dump_dom(t.folder, framed, {"--allow-file-access-from-files"});
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dom, m, std::regex("data-widths=\"(\\d+) (\\d+)\""))) << dom.substr(0, 400);
    EXPECT_LE(std::stoi(m[1]), std::stoi(m[2])) << "content width and viewport width";
    EXPECT_GT(std::stoi(m[2]), 300);
#ifdef KORVEL_HAVE_PNG
    // Each chart, scrolled to the top of the phone's frame, is drawn in several colours.
    for (const char* kind : {"nba", "nhl", "football"}) {
        const std::filesystem::path shot = out / (std::string("korvelweb-chart-") + kind + ".png");
        std::filesystem::remove(shot);
        const test::ProgramRun run =
            chromium(t.folder, {"--allow-file-access-from-files", "--screenshot=" + shot.string(),
                                "--window-size=390,844", frame_page(t.folder, page, std::string("#race-") + kind)});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const Picture picture = read_png(shot);
        ASSERT_EQ(picture.width, 390u) << kind;
        const std::map<int, int> hues = coloured_pixels(picture, 0, 200);  // the plot, above the legend
        int pixels = 0;
        for (const auto& [hue, count] : hues) pixels += count;
        EXPECT_GE(hues.size(), 3u) << kind;
        EXPECT_GT(pixels, 300) << kind;
    }
#endif
}

// ---- A season of ties: equal points broken by goal difference (Alpha, Bravo, Charlie),
// by goals (Echo, India), by wins in NHL (Charlie above Juliet, Foxtrot above Echo), by
// name (Golf and Hotel, listed the other way round, play no game), and a break of twelve
// weeks between 8.9 and 1.12.

const std::vector<std::string> TIE_TEAMS = {"Delta",   "Bravo",   "Echo",  "Alpha", "Juliet",
                                            "Charlie", "Foxtrot", "India", "Hotel", "Golf"};

std::vector<DayRecord> tie_season() {
    return {
        day_of(1, 9,
               {game("Alpha", "Bravo", 2, 0), game("Charlie", "Delta", 1, 0), game("Echo", "Foxtrot", 3, 3),
                game("India", "Juliet", 0, 0)}),
        day_of(8, 9,
               {game("Bravo", "Charlie", 3, 0), game("Delta", "Echo", 2, 2), game("Foxtrot", "Alpha", 0, 1),
                game("Juliet", "India", 1, 1)}),
        day_of(
            1, 12,
            {game("Charlie", "Echo", 2, 1, "OT"), game("Delta", "Bravo", 1, 2, "OT"), game("India", "Juliet", 0, 1)}),
        day_of(8, 12, {game("Foxtrot", "Delta", 2, 0)}),
    };
}

class TiePage : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_CHROMIUM();
        test::write_team_list(t.session.team_list_path(), TIE_TEAMS);
        test::write_results(t.session.results_path(), tie_season());
        ASSERT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
        page = t.session.file("season.html");
    }
    test::ScreenTest t;
    std::filesystem::path page;
};

TEST_F(TiePage, EqualFiguresAreOrderedAsTheLeaguesBreakTiesWithKorvel2sFigures) {
    const std::string dom = dump_dom(t.folder, url_of(page));
    const std::map<TableKind, std::vector<std::string>> expected = {
        {TableKind::football,
         {"Alpha", "Bravo", "Charlie", "Juliet", "Foxtrot", "Echo", "India", "Delta", "Golf", "Hotel"}},
        {TableKind::nhl, {"Alpha", "Bravo", "Charlie", "Juliet", "Foxtrot", "Echo", "India", "Delta", "Golf", "Hotel"}},
        {TableKind::nba, {"Alpha", "Juliet", "Bravo", "Charlie", "Foxtrot", "Delta", "Echo", "Golf", "Hotel", "India"}},
    };
    for (const auto& [key, kind] : KINDS) {
        const std::vector<std::string> names = expect_korvel2_figures(dom, t.session.folder, key, word_of(kind));
        EXPECT_EQ(names, expected.at(kind)) << word_of(kind);
        EXPECT_EQ(names, league_names(t.session.folder, kind)) << word_of(kind);
    }
    // Under each table, how its ties are broken.
    const std::vector<std::string> ties =
        all_texts(element(dom, "<section id=\"standings\">", "</section>"), "<p class=\"ties\"", "</p>");
    ASSERT_EQ(ties.size(), 3u);
    EXPECT_NE(ties[0].find("equal shares by wins (W), then by name"), std::string::npos) << ties[0];
    EXPECT_NE(ties[1].find("equal points by wins (W), then by goal difference"), std::string::npos) << ties[1];
    EXPECT_NE(ties[2].find("equal points by goal difference (GD = F - A), then by goals scored (F)"), std::string::npos)
        << ties[2];
}

// Each line of the places chart names its team at both ends and ends at its final place;
// the figure chart's axis goes up in round steps and marks the leader's line.
TEST_F(TiePage, TheRaceNamesEveryLineAtBothEndsAndMarksTheLeader) {
    const std::string dom = dump_dom(t.folder, url_of(page));
    const std::vector<std::string> order = league_names(t.session.folder, TableKind::football);
    const std::string places = element(dom, "<figure class=\"chart places\" id=\"race-football\"", "</figure>");
    std::map<std::string, std::pair<std::string, std::string>> ends;  // name: place at the end, name at the start
    for (std::size_t at = places.find("<g class=\"line"); at != std::string::npos;
         at = places.find("<g class=\"line", at + 1)) {
        const std::string line = places.substr(at, places.find("</g>", at) - at);
        const std::string name = all_texts(line, "<title", "</title>").at(0);
        EXPECT_EQ(all_texts(line, "<text class=\"name end\"", "</text>").at(0), name);
        ends[name] = {all_texts(line, "<text class=\"place\"", "</text>").at(0),
                      all_texts(line, "<text class=\"name start\"", "</text>").at(0)};
    }
    ASSERT_EQ(ends.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(ends[order[i]].first, std::to_string(i + 1)) << order[i];
        EXPECT_EQ(ends[order[i]].second, order[i]);
    }
    const std::string figure = element(dom, "<figure class=\"chart figure\" id=\"race-football-figure\"", "</figure>");
    const std::string leader = element(figure, "<g class=\"line leader ", "</g>");
    EXPECT_EQ(all_texts(leader, "<title", "</title>").at(0), order[0]);
    EXPECT_EQ(all_texts(leader, "<text class=\"place\"", "</text>").at(0), "6") << "its points";
    std::vector<long> steps;
    for (const std::string& step : all_texts(figure, "<text class=\"tick step\"", "</text>"))
        steps.push_back(std::stol(step));
    EXPECT_EQ(steps, (std::vector<long>{0, 2, 4, 6})) << "the most points are 6";
    const std::string nba = element(dom, "<figure class=\"chart figure\" id=\"race-nba-figure\"", "</figure>");
    steps.clear();
    for (const std::string& step : all_texts(nba, "<text class=\"tick step\"", "</text>"))
        steps.push_back(std::stol(step));
    EXPECT_EQ(steps, (std::vector<long>{0, 20, 40, 60, 80, 100}));
}

// Rendered positions: a tick at the start of each month from September to December, and
// the game days of each line as far apart as their dates, across the break too.
TEST_F(TiePage, TheRaceSpacesGameDaysByTheirDatesWithATickAtEveryMonth) {
    const std::string out = measure(
        t.folder, page, 1280,
        "var c=d.getElementById('race-football'),s=c.querySelector('svg'),m=s.getScreenCTM(),r=[];"
        "c.querySelectorAll('text.month').forEach(function(e){r.push(e.textContent+' '+e.getAttribute('data-day')+' '+"
        "(e.getBoundingClientRect().left-s.getBoundingClientRect().left));});"
        "var l=c.querySelector('.line polyline'),x=[];for(var i=0;i<l.points.numberOfItems;i++)"
        "x.push(l.points.getItem(i).x*m.a+m.e-s.getBoundingClientRect().left);"
        "return r.join(',')+';'+x.join(',');");
    const std::vector<std::string> parts = split(out, ';');
    ASSERT_EQ(parts.size(), 2u) << out;
    std::vector<std::string> months;
    std::vector<double> tick_x;
    for (const std::string& tick : split(parts[0], ',')) {
        std::istringstream words(tick);
        std::string month, day;
        double x = 0;
        words >> month >> day >> x;
        months.push_back(month + " " + day);
        tick_x.push_back(x);
    }
    ASSERT_EQ(months, (std::vector<std::string>{"Sep 0", "Oct 30", "Nov 61", "Dec 91"})) << out;
    const double per_day = (tick_x[3] - tick_x[0]) / 91;
    EXPECT_GT(per_day, 3.0) << "122 days over some 600 pixels";
    EXPECT_NEAR(tick_x[1] - tick_x[0], 30 * per_day, 1.5);
    EXPECT_NEAR(tick_x[2] - tick_x[0], 61 * per_day, 1.5);
    std::vector<double> x;
    for (const std::string& v : split(parts[1], ',')) x.push_back(std::stod(v));
    ASSERT_EQ(x.size(), 4u) << "a point a game day: 1.9, 8.9, 1.12, 8.12";
    // The line's points stand at days 0, 7, 91 and 98 of the calendar (the month labels 4
    // pixels right of their ticks).
    const double start = tick_x[0] - 4;
    const double days[] = {0, 7, 91, 98};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(x[i] - start, days[i] * per_day, 1.5) << "point " << i;
    EXPECT_NEAR((x[2] - x[1]) / (x[1] - x[0]), 12.0, 0.5) << "84 days of break against 7";
}

// At a phone's width the page is no wider than the phone, the charts keep their size and
// scroll in their box with text of at least 12 pixels, and the standings scroll under
// their place and team columns, which stay in view.
TEST_F(TiePage, AtAPhonesWidthTheChartsScrollAndTheirTextStaysReadable) {
    const std::string out = measure(
        t.folder, page, 390,
        "var f=[];d.querySelectorAll('.chart text,.legend,.ties,figcaption,.race-kind>label').forEach(function(e){"
        "f.push(parseFloat(w.getComputedStyle(e).fontSize));});"
        "var box=d.querySelector('#race-football .chart-scroll'),svg=box.querySelector('svg');"
        "var sc=d.querySelector('.scroll'),row=sc.querySelector('tbody tr'),cells=row.querySelectorAll('td');"
        "var before=[cells[0].getBoundingClientRect().left,cells[1].getBoundingClientRect().left,"
        "cells[4].getBoundingClientRect().left];sc.scrollLeft=200;"
        "var after=[cells[0].getBoundingClientRect().left,cells[1].getBoundingClientRect().left,"
        "cells[4].getBoundingClientRect().left];"
        "return [Math.min.apply(null,f),f.length,d.scrollingElement.scrollWidth,d.documentElement.clientWidth,"
        "svg.getBoundingClientRect().width,box.scrollWidth>box.clientWidth?1:0,sc.scrollLeft,"
        "after[0]-before[0],after[1]-before[1],after[2]-before[2]].join(' ');");
    std::istringstream in(out);
    double smallest = 0, texts = 0, page_width = 0, viewport = 0, chart = 0, scrolls = 0, scrolled = 0;
    double place_moved = 0, team_moved = 0, figure_moved = 0;
    in >> smallest >> texts >> page_width >> viewport >> chart >> scrolls >> scrolled >> place_moved >> team_moved >>
        figure_moved;
    ASSERT_TRUE(in) << out;
    EXPECT_GE(smallest, 12.0) << "of " << texts << " texts";
    EXPECT_GT(texts, 100);
    EXPECT_LE(page_width, viewport);
    EXPECT_GT(viewport, 300);
    EXPECT_EQ(chart, 1060) << "drawn at its size, not shrunk";
    EXPECT_EQ(scrolls, 1) << "the chart scrolls in its box";
    EXPECT_GT(scrolled, 0) << "the standings scroll sideways";
    EXPECT_EQ(place_moved, 0);
    EXPECT_EQ(team_moved, 0);
    EXPECT_EQ(figure_moved, -scrolled);
}

// A result's colour: green a win, grey a draw, red a defeat, in the badges, the teams'
// lists and the results (a decided game's line red with its winner's name green, a draw's
// line grey with no winner).
TEST_F(TiePage, WinsDrawsAndDefeatsCarryTheirClassesAndColours) {
    const std::string out = measure(
        t.folder, page, 1280,
        "function c(e){return w.getComputedStyle(e).color;}"
        "function b(e){return w.getComputedStyle(e).backgroundColor;}var r=[];"
        "d.querySelectorAll('td.last .r,.strip .r').forEach(function(e){r.push('badge '+e.className.replace('r ','')+"
        "' '+e.textContent.charAt(0)+' '+b(e));});"
        "d.querySelectorAll('ol.screen li').forEach(function(e){r.push('team '+e.className+' - '+c(e));});"
        "d.querySelectorAll('ul.games li').forEach(function(e){var i=e.querySelector('i');"
        "r.push('game '+(e.className||'decided')+' - '+c(e));if(i)r.push('winner '+(e.className||'decided')+' - "
        "'+c(i));});"
        "return r.join(';');");
    const auto colour_of = [](const std::string& css) {
        int r = 0, g = 0, b = 0;
        if (std::sscanf(css.c_str(), "rgb(%d, %d, %d)", &r, &g, &b) != 3) return std::string("? ") + css;
        if (std::max({r, g, b}) - std::min({r, g, b}) < 40) return std::string("grey");
        if (g > r + 40 && g > b) return std::string("green");
        if (r > g + 60 && r > b + 60) return std::string("red");
        return "? " + css;
    };
    std::map<std::string, std::map<std::string, int>> seen;  // what and class: colours met
    for (const std::string& item : split(out, ';')) {
        std::istringstream words(item);
        std::string what, cls, letter, css;
        words >> what >> cls >> letter;
        std::getline(words, css);
        css.erase(0, css.find_first_not_of(' '));
        ++seen[what + " " + cls + (what == "badge" ? " " + letter : "")][colour_of(css)];
    }
    // Every badge's letter goes with its class: no other pair is met.
    const std::map<std::string, std::string> wanted = {
        {"badge w W", "green"},  {"badge d D", "grey"},       {"badge l L", "red"},
        {"team w", "green"},     {"team d", "grey"},          {"team l", "red"},
        {"game decided", "red"}, {"winner decided", "green"}, {"game d", "grey"},
    };
    for (const auto& [what, colour] : wanted) {
        ASSERT_TRUE(seen.count(what)) << what << " in " << out.substr(0, 300);
        EXPECT_EQ(seen[what], (std::map<std::string, int>{{colour, seen[what][colour]}})) << what;
    }
    for (const auto& [what, colours] : seen) EXPECT_TRUE(wanted.count(what)) << what;
}

double hue_of(int r, int g, int b) {
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == low) return 0;
    const double span = high - low;
    double hue = high == r ? 60 * (g - b) / span : high == g ? 60 * (b - r) / span + 120 : 60 * (r - g) / span + 240;
    return hue < 0 ? hue + 360 : hue;
}

// 32 teams: a colour of its own for every line, and the lines of neighbours in the final
// table a clear step of hue apart, in each kind's places chart.
TEST(PageOf32Teams, EveryLineHasAColourOfItsOwnAndNeighboursStandFarApartInHue) {
    NEED_CHROMIUM();
    test::ScreenTest t;
    std::vector<std::string> names;
    for (int i = 0; i < 32; ++i) names.push_back("Team " + std::to_string(100 + i).substr(1));
    std::vector<GameSlot> first, second;
    for (std::size_t k = 0; k < 16; ++k) {
        first.push_back(game(names[2 * k], names[2 * k + 1], static_cast<int>(k % 5) + 1, 0));
        second.push_back(game(names[2 * k + 1], names[(2 * k + 2) % 32], static_cast<int>(k % 3), 1));
    }
    test::write_team_list(t.session.team_list_path(), names);
    test::write_results(t.session.results_path(), {day_of(1, 10, first), day_of(15, 10, second)});
    ASSERT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
    const std::string out = measure(
        t.folder, t.session.file("season.html"), 1280,
        "var r=[];['nba','nhl','football'].forEach(function(k){"
        "d.querySelectorAll('#race-'+k+' .line').forEach(function(g){r.push(k+' '+"
        "g.querySelector('text.place').textContent+' '+w.getComputedStyle(g.querySelector('polyline')).stroke);});});"
        "return r.join(';');");
    std::map<std::string, std::map<int, std::string>> strokes;  // kind: rank, colour
    for (const std::string& item : split(out, ';')) {
        std::istringstream words(item);
        std::string kind, colour;
        int place = 0;
        words >> kind >> place;
        std::getline(words, colour);
        strokes[kind][place] = colour;
    }
    ASSERT_EQ(strokes.size(), 3u) << out.substr(0, 300);
    for (const auto& [kind, colours] : strokes) {
        ASSERT_EQ(colours.size(), 32u) << kind;
        std::vector<std::string> distinct;
        for (const auto& [place, colour] : colours) distinct.push_back(colour);
        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end()) << kind << ": two lines of one colour";
        std::map<int, double> hues;
        for (const auto& [place, colour] : colours) {
            int r = 0, g = 0, b = 0;
            ASSERT_EQ(std::sscanf(colour.c_str(), " rgb(%d, %d, %d)", &r, &g, &b), 3) << colour;
            hues[place] = hue_of(r, g, b);
        }
        for (int place = 1; place < 32; ++place) {
            const double step = std::fabs(hues[place] - hues[place + 1]);
            EXPECT_GE(std::min(step, 360 - step), 100.0) << kind << ": places " << place << " and " << place + 1;
        }
    }
}

// A real season end to end: imported from its published results by the built korvelimport,
// its page made by the built korvelweb for one table under its own title; the table on
// the page is the season's published final table, place by place and figure by figure
// (Manchester United above Chelsea on 66 points, by goal difference).
TEST(RealSeason, ThePremierLeague2019To20PageShowsItsPublishedTable) {
    NEED_CHROMIUM();
    test::Scratch folder;
    const std::string data = std::string(KORVEL_SOURCE_DIR) + "/tests/data/";
    const test::ProgramRun import =
        test::run_program(KORVELIMPORT_PATH, folder.path(), "", {data + "en.1.2019-20.json"});
    ASSERT_EQ(import.exit_code, 0) << import.out << import.err;
    const test::ProgramRun web = test::run_program(
        KORVELWEB_PATH, folder.path(), "", {"--tables", "football", "--title", "English Premier League 2019/20"});
    ASSERT_EQ(web.exit_code, 0) << web.out << web.err;
    EXPECT_EQ(web.out, "Wrote season.html: 115 days, 380 games, 20 teams\n");
    const std::string dom = dump_dom(folder, url_of(folder / "season.html"));
    EXPECT_EQ(all_texts(element(dom, "<head>", "</head>"), "<title", "</title>"),
              std::vector<std::string>{"English Premier League 2019/20"});
    EXPECT_EQ(all_texts(dom, "<h1", "</h1>"), std::vector<std::string>{"English Premier League 2019/20"});
    EXPECT_EQ(dom.find("standings nba"), std::string::npos);
    EXPECT_EQ(dom.find("standings nhl"), std::string::npos);
    EXPECT_EQ(dom.find("id=\"race-nba"), std::string::npos);
    EXPECT_EQ(dom.find("id=\"race-nhl"), std::string::npos);
    EXPECT_NE(dom.find("id=\"race-football\""), std::string::npos);
    const std::vector<PageRow> rows = page_rows(dom, "football");
    std::vector<std::vector<std::string>> published;
    for (const std::string& line : split(test::read_file(data + "en.1.2019-20-table.txt"), '\n')) {
        if (!line.empty() && line[0] != '#') published.push_back(split(line, '\t'));
    }
    ASSERT_EQ(published.size(), 20u);
    ASSERT_EQ(rows.size(), published.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::vector<std::string>& p = published[i];
        ASSERT_EQ(p.size(), 8u);
        EXPECT_EQ(rows[i].place, p[0]);
        EXPECT_EQ(rows[i].name, p[1]) << "place " << p[0];
        EXPECT_EQ(rows[i].figures, std::vector<std::string>(p.begin() + 2, p.end())) << p[1];
        const long difference = std::stol(p[5]) - std::stol(p[6]);
        EXPECT_EQ(rows[i].difference,
                  std::vector<std::string>{(difference > 0 ? "+" : "") + std::to_string(difference)});
    }
    EXPECT_EQ(rows.at(2).name, "Manchester United");
    EXPECT_EQ(rows.at(3).name, "Chelsea FC");
}

// --title and --tables as built: a bad value is one line on standard error and exit code
// 2, with nothing written; good ones give the title, escaped, and the tables in their order.
TEST(KorvelwebOptions, BadTitlesAndTableListsAreRefusedAndGoodOnesShapeThePage) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", TIE_TEAMS);
    test::write_results(folder / "results.kln", tie_season());
    const std::string see = "; see 'korvelweb --help'\n";
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--tables", "soccer"}, "--tables: 'soccer' is not a table (football, nhl or nba, comma-separated)"},
        {{"--tables", "Football"}, "--tables: 'Football' is not a table (football, nhl or nba, comma-separated)"},
        {{"--tables", "nhl,"}, "--tables: '' is not a table (football, nhl or nba, comma-separated)"},
        {{"--tables", ""}, "option '--tables' needs a value (LIST)"},
        {{"--tables", "football,nba,football"}, "--tables names football twice"},
        {{"--title", ""}, "option '--title' needs a value (TEXT)"},
        {{"--title", "Cup\tFinal"}, "--title holds a control character"},
        {{"--title", "Cup \xc2\x85"}, "--title holds a control character"},
        {{"--title", "Cup \xff"}, "--title is not UTF-8"},
    };
    for (const Case& c : cases) {
        const test::ProgramRun run = test::run_program(KORVELWEB_PATH, folder.path(), "", c.arguments);
        EXPECT_EQ(run.exit_code, 2) << c.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "korvelweb: " + c.err + see);
        EXPECT_FALSE(std::filesystem::exists(folder / "season.html")) << c.err;
    }
    const test::ProgramRun run = test::run_program(KORVELWEB_PATH, folder.path(), "",
                                                   {"--tables", "nhl,football", "--title", "<Cup> & 'Co' \xc3\x85"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string page = test::read_file(folder / "season.html");
    EXPECT_NE(page.find("<title>&lt;Cup&gt; &amp; &#39;Co&#39; \xc3\x85</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>&lt;Cup&gt; &amp; &#39;Co&#39; \xc3\x85</h1>"), std::string::npos);
    const auto at = [&page](const char* text) { return page.find(text); };
    EXPECT_EQ(at("standings nba"), std::string::npos);
    EXPECT_EQ(at("id=\"race-nba"), std::string::npos);
    EXPECT_LT(at("standings nhl"), at("standings football"));
    EXPECT_LT(at("standings football"), at("id=\"race-nhl\""));
    EXPECT_LT(at("id=\"race-nhl\""), at("id=\"race-football\""));
}

TEST(PageOfHostileNames, ShowsTheNamesAsTextAndMakesNoElementFromThem) {
    NEED_CHROMIUM();
    const std::vector<std::string> names = {"<script>alert(1)</script>",
                                            "\"><img src=x onerror=alert(1)>",
                                            "<svg onload=alert(1)>",
                                            "</title><style>*{display:none}</style>",
                                            "Tom & 'Jerry'",
                                            "\x1b[31mRed\aBell",
                                            "<!-- x"};
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), names);
    std::vector<DayRecord> season = {day_of(1, 10, {})};
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        season.push_back(
            day_of(static_cast<int>(i) + 2, 10, {game(names[i], names[i + 1], 2, static_cast<int>(i) % 3, "OT")}));
    test::write_results(t.session.results_path(), season);
    ASSERT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
    const std::string dom = dump_dom(t.folder, url_of(t.session.file("season.html")));
    EXPECT_EQ(dom.find("<script"), std::string::npos);
    EXPECT_EQ(dom.find("<img"), std::string::npos);
    EXPECT_EQ(dom.find("<!-- x"), std::string::npos);
    EXPECT_EQ(std::count(dom.begin(), dom.end(), '\x1b'), 0);
    // No tag carries an event attribute, and the only style element is the page's own.
    const std::regex tag("<[a-zA-Z][^>]*>");
    for (std::sregex_iterator it(dom.begin(), dom.end(), tag), end; it != end; ++it) {
        EXPECT_FALSE(std::regex_search(it->str(), std::regex("\\son[a-z]+\\s*="))) << it->str();
    }
    std::size_t styles = 0;
    for (std::size_t at = dom.find("<style"); at != std::string::npos; at = dom.find("<style", at + 1)) ++styles;
    EXPECT_EQ(styles, 1u);
    // Every name shows as its text, control characters as "?", in its section's heading.
    const std::vector<std::string> headings =
        all_texts(element(dom, "<section id=\"teams\">", "</section>"), "<h3", "</h3>");
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(shown_text(name, Display::page));
    EXPECT_EQ(headings, expected);
}

// Where a name ends in a right-to-left override, every line that shows it still reads in
// order: each name (one piece) and each character beside it stand left to right as they
// are written, so "Lions-Tigers 7:1" never shows as "1:7". The same page with the names'
// isolation taken out does show them turned round, so the check sees what it is for; and
// wherever else on the page the name stands, it stands isolated.
TEST(PageOfBidiNames, ANameEndingInARightToLeftOverrideTurnsNothingBesideItRound) {
    NEED_CHROMIUM();
    const std::string tigers = "Tigers\xe2\x80\xae";
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), {"Lions", tigers, "Bears"});
    test::write_results(t.session.results_path(),
                        {day_of(30, 2, {}), day_of(3, 10, {game("Lions", tigers, 7, 1)}),
                         day_of(5, 10, {game(tigers, "Bears", 2, 3, "OT"), game("Bears", "Lions", 4, 4)})});
    ASSERT_EQ(write_season_page(t.console, t.session.folder, "season.html"), 0);
    const std::filesystem::path page = t.session.file("season.html");
    const std::string script =
        "var bad=[],n=0;"
        "function x(r){return Math.round(r.getBoundingClientRect().left);}"
        "d.querySelectorAll('ul.games li,ol.screen li,td.team,h3,p.run-line').forEach(function(line){"
        "if(line.textContent.indexOf('Tigers')<0)return;n++;var xs=[],last=null;"
        "var walk=d.createTreeWalker(line,NodeFilter.SHOW_TEXT);"
        "for(var node=walk.nextNode();node;node=walk.nextNode()){"
        "var name=node.parentNode.closest('bdi');"
        "if(name){if(name!==last)xs.push(x(name));last=name;continue;}"
        "for(var i=0;i<node.data.length;i++){if(node.data[i]===' ')continue;"
        "var r=d.createRange();r.setStart(node,i);r.setEnd(node,i+1);xs.push(x(r));}}"
        "for(var k=1;k<xs.length;k++)if(xs[k]<=xs[k-1]){bad.push(line.textContent+' at '+xs.join(','));break;}});"
        "var labels=0,plain=0;d.querySelectorAll('svg text.name').forEach(function(l){labels++;"
        "var s=l.querySelector('tspan');if(s&&w.getComputedStyle(s).unicodeBidi==='isolate')plain++;});"
        // Wherever else the name stands, in any section: isolated, or a tooltip of its own.
        "var all=d.createTreeWalker(d.body,NodeFilter.SHOW_TEXT);"
        "for(var t=all.nextNode();t;t=all.nextNode()){if(t.data.indexOf('Tigers')<0)continue;"
        "var p=t.parentNode;if(p.closest('bdi')||p.localName==='title')continue;"
        "if(p.localName==='tspan'&&w.getComputedStyle(p).unicodeBidi==='isolate')continue;"
        "bad.push('not isolated in '+p.localName+': '+t.data);}"
        "return n+' lines, '+labels+' labels, '+plain+' isolated; '+bad.join(' | ');";
    // Nothing after "; ": no line turned round, no name stands without isolation.
    const std::string out = measure(t.folder, page, 1280, script);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(out, m, std::regex("(\\d+) lines, (\\d+) labels, (\\d+) isolated; "))) << out;
    EXPECT_GE(std::stoi(m[1]), 8) << "the results, the teams' lists, the tables, a heading and a run";
    EXPECT_GT(std::stoi(m[2]), 0);
    EXPECT_EQ(m[2], m[3]) << "every chart label isolates its name";

    std::string bare = test::read_file(page);
    for (const char* tag : {"<bdi>", "</bdi>"}) {
        for (std::size_t at = bare.find(tag); at != std::string::npos; at = bare.find(tag, at))
            bare.erase(at, std::strlen(tag));
    }
    const std::filesystem::path unisolated = t.folder / "unisolated.html";
    test::write_file(unisolated, bare);
    const std::string turned = measure(t.folder, unisolated, 1280, script);
    EXPECT_NE(turned.find(" | "), std::string::npos) << "without isolation, more than one line turns round";
}

}  // namespace
}  // namespace korvel
