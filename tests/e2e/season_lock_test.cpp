// The season's lock and its files against what users do to a season folder, with the built
// programs as windows: an edit that lost its lock file, several folders linked to one
// season, data files that lead to other data files, a season copied over results.kln while
// an edit runs, and a window that has to wait for another. The lock and the folder's files
// in-process: season_lock_test.cpp.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/results_file.h"
#include "common/season_folder.h"
#include "common/season_lock.h"
#include "support/live_program.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/screen.h"
#include "support/windows_fixture.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::BUSY;
using test::contains;
using test::day_of;
using test::game;
using test::LiveProgram;
using test::make_season;
using test::season_days;
using test::TEAMS;

// The season with 1.10 re-dated to `day`.10, as an edit leaves it.
std::string redated(int day) {
    std::vector<DayRecord> days = season_days();
    days[1].day = static_cast<std::int8_t>(day);
    return test::season_bytes(days);
}

// An edit of 1.10 waiting at the day's menu, holding the season; then its re-dating.
void start_edit(LiveProgram& window) {
    ASSERT_TRUE(window.wait_for("Choose 0-9"));
    window.type("6\n");
    ASSERT_TRUE(window.wait_for("Enter day: "));
    window.type("1\n10\n");
    ASSERT_TRUE(window.wait_for("Choose 1-4 ")) << window.screen();
}
void redate_to(LiveProgram& window, int day) { window.type("1\n" + std::to_string(day) + "\n10\n"); }

// Two windows edit after the lock file was removed under the first: the second gets in,
// the first is refused at its write-back and keeps its work in kalen1.kln.
TEST(SeasonFolderWindows, AnEditThatLostItsLockIsRefusedAtItsWriteBackWithItsWorkKept) {
    test::Scratch folder;
    make_season(folder.path());
    LiveProgram first(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
    start_edit(first);
    fs::remove(folder / SEASON_LOCK_NAME);
    LiveProgram second(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
    start_edit(second);
    redate_to(second, 2);
    ASSERT_TRUE(second.wait_for("Choose 0-9"));
    redate_to(first, 3);
    ASSERT_TRUE(first.wait_for("Your edited days are kept in kalen1.kln")) << first.screen();
    EXPECT_TRUE(
        contains(first.screen(),
                 "The season lock .korvel.lock was removed or replaced while you edited; your edit was not saved"));
    first.type("\n9\n");
    second.type("9\n");
    EXPECT_EQ(first.wait_exit().code, 0);
    EXPECT_EQ(second.wait_exit().code, 0);
    EXPECT_EQ(test::read_file(folder / "results.kln"), redated(2));
    EXPECT_EQ(test::read_file(folder / "kalen1.kln"), redated(3));
}

// The same with a day added, and mkresults run, once the lock file is gone: what they
// stored stays, and the edit is refused.
TEST(SeasonFolderWindows, WhatGetsInAfterTheLockFileWentIsKeptOverTheEdit) {
    for (const bool fresh_season : {false, true}) {
        SCOPED_TRACE(fresh_season);
        test::Scratch folder;
        make_season(folder.path());
        LiveProgram editor(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
        start_edit(editor);
        fs::remove(folder / SEASON_LOCK_NAME);
        const test::ProgramRun other =
            fresh_season ? test::run_program(MKRESULTS_PATH, folder.path(), "\n")
                         : test::run_program(KORVEL2_PATH, folder.path(), "2\n5\n11\n1\n100\n2\n80\nn\ny\n9\n");
        EXPECT_EQ(other.exit_code, 0) << other.out;
        const std::string stored = test::read_file(folder / "results.kln");
        EXPECT_NE(stored, test::season_bytes(season_days()));
        redate_to(editor, 3);
        ASSERT_TRUE(editor.wait_for("Your edited days are kept in kalen1.kln")) << editor.screen();
        editor.type("\n9\n");
        EXPECT_EQ(editor.wait_exit().code, 0);
        EXPECT_EQ(test::read_file(folder / "results.kln"), stored);
        EXPECT_EQ(test::read_file(folder / "kalen1.kln"), redated(3));
    }
}

// A season copied or moved over results.kln during an edit is what stays: the edit is
// refused and kept in kalen1.kln. Days appended meanwhile are still kept (as ever), and a
// cut record found at the write-back is told.
TEST(SeasonFolderWindows, AnEditNeverUndoesWhatReplacedResultsKlnUnderIt) {
    const std::string other = test::season_bytes({sentinel_record(), day_of(5, 5, {game("Beta", "Gamma", 1, 2)})});
    enum class Meanwhile { copied_over, moved_over, cut_record };
    for (const Meanwhile meanwhile : {Meanwhile::copied_over, Meanwhile::moved_over, Meanwhile::cut_record}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        test::Scratch folder;
        make_season(folder.path());
        LiveProgram editor(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
        start_edit(editor);
        if (meanwhile == Meanwhile::copied_over) test::write_file(folder / "results.kln", other);
        if (meanwhile == Meanwhile::moved_over) {
            test::write_file(folder / "restore.kln", other);
            fs::rename(folder / "restore.kln", folder / "results.kln");
        }
        if (meanwhile == Meanwhile::cut_record) {
            test::write_file(folder / "results.kln", test::season_bytes(season_days()) + std::string(100, 'x'));
        }
        redate_to(editor, 2);
        if (meanwhile == Meanwhile::cut_record) {
            ASSERT_TRUE(
                editor.wait_for("Warning: results.kln ends with 100 stray bytes that are not a whole record; "
                                "they are left out"))
                << editor.screen();
            editor.type("\n9\n");
            EXPECT_EQ(editor.wait_exit().code, 0);
            EXPECT_EQ(test::read_file(folder / "results.kln"), redated(2));
            continue;
        }
        ASSERT_TRUE(editor.wait_for("Your edited days are kept in kalen1.kln")) << editor.screen();
        EXPECT_TRUE(contains(editor.screen(), "results.kln was replaced while you edited; your edit was not saved"));
        // While the message waits for Enter, nobody waits for the editing window.
        const std::string after_restore = test::read_file(folder / "results.kln");
        const test::ProgramRun table = test::run_program(KORVEL2_PATH, folder.path(), "8\n1\n2\n\n\n\n\n9\n", 10);
        EXPECT_EQ(table.exit_code, 0);
        EXPECT_FALSE(contains(table.out, WAITING_TEXT)) << table.out;
        editor.type("\n9\n");
        EXPECT_EQ(editor.wait_exit().code, 0);
        EXPECT_EQ(after_restore, other);
        EXPECT_EQ(test::read_file(folder / "results.kln"), other);
        EXPECT_EQ(test::read_file(folder / "kalen1.kln"), redated(2));
    }
}

// A folder whose results.kln leads to another folder's is that season: its windows meet
// the other folder's edit.
TEST(SeasonFolderWindows, TwoFoldersOnOneSeasonMeetEachOthersEdit) {
    test::Scratch root;
    fs::create_directories(root / "x");
    fs::create_directories(root / "y");
    make_season(root / "x");
    fs::create_symlink("../x/results.kln", root.path() / "y" / "results.kln");
    fs::create_symlink("../x/teamlist.lst", root.path() / "y" / "teamlist.lst");
    LiveProgram editor(KORVEL2_PATH, root / "x", LiveProgram::Wiring::pipes);
    start_edit(editor);
    for (const char* key : {"2\n", "6\n"}) {
        const test::ProgramRun run = test::run_program(KORVEL2_PATH, root / "y", std::string(key) + "\n9\n");
        EXPECT_TRUE(contains(run.out, BUSY)) << key << run.out;
    }
    const test::ProgramRun fresh = test::run_program(MKRESULTS_PATH, root / "y", "\n");
    EXPECT_EQ(fresh.exit_code, 1);
    EXPECT_TRUE(contains(fresh.out, BUSY)) << fresh.out;
    redate_to(editor, 2);
    ASSERT_TRUE(editor.wait_for("Choose 0-9"));
    editor.type("9\n");
    EXPECT_EQ(editor.wait_exit().code, 0);
    EXPECT_EQ(test::read_file(root / "x" / "results.kln"), redated(2));
}

// A file the programs make that leads to a file of the season is refused with the reason,
// and the season keeps its bytes.
TEST(SeasonFolderWindows, NoFileIsWrittenThroughAnother) {
    struct Case {
        const char* file;
        const char* leads_to;
        bool hard_link;
        const char* program;
        const char* typed;
        int exit_code;
    };
    for (const Case& c : {
             Case{"schedule.tbl", "results.kln", false, KORVEL2_PATH, "8\n1\n2\n\n\n\n\n9\n", 0},
             Case{"schedule.tbl", "teamlist.lst", true, KORVEL2_PATH, "8\n1\n2\n\n\n\n\n9\n", 0},
             Case{"results.csv", "results.kln", false, KORVELCSV_PATH, "1\ny\n\n3\n", 0},
             Case{"kalen1.kln", "teamlist.lst", false, KORVEL2_PATH, "6\n\n9\n", 0},
             Case{"kalen1.kln", "results.kln", true, KORVEL2_PATH, "6\n\n9\n", 0},
             Case{"teamlist.lst", "results.kln", false, MKTEAMS_PATH, "1\nAlpha\n", 1},
         }) {
        const std::string what = std::string(c.file) + " -> " + c.leads_to;
        SCOPED_TRACE(what);
        test::Scratch folder;
        make_season(folder.path());
        const std::string before = test::read_file(folder / c.leads_to);
        if (std::string(c.file) == "teamlist.lst") fs::remove(folder / "teamlist.lst");
        if (c.hard_link) fs::create_hard_link(folder / c.leads_to, folder / c.file);
        else fs::create_symlink(c.leads_to, folder / c.file);
        const test::ProgramRun run = test::run_program(c.program, folder.path(), c.typed);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
        EXPECT_TRUE(contains(run.out, std::string("Cannot write ") + c.file + ": it leads to " + c.leads_to + "."))
            << run.out;
        EXPECT_EQ(test::read_file(folder / c.leads_to), before);
    }
}

// A run stopped between keeping its backup and putting the new file in place leaves the
// file and its backup as two names of one file: the next runs go on from there.
TEST(SeasonFolderWindows, AFileThatIsItsOwnBackupIsNoObstacle) {
    struct Case {
        const char* file;
        const char* program;
        const char* typed;
    };
    for (const Case& c : {Case{"teamlist.lst", MKTEAMS_PATH, "1\nAfter\n"}, Case{"results.kln", MKRESULTS_PATH, "\n"},
                          Case{"results.kln", KORVEL2_PATH, "2\n5\n11\n1\n100\n2\n80\nn\ny\n9\n"}}) {
        SCOPED_TRACE(c.program);
        test::Scratch folder;
        make_season(folder.path());
        const std::string before = test::read_file(folder / c.file);
        fs::create_hard_link(folder / c.file, folder.path() / (std::string(c.file) + ".bak"));
        const test::ProgramRun run = test::run_program(c.program, folder.path(), c.typed);
        EXPECT_EQ(run.exit_code, 0) << run.out;
        EXPECT_FALSE(contains(run.out, "Cannot")) << run.out;
        EXPECT_NE(test::read_file(folder / c.file), before);
        EXPECT_EQ(test::read_file(folder.path() / (std::string(c.file) + ".bak")), before);
        for (const auto& entry : fs::directory_iterator(folder.path()))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
}

// kalen1.kln is always a new file: one with another name outside the season keeps its bytes.
TEST(SeasonFolderWindows, AnEditMakesKalen1AsANewFile) {
    test::Scratch folder;
    make_season(folder.path());
    test::write_file(folder / "mine.txt", "my own notes");
    fs::create_hard_link(folder / "mine.txt", folder / "kalen1.kln");
    const test::ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "6\n31\n12\n\n9\n");
    EXPECT_TRUE(contains(run.out, "Date not found")) << run.out;
    EXPECT_EQ(test::read_file(folder / "mine.txt"), "my own notes");
    EXPECT_EQ(test::read_file(folder / "kalen1.kln"), test::season_bytes(season_days()));
}

TEST(SeasonFolderWindows, ThePageIsWrittenOverNoFileOfTheSeason) {
    for (const char* name : {"results.kln", "teamlist.lst", "results.kln.bak", "teamlist.lst.bak", "results.csv",
                             "schedule.tbl", "kalen1.kln", SEASON_LOCK_NAME, "link.html"}) {
        SCOPED_TRACE(name);
        test::Scratch folder;
        make_season(folder.path());
        for (const char* made :
             {"results.kln.bak", "teamlist.lst.bak", "results.csv", "schedule.tbl", "kalen1.kln", SEASON_LOCK_NAME})
            test::write_file(folder / made, made);
        fs::create_symlink("results.kln", folder / "link.html");
        const std::string before = test::read_file(folder / name);
        const test::ProgramRun run = test::run_program(KORVELWEB_PATH, folder.path(), "", {"--output", name});
        EXPECT_EQ(run.exit_code, 1) << run.out;
        const std::string shown = std::string(name) == "link.html" ? "results.kln" : name;
        EXPECT_TRUE(contains(run.out, "The page would replace " + shown + "; choose another file")) << run.out;
        EXPECT_EQ(test::read_file(folder / name), before);
    }
}

// A window that must wait for another's write says so after half a second; Ctrl-C there
// stores nothing and says so, and without it the day is stored once the other is done.
TEST(SeasonFolderWindows, AWindowWaitingForAnotherSaysSoAndCtrlCCancelsTheWait) {
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        test::Scratch folder;
        make_season(folder.path());
        SeasonLock other_window(folder / "results.kln");
        other_window.hold_writes();
        LiveProgram adder(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pty);
        ASSERT_TRUE(adder.wait_for("Choose 0-9"));
        adder.type("2\n5\n11\n1\n100\n2\n80\nn\n");
        ASSERT_TRUE(adder.wait_for("That\"s all for this day? y/n"));
        adder.type("y\n");
        ASSERT_TRUE(adder.wait_for(WAITING_TEXT)) << adder.screen();
        if (cancel) {
            adder.type("\x03");
            ASSERT_TRUE(adder.wait_for("The day was not stored; results.kln was not changed")) << adder.screen();
            const test::ExitStatus status = adder.wait_exit();
            EXPECT_EQ(status.code, 255);
            other_window.release_writes();
            EXPECT_EQ(test::read_file(folder / "results.kln"), test::season_bytes(season_days()));
        } else {
            other_window.release_writes();
            ASSERT_TRUE(adder.wait_for("Choose 0-9"));
            adder.type("9\n");
            EXPECT_EQ(adder.wait_exit().code, 0);
            EXPECT_EQ(test::read_results(folder / "results.kln").size(), season_days().size() + 1);
        }
    }
}

// The same for an import: Ctrl-C while it waits adds nothing and says so.
TEST(SeasonFolderWindows, AnImportWaitingForAnotherIsCancelledByCtrlC) {
    test::Scratch folder;
    make_season(folder.path());
    test::write_file(folder / "results.csv",
                     "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\r\n"
                     ",5,11,1,Alpha,Gamma,3,2,,1\r\n");
    SeasonLock other_window(folder / "results.kln");
    other_window.hold_writes();
    LiveProgram importer(KORVELCSV_PATH, folder.path(), LiveProgram::Wiring::pty);
    ASSERT_TRUE(importer.wait_for("Choose 1-3"));
    importer.type("2\n");
    ASSERT_TRUE(importer.wait_for(WAITING_TEXT)) << importer.screen();
    importer.type("\x03");
    ASSERT_TRUE(importer.wait_for("Nothing added from results.csv")) << importer.screen();
    EXPECT_EQ(importer.wait_exit().code, 255);
    other_window.release_writes();
    EXPECT_EQ(test::read_file(folder / "results.kln"), test::season_bytes(season_days()));
}

// Two windows adding days while the lock file is taken away again and again: each day is
// stored whole and once, since an append goes after whatever the file holds.
TEST(SeasonFolderWindows, AddsKeepEveryDayWhileTheLockFileKeepsGoing) {
    test::Scratch folder;
    make_season(folder.path());
    constexpr int DAYS = 25;
    auto typed = [](int window) {
        std::string keys;
        for (int d = 0; d < DAYS; ++d)
            keys.append("2\n" + std::to_string(d % 28 + 1) + "\n5\n1\n" + std::to_string(100 * window + d) +
                        "\n2\n80\nn\ny\n");
        return keys + "9\n";
    };
    LiveProgram first(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
    LiveProgram second(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
    std::atomic<bool> done{false};
    std::thread remover([&] {
        while (!done) {
            ::unlink((folder / SEASON_LOCK_NAME).c_str());
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    first.type(typed(1));
    second.type(typed(2));
    const test::ExitStatus first_end = first.wait_exit();
    const test::ExitStatus second_end = second.wait_exit();
    done = true;
    remover.join();
    EXPECT_EQ(first_end.code, 0);
    EXPECT_EQ(second_end.code, 0);
    EXPECT_EQ(fs::file_size(folder / "results.kln") % RECORD_SIZE, 0u);
    const std::vector<DayRecord> stored = test::read_results(folder / "results.kln");
    ASSERT_EQ(stored.size(), season_days().size() + std::size_t{2} * DAYS);
    std::multiset<int> scores;
    for (std::size_t i = season_days().size(); i < stored.size(); ++i) scores.insert(stored[i].games[0].home_score);
    for (int window : {1, 2})
        for (int d = 0; d < DAYS; ++d) EXPECT_EQ(scores.count(100 * window + d), 1u) << window << " " << d;
}

}  // namespace
}  // namespace korvel
