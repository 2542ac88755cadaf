// The command line every program shares: --help and --version (-h, -V), any options of its
// own, and one line on standard error for anything else. Started without arguments, a
// program runs exactly as it always has; the arguments are only a way around it.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// One option of a program's own, such as --output FILE.
struct ProgramOption {
    std::string name;         // the long form with its dashes: "--output"
    std::string value_name;   // "FILE"; empty for an option that takes no value
    std::string help;         // its line under "Options:"
    bool repeatable = false;  // may be given more than once; every value is kept, in order
};

struct ProgramDescription {
    std::string name;                    // "mkresults"
    std::string about;                   // help text before "Options:": what it does, where
    std::vector<ProgramOption> options;  // beyond --help and --version
    std::string details;                 // help text after the options: files, exit codes
    std::string operands = {};           // "FILE...": the words it takes after its options; none if empty
};

struct ProgramArguments {
    // Set when the program ends here: 0 after --help or --version (1 when they could not be
    // written), 2 after a bad argument.
    std::optional<int> exit_code;
    // The value of each option of the program's own that was given, by its long name.
    std::map<std::string, std::string> values;
    // Every value of a repeatable option, in the order given.
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> operands;  // the words that are not options, for a program that takes them
};

// Reads argv[1..argc-1]. --help writes the help text to out, --version the version line;
// an unknown option, a stray word, an option without its value or one given twice (unless
// it is repeatable) writes one line to err.
ProgramArguments read_program_arguments(const ProgramDescription& program, int argc, const char* const* argv,
                                        std::ostream& out, std::ostream& err);

// What a program does with its arguments in main(): the exit code when it must end at
// once (help, version or a bad argument, on standard output and standard error).
ProgramArguments read_program_arguments(const ProgramDescription& program, int argc, char** argv);

// The one line a refused argument gives on `err` ("korvelweb: --tables: 'x' is not a
// table; see 'korvelweb --help'"), its words shown as the terminal shows text (a control
// character as "?"); gives 2, the exit code of a bad argument.
int refuse_arguments(std::ostream& err, std::string_view program_name, std::string_view fault);

// The web-site line every program shows in its banner (korvel2 and korvelcsv put two blanks
// before it).
inline constexpr std::string_view WEB_SITE_TEXT = "Web site: none yet, read README.md that came with the program";

// "korvel2 0.1.0"; another program says "mkresults (korvel2) 0.1.0".
std::string version_line(const std::string& program_name);
std::string help_text(const ProgramDescription& program);

}  // namespace korvel
