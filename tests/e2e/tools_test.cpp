// End-to-end runs of mkresults, mkteams and korvel2 as built, answers on standard input.
#include <gtest/gtest.h>

#include "common/results_file.h"
#include "support/run_program.h"
#include "support/screen.h"

namespace korvel {
namespace {

// Each test starts a built program in its own scratch folder, gives it its whole standard input at
// once, and then checks the exit code, the captured text and the bytes left on disk. Runs that
// succeed must leave exactly the expected file. Runs whose input ends early, or whose target
// cannot be replaced, must exit with 1 and leave what stood there before. The tests share no
// state, so their order does not matter.
TEST(Mkresults, WritesTheSentinelFileAndTheSameFileTwice) {
    test::Scratch folder;
    // Three records of filler are longer than the one record expected below, so a tail left from
    // the old file would fail the comparison.
    test::write_file(folder / "results.kln", std::string(3 * RECORD_SIZE, 'x'));
    const test::ProgramRun first = test::run_program(MKRESULTS_PATH, folder.path(), "\n");
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(first.out,
              "KORVEL 2\nWeb site: none yet, read README.md that came with the program\n"
              "Program for making new results file\nPress any key\n\n");
    const std::string bytes = test::read_file(folder / "results.kln");
    const RecordBytes expected = encode_record(sentinel_record());
    EXPECT_EQ(bytes, std::string(expected.begin(), expected.end()));
    // The length 8 must be given because the text starts with a zero byte, where a plain C string
    // would end. The literal is split because a is a hex digit and would otherwise be read as part
    // of the escape before it.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\0\x1e\x02\x04"
                                              "aaaa",
                                              8));
    ASSERT_EQ(test::run_program(MKRESULTS_PATH, folder.path(), "anything\n").exit_code, 0);
    EXPECT_EQ(test::read_file(folder / "results.kln"), bytes);
    EXPECT_FALSE(std::filesystem::exists(folder / "results.kln.tmp"));
}

TEST(Mkresults, EndOfInputBeforeEnterLeavesTheOldSeason) {
    test::Scratch folder;
    test::write_file(folder / "results.kln", "old season");
    // Empty input differs from the bare newline above: end of input must not count as pressing
    // Enter.
    const test::ProgramRun run = test::run_program(MKRESULTS_PATH, folder.path(), "");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("mkresults"), std::string::npos);
    EXPECT_EQ(test::read_file(folder / "results.kln"), "old season");
}

TEST(Tools, AFileThatCannotBeWrittenIsToldAndEndsWithCodeOne) {
    // A folder stands where the file should go, so it cannot be replaced.
    struct Case {
        const char* program;
        const char* file;
        const char* typed;
    };
    for (const Case& c : {Case{MKRESULTS_PATH, "results.kln", "\n"}, Case{MKTEAMS_PATH, "teamlist.lst", "1\nOne\n"}}) {
        test::Scratch folder;
        std::filesystem::create_directory(folder / c.file);
        const test::ProgramRun run = test::run_program(c.program, folder.path(), c.typed);
        EXPECT_EQ(run.exit_code, 1) << c.file;
        EXPECT_NE(run.out.find(std::string("Cannot replace ") + c.file + ": "), std::string::npos) << run.out;
        EXPECT_TRUE(std::filesystem::is_directory(folder / c.file));
        // The empty braces become the end iterator, so the distance counts the folder's entries.
        // The one allowed is the directory made above.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "no temporary file left";
    }
}

TEST(Mkteams, WritesTheNamesAsTypedWithCrLf) {
    test::Scratch folder;
    const test::ProgramRun run = test::run_program(MKTEAMS_PATH, folder.path(), "3\nHarbour Hawks \n\nPine Lynx\n");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // The trailing space and the empty second name are both kept, and each line ends in CR LF
    // although the input had LF.
    EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "3\r\nHarbour Hawks \r\n\r\nPine Lynx\r\n");
    EXPECT_EQ(run.out,
              "      Program for making teamlists!\nEnter number of teams: 3\n"
              "Enter name of team N 1\nHarbour Hawks \nEnter name of team N 2\n\n"
              "Enter name of team N 3\nPine Lynx\n");
}

TEST(Mkteams, CountsAsTheyAreTyped) {
    struct Case {
        const char* typed;
        const char* file;
    };
    // Zero and negative counts are written as typed and ask for no names. 65537 must be refused:
    // cut to 16 bits it would become 1, the next line "1" would be taken as the name, and the file
    // would hold 1 and 1 instead of 1 and Only.
    for (const Case& c : {Case{"0\n", "0\r\n"}, Case{"-2\n", "-2\r\n"}, Case{"x\n1\nA\n", "1\r\nA\r\n"},
                          Case{"65537\n1\nOnly\n", "1\r\nOnly\r\n"}}) {
        test::Scratch folder;
        const test::ProgramRun run = test::run_program(MKTEAMS_PATH, folder.path(), c.typed);
        ASSERT_EQ(run.exit_code, 0) << c.typed;
        EXPECT_EQ(test::read_file(folder / "teamlist.lst"), c.file) << c.typed;
    }
}

// A carriage return in a name reads back as two names, byte 26 ends the list: such a name
// is turned down in red and the same prompt comes again.
TEST(Mkteams, NamesWithControlCharactersAreAskedForAgain) {
    struct Case {
        // A std::string, since one case is a single zero byte that a const char* would lose.
        std::string typed;
        const char* shown;
    };
    const std::vector<Case> cases = {{"Alpha\rOmega", "Alpha?Omega"}, {"Cut\x1a", "Cut?"},         {"Del\x7f", "Del?"},
                                     {"Tab\there", "Tab?here"},       {std::string("\0", 1), "?"}, {"\r\r", "?"}};
    for (const Case& c : cases) {
        test::Scratch folder;
        // The accepted name starts with bytes above 127, which a check on signed char values below
        // 32 would wrongly refuse.
        const test::ProgramRun run =
            test::run_program(MKTEAMS_PATH, folder.path(), "1\n" + c.typed + "\n\xC3\x85land Seals\n");
        ASSERT_EQ(run.exit_code, 0) << c.shown << run.err;
        EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "1\r\n\xC3\x85land Seals\r\n") << c.shown;
        EXPECT_EQ(run.out, std::string("      Program for making teamlists!\nEnter number of teams: 1\n"
                                       "Enter name of team N 1\n") +
                               c.shown +
                               "\nA team name cannot hold control characters\n"
                               "Enter name of team N 1\n\xC3\x85land Seals\n");
    }
}

TEST(Mkteams, InterruptedListLeavesTheOldOne) {
    test::Scratch folder;
    test::write_file(folder / "teamlist.lst", "1\r\nOld\r\n");
    // Forty names are announced and two arrive, so input ends at the third prompt. Writing the
    // list in place as names came in would have destroyed the old one by then.
    const test::ProgramRun run = test::run_program(MKTEAMS_PATH, folder.path(), "40\nOne\nTwo\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "1\r\nOld\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "teamlist.lst.tmp"));
}

TEST(Korvel2, WalksTheMenusAndLeavesWithNine) {
    test::Scratch folder;
    const test::ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "0\n1\n0\n2\n9\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    // The 9 directly after this prompt shows that the last answer reached the 0-9 menu.
    EXPECT_NE(run.out.find("  Choose 0-9   9\n"), std::string::npos);
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "no escape sequences into a pipe";
}

TEST(Korvel2, EndOfInputEndsWithCodeOne) {
    test::Scratch folder;
    // No 9 follows, so the program meets the end of input while still waiting for a choice and
    // must stop instead of asking forever.
    const test::ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "0\n");
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("korvel2: standard input ended"), std::string::npos);
}

}  // namespace
}  // namespace korvel
