// Power loss as a test: every program that writes the season runs once under a library
// that logs its file calls (support/syscall_recorder.cpp); the log is replayed into every
// state a crash or a power loss at any point of the run could leave
// (support/crash_states.h), and each state is checked: every file the run writes holds
// its old bytes or its new bytes whole, a replaced file's backup is there whenever the
// new file is, the files the run does not write are untouched, and what the user was told
// is stored is there in every state after the telling.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "common/results_file.h"
#include "support/crash_states.h"
#include "support/recorded_run.h"
#include "support/screen.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::CrashState;
using test::file_in;
using test::files_of;
using test::FolderFiles;
using test::RecordedCall;
using test::RecordedRun;
using test::run_recorded;

// A sentinel and two days, three teams, and an older generation of every file the
// programs write, so that each write replaces something. results.csv holds a day that
// results.kln has and one it has not.
constexpr const char* OLD_CSV =
    "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\n"
    "2,1,10,1,Alpha,Beta,87,80,,1\n"
    "3,12,10,1,Beta,Gamma,2,5,,1\n";

// `more_days` in November after them.
void write_season(const fs::path& folder, int more_days) {
    std::vector<DayRecord> days = {sentinel_record(), test::day_of(1, 10, {test::game("Alpha", "Beta", 87, 80)}),
                                   test::day_of(5, 10, {test::game("Gamma", "Alpha", 3, 4, "OT")})};
    for (int n = 0; n < more_days; ++n) days.push_back(test::day_of(1 + n, 11, {test::game("Beta", "Gamma", n, 2)}));
    test::write_results(folder / "results.kln", days);
    test::write_results(folder / "results.kln.bak", {sentinel_record()});
    test::write_team_list(folder / "teamlist.lst", {"Alpha", "Beta", "Gamma"});
    test::write_team_list(folder / "teamlist.lst.bak", {"Alpha"});
    test::write_file(folder / "schedule.tbl", "an older table\r\n");
    test::write_file(folder / "results.csv", OLD_CSV);
    test::write_file(folder / "season.html", "<p>an older page</p>\n");
    test::write_file(folder / "E0.csv", "Date,HomeTeam,AwayTeam,FTHG,FTAG\n01/10/2019,Alpha,Beta,87,80\n");
}

struct Case {
    const char* what;
    const char* program;
    const char* typed;
    std::vector<std::string> replaced;  // files the run writes whole
    bool keeps_backups = false;         // each replaced file's old bytes become <name>.bak
    const char* appended = nullptr;     // a file the run adds one day to
    // Shown once the new files are stored (the next screen); nullptr: the run's end.
    const char* told = nullptr;
    std::vector<std::string> missing = {};                        // files of the season the folder lacks for this case
    std::vector<std::pair<std::string, std::string>> links = {};  // second names of its files
    int more_days = 0;                        // a longer season: its new results.kln takes more than one write
    std::vector<std::string> arguments = {};  // after the program's name
};

// gtest names a failing case by this.
void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

std::string describe(const std::optional<std::string>& bytes, const std::optional<std::string>& old_bytes,
                     const std::optional<std::string>& new_bytes) {
    if (!bytes) return "missing";
    if (bytes == old_bytes) return "the old bytes";
    if (bytes == new_bytes) return "the new bytes";
    return std::to_string(bytes->size()) + " other bytes";
}

// What is wrong with one state, or nothing.
class StateCheck {
public:
    StateCheck(const Case& c, const RecordedRun& run, const FolderFiles& after)
        : case_(c), before_(files_of(run.before)) {
        told_at_ = c.told == nullptr ? run.calls.size() : test::calls_until_shown(run.calls, c.told);
        for (const std::string& name : c.replaced) {
            watched_.insert(name);
            if (c.keeps_backups) watched_.insert(name + ".bak");
        }
        if (c.appended != nullptr) watched_.insert(c.appended);
        after_ = after;
    }
    std::size_t told_at() const { return told_at_; }

    std::vector<std::string> problems(const CrashState& state) const {
        std::vector<std::string> found;
        const bool told = state.calls >= told_at_;
        for (const std::string& name : case_.replaced) {
            const auto old_bytes = file_in(before_, name), new_bytes = file_in(after_, name);
            const auto got = file_in(state.files, name);
            if (got != old_bytes && got != new_bytes)
                found.push_back(name + " is neither the old file nor the new one (" +
                                describe(got, old_bytes, new_bytes) + ")");
            else if (told && got != new_bytes)
                found.push_back(name + " is not the new file after the program told it was stored (" +
                                describe(got, old_bytes, new_bytes) + ")");
            if (!case_.keeps_backups) continue;
            const std::string backup = name + ".bak";
            const auto old_backup = file_in(before_, backup);
            const auto new_backup = old_bytes ? old_bytes : old_backup;  // nothing to keep: the old one stays
            const auto got_backup = file_in(state.files, backup);
            if (got_backup != old_backup && got_backup != new_backup)
                found.push_back(backup + " is neither the old backup nor the replaced " + name + " (" +
                                describe(got_backup, old_backup, new_backup) + ")");
            // Else the season it replaced is gone: in neither file.
            if (got == new_bytes && got_backup != new_backup)
                found.push_back(name + " is the new file but " + backup + " is not the " + name + " it replaced (" +
                                describe(got_backup, old_backup, new_backup) + ")");
            else if (told && got_backup != new_backup)
                found.push_back(backup + " is not the replaced " + name + " after the program told it was done (" +
                                describe(got_backup, old_backup, new_backup) + ")");
        }
        if (case_.appended != nullptr) {
            const std::string name = case_.appended;
            const std::string old_bytes = before_.at(name), new_bytes = after_.at(name);
            const auto got = file_in(state.files, name);
            // Between the two, a day cut short at its end: the programs leave such stray
            // bytes out (korvel-files(5)), so the file reads as the old season.
            if (!got || got->size() < old_bytes.size() || !new_bytes.starts_with(*got))
                found.push_back(name + " is neither the old records nor the old records and the new day (" +
                                (got ? std::to_string(got->size()) + " bytes" : std::string("missing")) + ")");
            else if (told && *got != new_bytes)
                found.push_back(name + " lacks the new day after the program told it was stored (" +
                                std::to_string(got->size()) + " bytes)");
        }
        for (const auto& [name, bytes] : before_) {
            if (watched_.count(name) != 0) continue;
            const auto got = file_in(state.files, name);
            if (got != bytes)
                found.push_back(name + ", which the run does not write, changed (" + describe(got, bytes, {}) + ")");
        }
        return found;
    }

private:
    const Case& case_;
    FolderFiles before_, after_;
    std::set<std::string> watched_;
    std::size_t told_at_ = 0;
};

using Problems = std::map<std::string, std::pair<std::size_t, std::string>>;  // problem -> count, first state

// Runs a case's program on the season. `wrong` tells what went wrong with the run as a
// whole (nothing, for a run that the crash states can be checked on).
RecordedRun run_case(const Case& c, const fs::path& folder, FolderFiles& after, std::vector<std::string>& wrong) {
    write_season(folder, c.more_days);
    for (const std::string& name : c.missing) fs::remove(folder / name);
    for (const auto& [name, twin] : c.links) fs::create_hard_link(folder / name, folder / twin);
    RecordedRun run = run_recorded(c.program, folder, c.typed, c.arguments);
    after = files_of(test::snapshot_folder(folder));
    if (!run.succeeded())
        wrong.push_back("the run failed, status " + std::to_string(run.status) + "\n" + run.err + run.out);
    if (run.calls.empty()) wrong.push_back("nothing was recorded");
    if (!wrong.empty()) return run;

    // The run did what the case is about.
    const FolderFiles before = files_of(run.before);
    for (const std::string& name : c.replaced) {
        if (after.count(name) == 0) wrong.push_back(name + " is not there after the run");
        else if (file_in(before, name) == after.at(name)) wrong.push_back(name + " was not written");
        if (c.keeps_backups && before.count(name) && file_in(after, name + ".bak") != before.at(name))
            wrong.push_back(name + ".bak is not the replaced " + name + " after the run");
    }
    if (c.appended != nullptr) {
        const std::string old_bytes = before.at(c.appended), new_bytes = file_in(after, c.appended).value_or("");
        if (new_bytes.size() != old_bytes.size() + RECORD_SIZE || !new_bytes.starts_with(old_bytes))
            wrong.push_back(std::string(c.appended) + " is not the old records and one day more after the run");
    }
    if (test::final_files(run.before, run.calls) != after)
        wrong.push_back("the model of the run is not what the run left");
    if (c.told != nullptr && test::calls_until_shown(run.calls, c.told) > run.calls.size())
        wrong.push_back(std::string(c.told) + " was never shown:\n" + run.out);
    return run;
}

Problems problems_in_crash_states(const Case& c, const RecordedRun& run, const FolderFiles& after,
                                  std::size_t& states) {
    const StateCheck check(c, run, after);
    Problems problems;
    states = 0;
    test::for_each_crash_state(run.before, run.calls, [&](const CrashState& state) {
        ++states;
        for (const std::string& problem : check.problems(state)) {
            auto& [count, example] = problems[problem];
            if (count++ == 0) example = state.how;
        }
        return true;
    });
    return problems;
}

class Writers : public testing::TestWithParam<Case> {};

TEST_P(Writers, EveryCrashStateHoldsTheOldFilesOrTheNewOnesAndWhatWasTold) {
    const Case& c = GetParam();
    test::Scratch folder;
    FolderFiles after;
    std::vector<std::string> wrong;
    const RecordedRun run = run_case(c, folder.path(), after, wrong);
    for (const std::string& what : wrong) ADD_FAILURE() << what;
    if (!wrong.empty()) return;
    std::size_t states = 0;
    const Problems problems = problems_in_crash_states(c, run, after, states);
    EXPECT_GT(states, run.calls.size());
    for (const auto& [problem, seen] : problems)
        ADD_FAILURE() << problem << "\n  in " << seen.first << " of " << states << " states, first " << seen.second;
}

// Each writer on the season; `told` is the screen that follows the write.
std::vector<Case> writer_cases() {
    return {
        Case{"Add",
             KORVEL2_PATH,
             "2\n12\n10\n1\n87\n2\n80\nn\ny\n9\n",
             {},
             false,
             "results.kln",
             "y\n      WELCOME TO KORVEL2"},
        // A results.kln with a second name is replaced: the other name keeps the old season.
        Case{"AddToAHardLinkedSeason",
             KORVEL2_PATH,
             "2\n12\n10\n1\n87\n2\n80\nn\ny\n9\n",
             {},
             false,
             "results.kln",
             "y\n      WELCOME TO KORVEL2",
             {},
             {{"results.kln", "season-2025.kln"}}},
        Case{"EditRedatesADay",
             KORVEL2_PATH,
             "6\n1\n10\n1\n2\n10\n\n9\n",
             {"results.kln"},
             false,
             nullptr,
             "10\n      WELCOME TO KORVEL2"},
        Case{"EditAHardLinkedSeason",
             KORVEL2_PATH,
             "6\n1\n10\n1\n2\n10\n\n9\n",
             {"results.kln"},
             false,
             nullptr,
             "10\n      WELCOME TO KORVEL2",
             {},
             {{"results.kln", "season-2025.kln"}}},
        Case{"EditALongerSeason",
             KORVEL2_PATH,
             "6\n1\n10\n1\n2\n10\n\n9\n",
             {"results.kln"},
             false,
             nullptr,
             "10\n      WELCOME TO KORVEL2",
             {},
             {},
             20},
        Case{"TableWritesSchedule", KORVEL2_PATH, "8\n1\n2\n\n9\n", {"schedule.tbl"}, false, nullptr, "-----NHL-----"},
        Case{"TableWritesAFirstSchedule",
             KORVEL2_PATH,
             "8\n1\n2\n\n9\n",
             {"schedule.tbl"},
             false,
             nullptr,
             "-----NHL-----",
             {"schedule.tbl"}},
        Case{"CsvImport", KORVELCSV_PATH, "2\n\n3\n", {"results.kln"}, false, nullptr, "Added 1 day"},
        Case{"CsvExport", KORVELCSV_PATH, "1\ny\n\n3\n", {"results.csv"}, false, nullptr, "Wrote "},
        Case{"Mkresults", MKRESULTS_PATH, "\n", {"results.kln"}, true},
        Case{"MkresultsWithoutABackup",
             MKRESULTS_PATH,
             "\n",
             {"results.kln"},
             true,
             nullptr,
             nullptr,
             {"results.kln.bak"}},
        Case{"Mkteams", MKTEAMS_PATH, "2\nHarbour Hawks\nPine Valley Lynx\n", {"teamlist.lst"}, true},
        Case{"MkteamsFirstList",
             MKTEAMS_PATH,
             "2\nHarbour Hawks\nPine Valley Lynx\n",
             {"teamlist.lst"},
             true,
             nullptr,
             nullptr,
             {"teamlist.lst", "teamlist.lst.bak"}},
        Case{"Korvelweb", KORVELWEB_PATH, "", {"season.html"}},
        // results.csv holds a stored day and a new one: only the new one goes in.
        Case{"Korvelimport",
             KORVELIMPORT_PATH,
             "",
             {"results.kln"},
             false,
             nullptr,
             "Added 1 day",
             {},
             {},
             0,
             {"results.csv"}},
        // An empty folder: the team list and the season are made, in that order.
        Case{"KorvelimportNewSeason",
             KORVELIMPORT_PATH,
             "",
             {"teamlist.lst", "results.kln"},
             false,
             nullptr,
             "Added 2 days",
             {"results.kln", "teamlist.lst"},
             {},
             0,
             {"results.csv"}},
        // A season begun from a published file keeps its first day: season.cfg goes in first.
        Case{"KorvelimportKeepsTheFirstDay",
             KORVELIMPORT_PATH,
             "",
             {"season.cfg", "teamlist.lst", "results.kln"},
             false,
             nullptr,
             "Added 1 day",
             {"results.kln", "teamlist.lst"},
             {},
             0,
             {"E0.csv"}}};
}

INSTANTIATE_TEST_SUITE_P(PowerLoss, Writers, testing::ValuesIn(writer_cases()),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

// The run's log without its fsyncs of files, or of folders: the log of a writer that
// left them out.
std::vector<RecordedCall> without_fsyncs(const std::vector<RecordedCall>& calls, bool of_folders) {
    std::map<long long, bool> folder;
    std::vector<RecordedCall> kept;
    for (const RecordedCall& call : calls) {
        if (call.kind == RecordedCall::Kind::open && call.result >= 0) folder[call.fd] = call.directory;
        const bool sync = call.kind == RecordedCall::Kind::fsync || call.kind == RecordedCall::Kind::fdatasync;
        if (sync && folder.count(call.fd) != 0 && folder[call.fd] == of_folders) continue;
        kept.push_back(call);
    }
    return kept;
}

// The checks are worth something only if they find the faults they are about: each
// writer's real log, with the fsyncs of its files or of its folder taken out, must fail
// them in the way such a writer would.
TEST(PowerLossChecks, FindAWriterThatSkipsItsFsyncs) {
    struct Mutation {
        const char* writer;
        bool of_folders;
        const char* problem;
    };
    const std::vector<Case> cases = writer_cases();
    for (const Mutation& m : {
             Mutation{"Add", false, "results.kln lacks the new day after the program told it was stored"},
             Mutation{"EditRedatesADay", false, "results.kln is neither the old file nor the new one"},
             Mutation{"EditRedatesADay", true, "results.kln is not the new file after the program told it was stored"},
             Mutation{"TableWritesAFirstSchedule", true, "schedule.tbl is not the new file after the program told"},
             Mutation{"CsvExport", false, "results.csv is neither the old file nor the new one"},
             Mutation{"Mkresults", false, "results.kln is neither the old file nor the new one"},
             Mutation{"Mkteams", true,
                      "teamlist.lst is the new file but teamlist.lst.bak is not the teamlist.lst it replaced"},
             Mutation{"Korvelweb", true, "season.html is not the new file after the program told it was stored"},
         }) {
        SCOPED_TRACE(std::string(m.writer) + (m.of_folders ? " without folder fsyncs" : " without file fsyncs"));
        const auto c = std::find_if(cases.begin(), cases.end(),
                                    [&](const Case& one) { return one.what == std::string(m.writer); });
        ASSERT_NE(c, cases.end());
        test::Scratch folder;
        FolderFiles after;
        std::vector<std::string> wrong;
        RecordedRun run = run_case(*c, folder.path(), after, wrong);
        EXPECT_EQ(wrong, std::vector<std::string>{});
        if (!wrong.empty()) continue;
        const std::size_t calls = run.calls.size();
        run.calls = without_fsyncs(run.calls, m.of_folders);
        ASSERT_LT(run.calls.size(), calls) << "nothing to take out";
        std::size_t states = 0;
        const Problems problems = problems_in_crash_states(*c, run, after, states);
        std::string found;
        for (const auto& entry : problems) found += entry.first + "\n";
        EXPECT_NE(found.find(m.problem), std::string::npos) << found;
    }
}

}  // namespace
}  // namespace korvel
