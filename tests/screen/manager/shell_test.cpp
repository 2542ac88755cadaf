/*
 * Runs the main menu and the options screen on typed keys and checks their text, their colours and
 * what they leave in the session. run_shell goes from key to key until 9 ends it with 0, so its
 * typed lines finish with 9. The option switches live in the session, which is why they can be
 * read after the shell has returned.
 */
#include <gtest/gtest.h>

#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

const char* const BANNER =
    "      WELCOME TO KORVEL2 !!!\n"
    "      Program for all NBA & NHL lovers!!!\n"
    "      Written by the korvel2 developers, free to use and share\n"
    "  Web site: none yet, read README.md that came with the program\n"
    "\n";

const char* const MENU =
    "  1. View results\n  2. Add results\n  3. View all results\n  4. View 1 team results & stats\n"
    "  5. View games between 2 teams\n  6. Edit results\n  7. View results during few days\n"
    "  8. Make table or schedule\n  9. Exit program\n  0. Options\n";

TEST(Shell, MainMenuReadsAsDesignedAndNineEnds) {
    test::ScreenTest t("9\n");
    EXPECT_EQ(run_shell(t.session), 0);
    const test::Screen screen = t.screen();
    EXPECT_EQ(screen.text(), std::string("\f") + BANNER + MENU + "  Choose 0-9   9\n");
    EXPECT_EQ(screen.colour_at("WELCOME"), Colour::white);
    EXPECT_EQ(screen.colour_at("  0. Options"), Colour::white);
    EXPECT_EQ(screen.colour_at("  Choose 0-9   "), Colour::green);
    // The line end in the search text matters: it passes over the "9" of "  9. Exit program" and
    // finds the echoed answer.
    EXPECT_EQ(screen.colour_at("9\n"), Colour::green) << "the answer echoes green";
}

TEST(Shell, KeysThatNameNoItemShowTheMenuAgain) {
    // The empty line, " 1" with its leading space and x name no item, so the menu is shown three
    // more times before 9 ends the shell: four in all.
    test::ScreenTest t("\n 1\nx\n9\n");
    EXPECT_EQ(run_shell(t.session), 0);
    const std::string text = t.screen().text();
    std::size_t menus = 0;
    for (std::size_t at = text.find("  Choose 0-9   "); at != std::string::npos;
         at = text.find("  Choose 0-9   ", at + 1))
        ++menus;
    EXPECT_EQ(menus, 4u);
    EXPECT_EQ(text.find("Not"), std::string::npos);
}

TEST(Shell, AFileErrorIsToldInRedAndTheMenuComesBackAfterEnter) {
    // "12" runs item 1 (the rest of the line is dropped), which finds no results.kln.
    test::ScreenTest t("12\n\n9\n");
    EXPECT_EQ(run_shell(t.session), 0);
    const std::string coloured = t.screen().coloured();
    const std::string told =
        "  Choose 0-9   12\n<w><r>Cannot open results.kln: No such file or directory. "
        "Run mkresults first.\n<w>\n<clear>";
    // Joins the mark "<g>" to the text to show the whole order of colours: the green prompt and
    // echo, back to white, the red message, white again, then the Enter and the clear before the
    // menu.
    EXPECT_NE(coloured.find("<g>" + told), std::string::npos) << coloured;
    EXPECT_EQ(t.screen().text().find("Enter date"), std::string::npos);
}

TEST(Options, SwitchesOnlyGoOffAndStayOff) {
    struct Case {
        const char* typed;
        bool overtimes;
        bool schedule;
        int option_menus;
    };
    // The fourth case stays inside the options menu, which comes back after 5 and after an empty
    // line: three showings. The fifth enters it three times and picks 1 twice; a toggle would have
    // turned overtimes on again, but they must stay off.
    for (const Case& c :
         {Case{"0\n1\n9\n", false, true, 1}, Case{"0\n2\n9\n", true, false, 1}, Case{"0\n3\n9\n", true, true, 1},
          Case{"0\n5\n\n3\n9\n", true, true, 3}, Case{"0\n1\n0\n1\n0\n3\n9\n", false, true, 3}}) {
        test::ScreenTest t(c.typed);
        EXPECT_EQ(run_shell(t.session), 0);
        EXPECT_EQ(t.session.overtimes_enabled, c.overtimes) << c.typed;
        EXPECT_EQ(t.session.schedule_file_enabled, c.schedule) << c.typed;
        const std::string text = t.screen().text();
        int menus = 0;
        for (std::size_t at = text.find("       Options"); at != std::string::npos;
             at = text.find("       Options", at + 1))
            ++menus;
        EXPECT_EQ(menus, c.option_menus) << c.typed;
    }
}

TEST(Options, ScreenTextsAndColours) {
    test::ScreenTest t("3\n");
    run_options(t.session);
    const test::Screen screen = t.screen();
    EXPECT_EQ(screen.text(), std::string("\f") + BANNER +
                                 "       Options\n   1. Cancel overtimes\n"
                                 "   2. Cancel writing schedules in external files\n   3. Return to main menu\n"
                                 "    Choose 1-3 3\n");
    EXPECT_EQ(screen.colour_at("       Options"), Colour::green);
    EXPECT_EQ(screen.colour_at("   1. Cancel"), Colour::white);
    EXPECT_EQ(screen.colour_at("    Choose 1-3 "), Colour::white);
}

}  // namespace
}  // namespace korvel
