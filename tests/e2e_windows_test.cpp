// Several built programs working in one season folder at once: korvel2 windows adding,
// editing and making tables, korvelcsv importing, mkteams and mkresults starting anew, some
// of them killed half-way. Every confirmed day must be there afterwards, whole and once,
// and every message must tell what happened.
#include <signal.h>
#include <sys/stat.h>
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
#include "tools/korvelcsv/season_csv.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;
using test::LiveProgram;

constexpr const char* BUSY = "results.kln is being edited in another window; try again when that edit is done";
const std::vector<std::string> TEAMS = {"Alpha", "Beta", "Gamma"};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The season every case starts from: the sentinel, 1.10 (the day the edits re-date to
// 2.10) and 12.3.
std::vector<DayRecord> season_days() {
    return {sentinel_record(), day_of(1, 10, {game("Alpha", "Beta", 90, 80)}),
            day_of(12, 3, {game("Gamma", "Alpha", 3, 4)})};
}
std::vector<DayRecord> edited_days() {
    std::vector<DayRecord> days = season_days();
    days[1].day = 2;
    return days;
}
void make_season(const std::filesystem::path& folder) {
    test::write_team_list(folder / "teamlist.lst", TEAMS);
    test::write_results(folder / "results.kln", season_days());
}

// The day an adding window types: Alpha against Beta, `home_score` to 80, no overtime.
std::string typed_day(int day, int month, int home_score) {
    return "2\n" + std::to_string(day) + "\n" + std::to_string(month) + "\n1\n" + std::to_string(home_score) +
           "\n2\n80\nn\n";
}
DayRecord added_day(int day, int month, int home_score) {
    DayRecord record = day_of(day, month, {game("Alpha", "Beta", home_score, 80)});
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
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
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
    ASSERT_EQ(records.size(), season_days().size() + WINDOWS * DAYS);
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = season_days().size(); i < records.size(); ++i) {
        const DayRecord& r = records[i];
        EXPECT_EQ(encode_record(r), encode_record(added_day(r.day, r.month, r.games[0].home_score))) << i;
        EXPECT_TRUE(seen.insert({r.month, r.games[0].home_score}).second) << "twice: " << i;
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(WINDOWS * DAYS));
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
// next run. A cut record left by a killed add is dropped by the next writer, korvelcsv's
// import included.
TEST(Windows, KilledAnywhereLeavesWholeFiles) {
    std::mt19937 random(20261224);
    constexpr int ROUNDS = 8;
    // A season large enough that a write-back or an import takes a while.
    std::vector<DayRecord> big = season_days();
    for (int n = 0; n < 1500; ++n) big.push_back(day_of(n % 28 + 1, 4, {game("Gamma", "Beta", n, 1)}));
    std::vector<DayRecord> big_edited = big;
    big_edited[1].day = 2;
    const std::set<std::string> allowed = {"results.kln", "teamlist.lst", "results.csv", "kalen1.kln",
                                           "teamlist.lst.bak", SEASON_LOCK_NAME};
    for (int round = 0; round < ROUNDS; ++round) {
        const auto delay = std::chrono::microseconds(random() % 40000);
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
            const std::uint64_t size = std::filesystem::file_size(folder / "results.kln");
            const std::vector<DayRecord> records = test::read_results(folder / "results.kln");
            for (std::size_t i = season_days().size(); i < records.size(); ++i)
                EXPECT_EQ(encode_record(records[i]), encode_record(added_day(static_cast<int>(i - 3) % 28 + 1, 5,
                                                                               static_cast<int>(i - 3))));
            // Whatever the kill cut off goes with the next writer.
            test::write_file(folder / "results.csv", season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n");
            const test::ProgramRun import = test::run_program(KORVELCSV_PATH, folder.path(), "2\n\n3\n");
            EXPECT_TRUE(contains(import.out, "Added 1 day")) << import.out;
            EXPECT_EQ(std::filesystem::file_size(folder / "results.kln"), (size / RECORD_SIZE + 1) * RECORD_SIZE);
            for (const std::string& name : names_in(folder.path())) EXPECT_EQ(allowed.count(name), 1u) << name;
        }
        {
            SCOPED_TRACE(what + " edit write-back");
            test::Scratch folder;
            test::write_team_list(folder / "teamlist.lst", TEAMS);
            test::write_results(folder / "results.kln", big);
            LiveProgram editor(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes);
            start_edit(editor);
            editor.type("1\n2\n10\n");
            std::this_thread::sleep_for(delay);
            editor.send_signal(SIGKILL);
            editor.wait_exit();
            const std::string now = test::read_file(folder / "results.kln");
            EXPECT_TRUE(now == bytes_of(big) || now == bytes_of(big_edited));
            for (const std::string& name : names_in(folder.path())) EXPECT_EQ(allowed.count(name), 1u) << name;
        }
        {
            SCOPED_TRACE(what + " import");
            test::Scratch folder;
            test::write_team_list(folder / "teamlist.lst", TEAMS);
            test::write_results(folder / "results.kln", big);
            test::write_file(folder / "results.csv", season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n");
            LiveProgram importer(KORVELCSV_PATH, folder.path(), LiveProgram::Wiring::pipes);
            importer.type("2\n");
            std::this_thread::sleep_for(delay);
            importer.send_signal(SIGKILL);
            importer.wait_exit();
            const std::uint64_t size = std::filesystem::file_size(folder / "results.kln");
            EXPECT_TRUE(size == big.size() * RECORD_SIZE || size == (big.size() + 1) * RECORD_SIZE) << size;
            EXPECT_EQ(test::read_file(folder / "results.kln").substr(0, big.size() * RECORD_SIZE), bytes_of(big));
            for (const std::string& name : names_in(folder.path())) EXPECT_EQ(allowed.count(name), 1u) << name;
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
            for (const std::string& name : names_in(folder.path())) EXPECT_EQ(allowed.count(name), 1u) << name;
        }
    }
}

}  // namespace
}  // namespace korvel
