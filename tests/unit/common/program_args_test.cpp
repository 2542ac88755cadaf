// The command line of every program: the shared reader, in-process (each built program:
// e2e_program_args_test.cpp).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/program_args.h"

namespace korvel {
namespace {

// Each option is its name, the word for its value and its help text. An empty value word marks an
// option that takes no value, which is why --quiet=yes is refused as unknown.
const ProgramDescription WITH_OUTPUT{
    "tool", "Does a thing.\n", {{"--output", "FILE", "write FILE"}, {"--quiet", "", "say less"}}, "Exit codes: 0.\n"};

// An exit code of nullopt means the program goes on with the values read; 2 means the command line
// was refused and err holds one line saying why.
TEST(ProgramArguments, OptionsOfTheProgramsOwnAndBadOnes) {
    struct Case {
        std::vector<const char*> argv;
        std::optional<int> exit_code;
        std::map<std::string, std::string> values;
        std::string err;
    };
    const Case cases[] = {
        {{}, std::nullopt, {}, ""},
        {{"--output", "page.html"}, std::nullopt, {{"--output", "page.html"}}, ""},
        {{"--output=page.html", "--quiet"}, std::nullopt, {{"--output", "page.html"}, {"--quiet", ""}}, ""},
        {{"--output"}, 2, {}, "tool: option '--output' needs a value (FILE); see 'tool --help'\n"},
        {{"--output="}, 2, {}, "tool: option '--output' needs a value (FILE); see 'tool --help'\n"},
        {{"--quiet=yes"}, 2, {}, "tool: unknown option '--quiet=yes'; see 'tool --help'\n"},
        {{"-o", "x"}, 2, {}, "tool: unknown option '-o'; see 'tool --help'\n"},
        {{"--"}, 2, {}, "tool: unknown option '--'; see 'tool --help'\n"},
        {{"-"}, 2, {}, "tool: unexpected argument '-'; see 'tool --help'\n"},
        {{"--quiet", "stray"}, 2, {}, "tool: unexpected argument 'stray'; see 'tool --help'\n"},
        {{"--output", "a", "--output=b"}, 2, {}, "tool: option '--output' is given twice; see 'tool --help'\n"},
        {{"--quiet", "--quiet"}, 2, {}, "tool: option '--quiet' is given twice; see 'tool --help'\n"},
        // A word is shown as the terminal shows text: no escape or reordering reaches it.
        {{"--\x1b[2J\xe2\x80\xae"}, 2, {}, "tool: unknown option '--?[2J?'; see 'tool --help'\n"},
        {{"--quiet",
          "x\x9b"
          "2J"},
         2,
         {},
         "tool: unexpected argument 'x?2J'; see 'tool --help'\n"},
    };
    for (const Case& c : cases) {
        // The program's name goes first, as main gets it. No null pointer closes this array, so
        // the reader has to stop at the count it is given.
        std::vector<const char*> argv{"tool"};
        argv.insert(argv.end(), c.argv.begin(), c.argv.end());
        std::ostringstream out, err;
        const ProgramArguments got =
            read_program_arguments(WITH_OUTPUT, static_cast<int>(argv.size()), argv.data(), out, err);
        const std::string shown = argv.size() > 1 ? argv[1] : "(none)";
        EXPECT_EQ(got.exit_code, c.exit_code) << shown;
        // Values are compared just where the program would go on; after a refusal the test asks
        // nothing of them.
        if (!c.exit_code) {
            EXPECT_EQ(got.values, c.values) << shown;
        }
        EXPECT_EQ(err.str(), c.err) << shown;
        // Neither a good command line nor a refused one writes to standard output, so a message
        // cannot mix with what the program prints there.
        EXPECT_EQ(out.str(), "") << shown;
    }
}

TEST(ProgramArguments, HelpOrVersionThatCannotBeWrittenEndsWithCodeOne) {
    for (const char* option : {"--help", "-V"}) {
        const char* argv[] = {"tool", option};
        std::ostringstream out, err;
        // The stream is broken before the call, so the help or version text cannot get out. The
        // reader has to notice this and return 1 instead of reporting success, and the message
        // goes to the error stream, which still works.
        out.setstate(std::ios::badbit);
        EXPECT_EQ(read_program_arguments(WITH_OUTPUT, 2, argv, out, err).exit_code, 1) << option;
        EXPECT_EQ(err.str(), "tool: standard output cannot be written\n") << option;
    }
}

TEST(ProgramArguments, HelpListsTheOptionsBetweenItsTwoTexts) {
    // The usage line is built from the same option list as the table, with the value word after
    // the option that needs one. In the table each option is indented by two and padded to 20
    // characters: "--output FILE" is 13 long and gets 7 spaces, "--quiet" is 7 long and gets 13.
    // The program's own closing text follows after a blank line.
    EXPECT_EQ(help_text(WITH_OUTPUT),
              "Usage: tool [--output FILE] [--quiet]\n"
              "       tool --help | --version\n"
              "\n"
              "Does a thing.\n"
              "\n"
              "Options:\n"
              "  --output FILE       write FILE\n"
              "  --quiet             say less\n"
              "  -h, --help          show this help and exit\n"
              "  -V, --version       show the version and exit\n"
              "\n"
              "Exit codes: 0.\n");
}

}  // namespace
}  // namespace korvel
