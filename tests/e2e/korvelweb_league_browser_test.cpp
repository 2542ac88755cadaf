// The page in a real browser under each league's rules (season.cfg's league): the tables
// in the league's order on a fixture that shows each tie-break, shared places, adjusted
// points, and the columns a phone keeps in view.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/browser.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::all_texts;
using test::day_of;
using test::element;
using test::game;

struct ShownRow {
    std::string place;
    std::string name;
    std::string points;  // the text of the points (or %) cell
};

std::vector<ShownRow> shown_rows(const std::string& dom, const std::string& kind) {
    const std::string table = element(dom, "<table class=\"standings " + kind + "\"", "</table>");
    const std::string body = element(table, "<tbody>", "</tbody>");
    std::vector<ShownRow> rows;
    for (std::size_t at = body.find("<tr"); at != std::string::npos; at = body.find("<tr", at + 1)) {
        const std::string tr = body.substr(at, body.find("</tr>", at) - at);
        rows.push_back({all_texts(tr, "<td class=\"place\"", "</td>").at(0),
                        all_texts(tr, "<td class=\"k team\"", "</td>").at(0),
                        all_texts(tr, "<td class=\"k pts\"", "</td>").at(0)});
    }
    return rows;
}

// "1:Inter 2:Lazio ...", each place as the page shows it.
std::string places_text(const std::vector<ShownRow>& rows) {
    std::string text;
    for (const ShownRow& row : rows) {
        if (!text.empty()) text.push_back(' ');
        text += row.place + ":" + row.name;
    }
    return text;
}

struct LeagueCase {
    std::string facts;  // season.cfg
    std::string kind;   // the table it ranks
    std::vector<std::string> teams;
    std::vector<DayRecord> days;
    std::string expected;
    std::string rules;  // in the tie line
};

// Inter and Lazio level on 7 points; Lazio's goal difference is better (+8 against +1),
// Inter took 4 points of the 6 of their meetings.
const std::vector<DayRecord> INTER_LAZIO = {
    day_of(19, 8, {game("Inter", "Lazio", 0, 0), game("Lazio", "Milan", 5, 0)}),
    day_of(26, 8, {game("Lazio", "Inter", 2, 3), game("Roma", "Inter", 0, 1)}),
    day_of(2, 9, {game("Milan", "Inter", 1, 0), game("Lazio", "Roma", 4, 0)}),
};
const std::vector<std::string> ITALIAN = {"Lazio", "Inter", "Milan", "Roma"};

// Zeta and Alpha level on points, goal difference and goals scored; Zeta won their meetings.
const std::vector<DayRecord> LEVEL_ON_GOALS = {
    day_of(1, 9, {game("Zeta", "Alpha", 2, 1), game("Mid", "Zeta", 1, 0)}),
    day_of(8, 9, {game("Alpha", "Zeta", 1, 1), game("Alpha", "Mid", 1, 0)}),
};

// Three level on 6 points, each beating one of the others twice; their mini-league's goal
// difference puts C first, and the goal difference over all games B above A.
const std::vector<DayRecord> MINI_LEAGUE = {
    day_of(1, 9, {game("A", "B", 2, 0), game("B", "C", 1, 0), game("C", "A", 3, 0)}),
    day_of(8, 9, {game("B", "A", 0, 1), game("C", "B", 0, 1), game("A", "C", 0, 1)}),
    day_of(15, 9, {game("D", "A", 3, 0), game("D", "B", 1, 0), game("D", "C", 5, 0)}),
};

const std::vector<LeagueCase>& league_cases() {
    static const std::vector<LeagueCase> cases = {
        {"", "football", ITALIAN, INTER_LAZIO, "1:Lazio 2:Inter 3:Milan 4:Roma", "then by name."},
        {"league italy\nfirst-day 2017-08-19\n", "football", ITALIAN, INTER_LAZIO, "1:Inter 2:Lazio 3:Milan 4:Roma",
         "Rules: Serie A, 2005-06 to 2021-22."},
        {"league spain\n", "football", ITALIAN, INTER_LAZIO, "1:Inter 2:Lazio 3:Milan 4:Roma", "Rules: LaLiga"},
        {"", "football", {"Alpha", "Zeta", "Mid"}, LEVEL_ON_GOALS, "1:Alpha 2:Zeta 3:Mid", "then by name."},
        {"league england\n",
         "football",
         {"Alpha", "Zeta", "Mid"},
         LEVEL_ON_GOALS,
         "1:Zeta 2:Alpha 3:Mid",
         "Rules: Premier League"},
        {"league germany\n",
         "football",
         {"Alpha", "Zeta", "Mid"},
         LEVEL_ON_GOALS,
         "1:Zeta 2:Alpha 3:Mid",
         "Rules: Bundesliga"},
        {"league france\nfirst-day 2018-08-10\n",
         "football",
         {"Alpha", "Zeta", "Mid"},
         LEVEL_ON_GOALS,
         "1:Zeta 2:Alpha 3:Mid",
         "Rules: Ligue 1, 2018-19 to 2024-25."},
        {"", "football", {"A", "B", "C", "D"}, MINI_LEAGUE, "1:D 2:B 3:C 4:A", "then by name."},
        {"league spain\n", "football", {"A", "B", "C", "D"}, MINI_LEAGUE, "1:D 2:C 3:B 4:A", "Rules: LaLiga"},
        // Napoli and Inter level on points for first place: a play-off, shown level.
        {"league italy\nfirst-day 2023-08-19\n",
         "football",
         {"Roma", "Inter", "Napoli"},
         {day_of(1, 9, {game("Napoli", "Inter", 1, 0), game("Napoli", "Roma", 1, 0)}),
          day_of(8, 9, {game("Inter", "Napoli", 1, 0), game("Inter", "Roma", 3, 0)})},
         "1=:Inter 1=:Napoli 3:Roma",
         "a play-off decides. Rules: Serie A, 2022-23 on."},
        // X and Y on 6 points: X won three times, twice in overtime; Y twice in regulation time.
        {"league nhl\n",
         "nhl",
         {"X", "Y", "Z"},
         {day_of(1, 10, {game("X", "Z", 3, 2, "OT"), game("Y", "Z", 4, 1)}),
          day_of(3, 10, {game("X", "Z", 3, 2, "OT"), game("Y", "Z", 4, 1)}),
          day_of(5, 10, {game("X", "Z", 3, 1), game("Z", "Y", 3, 2, "OT")}),
          day_of(7, 10, {game("Z", "Y", 3, 2, "OT")})},
         "1:Y 2:X 3:Z",
         "regulation wins (wins without OT)"},
        {"",
         "nhl",
         {"X", "Y", "Z"},
         {day_of(1, 10, {game("X", "Z", 3, 2, "OT"), game("Y", "Z", 4, 1)}),
          day_of(3, 10, {game("X", "Z", 3, 2, "OT"), game("Y", "Z", 4, 1)}),
          day_of(5, 10, {game("X", "Z", 3, 1), game("Z", "Y", 3, 2, "OT")}),
          day_of(7, 10, {game("Z", "Y", 3, 2, "OT")})},
         "1:X 2:Y 3:Z",
         "equal points by wins (W)"},
        // Three level on one win each, their meetings round: the point difference decides.
        {"league nba\n",
         "nba",
         {"Bulls", "Cavs", "Heat"},
         {day_of(1, 11, {game("Bulls", "Cavs", 100, 90), game("Cavs", "Heat", 100, 99)}),
          day_of(2, 11, {game("Heat", "Bulls", 100, 80)})},
         "1:Heat 2:Cavs 3:Bulls",
         "then by point difference (F - A)"},
    };
    return cases;
}

class LeaguePage : public ::testing::Test {
protected:
    // The page's DOM of a season of `teams` and `days` with season.cfg `facts`.
    std::string page_of(const std::vector<std::string>& teams, const std::vector<DayRecord>& days,
                        const std::string& facts) {
        const test::Scratch folder;
        test::write_team_list(folder / "teamlist.lst", teams);
        test::write_results(folder / "results.kln", days);
        if (!facts.empty()) test::write_file(folder / "season.cfg", facts);
        const test::ProgramRun web = test::run_program(KORVELWEB_PATH, folder.path(), "");
        EXPECT_EQ(web.exit_code, 0) << web.out << web.err;
        return test::dump_dom(folder, test::url_of(folder / "season.html"));
    }
};

TEST_F(LeaguePage, EachLeaguesTieBreakOrdersItsTableAndItsTieLineNamesTheRules) {
    NEED_CHROMIUM();
    for (const LeagueCase& c : league_cases()) {
        const std::string dom = page_of(c.teams, c.days, c.facts);
        EXPECT_EQ(places_text(shown_rows(dom, c.kind)), c.expected) << c.facts << c.kind;
        const std::string table = element(dom, "<table class=\"standings " + c.kind + "\"", "<h3");
        const std::vector<std::string> ties = all_texts(table, "<p class=\"ties\"", "</p>");
        ASSERT_EQ(ties.size(), 1u) << c.facts;
        EXPECT_NE(ties[0].find(c.rules), std::string::npos) << c.facts << ties[0];
    }
}

TEST_F(LeaguePage, AnAdjustmentCountsInThePointsAndIsMarkedBesideThem) {
    NEED_CHROMIUM();
    const std::string dom =
        page_of({"Everton FC", "Fulham FC", "Luton Town"},
                {day_of(1, 9, {game("Everton FC", "Luton Town", 1, 0)}),
                 day_of(8, 9, {game("Luton Town", "Everton FC", 0, 1), game("Fulham FC", "Luton Town", 2, 0)})},
                "league england\nadjust Everton FC=-4\n");
    const std::vector<ShownRow> rows = shown_rows(dom, "football");
    EXPECT_EQ(places_text(rows), "1:Fulham FC 2:Everton FC 3:Luton Town");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].points, "3");
    EXPECT_EQ(rows[1].points, "2-4") << "6 won, 4 deducted";
    EXPECT_NE(dom.find("<sup class=\"adj\" title=\"4 points deducted\">-4</sup>"), std::string::npos);
    const std::vector<std::string> adjusted = all_texts(dom, "<p class=\"adjusted\"", "</p>");
    ASSERT_EQ(adjusted.size(), 1u);
    EXPECT_EQ(adjusted[0], "Points adjusted by the league: Everton FC -4.");
    // The other kinds keep their own order, unadjusted.
    EXPECT_EQ(shown_rows(dom, "nhl").at(0).name, "Everton FC");
}

// A season in progress: the heading says how far it is, "Still to play" lists every fixture
// by date with its marks, the standings gain games left, most points and the proved places
// and marks, and each team's section its own fixtures.
TEST_F(LeaguePage, ASeasonInProgressShowsWhatIsStillToPlayAndWhatIsProved) {
    NEED_CHROMIUM();
    const test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"A", "B", "C", "D", "E"});
    test::write_results(folder / "results.kln",
                        {day_of(1, 3, {game("A", "B", 2, 0), game("C", "E", 1, 0)}),
                         day_of(8, 3, {game("A", "C", 2, 0), game("D", "E", 1, 0)}),
                         day_of(15, 3, {game("A", "D", 1, 0), game("B", "E", 2, 0), game("E", "A", 0, 3)})});
    test::write_file(folder / "fixtures.lst",
                     "20.3 scheduled \"B\" \"C\"\r\nunknown postponed \"C\" \"D\"\r\n"
                     "5.3 scheduled \"D\" \"B\"\r\n21.3 scheduled \"A\" \"E\"\r\n");
    test::write_file(folder / "season.cfg", "league germany\n");
    const test::ProgramRun web = test::run_program(KORVELWEB_PATH, folder.path(), "");
    ASSERT_EQ(web.exit_code, 0) << web.err;
    const std::string dom = test::dump_dom(folder, test::url_of(folder / "season.html"));
    EXPECT_EQ(all_texts(dom, "<span class=\"progress\"", "</span>"), std::vector<std::string>{"after 7 of 11 games"});
    const std::string rest = element(dom, "<section id=\"still-to-play\">", "</section>");
    EXPECT_EQ(all_texts(rest, "<h4", "</h4>"), (std::vector<std::string>{"5.3", "20.3", "21.3", "Date unknown"}));
    EXPECT_EQ(all_texts(rest, "<li", "</li>"),
              (std::vector<std::string>{"D-B overdue", "B-C", "A-E", "C-D postponed"}));
    // The football table under the Bundesliga's rules: A cannot be caught, E cannot climb
    // above the two places that go down.
    const std::string table = element(dom, "<table class=\"standings football\"", "</table>");
    EXPECT_EQ(all_texts(table, "<th class=\"left\"", "</th>"), std::vector<std::string>{"Left"});
    const std::vector<std::string> marks = all_texts(table, "<td class=\"mark", "</td>");
    const std::vector<std::string> places = all_texts(table, "<td class=\"places\"", "</td>");
    const std::vector<std::string> most = all_texts(table, "<td class=\"most\"", "</td>");
    ASSERT_EQ(marks.size(), 5u);
    EXPECT_EQ(marks.front(), "champions");
    EXPECT_EQ(places.front(), "1");
    EXPECT_EQ(most.front(), "15");
    EXPECT_EQ(marks.back(), "relegated");
    EXPECT_EQ(places.back(), "4–5");
    // B's section lists its two games still to play, with their dates.
    const std::string b = element(dom, "<article class=\"team-section\" id=\"team-2\"", "</article>");
    EXPECT_EQ(all_texts(element(b, "<ul class=\"games rest\"", "</ul>"), "<li", "</li>"),
              (std::vector<std::string>{"5.3 D-B overdue", "20.3 B-C"}));
}

// At 390 CSS pixels the place, the team, the points and the games played of every row
// stand inside the visible part of the table's box before any scroll.
TEST_F(LeaguePage, AtAPhonesWidthPointsAndGamesPlayedStandInView) {
    NEED_CHROMIUM();
    const test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Wolverhampton Wanderers FC", "Brighton & Hove Albion FC"});
    test::write_results(folder / "results.kln",
                        {day_of(1, 9, {game("Wolverhampton Wanderers FC", "Brighton & Hove Albion FC", 10, 12)})});
    const test::ProgramRun web = test::run_program(KORVELWEB_PATH, folder.path(), "");
    ASSERT_EQ(web.exit_code, 0) << web.err;
    const std::string out = test::measure(
        folder, folder / "season.html", 390,
        "var n=0,bad=[];d.querySelectorAll('.scroll').forEach(function(box){var b=box.getBoundingClientRect();"
        "if(box.scrollWidth<=box.clientWidth)bad.push('no scroll');"
        "box.querySelectorAll('tr').forEach(function(tr){['.place','.team','.pts','.gp'].forEach(function(c){"
        "var e=tr.querySelector(c);if(!e){bad.push('missing '+c);return;}var r=e.getBoundingClientRect();++n;"
        "if(r.left<b.left-0.5||r.right>b.left+box.clientWidth+0.5)bad.push(c+' '+r.left+'-'+r.right);});});});"
        "return n+' '+(bad.length?bad.join(','):'ok');");
    std::istringstream in(out);
    int cells = 0;
    std::string verdict;
    in >> cells >> verdict;
    EXPECT_EQ(cells, 3 * 3 * 4) << out;
    EXPECT_EQ(verdict, "ok") << out;
}

}  // namespace
}  // namespace korvel
