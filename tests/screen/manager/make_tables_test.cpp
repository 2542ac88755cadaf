/*
 * Drives the table dialogue with typed answers and compares the screen text, its colours and the
 * bytes of schedule.tbl with what is expected. A test writes its team list and results into the
 * folder of a ScreenTest, queues the answers, calls make_tables and then reads screen and file
 * back. The queue of typed lines needs care when a test changes: one answer too few ends in
 * InputEnded, and one too many stays unread. The fixture serves the tests built on the four-team
 * season, while the plain tests choose team lists of their own size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/file_error.h"
#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// A std::string, so that expected pages can be joined with + from this and the other pieces. It
// ends with an empty line, so the next piece starts on a line of its own.
const std::string BANNER =
    "      WELCOME TO KORVEL2 !!!\n"
    "      Program for all NBA & NHL lovers!!!\n"
    "      Written by the korvel2 developers, free to use and share\n"
    "  Web site: none yet, read README.md that came with the program\n"
    "\n";
// Starts with the empty line that parts it from the heading and stops after the prompt without a
// line end, because the echo of the answer follows on the same line: for the answer x a test
// appends "x\n".
const std::string TEAM_MENU =
    "\n"
    "     1. Table for all teams\n"
    "     2. Table for several teams\n"
    "     3. Return to main menu\n"
    "  Choose 1-3 ";
const std::string HEADING = "           Making tables and schedules!";
const std::string NHL_HEADINGS =
    "              -----NHL-----        \n"
    "    TEAM      W   D   OL  L   F    A   Points\n";

// Team k stands at index k - 1. An n below 1 gives an empty list.
std::vector<std::string> numbered_teams(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("Team " + std::to_string(i));
    return names;
}

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    // The search goes on one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// Four teams, an overtime game tied, and an older schedule.tbl to be replaced.
class TablesTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may delete or replace these files
    // without touching the next one. The member t is ready before this body runs, although it is
    // declared further down.
    explicit TablesTest() {
        test::write_team_list(t.session.team_list_path(), {"Ash", "Birch", "Cedar", "Dogwood"});
        test::write_results(
            t.session.results_path(),
            {day_of(1, 10, {game("Ash", "Birch", 3, 2), game("Cedar", "Dogwood", 4, 1)}), day_of(30, 2, {}, 0),
             day_of(2, 10, {game("Dogwood", "Cedar", 2, 2, "OT"), game("Cedar", "Ash", 5, 0)})});
        // The older text lets a test tell a replaced file from one that was left alone.
        test::write_file(schedule(), "older table\r\n");
    }
    std::filesystem::path schedule() const { return t.folder / "schedule.tbl"; }

    test::ScreenTest t;
    // In order of points. Cedar wins 4:1 and 5:0 and ties 2:2 in overtime, which gives W 2, OL 1,
    // goals 4 + 5 + 2 = 11 against 1 + 0 + 2 = 3, and 2 * 2 + 1 = 5 points. The overtime tie
    // counts under OL for both sides and not under D. The spaces at the end belong to the row.
    const std::vector<std::string> nhl_rows = {
        "Cedar         2   0   1   0  11   3     5  ",
        "Ash           1   0   0   1  3    7     2  ",
        "Dogwood       0   0   1   1  3    6     1  ",
        "Birch         0   0   0   1  2    3     0  ",
    };
};

TEST_F(TablesTest, AllTeamsShownInOrderAndWrittenToTheScheduleFile) {
    // 1 takes all teams, 2 the NHL kind, and the empty line answers the final wait.
    t.type("1\n2\n\n");
    make_tables(t.session);
    const test::Screen screen = t.screen();
    std::string rows;
    std::string file;
    // Screen and file carry the same rows, so both texts are built from one list; the file has no
    // headings and ends its lines with CR LF.
    for (const std::string& row : nhl_rows) {
        rows.append(row).append("\n");
        file.append(row).append("\r\n");
    }
    EXPECT_EQ(screen.last_page(), BANNER + NHL_HEADINGS + rows + "\n\n");
    EXPECT_EQ(test::read_file(schedule()), file);
    EXPECT_FALSE(std::filesystem::exists(t.folder / "schedule.tbl.tmp"));

    EXPECT_EQ(screen.colour_at(HEADING), Colour::green);
    EXPECT_EQ(screen.colour_at("     1. Table for all teams"), Colour::white);
    EXPECT_EQ(screen.colour_at("       Choose type of table   \n"), Colour::green);
    EXPECT_EQ(screen.colour_at("    1. NBA"), Colour::white);
    EXPECT_EQ(screen.colour_at("-----NHL-----"), Colour::red);
    EXPECT_EQ(screen.colour_at("    TEAM"), Colour::red);
    EXPECT_EQ(screen.colour_at("Cedar "), Colour::white);
    EXPECT_EQ(t.console.colour(), Colour::white);
}

TEST_F(TablesTest, KindMenuThenTheNbaTableWithItsColours) {
    t.type("1\n1\n\n");
    make_tables(t.session);
    const std::string coloured = t.screen().coloured();
    const std::string kind_menu = "       Choose type of table   \n";
    const std::size_t from = coloured.find(kind_menu);
    // Stops here when the menu is missing: substr with npos as its start would throw, and the
    // screen would not be printed.
    ASSERT_NE(from, std::string::npos) << coloured;
    // The win share orders the places; the shown percentage and averages leave draws out.
    EXPECT_EQ(coloured.substr(from), kind_menu +
                                         "<w>    1. NBA (percentage of wins)\n"
                                         "    2. NHL (win - 2 points, draw and OT lose - 1 point)\n"
                                         "    3. European football (win - 3 points,draw -1 point)\n"
                                         "    4. Return to main menu\n"
                                         "  Choose 1-4 1\n"
                                         "<clear>" +
                                         BANNER +
                                         "<r>               -----NBA-----        \n"
                                         "    TEAM      W   L        %         F      A\n"
                                         "<w>Cedar         2   0     66.67 %   3.67    1.00\n"
                                         "Ash           1   1     50.00 %   1.50    3.50\n"
                                         "Birch         0   1     0.00 %    2.00    3.00\n"
                                         "Dogwood       0   1     0.00 %    1.50    3.00\n"
                                         "\n\n");
    // The search starts at the menu title, so the colour mark in front of it is not part of the
    // comparison above and is tested here.
    EXPECT_EQ(coloured.substr(from - 3, 3), "<g>");
    // Cedar has 2 wins in 3 games, 66.67 %, and its 11 goals for and 3 against are divided by the
    // same 3 games into 3.67 and 1.00. The overtime tie is one of those 3 games but stands in
    // neither the W nor the L column. Dogwood likewise has 3 / 2 = 1.50 and 6 / 2 = 3.00.
    EXPECT_EQ(test::read_file(schedule()),
              "Cedar         2   0     66.67 %   3.67    1.00\r\n"
              "Ash           1   1     50.00 %   1.50    3.50\r\n"
              "Birch         0   1     0.00 %    2.00    3.00\r\n"
              "Dogwood       0   1     0.00 %    1.50    3.00\r\n");
}

TEST_F(TablesTest, OtherAnswersShowTheMenusAgain) {
    // x and the empty line bring the team menu back, 1 takes all teams, 7 and the empty line bring
    // the kind menu back, 3 takes the European table, and the last Enter answers the final wait.
    t.type("x\n\n1\n7\n\n3\n\n");
    make_tables(t.session);
    const test::Screen screen = t.screen();
    // The text starts with the form feed of the first clear, so the page begins at index 1 and
    // stops before the next form feed; with that one at index p the length is p - 1. All three
    // showings of the team menu stand on this one page, with no clear between them.
    const std::string first_page = screen.text().substr(1, screen.text().find('\f', 1) - 1);
    EXPECT_EQ(first_page, BANNER + HEADING + "\n" + TEAM_MENU + "x\n" + HEADING + "\n" + TEAM_MENU + "\n" + HEADING +
                              "\n" + TEAM_MENU + "1\n");
    // The heading written again takes the colour in force: white.
    EXPECT_EQ(screen.colour_at(HEADING, 0), Colour::green);
    EXPECT_EQ(screen.colour_at(HEADING, 1), Colour::white);
    EXPECT_EQ(screen.colour_at(HEADING, 2), Colour::white);
    // The kind menu clears the screen each time it is shown.
    EXPECT_EQ(count_of(screen.text(), "\f" + BANNER + "       Choose type of table   \n"), 3u);
    // Two wins at 3 points make 6. The overtime tie adds its 2 goals, 4 + 2 + 5 = 11, but shows
    // under none of W, D and L and brings no point in this kind of table.
    EXPECT_NE(screen.last_page().find("          -European football-        \n"
                                      "    TEAM      W   D   L    F    A   Points\n"
                                      "Cedar         2   0   0   11   3     6  \n"),
              std::string::npos);
}

TEST_F(TablesTest, ReturnKeysLeaveTheScheduleFileAlone) {
    struct Case {
        const char* typed;
        bool needs_results;
    };
    // 3 leaves from the team menu, and 4 leaves from the kind menu after all teams were taken.
    // Both runs share one session and one queue of answers, so each has to use up exactly its own
    // lines.
    for (const Case& c : {Case{"3\n", false}, Case{"1\n4\n", true}}) {
        t.type(c.typed);
        make_tables(t.session);
        EXPECT_EQ(test::read_file(schedule()), "older table\r\n") << c.typed;
    }
    // "3" leaves before the tally, so results.kln is not needed for it.
    std::filesystem::remove(t.session.results_path());
    t.type("3\n");
    EXPECT_NO_THROW(make_tables(t.session));
    t.type("1\n");
    EXPECT_THROW(make_tables(t.session), FileError);
    std::filesystem::remove(t.session.team_list_path());
    // No answer is left to read at this point, so a FileError rather than InputEnded shows that
    // the team list is opened before the first question waits for its answer.
    EXPECT_THROW(make_tables(t.session), FileError);
}

TEST_F(TablesTest, SwitchedOffTheScheduleFileIsNotTouched) {
    // The switch concerns the file alone: the table must still be shown, and the run must not turn
    // the switch on again.
    t.session.schedule_file_enabled = false;
    t.type("1\n2\n\n");
    make_tables(t.session);
    EXPECT_EQ(test::read_file(schedule()), "older table\r\n");
    EXPECT_NE(t.screen().last_page().find(nhl_rows[0]), std::string::npos);
    EXPECT_FALSE(t.session.schedule_file_enabled);
}

TEST_F(TablesTest, AScheduleFileThatCannotBeWrittenIsReportedUnderTheTable) {
    // A folder in the place of the file cannot be written, even by root. (The new file is
    // made unnamed, so nothing under a temporary name can stand in its way.)
    for (const char* blocked : {"schedule.tbl"}) {
        // Needs a folder of its own, because the fixture already holds a file named schedule.tbl
        // where a directory has to be made here.
        test::ScreenTest u("1\n2\n\n");
        test::write_team_list(u.session.team_list_path(), {"Ash", "Birch", "Cedar", "Dogwood"});
        std::filesystem::copy_file(t.session.results_path(), u.session.results_path());
        std::filesystem::create_directory(u.folder / blocked);
        make_tables(u.session);
        const test::Screen screen = u.screen();
        const std::string page = screen.last_page();
        const std::size_t message = page.find("schedule.tbl");
        ASSERT_NE(message, std::string::npos) << blocked << "\n" << page;
        // Compares the page up to the file name: all four rows are shown first, and the message
        // begins on the line after them. Of the text behind the name, the checks below fix just
        // the ending.
        EXPECT_EQ(page.substr(0, message), BANNER + NHL_HEADINGS + nhl_rows[0] + "\n" + nhl_rows[1] + "\n" +
                                               nhl_rows[2] + "\n" + nhl_rows[3] + "\nCannot " +
                                               (blocked == std::string("schedule.tbl") ? "replace " : "create "))
            << blocked;
        EXPECT_EQ(screen.colour_at("Cannot "), Colour::red);
        EXPECT_TRUE(page.ends_with(".\n\n\n")) << page;  // the final wait and the empty line follow
        EXPECT_EQ(u.console.colour(), Colour::white);
        EXPECT_TRUE(std::filesystem::is_directory(u.folder / blocked));
    }
}

TEST(MakeTables, PagesOf18RowsThenTheFinalWait) {
    // The pause after the 18th row shows where the typed "page" lands; with exactly 18
    // places it is followed at once by the final wait.
    for (int n : {18, 19}) {
        // All teams, the European kind, then one line for the pause and one for the final wait.
        // Words instead of empty lines make the place of each wait visible in the echo.
        test::ScreenTest t("1\n3\npage\nend\n");
        test::write_team_list(t.session.team_list_path(), numbered_teams(n));
        test::write_results(t.session.results_path(), {day_of(30, 2, {}, 0)});
        make_tables(t.session);
        std::vector<std::string> lines = t.screen().lines();
        // n rows, the echoed "page" and "end", and two empty entries make n + 4 lines; the
        // headings above them are not compared.
        std::vector<std::string> tail(lines.end() - (n + 4), lines.end());
        std::vector<std::string> expected;
        // No games: every key is 0, so the list comes out turned left by 82 mod n.
        for (int i = 0; i < n; ++i) {
            // For 18 teams the shift is 82 mod 18 = 10, so the list starts with Team 11 and ends
            // with Team 10. For 19 teams it is 82 mod 19 = 6, so it starts with Team 7, and Team 6
            // is the one row after the pause.
            const std::string name = "Team " + std::to_string((i + 82 % n) % n + 1);
            expected.push_back(name + std::string(14 - name.size(), ' ') + "0   0   0   0    0     0  ");
            if (i + 1 == 18) expected.push_back("page");
        }
        expected.push_back("end");
        expected.push_back("");
        expected.push_back("");
        ASSERT_EQ(tail.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(tail[i], expected[i]) << n << " places, line " << i;
        // The queue is used up and InputEnded was not thrown, so there were exactly two waits for
        // either count.
        EXPECT_EQ(t.in.peek(), std::char_traits<char>::eof()) << n;
        const std::string file = test::read_file(t.folder / "schedule.tbl");
        EXPECT_EQ(count_of(file, "\r\n"), static_cast<std::size_t>(n));
        EXPECT_EQ(file.find("page"), std::string::npos);
    }
}

TEST(MakeTables, SeveralTeamsChosenOneByOneWithLongNamesCounted) {
    const std::string long_name = "Thirty characters in this one";  // 29 characters
    // Several teams, 3 of them, then teams 1, 2 and 1, the European kind and the final Enter. The
    // count 3 is accepted although the prompt reads 1-2, since a team may be picked more than
    // once.
    test::ScreenTest t("2\n3\n1\n2\n1\n3\n\n");
    test::write_team_list(t.session.team_list_path(), {long_name + "!", "Ash"});
    test::write_results(t.session.results_path(), {day_of(1, 10, {game(long_name + "!", "Ash", 3, 1)})});
    make_tables(t.session);
    const test::Screen screen = t.screen();
    const std::string text = screen.text();
    EXPECT_NE(text.find("  Choose 1-3 2\n  How many team you want table for? Choose 1-2  3\n     Choose 3 teams!\n"
                        "     Choose team\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(screen.colour_at("  How many team"), Colour::green);
    EXPECT_EQ(screen.colour_at("     Choose 3 teams!"), Colour::green);
    EXPECT_EQ(screen.colour_at("     Choose team"), Colour::white);
    // The listed name has 30 characters with its "!", and the cut to 25 drops " one!".
    const std::string shown = long_name.substr(0, 25);
    EXPECT_EQ(count_of(text, "You choose........ " + shown + "\n"), 2u);
    // The cut name is shown, the whole name is counted; the team picked twice gives two
    // identical rows.
    const std::string winner = shown + " 1  0  0  3  1  3  ";
    EXPECT_TRUE(screen.last_page().ends_with("    TEAM      W   D   L    F    A   Points\n" + winner + "\n" + winner +
                                             "\nAsh           0   0   1   1    3     0  \n\n\n"))
        << screen.last_page();
    EXPECT_EQ(test::read_file(t.folder / "schedule.tbl"),
              winner + "\r\n" + winner + "\r\nAsh           0   0   1   1    3     0  \r\n");
}

TEST(MakeTables, NoTeamsGiveOnlyTheHeadingsAndAnEmptyScheduleFile) {
    // A first line that is not a whole number gives no teams, without a message.
    test::ScreenTest t("1\n2\n\n2\n0\n2\n\n");
    test::write_file(t.session.team_list_path(), "12 \r\nAsh\r\n");
    test::write_file(t.folder / "schedule.tbl", "older table\r\n");
    make_tables(t.session);  // results.kln is not needed without places
    EXPECT_EQ(t.screen().last_page(), BANNER + NHL_HEADINGS + "\n\n");
    EXPECT_EQ(test::read_file(t.folder / "schedule.tbl"), "");
    // This run takes the rest of the answers: several teams, 0 of them, the NHL kind, Enter. With
    // an empty list the range in the prompt reads 1-0.
    make_tables(t.session);
    const std::string text = t.screen().text();
    EXPECT_NE(text.find("How many team you want table for? Choose 1-0  0\n     Choose 0 teams!\n"), std::string::npos)
        << text;
    EXPECT_EQ(t.screen().last_page(), BANNER + NHL_HEADINGS + "\n\n");
}

TEST(MakeTables, CountAboveThirtyTwoIsHeldWhole) {
    // Three Enters follow the two menu answers: 40 rows pause after the 18th and after the 36th,
    // and the third Enter answers the final wait.
    test::ScreenTest t("1\n2\n\n\n\n");
    std::vector<std::string> names = numbered_teams(40);
    test::write_team_list(t.session.team_list_path(), names);
    // The last team in the list wins the one game and must rise to the first row, so a list held
    // to 32 teams would fail both checks below.
    test::write_results(t.session.results_path(), {day_of(1, 10, {game("Team 40", "Team 39", 2, 1)})});
    make_tables(t.session);
    const std::string file = test::read_file(t.folder / "schedule.tbl");
    EXPECT_EQ(count_of(file, "\r\n"), 40u);
    EXPECT_EQ(file.substr(0, 8), "Team 40 ");
}

TEST(MakeTables, AnInterruptedTableLeavesTheOlderScheduleFile) {
    test::ScreenTest t("1\n2\n");  // the input ends at the pause after row 18
    test::write_team_list(t.session.team_list_path(), numbered_teams(20));
    test::write_results(t.session.results_path(), {day_of(30, 2, {}, 0)});
    test::write_file(t.folder / "schedule.tbl", "older table\r\n");
    // The exception leaves make_tables halfway through the table. The older text must survive
    // that, so new rows may not replace it while a pause is still to come.
    EXPECT_THROW(make_tables(t.session), InputEnded);
    EXPECT_EQ(test::read_file(t.folder / "schedule.tbl"), "older table\r\n");
    EXPECT_FALSE(std::filesystem::exists(t.folder / "schedule.tbl.tmp"));
}

TEST(MakeTables, StrayBytesAreWarnedAboutBeforeTheKindMenu) {
    // The empty line after 1 answers the wait that follows the warning; then 2 takes the NHL kind
    // and the last Enter the final wait.
    test::ScreenTest t("1\n\n2\n\n");
    test::write_team_list(t.session.team_list_path(), {"Ash", "Birch"});
    test::write_results(t.session.results_path(), {day_of(1, 10, {game("Ash", "Birch", 3, 2)})});
    // Five bytes behind the last record must not spoil the records before them: the win of Ash
    // still counts in the table checked at the end.
    test::write_file(t.session.results_path(), test::read_file(t.session.results_path()) + "12345");
    make_tables(t.session);
    const test::Screen screen = t.screen();
    const std::string text = screen.text();
    const std::size_t warning = text.find("stray bytes");
    ASSERT_NE(warning, std::string::npos) << text;
    EXPECT_LT(warning, text.find("Choose type of table"));
    EXPECT_EQ(screen.colour_at("Warning"), Colour::red);
    EXPECT_EQ(t.in.peek(), std::char_traits<char>::eof());
    EXPECT_NE(screen.last_page().find("Ash           1   0   0   0  3    2     2  \n"), std::string::npos);
}

}  // namespace
}  // namespace korvel
