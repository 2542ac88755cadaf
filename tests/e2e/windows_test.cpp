// Several built programs working in one season folder at once: korvel2 windows adding,
// editing and making tables, korvelcsv importing, mkteams and mkresults starting anew, some
// of them killed half-way. Every confirmed day must be there afterwards, whole and once,
// and every message must tell what happened.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/results_file.h"
#include "common/season_lock.h"
#include "support/live_program.h"
#include "support/run_program.h"
#include "support/screen.h"
#include "support/windows_fixture.h"
#include "tools/korvelcsv/season_csv.h"

namespace korvel {
namespace {

using test::BUSY;
using test::contains;
using test::day_of;
using test::game;
using test::LiveProgram;
using test::make_season;
using test::season_days;
using test::TEAMS;

std::vector<DayRecord> edited_days() {
    std::vector<DayRecord> days = season_days();
    days[1].day = 2;
    return days;
}

// The day an adding window types: Alpha against Beta, 100 + `n` to 80, no overtime (a
// home score of 33 would mark an empty slot).
std::string typed_day(int day, int month, int n) {
    return "2\n" + std::to_string(day) + "\n" + std::to_string(month) + "\n1\n" + std::to_string(100 + n) +
           "\n2\n80\nn\n";
}
DayRecord added_day(int day, int month, int n) {
    DayRecord record = day_of(day, month, {game("Alpha", "Beta", 100 + n, 80)});
    for (std::size_t i = 1; i < record.games.size(); ++i) record.games[i] = placeholder_slot();
    return record;
}
std::string bytes_of(const std::vector<DayRecord>& days) { return test::season_bytes(days); }

// A window that has started an edit of 1.10 and waits at the day's menu, holding the season.
void start_edit(LiveProgram& window) {
    window.type("6\n");
    ASSERT_TRUE(window.wait_for("Enter day: "));
    window.type("1\n10\n");
    ASSERT_TRUE(window.wait_for("Choose 1-4 "));
}
// ... and finishes it: the day becomes 2.10 and the pass writes back.
void finish_edit(LiveProgram& window) {
    window.type("1\n2\n10\n");
    ASSERT_TRUE(window.wait_for("Choose 0-9"));
}
void quit(LiveProgram& window) {
    window.type("9\n");
    const test::ExitStatus status = window.wait_exit();
    EXPECT_TRUE(status.finished && status.code == 0) << window.screen();
}

std::set<std::string> names_in(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// An edit and an add in two windows, in each order that can meet: the add refused before
// its date while the edit runs, the day typed before the edit and stored during it (the
// write-back keeps it), and stored after the write-back.
TEST(Windows, AnEditAndAnAddNeverLoseADay) {
    enum class Order { add_during_edit, stored_during_edit, stored_after_edit };
    for (const Order order : {Order::add_during_edit, Order::stored_during_edit, Order::stored_after_edit}) {
        const std::string what = "order " + std::to_string(static_cast<int>(order));
        test::Scratch folder;
        make_season(folder.path());
        LiveProgram editor(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
        LiveProgram adder(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
        ASSERT_TRUE(editor.wait_for("Choose 0-9"));
        ASSERT_TRUE(adder.wait_for("Choose 0-9"));
        std::vector<DayRecord> expected = edited_days();
        if (order == Order::add_during_edit) {
            start_edit(editor);
            adder.type("2\n");
            ASSERT_TRUE(adder.wait_for(BUSY)) << what << adder.screen();
            EXPECT_FALSE(contains(adder.screen(), "Enter date of games")) << what << ": told before the date";
            adder.type("\n");
            ASSERT_TRUE(adder.wait_for("Choose 0-9")) << what;
            finish_edit(editor);
        } else {
            adder.type(typed_day(5, 11, 99));
            ASSERT_TRUE(adder.wait_for("That\"s all for this day? y/n")) << what;
            if (order == Order::stored_during_edit) {
                start_edit(editor);
                adder.type("y\n");
                ASSERT_TRUE(adder.wait_for("Choose 0-9")) << what;
                finish_edit(editor);
            } else {
                start_edit(editor);
                finish_edit(editor);
                adder.type("y\n");
                ASSERT_TRUE(adder.wait_for("Choose 0-9")) << what;
            }
            expected.push_back(added_day(5, 11, 99));
        }
        quit(editor);
        quit(adder);
        EXPECT_FALSE(contains(editor.screen(), "Cannot")) << what << editor.screen();
        EXPECT_EQ(test::read_file(folder / "results.kln"), bytes_of(expected)) << what;
    }
}

// The second edit is told at its start and changes nothing, kalen1.kln included; the
// first edit lands whole. So does mkresults, which would otherwise be undone by the edit's
// write-back; mkteams and an import go on while the edit runs, and the edit keeps the
// imported days.
TEST(Windows, WhatMeetsARunningEdit) {
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> meanwhile;
        std::function<void(const std::filesystem::path&, std::vector<DayRecord>&)> after;
    };
    const std::vector<Case> cases = {
        {"a second edit",
         [](const std::filesystem::path& folder) {
             LiveProgram second(KORVEL2_PATH, folder, LiveProgram::Wiring::pipes);
             second.type("6\n");
             ASSERT_TRUE(second.wait_for(BUSY)) << second.screen();
             EXPECT_FALSE(contains(second.screen(), "Enter date you want to edit"));
             second.type("\n");
             quit(second);
         },
         [](const std::filesystem::path&, std::vector<DayRecord>&) {}},
        {"mkresults",
         [](const std::filesystem::path& folder) {
             const test::ProgramRun run = test::run_program(MKRESULTS_PATH, folder, "\n");
             EXPECT_EQ(run.exit_code, 1);
             EXPECT_TRUE(contains(run.out, BUSY)) << run.out;
             EXPECT_EQ(test::read_file(folder / "results.kln"), bytes_of(season_days()));
             EXPECT_FALSE(std::filesystem::exists(folder / "results.kln.bak"));
         },
         [](const std::filesystem::path&, std::vector<DayRecord>&) {}},
        {"mkteams",
         [](const std::filesystem::path& folder) {
             const test::ProgramRun run = test::run_program(MKTEAMS_PATH, folder, "3\nAlpha\nBeta\nGamma\n");
             EXPECT_EQ(run.exit_code, 0) << run.out;
         },
         [](const std::filesystem::path& folder, std::vector<DayRecord>&) {
             EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "3\r\nAlpha\r\nBeta\r\nGamma\r\n");
         }},
        {"an import",
         [](const std::filesystem::path& folder) {
             test::write_file(folder / "results.csv", season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n" +
                                                          "2,6,11,1,Beta,Gamma,1,0,,1\r\n");
             const test::ProgramRun run = test::run_program(KORVELCSV_PATH, folder, "2\n\n3\n");
             EXPECT_TRUE(contains(run.out, "Added 2 days")) << run.out;
         },
         [](const std::filesystem::path&, std::vector<DayRecord>& expected) {
             for (const auto& [day, home, score] : {std::tuple{5, "Alpha", 3}, std::tuple{6, "Beta", 1}}) {
                 DayRecord record = day_of(day, 11, {game(home, "Gamma", score, score - 1, " ")});
                 for (std::size_t i = 1; i < record.games.size(); ++i) record.games[i] = placeholder_slot();
                 expected.push_back(record);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Scratch folder;
        make_season(folder.path());
        LiveProgram editor(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
        ASSERT_TRUE(editor.wait_for("Choose 0-9"));
        start_edit(editor);
        const std::string scratch_before = test::read_file(folder / "kalen1.kln");
        c.meanwhile(folder.path());
        EXPECT_EQ(test::read_file(folder / "kalen1.kln"), scratch_before) << "the first edit's copy is its own";
        finish_edit(editor);
        quit(editor);
        EXPECT_FALSE(contains(editor.screen(), "Cannot")) << editor.screen();
        std::vector<DayRecord> expected = edited_days();
        c.after(folder.path(), expected);
        EXPECT_EQ(test::read_file(folder / "results.kln"), bytes_of(expected));
    }
}

// Eight windows adding forty days each at the same time: all 320 are there, once each.
TEST(Windows, EightAddersKeepEveryDay) {
    constexpr int WINDOWS = 8, DAYS = 40;
    test::Scratch folder;
    make_season(folder.path());
    std::vector<std::unique_ptr<LiveProgram>> windows;
    for (int w = 0; w < WINDOWS; ++w) {
        windows.push_back(std::make_unique<LiveProgram>(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes));
        std::string typed;
        for (int d = 0; d < DAYS; ++d) typed.append(typed_day(d % 28 + 1, w + 1, d)).append("y\n");
        typed.append("9\n");
        windows.back()->type(typed);
    }
    // Their screens are read all the time, so none waits on a full pipe.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (bool all = false; !all && std::chrono::steady_clock::now() < deadline;) {
        all = true;
        for (auto& window : windows) all = contains(window->output(), "Choose 0-9   9") && all;
    }
    for (auto& window : windows) {
        const test::ExitStatus status = window->wait_exit(120);
        EXPECT_TRUE(status.finished && status.code == 0) << window->screen();
    }
    const std::vector<DayRecord> records = test::read_results(folder / "results.kln");
    EXPECT_EQ(std::filesystem::file_size(folder / "results.kln") % RECORD_SIZE, 0u);
    ASSERT_EQ(records.size(), season_days().size() + std::size_t{WINDOWS} * DAYS);
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = season_days().size(); i < records.size(); ++i) {
        const DayRecord& r = records[i];
        EXPECT_EQ(encode_record(r), encode_record(added_day(r.day, r.month, r.games[0].home_score - 100))) << i;
        EXPECT_TRUE(seen.insert({r.month, r.games[0].home_score}).second) << "twice: " << i;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(WINDOWS * DAYS));
}

// A window adding day after day while korvelcsv imports again and again: every day either
// of them stored is there, once.
TEST(Windows, AnImportNeverTakesAnAddedDayAway) {
    constexpr int DAYS = 40, IMPORTS = 6;
    test::Scratch folder;
    make_season(folder.path());
    LiveProgram adder(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
    // The days are typed a few at a time between the imports, so the two keep meeting.
    int typed_days = 0;
    for (int i = 0; i < IMPORTS; ++i) {
        std::string typed;
        for (; typed_days < DAYS * (i + 1) / IMPORTS; ++typed_days)
            typed.append(typed_day(typed_days % 28 + 1, 1, typed_days)).append("y\n");
        if (i + 1 == IMPORTS) typed.append("9\n");
        adder.type(typed);
        test::write_file(folder / "results.csv",
                         season_csv_header() + "1," + std::to_string(i + 1) + ",12,1,Gamma,Beta,7,1,,1\r\n");
        const test::ProgramRun run = test::run_program(KORVELCSV_PATH, folder.path(), "2\n\n3\n");
        EXPECT_TRUE(contains(run.out, "Added 1 day")) << run.out;
        adder.output();
    }
    const test::ExitStatus status = adder.wait_exit(120);
    EXPECT_TRUE(status.finished && status.code == 0) << adder.screen();
    const std::vector<DayRecord> records = test::read_results(folder / "results.kln");
    ASSERT_EQ(records.size(), season_days().size() + DAYS + IMPORTS);
    std::set<int> added, imported;
    for (std::size_t i = season_days().size(); i < records.size(); ++i) {
        if (records[i].month == 1) added.insert(records[i].games[0].home_score);
        if (records[i].month == 12) imported.insert(records[i].day);
    }
    EXPECT_EQ(added.size(), static_cast<std::size_t>(DAYS));
    EXPECT_EQ(imported.size(), static_cast<std::size_t>(IMPORTS));
}

// Two windows making tables over and over at the same time: schedule.tbl is always one
// table, never a mix.
TEST(Windows, TwoTablesAtOnceLeaveOneWholeTable) {
    test::Scratch folder;
    make_season(folder.path());
    const std::string one_table = "8\n1\n2\n\n\n";
    ASSERT_EQ(test::run_program(KORVEL2_PATH, folder.path(), one_table + "9\n").exit_code, 0);
    const std::string table = test::read_file(folder / "schedule.tbl");
    ASSERT_FALSE(table.empty());
    std::string typed;
    for (int i = 0; i < 40; ++i) typed.append(one_table);
    typed.append("9\n");
    LiveProgram first(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
    LiveProgram second(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
    first.type(typed);
    second.type(typed);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(test::read_file(folder / "schedule.tbl"), table) << "read " << i;
        first.output();
        second.output();
    }
    EXPECT_EQ(first.wait_exit().code, 0);
    EXPECT_EQ(second.wait_exit().code, 0);
    EXPECT_EQ(test::read_file(folder / "schedule.tbl"), table);
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"results.kln", "teamlist.lst", "schedule.tbl", SEASON_LOCK_NAME}));
}

// kill -9 at random moments of adding, of an edit's write-back, of an import and of
// mkteams: each file is old or new and whole, and nothing is left that grows or trips the
// next run: what a kill may leave (a temporary file named a moment before its rename)
// goes with the next replacement of that file. A cut record left by a killed add is
// dropped by the next writer, korvelcsv's import included.
TEST(Windows, KilledAnywhereLeavesWholeFiles) {
    std::mt19937 random(20261224);
    constexpr int ROUNDS = 6;
    // A season large enough that a write-back or an import takes a while.
    std::vector<DayRecord> big = season_days();
    for (int n = 0; n < 400; ++n) big.push_back(day_of(n % 28 + 1, 4, {game("Gamma", "Beta", n, 1)}));
    std::vector<DayRecord> big_edited = big;
    big_edited[1].day = 2;
    const std::string one_row = season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n";
    const std::set<std::string> allowed = {"results.kln", "teamlist.lst",     "results.csv",
                                           "kalen1.kln",  "teamlist.lst.bak", SEASON_LOCK_NAME};
    auto expect_only_allowed = [&](const std::filesystem::path& folder) {
        for (const std::string& name : names_in(folder)) EXPECT_EQ(allowed.count(name), 1u) << name;
    };
    // Another import replaces results.kln, and with it whatever a kill left.
    // A killed import that got to its rename first has added the row's day already.
    auto import_again = [&](const std::filesystem::path& folder, bool day_there = false) {
        test::write_file(folder / "results.csv", one_row);
        const test::ProgramRun run = test::run_program(KORVELCSV_PATH, folder, "2\n\n3\n");
        EXPECT_TRUE(contains(run.out, day_there ? "1 game already in results.kln was left out" : "Added 1 day"))
            << run.out;
        expect_only_allowed(folder);
    };
    for (int round = 0; round < ROUNDS; ++round) {
        const auto delay = std::chrono::microseconds(random() % 30000);
        const std::string what = "round " + std::to_string(round);
        {
            SCOPED_TRACE(what + " add");
            test::Scratch folder;
            make_season(folder.path());
            LiveProgram adder(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
            std::string typed;
            for (int d = 0; d < 40; ++d) typed.append(typed_day(d % 28 + 1, 5, d)).append("y\n");
            adder.type(typed);
            std::this_thread::sleep_for(delay);
            adder.send_signal(SIGKILL);
            adder.wait_exit();
            // The whole records are the season and the days added in order; a kill in the
            // middle of a write may leave part of one more.
            const std::uint64_t size = std::filesystem::file_size(folder / "results.kln");
            std::vector<DayRecord> expected = season_days();
            for (int d = 0; expected.size() < size / RECORD_SIZE; ++d) expected.push_back(added_day(d % 28 + 1, 5, d));
            EXPECT_EQ(test::read_file(folder / "results.kln").substr(0, size / RECORD_SIZE * RECORD_SIZE),
                      bytes_of(expected));
            expect_only_allowed(folder.path());
            import_again(folder.path());
            EXPECT_EQ(std::filesystem::file_size(folder / "results.kln"), (size / RECORD_SIZE + 1) * RECORD_SIZE);
        }
        {
            SCOPED_TRACE(what + " edit write-back");
            test::Scratch folder;
            test::write_team_list(folder / "teamlist.lst", TEAMS);
            test::write_results(folder / "results.kln", big);
            LiveProgram editor(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
            start_edit(editor);
            editor.type("1\n2\n10\n");
            std::this_thread::sleep_for(delay / 4);
            editor.send_signal(SIGKILL);
            editor.wait_exit();
            const std::string now = test::read_file(folder / "results.kln");
            EXPECT_TRUE(now == bytes_of(big) || now == bytes_of(big_edited));
            import_again(folder.path());
        }
        {
            SCOPED_TRACE(what + " import");
            test::Scratch folder;
            test::write_team_list(folder / "teamlist.lst", TEAMS);
            test::write_results(folder / "results.kln", big);
            test::write_file(folder / "results.csv", one_row);
            LiveProgram importer(KORVELCSV_PATH, folder.path(), LiveProgram::Wiring::pipes);
            importer.type("2\n");
            std::this_thread::sleep_for(delay / 4);
            importer.send_signal(SIGKILL);
            importer.wait_exit();
            const std::uint64_t size = std::filesystem::file_size(folder / "results.kln");
            EXPECT_TRUE(size == big.size() * RECORD_SIZE || size == (big.size() + 1) * RECORD_SIZE) << size;
            EXPECT_EQ(test::read_file(folder / "results.kln").substr(0, big.size() * RECORD_SIZE), bytes_of(big));
            import_again(folder.path(), size == (big.size() + 1) * RECORD_SIZE);
        }
        {
            SCOPED_TRACE(what + " mkteams");
            test::Scratch folder;
            test::write_file(folder / "teamlist.lst", "1\r\nOld\r\n");
            LiveProgram mkteams(MKTEAMS_PATH, folder.path(), LiveProgram::Wiring::pipes);
            mkteams.type("2\nNew one\nNew two\n");
            std::this_thread::sleep_for(delay / 8);
            mkteams.send_signal(SIGKILL);
            mkteams.wait_exit();
            const std::string now = test::read_file(folder / "teamlist.lst");
            EXPECT_TRUE(now == "1\r\nOld\r\n" || now == "2\r\nNew one\r\nNew two\r\n") << now;
            EXPECT_EQ(test::run_program(MKTEAMS_PATH, folder.path(), "1\nAfter\n").exit_code, 0);
            expect_only_allowed(folder.path());
        }
    }
}

}  // namespace
}  // namespace korvel

namespace korvel {
namespace {

// Every program that replaces a file, with what it is typed and the file it replaces.
struct Writer {
    const char* what;
    const char* program;
    const char* file;
    const char* typed;
    bool backup;  // keeps the replaced file as <file>.bak
};
const std::vector<Writer>& writers() {
    static const std::vector<Writer> all = {
        {"edit", KORVEL2_PATH, "results.kln", "6\n1\n10\n1\n2\n10\n\n9\n", false},
        {"table", KORVEL2_PATH, "schedule.tbl", "8\n1\n2\n\n\n9\n", false},
        {"mkresults", MKRESULTS_PATH, "results.kln", "\n", true},
        {"mkteams", MKTEAMS_PATH, "teamlist.lst", "3\nAlpha\nBeta\nDelta\n", true},
        {"import", KORVELCSV_PATH, "results.kln", "2\n\n3\n", false},
        {"export", KORVELCSV_PATH, "results.csv", "1\ny\n\n3\n", false},
    };
    return all;
}

void make_writable_season(const std::filesystem::path& folder) {
    make_season(folder);
    test::write_file(folder / "schedule.tbl", "old table\r\n");
    test::write_file(folder / "results.csv", season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n");
}

struct stat status_of(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Modes, owners, a setgid folder, a symlinked file and symlinks planted where a careless
// writer would follow them, for every program that replaces a file.
TEST(ReplacedFiles, KeepModeOwnerAndLinksAndFollowNoPlantedLink) {
    const bool root = ::getuid() == 0;
    enum class Setup { mode_0600, mode_0640, mode_0664, mode_0444, setgid_folder, symlinked, planted_temporary };
    for (const Setup setup : {Setup::mode_0600, Setup::mode_0640, Setup::mode_0664, Setup::mode_0444,
                              Setup::setgid_folder, Setup::symlinked, Setup::planted_temporary}) {
        for (const Writer& w : writers()) {
            const std::string what = std::string(w.what) + " setup " + std::to_string(static_cast<int>(setup));
            SCOPED_TRACE(what);
            test::Scratch scratch;
            const std::filesystem::path season = scratch / "season", store = scratch / "store";
            std::filesystem::create_directories(season);
            std::filesystem::create_directories(store);
            make_writable_season(season);
            const std::filesystem::path victim = scratch / "victim";
            test::write_file(victim, "not yours");
            // Where the replaced file really is.
            std::filesystem::path real = season / w.file;
            mode_t mode = 0644;
            switch (setup) {
                case Setup::mode_0600: mode = 0600; break;
                case Setup::mode_0640: mode = 0640; break;
                case Setup::mode_0664: mode = 0664; break;
                case Setup::mode_0444: mode = 0444; break;
                case Setup::setgid_folder:
                    if (!root) continue;  // owners can be set only by root
                    // The file's group differs from the folder's, so keeping it is seen.
                    mode = 0664;
                    ASSERT_EQ(::chown(season.c_str(), 0, 4343), 0);
                    ASSERT_EQ(::chmod(season.c_str(), 02775), 0);
                    ASSERT_EQ(::chown(real.c_str(), 4242, 4444), 0);
                    break;
                case Setup::symlinked:
                    std::filesystem::rename(real, store / w.file);
                    std::filesystem::create_symlink(std::filesystem::path("..") / "store" / w.file, real);
                    real = store / w.file;
                    mode = 0640;
                    break;
                case Setup::planted_temporary:
                    for (const char* suffix : {".tmp", ".bak.tmp"})
                        std::filesystem::create_symlink(victim, season / (std::string(w.file) + suffix));
                    break;
            }
            ASSERT_EQ(::chmod(real.c_str(), mode), 0);
            const std::string before = test::read_file(real);
            const struct stat old_status = status_of(real);

            const test::ProgramRun run = test::run_program(w.program, season, w.typed);
            if (setup == Setup::mode_0444 && !root) {
                EXPECT_TRUE(contains(run.out, std::string("Cannot replace ") + w.file + ": Permission denied"))
                    << run.out;
                EXPECT_EQ(test::read_file(real), before);
                continue;
            }
            EXPECT_FALSE(contains(run.out, "Cannot")) << run.out;
            EXPECT_NE(test::read_file(real), before) << "replaced";
            const struct stat new_status = status_of(real);
            EXPECT_EQ(new_status.st_mode & 07777, mode) << std::oct << new_status.st_mode;
            EXPECT_EQ(new_status.st_uid, old_status.st_uid);
            EXPECT_EQ(new_status.st_gid, old_status.st_gid);
            EXPECT_NE(new_status.st_ino, old_status.st_ino) << "a new file put in place by a rename";
            if (setup == Setup::symlinked) {
                EXPECT_TRUE(std::filesystem::is_symlink(season / w.file)) << "the link stays";
            }
            if (setup == Setup::setgid_folder) {
                // The other members of the folder's group may lock the season too.
                EXPECT_EQ(status_of(season / SEASON_LOCK_NAME).st_mode & 0777, 0664u);
            }
            EXPECT_EQ(test::read_file(victim), "not yours");
            if (setup == Setup::planted_temporary) {
                EXPECT_TRUE(std::filesystem::is_symlink(season / (std::string(w.file) + ".tmp")));
            }
            // The backup: the old file itself, one generation, beside the file it was.
            std::filesystem::path backup = real;
            backup += ".bak";
            EXPECT_EQ(std::filesystem::exists(backup), w.backup);
            if (w.backup) {
                EXPECT_EQ(test::read_file(backup), before);
                EXPECT_EQ(status_of(backup).st_mode & 07777, mode);
            }
        }
    }
}

// A symlink planted at kalen1.kln is never followed: the edit stops at its start with the
// reason, and neither the season nor the file the link points to changes.
TEST(ReplacedFiles, AnEditNeverWritesThroughALinkAtKalen1) {
    test::Scratch scratch;
    const std::filesystem::path season = scratch / "season";
    std::filesystem::create_directories(season);
    make_season(season);
    test::write_file(scratch / "victim", "not yours");
    std::filesystem::create_symlink(scratch / "victim", season / "kalen1.kln");
    const test::ProgramRun run = test::run_program(KORVEL2_PATH, season, "6\n\n9\n");
    EXPECT_TRUE(contains(run.out, "Cannot create kalen1.kln: Too many levels of symbolic links.")) << run.out;
    EXPECT_FALSE(contains(run.out, "Enter day")) << "told before the date";
    EXPECT_EQ(test::read_file(scratch / "victim"), "not yours");
    EXPECT_EQ(test::read_file(season / "results.kln"), bytes_of(season_days()));
}

// Backups are one generation: a second run keeps the file the second run replaced.
TEST(ReplacedFiles, BackupsKeepOneGeneration) {
    test::Scratch folder;
    test::write_file(folder / "teamlist.lst", "1\r\nFirst\r\n");
    ASSERT_EQ(test::run_program(MKTEAMS_PATH, folder.path(), "1\nSecond\n").exit_code, 0);
    ASSERT_EQ(test::run_program(MKTEAMS_PATH, folder.path(), "1\nThird\n").exit_code, 0);
    EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "1\r\nThird\r\n");
    EXPECT_EQ(test::read_file(folder / "teamlist.lst.bak"), "1\r\nSecond\r\n");
    // A first season has nothing to keep.
    test::Scratch fresh;
    ASSERT_EQ(test::run_program(MKRESULTS_PATH, fresh.path(), "\n").exit_code, 0);
    EXPECT_FALSE(std::filesystem::exists(fresh / "results.kln.bak"));
}

// A temporary file that a killed writer named a moment before its rename goes with the
// next replacement of that file; one of a process still running stays.
TEST(ReplacedFiles, LeftoversOfAKilledWriterGoWithTheNextReplacement) {
    test::Scratch folder;
    make_season(folder.path());
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string left = "results.kln." + std::to_string(gone) + ".0.tmp";
    const std::string running = "results.kln." + std::to_string(::getpid()) + ".0.tmp";
    for (const std::string& name : {left, running}) test::write_file(folder / name.c_str(), "half a season");
    test::write_file(folder / "results.csv", season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n");
    const test::ProgramRun run = test::run_program(KORVELCSV_PATH, folder.path(), "2\n\n3\n");
    EXPECT_TRUE(contains(run.out, "Added 1 day")) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder / left.c_str()));
    EXPECT_TRUE(std::filesystem::exists(folder / running.c_str()));
}

// korvelcsv meets a cut last record as every writer does: it warns, drops the stray
// bytes and adds the days.
TEST(ReplacedFiles, AnImportDropsACutRecordWithAWarning) {
    test::Scratch folder;
    make_season(folder.path());
    test::write_file(folder / "results.kln", bytes_of(season_days()) + "cut");
    test::write_file(folder / "results.csv", season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n");
    const test::ProgramRun run = test::run_program(KORVELCSV_PATH, folder.path(), "2\n\n3\n");
    EXPECT_TRUE(contains(run.out,
                         "Warning: results.kln ends with 3 stray bytes that are not a whole record; they are left out\n"
                         "Added 1 day, 1 game from results.csv"))
        << run.out;
    std::vector<DayRecord> expected = season_days();
    DayRecord imported = day_of(5, 11, {game("Alpha", "Gamma", 3, 2, " ")});
    for (std::size_t i = 1; i < imported.games.size(); ++i) imported.games[i] = placeholder_slot();
    expected.push_back(imported);
    EXPECT_EQ(test::read_file(folder / "results.kln"), bytes_of(expected));
}

}  // namespace
}  // namespace korvel
