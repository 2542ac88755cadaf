// A Ctrl-C or a full disk at each step of an import's writing, injected by the fault
// library: before the first rename nothing changes and the import says "Nothing added";
// after a rename the other files follow and the message says what was stored.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "common/results_file.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace korvel {
namespace {

// The fault library preloaded into the programs this scope starts.
class Preloaded {
public:
    explicit Preloaded(const std::string& fault) {
        set("LD_PRELOAD", KORVEL_FAULT_SHIM_PATH);
        set("KORVEL_FAULT", fault);
        set("KORVEL_FAT", "1");  // named temporary files, so that a fault can name them
        set("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0");
    }
    Preloaded(const Preloaded&) = delete;
    Preloaded& operator=(const Preloaded&) = delete;
    ~Preloaded() {
        for (const char* name : {"LD_PRELOAD", "KORVEL_FAULT", "KORVEL_FAT", "ASAN_OPTIONS"}) ::unsetenv(name);
    }

private:
    static void set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
};

struct StepCase {
    const char* fault;
    int code;
    const char* said;  // on standard output
    bool stored;       // results.kln and teamlist.lst are the new ones
};

TEST(KorvelimportInterrupted, EachStepOfTheWritingTellsWhatWasStored) {
    const std::vector<StepCase> cases = {
        {"sigint-fsync:results.kln.*.tmp:1", 255, "Nothing added", false},
        {"write:results.kln.*.tmp:1", 1, "Nothing added", false},
        {"sigint-rename:teamlist.lst:1", 255,
         "1 game was added to results.kln; teamlist.lst was replaced (the old list is kept as teamlist.lst.bak)", true},
        {"sigint-rename:results.kln:1", 255,
         "1 game was added to results.kln; teamlist.lst was replaced (the old list is kept as teamlist.lst.bak)", true},
        {"none:none:0", 0, "Added 1 day, 1 game from new.csv", true},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.fault);
        test::Scratch folder;
        test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch"});
        test::write_results(folder / "results.kln",
                            {sentinel_record(), test::day_of(9, 8, {test::game("Ash", "Birch", 1, 0)})});
        test::write_file(folder / "new.csv", "Date,HomeTeam,AwayTeam,FTHG,FTAG\n10/08/2019,Cedar,Ash,2,2\n");
        const std::string results = test::read_file(folder / "results.kln");
        const std::string teams = test::read_file(folder / "teamlist.lst");
        test::ProgramRun run;
        {
            const Preloaded shim(c.fault);
            run = test::run_program(KORVELIMPORT_PATH, folder.path(), "", {"--add-teams", "new.csv"});
        }
        EXPECT_EQ(run.exit_code, c.code) << run.out << run.err;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        EXPECT_EQ(test::read_file(folder / "results.kln") != results, c.stored);
        EXPECT_EQ(test::read_file(folder / "teamlist.lst") != teams, c.stored);
        EXPECT_EQ(std::filesystem::exists(folder / "teamlist.lst.bak"), c.stored);
        if (c.stored) {
            EXPECT_EQ(test::games_text(test::read_results(folder / "results.kln").at(2)), "10.8: Cedar-Ash 2:2");
        }
    }
}

// korvelcsv's file is in place once the Ctrl-C comes at its rename, and it says so.
TEST(KorvelimportInterrupted, KorvelcsvTellsTheFileWrittenAtACtrlCAtItsRename) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch"});
    test::write_results(folder / "results.kln",
                        {sentinel_record(), test::day_of(9, 8, {test::game("Ash", "Birch", 1, 0)})});
    test::ProgramRun run;
    {
        const Preloaded shim("sigint-rename:results.csv:1");
        run = test::run_program(KORVELCSV_PATH, folder.path(), "1\n\n3\n");
    }
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    EXPECT_NE(run.out.find("Wrote 1 day, 1 game to results.csv"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("was not written"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder / "results.csv"));
}

// korvelcsv's 2 likewise: the days are in place once the Ctrl-C comes at the rename.
TEST(KorvelimportInterrupted, KorvelcsvTellsTheDaysAddedAtACtrlCAtTheRename) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch"});
    test::write_results(folder / "results.kln", {sentinel_record()});
    test::write_file(folder / "results.csv",
                     "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\r\n"
                     ",9,8,,Ash,Birch,1,0,,1\r\n,10,8,,Birch,Ash,2,2,,1\r\n");
    test::ProgramRun run;
    {
        const Preloaded shim("sigint-rename:results.kln:1");
        run = test::run_program(KORVELCSV_PATH, folder.path(), "2\n\n3\n");
    }
    EXPECT_EQ(run.exit_code, 255) << run.out << run.err;
    EXPECT_NE(run.out.find("2 games were added to results.kln"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Nothing added"), std::string::npos) << run.out;
    EXPECT_EQ(test::read_results(folder / "results.kln").size(), 3u);
}

// Two imports into one fresh folder at once: one makes results.kln and says so, the other
// finds it made and adds to it, whichever comes first.
TEST(KorvelimportInterrupted, OfTwoImportsIntoAFreshFolderOnlyOneSaysItMadeTheSeason) {
    for (int round = 0; round < 5; ++round) {
        test::Scratch folder;
        test::write_team_list(folder / "teamlist.lst", {"Ash", "Birch"});
        test::write_file(folder / "a.csv", "Date,HomeTeam,AwayTeam,FTHG,FTAG\n09/08/2019,Ash,Birch,1,0\n");
        test::write_file(folder / "b.csv",
                         "Date,HomeTeam,AwayTeam,FTHG,FTAG\n09/08/2019,Ash,Birch,1,0\n"
                         "10/08/2019,Birch,Ash,2,2\n");
        std::vector<test::ProgramRun> runs(2);
        std::vector<std::thread> windows;
        for (int w = 0; w < 2; ++w)
            windows.emplace_back([&, w] {
                runs[static_cast<std::size_t>(w)] =
                    test::run_program(KORVELIMPORT_PATH, folder.path(), "", {w == 0 ? "a.csv" : "b.csv"});
            });
        for (std::thread& window : windows) window.join();
        int made = 0;
        for (const test::ProgramRun& run : runs) {
            EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
            made += run.out.find("Made results.kln for a new season") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(made, 1) << runs[0].out << runs[1].out;
        EXPECT_EQ(test::read_results(folder / "results.kln").size(), 3u);  // the shared game once
    }
}

}  // namespace
}  // namespace korvel
