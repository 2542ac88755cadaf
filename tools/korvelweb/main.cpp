// korvelweb: the season of the current folder as one page to look at and share.
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include <iostream>
#include <string>

#include "common/console.h"
#include "common/program_args.h"
#include "tools/korvelweb/web_run.h"

namespace {

const korvel::ProgramDescription PROGRAM{
    "korvelweb",
    "Writes the season of the current folder as one page, season.html: the NBA, NHL and\n"
    "football standings of all teams, the race as charts, every result by month and one\n"
    "section per team with its games and statistics. The page is one file that needs no\n"
    "network and runs no script; the same season always gives the same bytes.\n",
    {{"--output", "FILE", "write the page to FILE instead of season.html"}},
    "Files, in the current folder:\n"
    "  results.kln    read\n"
    "  teamlist.lst   read\n"
    "  season.html    written (or the FILE of --output)\n"
    "\n"
    "Exit codes: 0 done, 1 a file error (nothing is written) or lost output, 2 a bad argument, 255 Ctrl-C.\n"
    "See korvelweb(1) and korvel-files(5).\n",
};

// Set by Ctrl-C; the page is then given up between two of its pieces.
volatile std::sig_atomic_t interrupted = 0;

void on_interrupt(int) { interrupted = 1; }

}  // namespace

int main(int argc, char** argv) {
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    if (arguments.exit_code) return *arguments.exit_code;
    const auto output = arguments.values.find("--output");
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    korvel::Console::Options options;
    options.ansi = isatty(STDOUT_FILENO) != 0;
    options.interrupt_flag = &interrupted;
    korvel::Console console(std::cin, std::cout, options);
    try {
        const int code =
            korvel::write_season_page(console, ".", output == arguments.values.end() ? "season.html" : output->second);
        console.flush();
        return code;
    } catch (const korvel::Interrupted&) {
        // The page's temporary file is gone with the file that was being written.
        std::cout << (options.ansi ? "\x1b[0m" : "") << "^C" << std::endl;
        return 255;
    } catch (const korvel::OutputLost&) {
        return 1;
    }
}
