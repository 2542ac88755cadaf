// korvelimport: adds the games of files of results, as leagues and results sites publish
// them, to the season in the current folder.
#include <iostream>
#include <optional>
#include <string>

#include "common/program_args.h"
#include "common/results_file.h"
#include "common/terminal.h"
#include "common/text.h"
#include "import/results_source.h"
#include "tools/korvelimport/import_run.h"

namespace {

// The trailing `true` goes with the options that may be repeated, --rename and --adjust:
// read_request finds these two in `arguments.lists` and the others in `arguments.values`. An
// option moved from one kind to the other must be looked up in the other place too.
const korvel::ProgramDescription PROGRAM{
    "korvelimport",
    "Adds the games of files of results to the season in the current folder. It reads\n"
    "korvelcsv's results.csv, football results CSV (Date, HomeTeam, AwayTeam, FTHG, FTAG),\n"
    "a season in JSON (\"matches\" with \"date\", \"team1\", \"team2\", \"score\": {\"ft\"}) and,\n"
    "with --columns, any CSV with a header. Every row of every file is checked first: on a\n"
    "bad row nothing is added. A game is its date, home team and guest team, and goes in\n"
    "once: games that results.kln or another file holds already are left out, so a file\n"
    "imported again adds nothing; a game results.kln holds with other scores is a conflict\n"
    "(nothing is added; --update corrects it). Files are taken in the order of their first\n"
    "dates. A missing results.kln or teamlist.lst is made from the files. Games not played\n"
    "yet (no score; a CSV of Date, HomeTeam, AwayTeam alone) are kept in fixtures.lst.\n",
    {{"--check", "", "read and check everything, say what would be added, write nothing"},
     {"--format", "SHAPE", "korvel, football-csv, json, columns or fixtures-csv (found from line 1 if not given)"},
     {"--columns", "LIST", "date=C,home=C,guest=C[,home_score=C,guest_score=C][,overtime=C][,status=C]"},
     {"--dates", "ORDER", "dmy (default) or mdy: how CSV files write dd/mm or mm/dd"},
     {"--rename", "FROM=TO", "take the name FROM of the files as TO (may be repeated)", true},
     {"--add-teams", "", "add names missing from teamlist.lst to it"},
     {"--distinct", "", "names that look alike are different teams: add them all the same"},
     {"--update", "", "take the files' scores for the games results.kln holds with others"},
     {"--league", "NAME", korvel::LEAGUE_OPTION_HELP},
     {"--adjust", "TEAM=N", korvel::ADJUST_OPTION_HELP, true}},
    "In --columns, each C is a header name or a column number from 1. A non-empty overtime\n"
    "cell marks the game OT. Files of more than 256 MiB are refused. Names that differ only\n"
    "in case, blanks, punctuation or a club affix (FC, AFC, 1. ...) are told as likely one\n"
    "team, with the --rename arguments that join them, before a team list takes them.\n"
    "\n"
    "Files, in the current folder:\n"
    "  results.kln        the games are added to it; made when missing\n"
    "  teamlist.lst       names must be in it; made from the files when missing\n"
    "  teamlist.lst.bak   the list --add-teams replaced\n"
    "  results.kln.bak    the season --update corrected\n"
    "  season.cfg         the season's first day with its year, kept when a season is made\n"
    "  fixtures.lst       the games still to play: the files' go in, those added come off\n"
    "\n"
    "Exit codes: 0 done, 1 refused or a file error, 2 a bad argument, 255 Ctrl-C.\n"
    "See korvelimport(1) and korvel-files(5).\n",
    "FILE...",
};

// Passes on the exit code of refuse_arguments, so that read_request can tell a fault and leave in
// one statement.
int bad_argument(const std::string& what) { return korvel::refuse_arguments(std::cerr, PROGRAM.name, what); }

// The request the arguments make, or the exit code of a bad one.
std::optional<int> read_request(const korvel::ProgramArguments& arguments, korvel::ImportRequest& request) {
    // The operands keep the order of the command line here; nothing in this function sorts or
    // opens them.
    for (const std::string& file : arguments.operands) request.files.emplace_back(file);
    if (request.files.empty()) return bad_argument("no file of results given");
    const auto& values = arguments.values;
    request.check_only = values.count("--check") != 0;
    request.add_teams = values.count("--add-teams") != 0;
    request.distinct = values.count("--distinct") != 0;
    request.update = values.count("--update") != 0;
    if (const auto format = values.find("--format"); format != values.end()) {
        // A name that is no shape leaves `shape` empty, which is also its state without --format;
        // the test must therefore stay inside this branch, where a name was surely given.
        request.options.shape = korvel::shape_named(format->second);
        if (!request.options.shape) return bad_argument("unknown --format '" + format->second + "'");
    }
    if (const auto columns = values.find("--columns"); columns != values.end()) {
        std::string error;
        request.options.columns = korvel::parse_column_choice(columns->second, error);
        if (!request.options.columns) return bad_argument("--columns: " + error);
        // --columns alone chooses the columns shape. A shape given with --format stands: `--format
        // json --columns ...` keeps json, with the columns filled in beside it.
        if (!request.options.shape) request.options.shape = korvel::ImportShape::columns;
    }
    // Tested after both options are read, since neither branch alone can tell that the other
    // option is absent. Past this point the columns shape has its columns.
    if (request.options.shape == korvel::ImportShape::columns && !request.options.columns)
        return bad_argument("--format columns needs --columns");
    if (const auto dates = values.find("--dates"); dates != values.end()) {
        if (dates->second != "dmy" && dates->second != "mdy")
            return bad_argument("--dates is dmy or mdy, not '" + dates->second + "'");
        // Without --dates this is not reached and `month_first` keeps the default of
        // ImportOptions.
        request.options.month_first = dates->second == "mdy";
    }
    if (const auto renames = arguments.lists.find("--rename"); renames != arguments.lists.end()) {
        for (const std::string& rename : renames->second) {
            // The first equals sign divides the two names, so TO may hold one and FROM may not:
            // "A=B=C" renames "A" to "B=C".
            const std::size_t equals = rename.find('=');
            const std::string to = equals == std::string::npos ? "" : rename.substr(equals + 1);
            // FROM need only be non-empty, as it is whatever the files hold; TO has to pass as a
            // team name. "=B" fails by its empty FROM, "A" by having no equals sign.
            if (equals == 0 || equals == std::string::npos || !korvel::is_plain_name(to))
                return bad_argument("--rename '" + rename + "' is not FROM=TO with a team name of 1 to 255 bytes");
            // emplace leaves an earlier entry as it was and reports false, so a second --rename of
            // the same FROM is refused even when it gives the same TO. Without the test the later
            // one would be dropped in silence.
            if (!request.renames.emplace(rename.substr(0, equals), to).second)
                return bad_argument("--rename gives '" + rename.substr(0, equals) + "' a new name twice");
        }
    }
    const auto league = values.find("--league");
    const auto adjust = arguments.lists.find("--adjust");
    // An absent --league goes in as nullopt and not as an empty text, so that `--league ""` can be
    // told from no option at all. An absent --adjust is simply an empty list. What is read goes
    // straight into `request.league`.
    if (const std::optional<std::string> fault = korvel::read_league_arguments(
            league == values.end() ? std::nullopt : std::optional<std::string>(league->second),
            adjust == arguments.lists.end() ? std::vector<std::string>{} : adjust->second, request.league))
        return bad_argument(*fault);
    // Nothing returned means the request is complete. After a fault it may be half filled, so the
    // caller has to test the result before using it.
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    // A set `exit_code` means that reading the arguments has already settled the run, and nothing
    // else may be started.
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    if (arguments.exit_code) return *arguments.exit_code;
    korvel::ImportRequest request;
    if (const std::optional<int> bad = read_request(arguments, request)) return *bad;
    // The lambda holds `request` by reference, which is sound because `request` lives in main
    // until this call has returned. The season's folder is the current one.
    return korvel::run_without_input("korvelimport",
                                     [&request](korvel::Console& c) { return korvel::run_import(c, ".", request); });
}
