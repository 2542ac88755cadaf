// korvelweb: the season of the current folder as one page to look at and share.
#include <iostream>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/program_args.h"
#include "common/season_folder.h"
#include "common/terminal.h"
#include "tools/korvelweb/page_options.h"
#include "tools/korvelweb/web_run.h"

namespace {

// main looks --output up by the very text given here; a name changed in this table alone would be
// accepted, yet the page would still go to PAGE_FILE.
const korvel::ProgramDescription PROGRAM{
    "korvelweb",
    "Writes the season of the current folder as one page, season.html: the NBA, NHL and\n"
    "football standings of all teams in the leagues' order, the race of each table as\n"
    "charts, every result by month and one section per team with its games and statistics.\n"
    "The page is one file that needs no network and runs no script; the same season always\n"
    "gives the same bytes.\n",
    {{"--output", "FILE", "write the page to FILE instead of season.html"},
     {"--title", "TEXT", "the page's title and heading (default: Season and its dates)"},
     {"--tables", "LIST", "the tables and races shown, in order: football,nhl,nba (default nba,nhl,football)"}},
    "Files, in the current folder:\n"
    "  results.kln    read\n"
    "  teamlist.lst   read\n"
    "  season.cfg     read, if there: the league whose rules order its table, points adjusted\n"
    "  fixtures.lst   read, if there: the games still to play, listed, and the places proved\n"
    "  season.html    written (or the FILE of --output)\n"
    "\n"
    "The page orders each table as its league does: football by points, goal difference,\n"
    "goals; NHL by points, wins, goal difference; NBA by the share of games won, then wins;\n"
    "then by name; a league named in season.cfg orders its table by its own rules.\n"
    "korvel2's own tables and schedule.tbl keep their order.\n"
    "\n"
    "Exit codes: 0 done, 1 a file error (nothing is written) or lost output, 2 a bad argument, 255 Ctrl-C.\n"
    "See korvelweb(1) and korvel-files(5).\n",
};

}  // namespace

int main(int argc, char** argv) {
    // When `exit_code` is set the run is settled already, so it is returned before any option is
    // looked at.
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    if (arguments.exit_code) return *arguments.exit_code;
    korvel::PageOptions options;
    // Takes the whole map of values and fills `options`; a returned text is the fault to tell, and
    // the options are then not used.
    if (const std::optional<std::string> fault = korvel::read_page_options(arguments.values, options))
        return korvel::refuse_arguments(std::cerr, PROGRAM.name, *fault);
    const auto output = arguments.values.find("--output");
    const std::string page = output == arguments.values.end() ? korvel::PAGE_FILE : output->second;
    // The name is checked before the run starts, so an unfit one is refused as an argument with no
    // page begun. The default name goes through the same check.
    if (const std::optional<std::string> fault = korvel::output_fault(".", page))
        return korvel::refuse_arguments(std::cerr, PROGRAM.name, *fault);
    // Ctrl-C gives the page up between two of its pieces; its temporary file goes with it.
    return korvel::run_without_input("korvelweb", [&page, &options](korvel::Console& c) {
        // `page` and `options` are held by reference and live in main until the run has returned;
        // the result becomes the exit code.
        return korvel::write_season_page(c, ".", page, options);
    });
}
