// korvel2, the results manager: works on the season's files in the current folder.
#include "common/program_args.h"
#include "common/terminal.h"
#include "manager/operations.h"

namespace {

// The file names and exit codes in this text are plain literals, tied to no constant: a change to
// what the operations read, write or return has to be repeated here by hand.
const korvel::ProgramDescription PROGRAM{
    "korvel2",
    "The season results manager: add a day's games, list the results of a date, of the season\n"
    "and of a period, see one team's games with its statistics and the games between two teams,\n"
    "correct stored days, and build NBA, NHL and football standings tables. A numbered menu for\n"
    "a colour terminal; from a file or a pipe it reads typed lines and echoes them.\n"
    "\n"
    "Works on the season in the current folder (make it with mkresults and mkteams).\n",
    {},
    "Files, in the current folder:\n"
    "  results.kln    the season's days: read, added to, rewritten by an edit\n"
    "  teamlist.lst   the teams: read\n"
    "  kalen1.kln     the copy an edit leaves when it is left with 4 or finds no day\n"
    "  schedule.tbl   the last standings table: written\n"
    "  fixtures.lst   the games still to play, if listed: a game stored takes its fixture off\n"
    "\n"
    "Exit codes: 0 done, 1 end of input or lost output, 2 a bad argument, 255 Ctrl-C.\n"
    "See korvel2(1) and korvel-files(5).\n",
};

}  // namespace

int main(int argc, char** argv) {
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    // Tests whether a code is present, not its value, so a code of 0 ends the program here too,
    // before the terminal is started.
    if (arguments.exit_code) return *arguments.exit_code;
    return korvel::run_on_terminal("korvel2", [](korvel::Console& console) {
        // Built inside the callback because it needs the console handed in; it is destroyed when
        // the callback returns, with run_shell's result as the callback's own.
        korvel::Session session(console, ".");
        return korvel::run_shell(session);
    });
}
