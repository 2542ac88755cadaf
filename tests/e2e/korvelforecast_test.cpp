// korvelforecast as built, on real seasons in the middle: its places and a team's needs
// against an independent integer program (tests/support/place_bounds_mip.py, Debian's CBC
// through PuLP), and its arguments and exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/live_program.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace korvel {
namespace {

// Compares two independent answers to the same question. A season is imported into a scratch
// folder and korvelforecast's output is parsed into strings; the Python program reads the season's
// JSON directly and its output is parsed into the same shape, so the two can be compared whole.
// The proof tests skip themselves where no Python with the solver is found. The remaining tests
// need no solver: they check arguments, exit codes and colour on the built program alone.
const std::filesystem::path SOURCE(KORVEL_SOURCE_DIR);
const std::filesystem::path DATA = SOURCE / "tests" / "data";
const std::string MIP = (SOURCE / "tests" / "support" / "place_bounds_mip.py").string();

// Debian's python3 with PuLP and CBC (.ci/run installs them).
std::string python_with_solver() {
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        // The probe asks for both halves: a Python that can import pulp, and the solver at this
        // exact path. The shell's && makes the status 0 only if both hold, and the import error of
        // a Python without PuLP is kept out of the test's output.
        const std::string probe = std::string(python) + " -c 'import pulp' 2>/dev/null && test -x /usr/bin/cbc";
        if (std::system(probe.c_str()) == 0) return python;
    }
    // An empty string tells the callers to skip, so a machine without the solver does not count as
    // a failure.
    return "";
}

// Empty fields between separators are kept, so column numbers stay true: "a,,b" gives three
// fields. A separator at the end of a line adds no empty field after it, and quotes have no
// special meaning.
std::vector<std::vector<std::string>> split_lines(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, separator);) fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

void import_season(const test::Scratch& folder, const std::filesystem::path& json) {
    const test::ProgramRun imported = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {json.string()});
    // A fatal assertion needs a function that returns void, which is why this helper returns
    // nothing. It leaves only the helper: the calling test is marked failed but runs on.
    ASSERT_EQ(imported.exit_code, 0) << imported.out << imported.err;
}

// Each team's best and worst place as korvelforecast proves them.
std::map<std::string, std::pair<std::string, std::string>> proved_places(const test::Scratch& folder) {
    const test::ProgramRun run =
        test::run_program(KORVELFORECAST_PATH, folder.path(), "", {"--csv", "--schedule", "double"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::map<std::string, std::pair<std::string, std::string>> places;
    const auto rows = split_lines(run.out, ',');
    // Row 0 is the heading. Counted from 0, column 1 is the team and columns 14 and 15 are its
    // best and worst place, so a change in the CSV's columns has to be followed here.
    for (std::size_t i = 1; i < rows.size(); ++i) places[rows[i][1]] = {rows[i][14], rows[i][15]};
    return places;
}

std::map<std::string, std::pair<std::string, std::string>> solver_places(const std::string& python,
                                                                         const std::filesystem::path& json) {
    const test::ProgramRun run = test::run_program(python, ".", "", {MIP, "places", json.string()}, 300);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::map<std::string, std::pair<std::string, std::string>> places;
    // The solver's lines have no heading: team, best place and worst place, split by tabs because
    // team names contain spaces. Places stay text on both sides, so "4" has to match "4" exactly.
    for (const auto& row : split_lines(run.out, '\t')) places[row[0]] = {row[1], row[2]};
    return places;
}

// Place, certain total, possible total for each place of --needs TEAM --zones.
std::vector<std::vector<std::string>> proved_needs(const test::Scratch& folder, const std::string& team,
                                                   const std::string& zones) {
    const test::ProgramRun run = test::run_program(KORVELFORECAST_PATH, folder.path(), "",
                                                   {"--needs", team, "--zones", zones, "--schedule", "double"});
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::vector<std::string>> needs;
    for (const auto& row : split_lines(run.out, ' ')) {
        std::vector<std::string> words;
        for (const std::string& word : row) {
            // The screen table is padded with blanks, and splitting at single blanks turns each
            // extra one into an empty field. Dropping those leaves the words alone.
            if (!word.empty()) words.push_back(word);
        }
        // Only lines of the right word count and first word are taken, which passes over headings
        // and prose. "first 80 70" becomes {"1", "80", "70"} and "top 4 66 58" becomes {"4", "66",
        // "58"}, the form in which the solver's rows arrive.
        if (words.size() == 3 && words[0] == "first") needs.push_back({"1", words[1], words[2]});
        if (words.size() == 4 && words[0] == "top") needs.push_back({words[1], words[2], words[3]});
    }
    return needs;
}

std::vector<std::vector<std::string>> solver_needs(const std::string& python, const std::filesystem::path& json,
                                                   const std::string& team, const std::vector<std::string>& places) {
    std::vector<std::string> arguments{MIP, "needs", json.string(), team};
    // Each place is an argument of its own here, while korvelforecast takes them as one list
    // joined by commas.
    arguments.insert(arguments.end(), places.begin(), places.end());
    const test::ProgramRun run = test::run_program(python, ".", "", arguments, 300);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return split_lines(run.out, '\t');
}

TEST(KorvelforecastProofs, PremierLeague2025InMarchAsAnIntegerProgramFindsIt) {
    const std::string python = python_with_solver();
    if (python.empty()) GTEST_SKIP() << "python3-pulp and coinor-cbc are not installed";
    test::Scratch folder;
    const std::filesystem::path season = DATA / "en.1.2025-26.json";
    import_season(folder, season);
    const auto proved = proved_places(folder);
    // Checked on its own because two empty maps would also compare equal below.
    EXPECT_EQ(proved.size(), 20u);
    EXPECT_EQ(proved, solver_places(python, season));
    for (const std::string team : {"Arsenal FC", "West Ham United FC", "Manchester City FC"}) {
        EXPECT_EQ(proved_needs(folder, team, "1,4,17"), solver_needs(python, season, team, {"1", "4", "17"})) << team;
    }
}

TEST(KorvelforecastProofs, PremierLeague2018After300GamesAsAnIntegerProgramFindsIt) {
    const std::string python = python_with_solver();
    if (python.empty()) GTEST_SKIP() << "python3-pulp and coinor-cbc are not installed";
    test::Scratch folder;
    // The cut season lies beside the scratch folder, not in it, and borrows the folder's name so
    // that tests running at once do not share a file. It is outside the folder, so the test
    // removes it itself at the end.
    const std::filesystem::path cut = folder.path().parent_path() / (folder.path().filename().string() + "-cut.json");
    const test::ProgramRun made =
        test::run_program(python, ".", "", {MIP, "cut", (DATA / "en.1.2018-19.json").string(), "300", cut.string()});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    import_season(folder, cut);
    EXPECT_EQ(proved_places(folder), solver_places(python, cut));
    // The solver is asked for place 1 as well, although --zones does not name it: korvelforecast
    // is expected to give the line for first place in addition to the zones.
    EXPECT_EQ(proved_needs(folder, "Watford FC", "4,7,17"),
              solver_needs(python, cut, "Watford FC", {"1", "4", "7", "17"}));
    std::filesystem::remove(cut);
}

// Made-up double round robins with more teams and games left than the real seasons: 20
// teams after 250 of 380 games, 24 after 400 of 552.
TEST(KorvelforecastProofs, MadeUpLeaguesAsAnIntegerProgramFindsThem) {
    const std::string python = python_with_solver();
    if (python.empty()) GTEST_SKIP() << "python3-pulp and coinor-cbc are not installed";
    // The numbers are strings because they go straight into the solver program's command line. The
    // made-up file is removed within each round, as every round has a new folder and so a new file
    // name.
    for (const auto& [teams, played, seed] : {std::tuple{"20", "250", "5"}, std::tuple{"24", "400", "3"}}) {
        test::Scratch folder;
        const std::filesystem::path made =
            folder.path().parent_path() / (folder.path().filename().string() + "-made.json");
        const test::ProgramRun run =
            test::run_program(python, ".", "", {MIP, "make", teams, played, seed, made.string()});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        import_season(folder, made);
        EXPECT_EQ(proved_places(folder), solver_places(python, made)) << teams;
        EXPECT_EQ(proved_needs(folder, "Club 05", "4,17"), solver_needs(python, made, "Club 05", {"1", "4", "17"}))
            << teams;
        std::filesystem::remove(made);
    }
}

TEST(KorvelforecastRuns, ArgumentsAndExitCodes) {
    test::Scratch folder;
    import_season(folder, DATA / "en.1.2025-26.json");
    // An empty out_part matches any output, since find of an empty string succeeds at 0; the cases
    // that fail on standard error use that. The err text is compared whole, so an empty one
    // demands that nothing was printed there.
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string out_part;
        std::string err;
    };
    // Two kinds of refusal share exit code 2 but not the stream: a team that cannot be settled on
    // is told on standard output, a malformed or conflicting option on standard error.
    const std::vector<Case> cases{
        {{"--table", "nhl", "--schedule", "double"}, 0, " # Team                  P  W OL  L", ""},
        {{"--needs", "Nobody FC"}, 2, "No one team of teamlist.lst is called Nobody FC", ""},
        {{"--needs", "united"}, 2, "No one team", ""},
        {{"--zones", "1,x"},
         2,
         "",
         "korvelforecast: --zones: 'x' is not a place (last places of the zones, as 1,4,17); see 'korvelforecast "
         "--help'\n"},
        {{"--table", "rugby"},
         2,
         "",
         "korvelforecast: --table: 'rugby' is not a table (football, nhl or nba); see 'korvelforecast --help'\n"},
        {{"--csv", "--fixtures"},
         2,
         "",
         "korvelforecast: --needs, --fixtures and --csv are one each: give only one "
         "of them; see 'korvelforecast --help'\n"},
        {{"--fixtures"}, 0, "14.3    Arsenal FC                 - Everton FC                   scheduled\n", ""},
        {{"--fixtures", "--schedule", "double"}, 0, "(so --schedule double is not used)", ""},
    };
    for (const Case& c : cases) {
        const test::ProgramRun run = test::run_program(KORVELFORECAST_PATH, folder.path(), "", c.arguments);
        EXPECT_EQ(run.exit_code, c.code) << c.arguments.front() << run.out << run.err;
        EXPECT_NE(run.out.find(c.out_part), std::string::npos) << c.arguments.front() << run.out;
        EXPECT_EQ(run.err, c.err) << c.arguments.front();
    }
}

// On a terminal the proved marks are coloured; in a pipe the same table is plain text.
TEST(KorvelforecastRuns, ColourOnATerminalPlainInAPipe) {
    test::Scratch folder;
    // A season small enough to be decided: Ash has won both its games, and the one fixture left is
    // between Cedar and Birch. Neither can reach more than one win to Ash's two, so Ash is certain
    // to be champion. The first record is 30 February, a day without games that no calendar has.
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch", "Cedar"});
    test::write_results(folder / "results.kln",
                        {test::day_of(30, 2, {}), test::day_of(3, 9, {test::game("Ash", "Birch", 2, 0)}),
                         test::day_of(10, 9, {test::game("Cedar", "Ash", 0, 1)})});
    test::write_file(folder / "fixtures.lst", "unknown scheduled \"Cedar\" \"Birch\"\r\n");
    test::LiveProgram terminal(KORVELFORECAST_PATH, folder.path(), test::LiveProgram::Wiring::pty);
    ASSERT_TRUE(terminal.wait_for("not ruled out")) << terminal.screen();
    EXPECT_EQ(terminal.wait_exit().code, 0);
    const std::size_t mark = terminal.output().find("champions");
    ASSERT_NE(mark, std::string::npos);
    // Takes the text from the start of the row up to the mark, so the escape byte found there
    // belongs to this row and comes before the word, not from colour elsewhere on the screen.
    const std::size_t row = terminal.output().rfind('\n', mark);
    EXPECT_NE(terminal.output().substr(row, mark - row).find('\x1b'), std::string::npos) << terminal.output();
    const test::ProgramRun pipe = test::run_program(KORVELFORECAST_PATH, folder.path(), "");
    EXPECT_EQ(pipe.exit_code, 0);
    EXPECT_NE(pipe.out.find("champions"), std::string::npos);
    EXPECT_EQ(pipe.out.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace korvel
