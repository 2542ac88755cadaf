// season.html in a real browser: headless Chromium reads the page of a fixture season and
// its DOM is compared with what korvel2 shows and writes for the same season. CI installs
// Chromium; elsewhere these tests skip when it is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#ifdef KORVEL_HAVE_PNG
#include <png.h>
#endif

#include "common/text.h"
#include "manager/operations.h"
#include "support/run_program.h"
#include "support/screen.h"
#include "tools/korvelweb/web_run.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

std::string chromium_path() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser", "/snap/bin/chromium"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// Skips where Chromium is truly missing, but never on CI, which installs it.
#define NEED_CHROMIUM()                                                                  \
    do {                                                                                 \
        if (chromium_path().empty()) {                                                   \
            if (std::getenv("CI") != nullptr) FAIL() << "chromium is missing on CI";     \
            GTEST_SKIP() << "chromium is not installed";                                 \
        }                                                                                \
    } while (false)

// One headless Chromium run with its own profile, so that runs in parallel do not meet.
test::ProgramRun chromium(const test::Scratch& folder, std::vector<std::string> arguments) {
    std::vector<std::string> all = {"--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                    "--disable-extensions", "--user-data-dir=" + (folder / "profile").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test::run_program(chromium_path(), folder.path(), "", all, 120);
}

std::string url_of(const std::filesystem::path& file) { return "file://" + file.string(); }

std::string dump_dom(const test::Scratch& folder, const std::string& url, std::vector<std::string> extra = {}) {
    extra.push_back("--dump-dom");
    extra.push_back(url);
    const test::ProgramRun run = chromium(folder, extra);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("</html>"), std::string::npos) << run.err;
    return run.out;
}

std::string unescape(std::string text) {
    static const std::vector<std::pair<std::string, std::string>> entities = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\xc2\xa0"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + character.size()))
            text.replace(at, entity.size(), character);
    }
    return text;
}

std::string strip_tags(const std::string& html) {
    std::string text;
    bool in_tag = false;
    for (char c : html) {
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) text.push_back(c);
    }
    return unescape(text);
}

// The part of the DOM from the element that opens with `open` to the first `close` after it.
std::string element(const std::string& dom, const std::string& open, const std::string& close) {
    const std::size_t from = dom.find(open);
    if (from == std::string::npos) return {};
    const std::size_t to = dom.find(close, from);
    return dom.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The texts of every element opened by `open` (up to its `close`) in order.
std::vector<std::string> all_texts(const std::string& html, const std::string& open, const std::string& close) {
    std::vector<std::string> texts;
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        const std::size_t start = html.find('>', at) + 1;
        texts.push_back(strip_tags(html.substr(start, html.find(close, start) - start)));
    }
    return texts;
}

std::string without_blanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// ---- The fixture: a hockey season over the new year, overtime games, draws, ties that the
// ordering passes rotate, an accent, a name of 31 characters, a team without games.

const std::vector<std::string> TEAMS = {"Åland Seals",  "Borealis", "Cold Harbour", "A team name of 31 characters..",
                                        "Drift",        "Eskers",   "Fjord Lions",  "Glacier"};

std::vector<DayRecord> fixture_season() {
    return {
        day_of(30, 2, {}),
        day_of(20, 12, {game("Åland Seals", "Borealis", 3, 2), game("Drift", "Eskers", 1, 1),
                        game("Cold Harbour", TEAMS[3], 2, 3, "OT")}),
        day_of(28, 12, {game("Cold Harbour", "Åland Seals", 4, 1), game("Eskers", "Borealis", 2, 2, "OT")}),
        day_of(2, 1, {game("Åland Seals", "Drift", 2, 1, "OT"), game(TEAMS[3], "Fjord Lions", 0, 0)}),
        day_of(4, 1, {game(TEAMS[3], "Åland Seals", 0, 5), game("Borealis", "Cold Harbour", 6, 1),
                      game("Fjord Lions", "Drift", 33, 2)}),
        day_of(28, 12, {game("Drift", "Borealis", 3, 4)}),
        day_of(12, 1, {game("Borealis", "Eskers", 2, 3), game("Eskers", "Fjord Lions", 1, 0, "OT"),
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

    // The rows korvel2 writes to schedule.tbl for the table of all teams of one kind.
    std::vector<std::string> schedule_rows(char kind) {
        test::ScreenTest k;
        k.session.folder = t.session.folder;
        k.type(std::string("1\n") + kind + "\n" + std::string(10, '\n'));
        make_tables(k.session);
        std::vector<std::string> rows;
        std::string text = test::read_file(t.session.file("schedule.tbl"));
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            rows.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return rows;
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

TEST_F(PageTest, StandingsRowsAreTheRowsKorvel2WritesCellByCell) {
    const std::string dom = dump_dom(t.folder, url_of(page));
    for (const auto& [key, kind] : std::vector<std::pair<char, std::string>>{{'1', "nba"}, {'2', "nhl"}, {'3', "football"}}) {
        const std::vector<std::string> rows = schedule_rows(key);
        const std::string table = element(dom, "<table class=\"standings " + kind + "\"", "</table>");
        const std::vector<std::string> row_html = [&] {
            std::vector<std::string> html;
            const std::string body = element(table, "<tbody>", "</tbody>");
            for (std::size_t at = body.find("<tr>"); at != std::string::npos; at = body.find("<tr>", at + 1))
                html.push_back(body.substr(at, body.find("</tr>", at) - at));
            return html;
        }();
        ASSERT_EQ(row_html.size(), rows.size()) << kind;
        ASSERT_EQ(rows.size(), TEAMS.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const std::vector<std::string> cells = all_texts(row_html[i], "<td class=\"k", "</td>");
            ASSERT_GE(cells.size(), 2u);
            // The page shows the name whole; the row holds its first 25 bytes.
            const std::string shown = std::string(utf8_prefix_bytes(cells[0], 25));
            ASSERT_EQ(rows[i].rfind(shown, 0), 0u) << kind << " row " << i << ": " << rows[i];
            std::istringstream words(rows[i].substr(shown.size()));
            std::vector<std::string> expected;
            for (std::string word; words >> word;)
                if (word != "%") expected.push_back(word);
            EXPECT_EQ(std::vector<std::string>(cells.begin() + 1, cells.end()), expected) << kind << " row " << i;
        }
    }
    EXPECT_NE(dom.find(">A team name of 31 characters..</a>"), std::string::npos) << "long names whole";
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
        ASSERT_TRUE(std::regex_search(screen, m, std::regex("GAMES WON\\.\\.\\.\\.(\\d+)\n   GAMES LOST\\.\\.\\.(\\d+)\n"
                                                              "   GAMES DRAWN\\.\\.\\.(\\d+)\n")))
            << screen;
        EXPECT_EQ(stats["won"], m[1]) << number;
        EXPECT_EQ(stats["lost"], m[2]) << number;
        EXPECT_EQ(stats["drawn"], m[3]) << number;
        ASSERT_TRUE(std::regex_search(screen, m, std::regex("Scored ahead: (-?\\d+) Scored for: (-?\\d+)\n")));
        EXPECT_EQ(stats["own"], m[1]);
        EXPECT_EQ(stats["opponent"], m[2]);
        if (std::regex_search(screen, m, std::regex("Average sc.ahead: +(\\S+) Average sc.for: +(\\S+) Average total: +(\\S+)\n"))) {
            EXPECT_EQ(stats["average-own"], m[1]);
            EXPECT_EQ(stats["average-opponent"], m[2]);
            EXPECT_EQ(stats["average-total"], m[3]);
            ASSERT_TRUE(std::regex_search(screen, m, std::regex("Won pct: +(\\S+) Lost pct: +(\\S+) Drawn pct: +(\\S+)\n")));
            EXPECT_EQ(stats["won-share"], m[1]);
            EXPECT_EQ(stats["lost-share"], m[2]);
            EXPECT_EQ(stats["drawn-share"], m[3]);
        } else {
            EXPECT_EQ(stats.count("average-own"), 0u) << "a team without games has no averages";
        }
        // The run line, and the games in the order and colour of the listing.
        const std::vector<std::string> run = all_texts(section, "<p class=\"run-line\"", "</p>");
        if (std::regex_search(screen, m, std::regex("\n         (.* has a \\w+ run \\d+ games)\n"))) {
            ASSERT_EQ(run.size(), 1u);
            EXPECT_EQ(run[0], m[1]);
        } else {
            EXPECT_TRUE(run.empty());
        }
        // Each game line with the colour it is written in: green a win, white a loss, red a
        // draw; on the page a win's li has class w, a draw's class d and a loss's none.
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
            const char* kind = tag == "<li class=\"w\">" ? "w " : tag == "<li>" ? "- " : tag == "<li class=\"d\">" ? "d " : "? ";
            const std::size_t start = at + tag.size();
            shown.push_back(kind + without_blanks(strip_tags(list.substr(start, list.find("</li>", start) - start))));
        }
        EXPECT_EQ(shown, listed) << number;
    }
    // Seals' season over the new year ends with two wins.
    EXPECT_NE(dom.find("<p class=\"run-line\">Åland Seals has a wining run 2 games</p>"), std::string::npos);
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
        for (const std::string& g : all_texts(day, "<li>", "</li>")) shown.push_back(date + " " + without_blanks(g));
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
    test::write_file(frame,
                     "<!DOCTYPE html><html><body><iframe id=\"f\" src=\"" + url_of(page) +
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
            const unsigned char* px = &p.rgb[(y * p.width + x) * 3];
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
    test::write_file(frame, "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" src=\"" + url_of(page) + fragment +
                                "\" style=\"border:0;width:390px;height:844px\"></iframe><script>"
                                "addEventListener('load',function(){var d=document.getElementById('f').contentDocument;"
                                "document.body.setAttribute('data-widths',d.scrollingElement.scrollWidth+' '+"
                                "d.documentElement.clientWidth);});</script></body></html>");
    return url_of(frame);
}

TEST_F(PageTest, ScreenshotsAtPhoneAndDesktopWidthDrawTheChartsWithinThePhone) {
    const std::filesystem::path out = KORVEL_BINARY_DIR;
    struct Shot { const char* name; const char* size; unsigned width; };
    for (const Shot& shot : {Shot{"korvelweb-phone.png", "390,844", 390}, Shot{"korvelweb-desktop.png", "1280,900", 1280}}) {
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
        const test::ProgramRun run = chromium(t.folder, {"--allow-file-access-from-files", "--screenshot=" + shot.string(),
                                                         "--window-size=390,844",
                                                         frame_page(t.folder, page, std::string("#race-") + kind)});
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

TEST(PageOfHostileNames, ShowsTheNamesAsTextAndMakesNoElementFromThem) {
    NEED_CHROMIUM();
    const std::vector<std::string> names = {"<script>alert(1)</script>", "\"><img src=x onerror=alert(1)>",
                                            "<svg onload=alert(1)>", "</title><style>*{display:none}</style>",
                                            "Tom & 'Jerry'", "\x1b[31mRed\x07" "Bell", "<!-- x"};
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), names);
    std::vector<DayRecord> season = {day_of(1, 10, {})};
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        season.push_back(day_of(static_cast<int>(i) + 2, 10, {game(names[i], names[i + 1], 2, static_cast<int>(i) % 3, "OT")}));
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
    const std::vector<std::string> headings = all_texts(element(dom, "<section id=\"teams\">", "</section>"), "<h3", "</h3>");
    std::vector<std::string> expected;
    for (const std::string& name : names) expected.push_back(shown_text(name, true));
    EXPECT_EQ(headings, expected);
}

}  // namespace
}  // namespace korvel
