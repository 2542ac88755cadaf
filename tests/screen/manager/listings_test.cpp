// The listings of one date and of the whole season, over small fixture files.
#include <gtest/gtest.h>

#include "common/file_error.h"
#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// Home scores count up from 70, so a line tells which slot it came from: slot 11 shows 80:60 and
// slot 16 shows 85:60. They also stay clear of 33, the home score that hides a game.
std::vector<GameSlot> games(int n, const char* home = "Alpha") {
    std::vector<GameSlot> list;
    for (int i = 0; i < n; ++i) list.push_back(game(home, "Beta", 70 + i, 60));
    return list;
}

// The search moves on by one character after a match, so overlapping matches count too: "aa" is
// found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The third typed line is empty and answers the wait after the list. Both records of 12.3 are
// listed one after the other with nothing between them, while the record of 13.3 is passed over.
// Gamma-Delta is left out for its home score of 33, but Delta-Alpha, with 33 as guest score, is
// shown.
TEST(ViewResults, ListsEveryRecordOfTheDateInFileOrder) {
    test::ScreenTest t("12\n3\n\n");
    DayRecord first = day_of(
        12, 3, {game("Alpha", "Beta", 87, 80, "OT"), game("Gamma", "Delta", 33, 90), game("Delta", "Alpha", 90, 33)});
    first.games[5] = game("Beta", "Gamma", -4, 7);  // a used slot after empty ones
    const DayRecord other = day_of(13, 3, {game("Beta", "Delta", 1, 2)});
    const DayRecord second = day_of(12, 3, {game("Gamma", "Beta", 100, 99)}, 0);
    test::write_results(t.session.results_path(), {sentinel_record(), first, other, second});
    t.console.set_colour(Colour::white);  // as the main menu leaves it
    view_results(t.session);
    const test::Screen screen = t.screen();
    EXPECT_EQ(screen.text(),
              "\n  Enter date of games\nEnter day: 12\nEnter month: 3\n\n"
              "      Alpha-Beta  87:80 OT\n"
              "      Delta-Alpha  90:33  \n"
              "      Beta-Gamma  -4:7  \n"
              "      Gamma-Beta  100:99  \n"
              "\n");
    EXPECT_EQ(screen.colour_at("      Alpha-Beta"), Colour::white);
    // The search starts at 1 to step over the colour tag that opens the text; a later "<" would
    // mean a change of colour.
    EXPECT_EQ(screen.coloured().find("<", 1), std::string::npos) << "all in the colour in force";
    // The accepted date is left in the session after the call.
    EXPECT_EQ(t.session.entered_day, 12);
    EXPECT_EQ(t.session.entered_month, 3);
}

// The refused numbers are chosen so that cutting them to a byte would give a plausible date: 286 -
// 256 = 30 and -254 + 256 = 2. The typed $1E is read as hexadecimal, 16 + 14 = 30, so that case
// reaches the sentinel's date as well.
TEST(ViewResults, DatesThatFindNoGame) {
    // 286 and -254 do not fit a byte and are asked for again; the sentinel's date finds the
    // sentinel, whose slots are all empty; a date not stored at all is told in red.
    struct Case {
        const char* typed;
        const char* listed;
        bool not_found;
    };
    for (const Case& c : {Case{"286\n30\n3\n\n", "      Alpha-Beta  1:2  \n", false}, Case{"30\n2\n\n", "", false},
                          Case{"$1E\n-254\n2\n\n", "", false}, Case{"1\n1\n\n", "", true}}) {
        test::ScreenTest t(c.typed);
        test::write_results(t.session.results_path(),
                            {sentinel_record(), day_of(30, 3, {game("Alpha", "Beta", 1, 2)})});
        view_results(t.session);
        const test::Screen screen = t.screen();
        const std::string text = screen.text();
        // The first empty line after the first month prompt ends the dialogue. A refused month
        // adds lines but no empty one, so the list is found in that case too.
        const std::size_t list_at = text.find("\n\n", text.find("Enter month: ")) + 2;
        const std::string listed = text.substr(list_at);
        EXPECT_EQ(listed, std::string(c.listed) + (c.not_found ? "No date found!\n" : "") + "\n") << c.typed;
        if (c.not_found) {
            EXPECT_EQ(screen.colour_at("No date found!"), Colour::red);
            // White is restored before the wait, so the line end echoed there is no longer red.
            EXPECT_TRUE(screen.coloured().ends_with("<r>No date found!\n<w>\n")) << screen.coloured();
        }
    }
}

// The file is opened before any prompt, so a missing one leaves the screen empty even though a
// date was typed.
TEST(ViewResults, MissingFileIsToldBeforeTheDateIsAsked) {
    test::ScreenTest t("1\n1\n");
    EXPECT_THROW(view_results(t.session), FileError);
    EXPECT_EQ(t.screen().text(), "");
}

// Slot numbers are kept when a game is hidden or a slot is empty, so the list goes from 1 to 4.
// Day 200 is held in a signed byte and prints as 200 - 256 = -56. A day with no games still gets
// its date line, whereas the sentinels at both ends print nothing.
TEST(ViewAllResults, DaysWithDatesNamesAndScoresInTheirColours) {
    test::ScreenTest t("\n");
    DayRecord first = day_of(12, 3, {game("Alpha", "Beta", 87, 80, "OT"), game("Gamma", "Delta", 33, 90)});
    first.games[3] = game("Delta", "Beta", 90, 33);
    const DayRecord late = day_of(200, 3, {game("Beta", "Alpha", 5, 6)});
    const DayRecord empty = day_of(1, 4, {});
    test::write_results(t.session.results_path(), {sentinel_record(), first, late, empty, sentinel_record()});
    view_all_results(t.session);
    const test::Screen screen = t.screen();
    EXPECT_EQ(screen.text(),
              "\f           All results!\n\n"
              "       Date:12.3\n"
              "       1.Alpha-Beta  87:80 OT\n"
              "       4.Delta-Beta  90:33  \n"
              "       Date:-56.3\n"
              "       1.Beta-Alpha  5:6  \n"
              "       Date:1.4\n"
              "\n");
    // Each score is green and white returns straight after it, so the next game's number and names
    // need no tag of their own beyond that one.
    EXPECT_EQ(screen.coloured(),
              "<clear><g>           All results!\n\n"
              "<r>       Date:12.3\n"
              "<w>       1.Alpha-Beta  <g>87:80 OT\n"
              "<w>       4.Delta-Beta  <g>90:33  \n"
              "<w><r>       Date:-56.3\n"
              "<w>       1.Beta-Alpha  <g>5:6  \n"
              "<w><r>       Date:1.4\n"
              "<w>\n");
    EXPECT_EQ(t.console.colour(), Colour::white);
}

// The closing wait happens even when there is no day to show, and its Enter gives the last line
// end.
TEST(ViewAllResults, OnlyTheSentinelGivesTheHeadingAndAWait) {
    test::ScreenTest t("\n");
    test::write_results(t.session.results_path(), {sentinel_record()});
    view_all_results(t.session);
    EXPECT_EQ(t.screen().text(), "\f           All results!\n\n\n");
    EXPECT_THROW(t.console.read_key(), InputEnded) << "the one Enter typed was taken by the wait";
}

// The pause is decided after a whole day has been written, and only game lines count. The first
// day below puts 11 lines on the screen with its date, yet brings no pause because just 10 of them
// are games.
TEST(ViewAllResults, PausesBetweenDaysOnceElevenGameLinesAreWritten) {
    const std::string pause = "         Press any key to kontinue\n";
    {
        // 10 lines after the first day: no pause yet; 11 after the second: a pause.
        test::ScreenTest t("\n\n");
        // Two Enters are typed: one for the pause after the second day, where 10 + 1 = 11, and one
        // for the closing wait.
        test::write_results(t.session.results_path(),
                            {sentinel_record(), day_of(1, 3, games(10)), day_of(2, 3, games(1, "Gamma"))});
        view_all_results(t.session);
        const std::string text = t.screen().text();
        EXPECT_EQ(count_of(text, pause), 1u);
        EXPECT_LT(text.find("Date:2.3"), text.find(pause));
        // The last day too is followed by its pause, then by the closing wait.
        EXPECT_TRUE(text.ends_with("       1.Gamma-Beta  70:60  \n" + pause + "\n\n")) << text;
        EXPECT_EQ(t.screen().colour_at(pause), Colour::white);
    }
    {
        // 11 lines in the first day: the pause comes before the second day, and the count
        // starts again, so 10 more lines bring no second pause.
        test::ScreenTest t("\n\n");
        // The count returns to zero after the pause that follows the first day, and 4 + 6 = 10
        // stays below eleven.
        test::write_results(t.session.results_path(), {sentinel_record(), day_of(1, 3, games(11)),
                                                       day_of(2, 3, games(4)), day_of(3, 3, games(6))});
        view_all_results(t.session);
        const std::string text = t.screen().text();
        EXPECT_EQ(count_of(text, pause), 1u);
        // The second line end after the pause text is the echo of the Enter that answers it.
        EXPECT_NE(text.find("       11.Alpha-Beta  80:60  \n" + pause + "\n       Date:2.3\n"), std::string::npos)
            << text;
    }
    {
        // A day of 16 games is never split; two of them give two pauses.
        test::ScreenTest t("\n\n\n");
        // Three Enters are needed, one for each day's pause and one for the closing wait.
        test::write_results(t.session.results_path(),
                            {sentinel_record(), day_of(1, 3, games(16)), day_of(2, 3, games(16))});
        view_all_results(t.session);
        const std::string text = t.screen().text();
        EXPECT_EQ(count_of(text, pause), 2u);
        EXPECT_NE(text.find("       16.Alpha-Beta  85:60  \n" + pause + "\n       Date:2.3\n"), std::string::npos);
    }
}

// This file has no sentinel, and its first record still prints a date line, so records are not
// skipped by their position. Only the game is held back, and the day looks like an empty one.
TEST(ViewAllResults, AGameWithHomeScore33IsNeverShown) {
    test::ScreenTest t("\n");
    test::write_results(t.session.results_path(), {day_of(5, 5, {game("Alpha", "Beta", 33, 70)})});
    view_all_results(t.session);
    EXPECT_EQ(t.screen().text(), "\f           All results!\n\n       Date:5.5\n\n");
}

}  // namespace
}  // namespace korvel
