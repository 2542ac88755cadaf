/*
 * Drives choose_team and choose_team_or_last with typed input and checks the returned name, the
 * printed text and its colours. A test hands ScreenTest the lines to be typed, writes the team
 * list file, makes the call and then reads the output back through t.screen(). The file must be
 * written before the call, and the input must hold a line for each prompt and each wait, because
 * running out of it raises InputEnded.
 */
#include <gtest/gtest.h>

#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

// Numbers start at 1, so the name at list entry n is "Team n" and a chosen number can be checked
// against the returned text. An n of zero or less gives an empty list.
std::vector<std::string> names(int n) {
    std::vector<std::string> list;
    for (int i = 1; i <= n; ++i) list.push_back("Team " + std::to_string(i));
    return list;
}

TEST(ChooseTeam, FiveNamesInTwoColumnsWithTheThirdRowGreen) {
    test::ScreenTest t("2\n");
    test::write_team_list(t.session.team_list_path(), {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"});
    const auto whole = choose_team(t.session);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, "Beta");
    const test::Screen screen = t.screen();
    // The right column starts after 25 characters: "1.Alpha" takes 7 and is followed by 6 + 12
    // blanks, "5.Epsilon" takes 9 and is followed by 6 + 10. The last left entry is padded even
    // though nothing stands to its right.
    EXPECT_EQ(screen.text(),
              "     Choose team\n"
              "1.Alpha      " +
                  std::string(12, ' ') +
                  "2.Beta\n"
                  "3.Gamma      " +
                  std::string(12, ' ') +
                  "4.Delta\n"
                  "5.Epsilon      " +
                  std::string(10, ' ') +
                  "\n"
                  "\n"
                  "Enter number 1-5: 2\n"
                  "You choose........ Beta\n");
    EXPECT_EQ(screen.colour_at("1.Alpha"), Colour::white);
    EXPECT_EQ(screen.colour_at("3.Gamma"), Colour::green);
    EXPECT_EQ(screen.colour_at("5.Epsilon"), Colour::white);
    EXPECT_EQ(screen.colour_at("Enter number"), Colour::white);
    EXPECT_EQ(screen.colour_at("You choose"), Colour::red);
    // The red of the confirmation must not leak into whatever the caller prints next.
    EXPECT_EQ(t.console.colour(), Colour::white);
}

// The prompt sets no colour of its own. With 10 names the last row begins with entry 9, a green
// one; with 29 it begins with entry 29, a white one.
TEST(ChooseTeam, PromptTakesTheColourOfTheLastRow) {
    struct Case {
        int n;
        Colour prompt;
    };
    for (const Case& c : {Case{29, Colour::white}, Case{10, Colour::green}}) {
        test::ScreenTest t("1\n");
        test::write_team_list(t.session.team_list_path(), names(c.n));
        choose_team(t.session);
        EXPECT_EQ(t.screen().colour_at("Enter number 1-"), c.prompt) << c.n;
    }
    test::ScreenTest t("1\n");
    test::write_team_list(t.session.team_list_path(), names(29));
    choose_team(t.session);
    const test::Screen screen = t.screen();
    // The blank after the name keeps "1.Team 1 " from matching inside "11.Team 11 ". Right-hand
    // entries end their line instead, so this form finds left-hand ones.
    auto left_entry = [](int n) { return std::to_string(n) + ".Team " + std::to_string(n) + " "; };
    // Green comes back every third row, which is every sixth number on the left: 3, 9, 15, 21, 27.
    for (int left : {3, 9, 15, 21, 27}) EXPECT_EQ(screen.colour_at(left_entry(left)), Colour::green) << left;
    for (int left : {1, 5, 7, 11, 29}) EXPECT_EQ(screen.colour_at(left_entry(left)), Colour::white) << left;
}

TEST(ChooseTeam, RightColumnStartsAt26UnlessTheLeftNameIsLong) {
    test::ScreenTest t("1\n");
    std::vector<std::string> list = names(12);
    // "1." and 20 letters fill 22 characters, and 7 blanks still follow, which puts entry 2 at
    // offset 29 and not 25.
    list[0] = std::string(20, 'L');
    test::write_team_list(t.session.team_list_path(), list);
    choose_team(t.session);
    const auto lines = t.screen().lines();
    EXPECT_EQ(lines[1].find("2.Team 2"), 29u) << lines[1];    // column 30
    EXPECT_EQ(lines[2].find("4.Team 4"), 25u) << lines[2];    // column 26
    EXPECT_EQ(lines[6].find("12.Team 12"), 25u) << lines[6];  // one blank fewer after 11.
}

// The empty line after 0 and after 4 answers the wait that follows the message; only then do the
// heading and list appear again.
TEST(ChooseTeam, IrregularNumbersAskAgainWithTheListRead) {
    // 65539 is out of range and asked for again at once, without the list.
    test::ScreenTest t("0\n\n4\n\n65539\n3\n");
    test::write_team_list(t.session.team_list_path(), {"A", "B", "C"});
    EXPECT_EQ(choose_team(t.session), "C");
    const std::string text = t.screen().text();
    EXPECT_NE(text.find("Enter number 1-3: 0\n Irregular number!!!\n\n     Choose team\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Enter number 1-3: 4\n Irregular number!!!\n"), std::string::npos);
    EXPECT_NE(text.find("Enter number 1-3: 65539\nOut of range: 65539\nEnter number 1-3: 3\n"), std::string::npos)
        << text;
}

TEST(ChooseTeam, BadFileFormatLeavesTheVariableAlone) {
    // Blanks or tabs after the number, a leading tab, a second number, a word and an empty line
    // are all refused. A leading blank is accepted, as the next test shows.
    for (const char* first_line : {"12 ", "", "x", "1 2", "\t12", "12\t"}) {
        test::ScreenTest t("\n");
        test::write_file(t.session.team_list_path(), std::string(first_line) + "\r\nA\r\n");
        // Green is set beforehand to show that the message is printed in the colour in force and
        // does not choose one.
        t.console.set_colour(Colour::green);
        EXPECT_EQ(choose_team_or_last(t.session, "Kept"), "Kept") << first_line;
        EXPECT_EQ(t.screen().text(), "Bad file format\n\n");
        EXPECT_EQ(t.screen().colour_at("Bad file format"), Colour::green);
    }
}

TEST(ChooseTeam, CountLineRulesAndMissingNames) {
    test::ScreenTest t("4\n");
    test::write_file(t.session.team_list_path(), " 4\r\nA\r\nB\r\nC\r\n");
    // The count promises four names and the file holds three, so entry 4 is an empty name that can
    // still be chosen.
    EXPECT_EQ(choose_team(t.session), "");
    EXPECT_NE(t.screen().text().find("3.C      " + std::string(16, ' ') + "4.\n"), std::string::npos)
        << t.screen().text();
}

// With a count of 0 or below no number lies in the range, so 1 and 0 are both refused. The third
// prompt finds no input and throws, which skips the assignment and leaves "Kept" in place.
TEST(ChooseTeam, ACountOfNoneOrLessMakesEveryAnswerIrregular) {
    for (const char* count : {"0", "-3", "-32768"}) {
        test::ScreenTest t("1\n\n0\n\n");
        test::write_file(t.session.team_list_path(), std::string(count) + "\r\nA\r\n");
        std::string chosen = "Kept";
        EXPECT_THROW(chosen = choose_team_or_last(t.session, chosen), InputEnded) << count;
        EXPECT_EQ(chosen, "Kept");
        const std::string round = std::string("     Choose team\n\nEnter number 1-") + count + ": ";
        EXPECT_EQ(t.screen().text(),
                  round + "1\n Irregular number!!!\n\n" + round + "0\n Irregular number!!!\n\n" + round)
            << count;
    }
}

TEST(ChooseTeam, MoreThan32NamesAreAllShownAndChosen) {
    test::ScreenTest t("40\n");
    test::write_team_list(t.session.team_list_path(), names(40));
    EXPECT_EQ(choose_team(t.session), "Team 40");
    EXPECT_NE(t.screen().text().find("39.Team 39"), std::string::npos);
}

TEST(ChooseTeam, CapacityCutsTheConfirmedNameButReturnsTheWholeOne) {
    test::ScreenTest t("1\n");
    const std::string long_name(30, 'N');
    test::write_team_list(t.session.team_list_path(), {long_name});
    const auto whole = choose_team(t.session, 25);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, long_name);
    // The line end after the 25 letters proves that the cut falls exactly there; a longer name
    // would not match.
    EXPECT_NE(t.screen().text().find("You choose........ " + std::string(25, 'N') + "\n"), std::string::npos);
}

}  // namespace
}  // namespace korvel
