// Following a team in the page's race, in a real browser: a radio button a team draws its
// lines thick, in bold and over every other line of both charts of every kind, by the style
// sheet alone; and the places chart's names on the left stand in the first day's order,
// the teams yet to play as they go on to place.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/browser.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::all_texts;
using test::day_of;
using test::element;
using test::game;
using test::split;

// Dogwood wins the first day; Birch, Cedar, Elm and Fir have not played. Elm then wins big
// on 8.9 and Fir on 15.9, Cedar draws, Birch loses both: by name the first day would read
// Dogwood, Birch, Cedar, Elm, Fir, Ash.
const std::vector<std::string> TEAMS = {"Ash", "Birch", "Cedar", "Dogwood", "Elm", "Fir"};

std::vector<DayRecord> season_days() {
    return {day_of(1, 9, {game("Dogwood", "Ash", 1, 0)}), day_of(8, 9, {game("Elm", "Birch", 3, 0)}),
            day_of(15, 9, {game("Cedar", "Ash", 1, 1), game("Fir", "Birch", 2, 0)})};
}

class FollowPage : public ::testing::Test {
protected:
    void SetUp() override {
        NEED_CHROMIUM();
        test::write_team_list(folder / "teamlist.lst", TEAMS);
        test::write_results(folder / "results.kln", season_days());
        const test::ProgramRun web = test::run_program(KORVELWEB_PATH, folder.path(), "");
        ASSERT_EQ(web.exit_code, 0) << web.out << web.err;
        page = folder / "season.html";
    }
    test::Scratch folder;
    std::filesystem::path page;
};

// The texts of the elements opened by `open` in each line group of `chart`, by its title.
std::map<std::string, std::string> text_by_line(const std::string& chart, const std::string& open) {
    std::map<std::string, std::string> texts;
    for (std::size_t at = chart.find("<g class=\"line"); at != std::string::npos;
         at = chart.find("<g class=\"line", at + 1)) {
        const std::string line = chart.substr(at, chart.find("</g>", at) - at);
        texts[all_texts(line, "<title", "</title>").at(0)] = line.substr(line.find(open));
    }
    return texts;
}

TEST_F(FollowPage, TheFirstDaysNamesStandInItsOrderWithTeamsYetToPlayAsTheyGoOnToPlace) {
    const std::string dom = test::dump_dom(folder, test::url_of(page));
    const std::string chart = element(dom, "<figure class=\"chart places\" id=\"race-football\"", "</figure>");
    std::vector<std::pair<int, std::string>> left;  // y, name
    for (const auto& [name, start] : text_by_line(chart, "<text class=\"name start\"")) {
        const std::size_t y = start.find(" y=\"") + 4;
        left.emplace_back(std::stoi(start.substr(y)), name);
        // The name stands level with the first point of its line.
        const std::string line = element(chart, "<title>" + name + "</title>", "</g>");
        const std::string points = element(line, "points=\"", "\"/>").substr(8);
        EXPECT_EQ(std::stoi(points.substr(points.find(',') + 1)), std::stoi(start.substr(y)) - 4) << name;
    }
    std::sort(left.begin(), left.end());
    std::string order;
    for (const auto& [y, name] : left) order += name + " ";
    EXPECT_EQ(order, "Dogwood Elm Fir Cedar Birch Ash ");
    // On the right the final table stands as it is.
    const std::vector<std::string> ends = all_texts(chart, "<text class=\"name end\"", "</text>");
    EXPECT_EQ(ends.size(), TEAMS.size());
}

TEST_F(FollowPage, EveryTeamCanBeFollowedByARadioButtonOfItsOwnAndNoneIsAtFirst) {
    const std::string dom = test::dump_dom(folder, test::url_of(page));
    const std::string picker = element(dom, "<fieldset class=\"follow\"", "</fieldset>");
    EXPECT_EQ(all_texts(picker, "<legend", "</legend>"), (std::vector<std::string>{"Follow a team"}));
    std::vector<std::string> labels = all_texts(picker, "<label", "</label>");
    EXPECT_EQ(labels, (std::vector<std::string>{"None", "Ash", "Birch", "Cedar", "Dogwood", "Elm", "Fir"}));
    EXPECT_NE(picker.find("id=\"follow-none\" checked"), std::string::npos);
    EXPECT_EQ(dom.find("<script"), std::string::npos);
}

// The lines of Birch (the 2nd name of the list, "t2"), in both charts of two kinds, before
// and after its button is checked: the stroke, the names' weight, the opacity, and the
// copy drawn after every line.
TEST_F(FollowPage, FollowingATeamDrawsItsLinesThickBoldAndOverTheOthersInBothCharts) {
    const std::string script =
        "function cs(e){return w.getComputedStyle(e);}"
        "function look(){var r=[];['race-football','race-football-figure','race-nhl','race-nhl-figure']"
        ".forEach(function(c){var g=d.getElementById(c+'-t2'),o=d.getElementById(c+'-t3'),"
        "u=d.querySelector('#'+c+' use.t2'),svg=d.querySelector('#'+c+' svg');"
        "r.push([c,cs(g.querySelector('polyline')).strokeWidth,cs(g.querySelector('text.name')).fontWeight,"
        "cs(g).opacity,cs(o).opacity,cs(o.querySelector('polyline')).strokeWidth,cs(u).display,"
        "cs(u).getPropertyValue('--line').trim()||'-',u.getAttribute('href'),"
        "svg.lastElementChild.getAttribute('class')].join(' '));});return r.join(';');}"
        "var before=look();d.getElementById('follow-2').checked=true;var after=look();"
        "d.getElementById('follow-none').checked=true;return before+'|'+after+'|'+look();";
    const std::vector<std::string> states = split(test::measure(folder, page, 1280, script), '|');
    ASSERT_EQ(states.size(), 3u);
    const std::vector<std::string> before = split(states[0], ';');
    const std::vector<std::string> after = split(states[1], ';');
    ASSERT_EQ(before.size(), 4u) << states[0];
    ASSERT_EQ(after.size(), 4u) << states[1];
    for (std::size_t c = 0; c < 4; ++c) {
        const std::string chart = split(before[c], ' ').at(0);
        EXPECT_EQ(before[c], chart + " 3px 400 1 1 3px none - #" + chart + "-t2 follow-top");
        EXPECT_EQ(after[c], chart + " 7px 700 1 0.35 3px inline 7 #" + chart + "-t2 follow-top")
            << "thick, bold, the others faded, its copy drawn last";
    }
    EXPECT_EQ(states[2], states[0]) << "None shows the race as it was";
}

// At a phone's width the buttons wrap within the page, none wider than it.
TEST_F(FollowPage, AtAPhonesWidthTheButtonsWrapWithinThePage) {
    const std::string out =
        test::measure(folder, page, 390,
                      "var f=d.querySelector('.follow'),m=0,rows={};f.querySelectorAll('label').forEach(function(l){"
                      "var r=l.getBoundingClientRect();m=Math.max(m,r.right);rows[Math.round(r.top)]=1;});"
                      "return [Math.ceil(m)<=d.documentElement.clientWidth?1:0,Object.keys(rows).length>1?1:0,"
                      "d.scrollingElement.scrollWidth<=d.documentElement.clientWidth?1:0].join(' ');");
    EXPECT_EQ(out, "1 1 1");
}

}  // namespace
}  // namespace korvel
