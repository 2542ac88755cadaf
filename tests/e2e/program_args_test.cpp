// The command line of every built program, through its own main().
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch.h"

namespace korvel {
namespace {

// Runs each program in the table against each argument case, 6 by 9 or 54 runs, and compares exit
// code, stdout and stderr with what the case expects. The checks are EXPECTs, so one failing pair
// does not stop the others, and a program is covered only once it has a row in the table.
TEST(Tools, EveryProgramAnswersHelpVersionAndBadArguments) {
    struct Program {
        const char* path;
        std::string name;
        std::string version;
        std::string first_screen_line;   // what the program shows first when started without arguments
        // Must match the usage line to the character, leading space included; empty means the line
        // ends right after the name.
        std::string usage_options = "";  // its own options on the usage line
    };
    const std::string number(KORVEL_VERSION);
    const Program programs[] = {
        {KORVEL2_PATH, "korvel2", "korvel2 " + number, "      WELCOME TO KORVEL2 !!!\n"},
        {MKRESULTS_PATH, "mkresults", "mkresults (korvel2) " + number, "KORVEL 2\n"},
        {MKTEAMS_PATH, "mkteams", "mkteams (korvel2) " + number, "      Program for making teamlists!\n"},
        {KORVELCSV_PATH, "korvelcsv", "korvelcsv (korvel2) " + number, "      KORVEL2 SEASON TO AND FROM CSV !!!\n"},
        {KORVELWEB_PATH, "korvelweb", "korvelweb (korvel2) " + number,
         "Cannot open teamlist.lst: ", " [--output FILE] [--title TEXT] [--tables LIST]"},
        {KORVELFORECAST_PATH, "korvelforecast", "korvelforecast (korvel2) " + number, "Cannot open teamlist.lst: ",
         " [--table KIND] [--needs TEAM] [--zones LIST] [--fixtures] [--csv] [--schedule double] [--chances]"
         " [--team TEAM] [--runs N] [--seed N] [--backtest] [--at LIST] [--league NAME] [--adjust TEAM=N]"
         " [FILE...]"},
    };
    // Picks the group of checks in the switch below; designed is the start without arguments, the
    // one case that may leave files behind.
    enum class Expect { designed, help, version, bad };
    struct Case {
        std::vector<std::string> arguments;
        Expect expect;
        // With "unknown option '-x'" mkteams has to print "mkteams: unknown option '-x'; see
        // 'mkteams --help'" and a newline, nothing else.
        std::string err_start;  // for a bad argument, followed by "; see '<name> --help'"
    };
    const Case cases[] = {
        {{}, Expect::designed, ""},
        {{"--help"}, Expect::help, ""},
        {{"-h"}, Expect::help, ""},
        {{"--version"}, Expect::version, ""},
        {{"-V"}, Expect::version, ""},
        {{"--frobnicate"}, Expect::bad, "unknown option '--frobnicate'"},
        {{"-x"}, Expect::bad, "unknown option '-x'"},
        {{"season"}, Expect::bad, "unexpected argument 'season'"},
        {{"--version", "season"}, Expect::version, ""},
    };
    for (const Program& p : programs) {
        for (const Case& c : cases) {
            // Names the run in failure messages by its first argument only, so "--version" and
            // "--version season" read the same there.
            const std::string shown = p.name + (c.arguments.empty() ? "" : " " + c.arguments.front());
            // A new folder for each run: files left by an earlier one would upset the emptiness
            // check at the end.
            test::Scratch folder;
            // Answers that would make mkresults and mkteams write their files.
            const test::ProgramRun run = test::run_program(p.path, folder.path(), "\n0\n", c.arguments);
            switch (c.expect) {
                case Expect::designed:
                    // Started without arguments: the program's own first screen, then the answers.
                    EXPECT_NE(run.out.find(p.first_screen_line), std::string::npos) << shown << run.out;
                    // The exit code is not checked here, since for some programs the expected
                    // first line is a complaint about the absent team list.
                    EXPECT_EQ(run.out.find("Usage:"), std::string::npos) << shown;
                    break;
                case Expect::help:
                    EXPECT_EQ(run.exit_code, 0) << shown;
                    // rfind from position 0 matches only at the very start, and the newline pins
                    // the end of the usage line, so an added option fails here until its row has
                    // it.
                    EXPECT_EQ(run.out.rfind("Usage: " + p.name + p.usage_options + "\n", 0), 0U) << shown << run.out;
                    // The exit code fragment stops after "1 ", which leaves each program its own
                    // wording for that code.
                    for (const char* part : {"current folder", "Files, in the current folder:",
                                             "Exit codes: 0 done, 1 ", "2 a bad argument, 255 Ctrl-C.", "--version"}) {
                        EXPECT_NE(run.out.find(part), std::string::npos) << shown << ": " << part;
                    }
                    EXPECT_EQ(run.err, "") << shown;
                    break;
                case Expect::version:
                    EXPECT_EQ(run.exit_code, 0) << shown;
                    EXPECT_EQ(run.out, p.version + "\n") << shown;
                    EXPECT_EQ(run.err, "") << shown;
                    break;
                case Expect::bad:
                    EXPECT_EQ(run.exit_code, 2) << shown;
                    EXPECT_EQ(run.out, "") << shown;
                    EXPECT_EQ(run.err, p.name + ": " + c.err_start + "; see '" + p.name + " --help'\n") << shown;
                    break;
            }
            // Help, version and a refused argument must all end before the program touches its
            // folder, even with answers waiting on its input.
            if (c.expect != Expect::designed) {
                EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << shown << ": nothing is written";
            }
        }
    }
}

}  // namespace
}  // namespace korvel
