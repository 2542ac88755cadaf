// korvelimport as a fan runs it: a real season (the English Premier League 2019/20, public
// domain data) imported into an empty folder, and korvel2's football table and one team's
// statistics against the season's published final table. Then the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/results_file.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace korvel {
namespace {

// Drives the built programs from outside, mostly through a scratch folder that one run fills and
// the next reads. The season test imports a file, has korvel2 compute a table from it, and
// compares that with a published table parsed into the same row type. The other tests cover
// refused arguments, an oversized file, imports running at once, names joined through a shell, and
// memory running out. Most of them check the folder as well as the output, since what a refused
// run leaves behind matters as much as what it says.
const std::filesystem::path DATA = std::filesystem::path(KORVEL_SOURCE_DIR) / "tests" / "data";

// The common form of both tables, so that a published row and a row korvel2 wrote can be compared
// figure by figure in the same order.
struct TableRow {
    std::string team;
    std::vector<long long> figures;  // won, drawn, lost, for, against, points
};

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// place<TAB>team<TAB>W<TAB>D<TAB>L<TAB>F<TAB>A<TAB>points, after comment lines.
std::vector<TableRow> published_table() {
    std::ifstream in(DATA / "en.1.2019-20-table.txt");
    std::vector<TableRow> rows;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comments carry no cells, and at(1) below would throw on them.
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, '\t');) cells.push_back(cell);
        // Cell 0, the place, is dropped: the comparison goes by team name, so the order of the
        // rows plays no part. The figures start at cell 2.
        TableRow row{cells.at(1), {}};
        for (std::size_t i = 2; i < cells.size(); ++i) row.figures.push_back(std::stoll(cells[i]));
        rows.push_back(row);
    }
    return rows;
}

// A row of schedule.tbl: the name, then W D L F A Points.
TableRow schedule_row(const std::string& line) {
    const std::vector<std::string> words = words_of(line);
    TableRow row;
    // Names have a varying number of words, so the row is split from its end: the last six words
    // are figures and the rest is the name. "Liverpool FC 32 3 3 85 33 99" has eight words, so
    // words 0 and 1 make the name. Writing i + 6 avoids subtracting from an unsigned size that may
    // be smaller than 6.
    for (std::size_t i = 0; i + 6 < words.size(); ++i) row.team += (i ? " " : "") + words[i];
    for (std::size_t i = words.size() - 6; i < words.size(); ++i) row.figures.push_back(std::stoll(words[i]));
    return row;
}

// A long tail of answers put after the keys under test, so that a script need not count the
// prompts that follow them and the program does not run out of input early.
std::string nines() {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "9\n";
    return text;
}

TEST(KorvelimportEndToEnd, ARealSeasonInTwoCommandsGivesThePublishedTable) {
    test::Scratch folder;
    const std::filesystem::path json = DATA / "en.1.2019-20.json";
    // The dry run comes first, while the folder is still empty, so that the missing results.kln
    // afterwards shows that --check really wrote nothing.
    const test::ProgramRun check = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"--check", json.string()});
    ASSERT_EQ(check.exit_code, 0) << check.err;
    EXPECT_NE(check.out.find("Would add 115 days, 380 games from en.1.2019-20.json; nothing was written"),
              std::string::npos)
        << check.out;
    EXPECT_FALSE(std::filesystem::exists(folder / "results.kln"));

    const test::ProgramRun run = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {json.string()});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("Added 115 days, 380 games from en.1.2019-20.json"), std::string::npos) << run.out;

    // Key 8, all teams, football: every published figure of every team.
    const test::ProgramRun table = test::run_program(KORVEL2_PATH, folder.path(), "8\n1\n3\n" + nines());
    ASSERT_EQ(table.exit_code, 0) << table.err;
    std::istringstream schedule(test::read_file(folder / "schedule.tbl"));
    std::map<std::string, std::vector<long long>> shown;
    for (std::string line; std::getline(schedule, line);) {
        const TableRow row = schedule_row(line);
        shown[row.team] = row.figures;
    }
    const std::vector<TableRow> published = published_table();
    // Without this, an empty published table would let the comparison loop pass without comparing
    // anything.
    ASSERT_EQ(published.size(), 20u);
    EXPECT_EQ(shown.size(), 20u);
    // Indexing the map adds an empty entry for a team that is missing, which then fails against
    // the published figures. That is why the size of the map is checked before this loop and not
    // after it.
    for (const TableRow& row : published) EXPECT_EQ(shown[row.team], row.figures) << row.team;

    // Key 4, all games of Liverpool FC (10th of the sorted list): 32 won, 3 lost, 3 drawn, 85:33.
    const test::ProgramRun team = test::run_program(KORVEL2_PATH, folder.path(), "4\n3\n10\n" + nines());
    ASSERT_EQ(team.exit_code, 0) << team.err;
    EXPECT_NE(team.out.find("Stats of team....Liverpool FC"), std::string::npos) << team.out;
    // The newline at the end of each part pins the whole number: "3" followed by more digits would
    // not match. The last part holds the 85:33 goals under the labels korvel2 prints.
    for (const char* line : {"   GAMES WON....32\n", "   GAMES LOST...3\n", "   GAMES DRAWN...3\n",
                             "        Scored ahead: 85 Scored for: 33\n"})
        EXPECT_NE(team.out.find(line), std::string::npos) << line << team.out;

    // The same file again adds nothing.
    const std::string season = test::read_file(folder / "results.kln");
    const test::ProgramRun again = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {json.string()});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_NE(
        again.out.find("Added 0 days, 0 games from en.1.2019-20.json; 380 games already in results.kln were left out"),
        std::string::npos)
        << again.out;
    // Comparing the bytes shows more than the message does: the second import left the stored
    // season exactly as it was.
    EXPECT_EQ(test::read_file(folder / "results.kln"), season);
}

TEST(KorvelimportEndToEnd, CommandLineAndExitCodes) {
    test::Scratch folder;
    const test::ProgramRun help = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"--help"});
    EXPECT_EQ(help.exit_code, 0);
    // rfind with start 0 can match only at the very beginning, so this asks whether the help text
    // starts with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: korvelimport [--check] [--format SHAPE]", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("FILE...\n"), std::string::npos) << help.out;
    const test::ProgramRun version = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"--version"});
    EXPECT_EQ(version.out, std::string("korvelimport (korvel2) ") + KORVEL_VERSION + "\n");

    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    // No a.csv exists in the folder. Exit code 2 therefore shows that the arguments are refused
    // before the file is opened, as a missing file gives 1 further down. In the case with an
    // escape byte the message has to show '?' in its place, so that an argument cannot send
    // control codes to the terminal.
    const std::vector<Case> bad = {
        {{}, "korvelimport: no file of results given; see 'korvelimport --help'\n"},
        {{"--format", "xml", "a.csv"}, "korvelimport: unknown --format 'xml'; see 'korvelimport --help'\n"},
        {{"--format", "columns", "a.csv"},
         "korvelimport: --format columns needs --columns; see 'korvelimport --help'\n"},
        {{"--columns", "date=1", "a.csv"}, "korvelimport: --columns: no home= column; see 'korvelimport --help'\n"},
        {{"--dates", "ymd", "a.csv"}, "korvelimport: --dates is dmy or mdy, not 'ymd'; see 'korvelimport --help'\n"},
        {{"--rename", "Ash", "a.csv"},
         "korvelimport: --rename 'Ash' is not FROM=TO with a team name of 1 to 255 bytes; see 'korvelimport --help'\n"},
        {{"--bogus", "a.csv"}, "korvelimport: unknown option '--bogus'; see 'korvelimport --help'\n"},
        {{"--rename", "Ash=\x1b[1mAsh", "a.csv"},
         "korvelimport: --rename 'Ash=?[1mAsh' is not FROM=TO with a team name of 1 to 255 bytes; see 'korvelimport "
         "--help'\n"},
        {{"--rename", "Ash=Elm", "--rename", "Ash=Oak", "a.csv"},
         "korvelimport: --rename gives 'Ash' a new name twice; see 'korvelimport --help'\n"},
        {{"--rename", "Ash=Elm", "--rename", "Ash=Elm", "a.csv"},
         "korvelimport: --rename gives 'Ash' a new name twice; see 'korvelimport --help'\n"},
        {{"--format", "json", "--format", "korvel", "a.csv"},
         "korvelimport: option '--format' is given twice; see 'korvelimport --help'\n"},
        {{"--check", "--check", "a.csv"}, "korvelimport: option '--check' is given twice; see 'korvelimport --help'\n"},
    };
    for (const Case& c : bad) {
        const test::ProgramRun run = test::run_program(KORVELIMPORT_PATH, folder.path(), "", c.arguments);
        EXPECT_EQ(run.exit_code, 2) << c.err;
        EXPECT_EQ(run.err, c.err);
    }
    const test::ProgramRun missing = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"nothing.csv"});
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_NE(missing.out.find("nothing.csv"), std::string::npos) << missing.out;
    // Neither the refused command lines nor the missing file may leave anything behind, so this
    // check has to come before big.csv is made.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // A file past the bound is refused with its size, without reading it.
    const std::filesystem::path big = folder / "big.csv";
    { std::ofstream(big) << "Date,HomeTeam,AwayTeam,FTHG,FTAG\n"; }
    // The stream above is a temporary that closes at the end of its statement, so the heading is
    // on disk before the file is stretched. 10 << 30 is 10 GiB, which does not fit a 32-bit int,
    // hence the wide type. Growing a file this way writes no data on file systems that support
    // holes.
    std::filesystem::resize_file(big, std::uintmax_t{10} << 30);
    const test::ProgramRun large = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"big.csv"});
    EXPECT_EQ(large.exit_code, 1);
    EXPECT_NE(large.out.find("it is 10.0 GiB, more than the 256.0 MiB a file of results may hold"), std::string::npos)
        << large.out;
}

std::string file_name(std::size_t f) {
    std::string name = "f";
    return name.append(std::to_string(f)).append(".csv");
}

// Imports of several files in several windows at once, with korvel2 adding a day in
// another: every game of every one is in results.kln afterwards, once.
TEST(KorvelimportEndToEnd, WindowsImportingAtOnceLoseNoGame) {
    test::Scratch folder;
    const std::vector<std::string> teams = {"Ash", "Birch", "Cedar", "Dale"};
    test::write_team_list(folder / "teamlist.lst", teams);
    // The results file exists and has its first game before the windows start, so they compete
    // only in adding to it, not in making it.
    ASSERT_EQ(test::run_program(MKRESULTS_PATH, folder.path(), "\n").exit_code, 0);
    // The season begins on 1.12.2019, so that the files of 2020 are in it in any order.
    test::write_file(folder / "first.csv", "Date,HomeTeam,AwayTeam,FTHG,FTAG\n01/12/2019,Ash,Dale,1,0\n");
    ASSERT_EQ(test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"first.csv"}).exit_code, 0);
    constexpr std::size_t FILES = 4;
    constexpr std::size_t DAYS = 40;
    for (std::size_t f = 0; f < FILES; ++f) {
        std::string csv = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n";
        for (std::size_t d = 0; d < DAYS; ++d) {
            // Each file gets two months of its own, so no two files share a date. For file 0, d =
            // 0 gives 1/1 and d = 39 gives 12/2; file 3 runs from 1/10 to 12/11. Days stop at 28,
            // which every month has.
            csv.append(std::to_string(1 + d % 28)).append("/").append(std::to_string(1 + d / 28 + 3 * f));
            csv.append("/2020,").append(teams[f]).append(",").append(teams[(f + 1) % 4]).append(",");
            csv.append(std::to_string(d % 20)).append(",0\n");
        }
        test::write_file(folder / file_name(f).c_str(), csv);
    }
    // Sized before the threads start and never grown, so each thread can write its own element
    // without a lock.
    std::vector<test::ProgramRun> runs(FILES + 1);
    std::vector<std::thread> windows;
    for (std::size_t f = 0; f < FILES; ++f)
        windows.emplace_back(
            [&, f] { runs[f] = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {file_name(f)}); });
    windows.emplace_back(
        [&] { runs[FILES] = test::run_program(KORVEL2_PATH, folder.path(), "2\n12\n12\n1\n87\n2\n80\nn\ny\n9\n"); });
    // All the windows have to be finished before their results and the file are read.
    for (std::thread& window : windows) window.join();
    for (const test::ProgramRun& run : runs) EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::vector<DayRecord> records = test::read_results(folder / "results.kln");
    std::size_t games = 0;
    for (const DayRecord& record : records)
        for (const GameSlot& slot : record.games) games += slot.is_empty() ? 0u : 1u;
    // 4 files of 40 games make 160; the game of first.csv and the one korvel2 adds make 162. A
    // lost update would lower the count, and a game stored twice would raise it.
    EXPECT_EQ(games, FILES * DAYS + 2);
    // Every game here has a day to itself, so 162 days are expected, and one more record that
    // holds no game: 163 in all.
    EXPECT_EQ(records.size(), 1 + FILES * DAYS + 2);
}

// The --rename arguments korvelimport prints for names likely one team are ready for a
// shell: pasted after the command, they join the names, a quote in a name included.
TEST(KorvelimportEndToEnd, ThePrintedRenamesJoinTheNamesWhenPastedIntoAShell) {
    test::Scratch folder;
    test::write_file(folder / "E1.csv",
                     "Date,HomeTeam,AwayTeam,FTHG,FTAG\n"
                     "03/08/2019,Leeds United,Nott'm Forest,1,1\n"
                     "10/08/2019,Nott'm Forest FC,Leeds United FC,0,2\n"
                     "17/08/2019,Leeds United,Nott'm Forest,1,0\n");
    const test::ProgramRun refused = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"E1.csv"});
    EXPECT_EQ(refused.exit_code, 1);
    const std::string all = "To join them all: ";
    const std::size_t at = refused.out.find(all);
    ASSERT_NE(at, std::string::npos) << refused.out;
    // Cuts out what stands between the label and the end of its line; the length is the newline's
    // position less the start of the label and its length.
    const std::string arguments = refused.out.substr(at + all.size(), refused.out.find('\n', at) - at - all.size());
    // A single quote cannot stand inside a single-quoted shell word, so each one is written as
    // '\'': close the word, add an escaped quote, open it again.
    EXPECT_EQ(arguments, "--rename 'Leeds United FC=Leeds United' --rename 'Nott'\\''m Forest FC=Nott'\\''m Forest'");
    // The argument after the script becomes $0, so the program's path reaches the shell without
    // needing quotes of its own, while the printed renames are pasted in as shell text. exec
    // replaces the shell, so the exit code is the program's.
    const test::ProgramRun joined =
        test::run_program("/bin/sh", folder.path(), "", {"-c", "exec \"$0\" E1.csv " + arguments, KORVELIMPORT_PATH});
    EXPECT_EQ(joined.exit_code, 0) << joined.out << joined.err;
    // The first line counts the teams: two, where four spellings were in the file.
    EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "2\r\nLeeds United\r\nNott'm Forest\r\n");
}

// Out of memory is said in words, and nothing is written.
TEST(KorvelimportEndToEnd, NotEnoughMemoryIsToldInWords) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
    test::Scratch folder;
    std::string csv = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n";
    // A row is at most 31 bytes, so 400000 of them make about 12 MB. The 300 different names keep
    // the list of teams small beside the games.
    for (int i = 0; i < 400000; ++i)
        csv.append("09/08/2019,Team ").append(std::to_string(i % 300)).append(",Guests,1,0\n");
    test::write_file(folder / "big.csv", csv);
    // Some 14 MB of address space: the program itself fits, the 12 MB file and its games do not.
    const test::ProgramRun run = test::run_program("/bin/sh", folder.path(), "",
                                                   {"-c", "ulimit -v 14000 && exec \"$0\" big.csv", KORVELIMPORT_PATH});
    EXPECT_EQ(run.exit_code, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "Nothing added: there is not enough memory to hold the files and their games\n") << run.err;
    // An exception that nobody catches usually ends with its name on standard error, so this tells
    // a handled shortage from a crash.
    EXPECT_EQ(run.err.find("bad_alloc"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "results.kln"));
}

}  // namespace
}  // namespace korvel
