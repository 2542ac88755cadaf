#include "common/program_args.h"

#include <iostream>
#include <string_view>

#include "common/text.h"

// The version comes from the project version in CMakeLists.txt (the tests hold the programs
// to it); a build outside CMake, such as a fuzz target's, has none.
#ifndef KORVEL_VERSION
#define KORVEL_VERSION "unknown"
#endif

namespace korvel {

namespace {

constexpr std::string_view PACKAGE = "korvel2";

// The pointer leads into program.options and is valid only while that vector is unchanged.
const ProgramOption* find_option(const ProgramDescription& program, std::string_view name) {
    for (const ProgramOption& option : program.options) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

void option_line(std::string& text, std::string_view forms, std::string_view help) {
    constexpr std::size_t HELP_COLUMN = 22;
    text.append("  ");
    text.append(forms);
    const std::size_t used = 2 + forms.size();
    // Help starts at column 22 when at least two blanks fit before it: "--output FILE" uses 15
    // columns and gets 7 blanks. Forms longer than 18 characters get two blanks and push their
    // help to the right.
    text.append(used + 2 <= HELP_COLUMN ? HELP_COLUMN - used : 2, ' ');
    text.append(help);
    text.push_back('\n');
}

// One line on standard error, such as "mkresults: unknown option '--x'; see 'mkresults --help'".
int bad_argument(const ProgramDescription& program, std::ostream& err, std::string_view what, std::string_view word,
                 std::string_view after = {}) {
    std::string fault(what);
    fault.append(" '").append(word).append("'").append(after);
    return refuse_arguments(err, program.name, fault);
}

}  // namespace

int refuse_arguments(std::ostream& err, std::string_view program_name, std::string_view fault) {
    std::string line(program_name);
    line.append(": ");
    append_shown(line, fault);
    line.append("; see '").append(program_name).append(" --help'\n");
    err << line;
    return 2;
}

std::string version_line(const std::string& program_name) {
    std::string line(program_name);
    // The package's own program does not repeat its name in brackets.
    if (program_name != PACKAGE) {
        line.append(" (");
        line.append(PACKAGE);
        line.push_back(')');
    }
    line.push_back(' ');
    line.append(KORVEL_VERSION);
    return line;
}

std::string help_text(const ProgramDescription& program) {
    std::string text("Usage: ");
    text.append(program.name);
    for (const ProgramOption& option : program.options) {
        text.append(" [");
        text.append(option.name);
        if (!option.value_name.empty()) {
            text.push_back(' ');
            text.append(option.value_name);
        }
        text.push_back(']');
    }
    if (!program.operands.empty()) {
        text.push_back(' ');
        text.append(program.operands);
    }
    text.append("\n       ");
    text.append(program.name);
    text.append(" --help | --version\n\n");
    text.append(program.about);
    text.append("\nOptions:\n");
    for (const ProgramOption& option : program.options) {
        std::string forms(option.name);
        if (!option.value_name.empty()) {
            forms.push_back(' ');
            forms.append(option.value_name);
        }
        option_line(text, forms, option.help);
    }
    option_line(text, "-h, --help", "show this help and exit");
    option_line(text, "-V, --version", "show the version and exit");
    if (!program.details.empty()) {
        text.push_back('\n');
        text.append(program.details);
    }
    return text;
}

ProgramArguments read_program_arguments(const ProgramDescription& program, int argc, const char* const* argv,
                                        std::ostream& out, std::ostream& err) {
    ProgramArguments result;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-V") {
            if (arg == "--help" || arg == "-h") {
                out << help_text(program);
            } else {
                out << version_line(program.name) << '\n';
            }
            // Help that never reached its reader is lost output, as for the screens.
            result.exit_code = 0;
            if (!out.flush()) {
                err << program.name << ": standard output cannot be written\n";
                result.exit_code = 1;
            }
            return result;
        }
        if (!program.operands.empty() && (arg == "--" || arg.size() < 2 || arg.front() != '-')) {
            // After "--" every word is an operand, even one that starts with a dash.
            if (arg != "--") result.operands.emplace_back(arg);
            else
                for (++i; i < argc; ++i) result.operands.emplace_back(argv[i]);
            continue;
        }
        if (arg.size() < 2 || arg.front() != '-') {
            result.exit_code = bad_argument(program, err, "unexpected argument", arg);
            return result;
        }
        // --name=value and --name value both give an option its value.
        const std::size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        const ProgramOption* option = arg.starts_with("--") ? find_option(program, name) : nullptr;
        if (option == nullptr || (option->value_name.empty() && equals != std::string_view::npos)) {
            result.exit_code = bad_argument(program, err, "unknown option", arg);
            return result;
        }
        // A second value of an option that keeps one would silently undo the first.
        if (!option->repeatable && result.values.count(option->name) != 0) {
            result.exit_code = bad_argument(program, err, "option", option->name, " is given twice");
            return result;
        }
        if (option->value_name.empty()) {
            result.values[option->name] = "";
        } else if (equals != std::string_view::npos) {
            result.values[option->name] = std::string(arg.substr(equals + 1));
        } else if (i + 1 < argc) {
            result.values[option->name] = argv[++i];
        }
        if (!option->value_name.empty() && result.values[option->name].empty()) {
            std::string needs(" needs a value (");
            needs.append(option->value_name).push_back(')');
            result.exit_code = bad_argument(program, err, "option", option->name, needs);
            return result;
        }
        if (option->repeatable) result.lists[option->name].push_back(result.values[option->name]);
    }
    return result;
}

ProgramArguments read_program_arguments(const ProgramDescription& program, int argc, char** argv) {
    return read_program_arguments(program, argc, argv, std::cout, std::cerr);
}

}  // namespace korvel
