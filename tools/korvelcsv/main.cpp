// korvelcsv: takes a season's results.kln to results.csv for spreadsheets, and adds the
// days of a results.csv (a league's published results, say) to results.kln.
#include "common/program_args.h"
#include "common/terminal.h"
#include "tools/korvelcsv/csv_menu.h"

namespace {

const korvel::ProgramDescription PROGRAM{
    "korvelcsv",
    "Takes a season to a spreadsheet and back, from a menu: 1 writes results.csv from\n"
    "results.kln, 2 adds the days of results.csv to results.kln (every row is checked first;\n"
    "on a bad row nothing is added), 3 ends.\n"
    "\n"
    "Works on the season in the current folder.\n",
    {},
    "Files, in the current folder:\n"
    "  results.kln    read; the imported days are added to it\n"
    "  teamlist.lst   read: imported team names must be in it\n"
    "  results.csv    written by 1, read by 2\n"
    "\n"
    "Exit codes: 0 done, 1 end of input or lost output, 2 a bad argument, 255 Ctrl-C.\n"
    "See korvelcsv(1) and korvel-files(5).\n",
};

}  // namespace

int main(int argc, char** argv) {
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    if (arguments.exit_code) return *arguments.exit_code;
    return korvel::run_on_terminal("korvelcsv", [](korvel::Console& c) { return korvel::run_korvelcsv(c, "."); });
}
