// korvelforecast: the rest of the season in the current folder, proved: the table with
// every team's games left, most points and best and worst final place, one team's needs,
// the games still to play.
#include <iostream>

#include "common/console.h"
#include "common/program_args.h"
#include "common/terminal.h"
#include "season/season_league.h"
#include "tools/korvelforecast/forecast_run.h"

namespace {

// Holds the program's name, its help text and the options it knows. An option with an empty value
// name, such as --csv, is a plain switch. --adjust alone carries the closing `true`, and main
// finds it in `arguments.lists` with any number of values, while --league is a single value in
// `arguments.values`. Defaults named in these texts (10000 runs, seed 1, matchdays 19,29) are only
// words: changing one here does not change what the program does, so the two have to be kept in
// step by hand.
const korvel::ProgramDescription PROGRAM{
    "korvelforecast",
    "Shows what every team of the season in the current folder can still reach: the table\n"
    "in order of points, goal difference, goals scored and name, with games played, won,\n"
    "drawn (overtime lost in the NHL and the NBA), lost, goals for and against, difference,\n"
    "points, games left, the most points still possible and the best and worst final place.\n"
    "The places are proved: every place outside a team's range is impossible, a place\n"
    "inside it is not ruled out. \"champions\", \"clinched\" and \"relegated\" are shown only\n"
    "when proved.\n",
    {{"--table", "KIND", "football (the default: 3 points a win, 1 a draw), nhl or nba"},
     {"--needs", "TEAM", "what TEAM needs for first place and each zone, and its games left"},
     {"--zones", "LIST",
      "the last place of each zone, as 1,4,17 (the last one past the middle is the line of relegation)"},
     {"--fixtures", "", "the games still to play"},
     {"--csv", "", "the table as CSV"},
     {"--schedule", "double", "take the rest of the season to be what a double round robin still lacks"},
     {"--chances", "",
      "the chances of each place, first and each zone, from simulated run-ins (with --csv: as columns)"},
     {"--team", "TEAM", "TEAM's chance of each place and of its next games"},
     {"--runs", "N", "simulated run-ins (10000 unless given)"},
     {"--seed", "N", "the seed of the simulation (1 unless given): the same seed, the same chances"},
     {"--backtest", "", "score the chances on completed seasons, the FILEs (any shape korvelimport reads)"},
     {"--at", "LIST", "the matchdays the back-test cuts the seasons after (19,29 unless given)"},
     {"--league", "NAME", korvel::LEAGUE_OPTION_HELP},
     {"--adjust", "TEAM=N", korvel::ADJUST_OPTION_HELP, true}},
    "Files, in the current folder:\n"
    "  results.kln    read\n"
    "  teamlist.lst   read\n"
    "  fixtures.lst   read, if there: the games still to play\n"
    "  season.cfg     read, and written by --league and --adjust: the league whose rules\n"
    "                 order the table and break its ties, points adjusted\n"
    "\n"
    "A question (a team's best place, its worst, one figure of its needs) not settled\n"
    "within 1 s leaves its place empty and says \"not proved\".\n"
    "\n"
    "A --needs team that teamlist.lst does not list is a bad argument.\n"
    "\n"
    "The chances come from a model fitted to the season's own results (goals, or the NBA's\n"
    "margins, by each side's attack, defence and the home side's advantage), with the rest\n"
    "of the season played over and over; 0 % and 100 % are shown only where proved.\n"
    "\n"
    "Exit codes: 0 done, 1 a file error or lost output, 2 a bad argument, 255 Ctrl-C.\n"
    "See korvelforecast(1) and korvel-files(5).\n",
    "[FILE...]",
};

}  // namespace

// Reads all arguments into one ForecastOptions before the console run starts, so a bad argument is
// refused before run_korvelforecast is called.
int main(int argc, char** argv) {
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    // An exit code set by the reading of the arguments ends the program here, before any option is
    // interpreted.
    if (arguments.exit_code) return *arguments.exit_code;
    korvel::ForecastOptions options;
    std::optional<std::string> fault = korvel::read_forecast_options(arguments.values, options);
    // Runs only when the first reader found no fault, so the user is told the first fault alone.
    // Both readers fill the same `options`; this one also takes the operands, the FILEs of
    // --backtest.
    if (!fault) fault = korvel::read_chance_options(arguments.values, arguments.operands, options);
    if (fault) return korvel::refuse_arguments(std::cerr, PROGRAM.name, *fault);
    const auto league = arguments.values.find("--league");
    const auto adjust = arguments.lists.find("--adjust");
    // An option not given is passed as nullopt or as an empty list, so an end iterator is never
    // dereferenced. The types are written out because both branches of each conditional must agree
    // on one.
    if (const std::optional<std::string> league_fault = korvel::read_league_arguments(
            league == arguments.values.end() ? std::nullopt : std::optional<std::string>(league->second),
            adjust == arguments.lists.end() ? std::vector<std::string>{} : adjust->second, options.league))
        return korvel::refuse_arguments(std::cerr, PROGRAM.name, *league_fault);
    // The lambda holds `options` by reference, which is sound only because the call finishes
    // before main returns and the options go with it. The folder is the current one, as the help
    // text says.
    return korvel::run_without_input(
        "korvelforecast", [&options](korvel::Console& c) { return korvel::run_korvelforecast(c, ".", options); });
}
