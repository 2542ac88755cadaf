// fixtures.lst beside results.kln through a crash or a power loss at any system call of a
// day added with key 2, an edit or an import (support/crash_states.h): in every state the
// list reads whole; while results.kln lacks the new game every fixture is listed; once
// results.kln holds it, the list as the next run settles it lacks the game's fixture; after
// the next screen the file itself lacks it. And the next run does take it off.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/fixture_list.h"
#include "common/results_file.h"
#include "season/fixture_takeoff.h"
#include "support/crash_states.h"
#include "support/fixture_lines.h"
#include "support/recorded_run.h"
#include "support/screen.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::CrashState;
using test::FolderFiles;

using test::fixture;

// Alpha meet Beta twice at home; Beta meet Gamma once.
const std::vector<Fixture> FIXTURES = {fixture(12, 10, "Alpha", "Beta"), fixture(20, 12, "Alpha", "Beta"),
                                       fixture(12, 10, "Beta", "Alpha"), fixture(30, 10, "Beta", "Gamma")};

using test::list_bytes;

void write_season(const fs::path& folder) {
    test::write_results(folder / RESULTS_FILE,
                        {sentinel_record(), test::day_of(1, 10, {test::game("Alpha", "Beta", 87, 80)}),
                         test::day_of(5, 10, {test::game("Gamma", "Alpha", 3, 4, "OT")})});
    test::write_team_list(folder / TEAM_LIST_FILE, {"Alpha", "Beta", "Gamma"});
    test::write_file(folder / FIXTURE_FILE, list_bytes(FIXTURES));
}

struct Case {
    const char* what;
    const char* typed;
    std::vector<Fixture> left;  // the list once the new game is stored
    const char* program = KORVEL2_PATH;
    std::vector<std::string> arguments = {};
    const char* told = "      WELCOME TO KORVEL2\n";  // the next screen, once the list is written
};

// A file of one new game for korvelimport, beside the season.
constexpr const char* NEW_GAME_CSV = "new.csv";

void PrintTo(const Case& c, std::ostream* out) { *out << c.what; }

const std::vector<Case> CASES = {
    // 12.10 Alpha-Beta 87:80: the nearer of the two meetings goes.
    {"Add", "2\n12\n10\n1\n87\n2\n80\nn\ny\n9\n", {FIXTURES[1], FIXTURES[2], FIXTURES[3]}},
    // 5.10's Gamma-Alpha becomes Beta-Gamma 3:4.
    {"EditAGame", "6\n5\n10\n2\n1\n2\n3\n3\n4\nn\n\n9\n", {FIXTURES[0], FIXTURES[1], FIXTURES[2]}},
    {"Import", "", {FIXTURES[1], FIXTURES[2], FIXTURES[3]}, KORVELIMPORT_PATH, {NEW_GAME_CSV}, "Added 1 day"},
};

// The list of a state, settled as the next run settles it.
std::vector<Fixture> settled_in(const FolderFiles& files) {
    test::Scratch folder;
    for (const auto& [name, bytes] : files) test::write_file(folder.path() / name, bytes);
    const SeasonFolder season(folder.path());
    return settled_fixtures(season);
}

std::vector<std::string> problems_of(const CrashState& state, const std::string& old_results,
                                     const std::string& new_results, const std::vector<Fixture>& left, bool told) {
    const auto results = state.files.find(RESULTS_FILE);
    const auto list = state.files.find(FIXTURE_FILE);
    if (results == state.files.end() || list == state.files.end()) return {"results.kln or fixtures.lst is missing"};
    // An appended day may reach the disk cut short: the readers leave it out.
    const bool stored = results->second.size() >= new_results.size() && results->second.starts_with(new_results);
    if (!stored && results->second.substr(0, old_results.size()) != old_results)
        return {"results.kln is another season"};
    std::vector<std::string> found;
    try {
        const std::vector<Fixture> settled = settled_in(state.files);
        if (settled != (stored ? left : FIXTURES))
            found.push_back(stored ? "the stored game's fixture is still to play after the next run"
                                   : "a fixture went though its game is not stored");
        if (told && list->second != list_bytes(left))
            found.push_back("fixtures.lst is not the new list after the next screen");
    } catch (const FileError& error) {
        found.push_back("fixtures.lst cannot be read: " + describe_file_error(error));
    }
    return found;
}

struct Replay {
    std::map<std::string, std::size_t> problems;
    std::size_t states = 0;
    std::optional<FolderFiles> stale;  // a state whose list still holds the stored game's fixture
};

Replay replay(const Case& c, const test::RecordedRun& run, const FolderFiles& after) {
    const std::string old_results = test::files_of(run.before).at(RESULTS_FILE);
    const std::string new_results = after.at(RESULTS_FILE);
    const std::size_t told_at = test::calls_until_shown(run.calls, c.told);
    Replay found;
    test::for_each_crash_state(run.before, run.calls, [&](const CrashState& state) {
        ++found.states;
        for (const std::string& problem : problems_of(state, old_results, new_results, c.left, state.calls >= told_at))
            ++found.problems[problem];
        const auto list = state.files.find(FIXTURE_FILE);
        const auto results = state.files.find(RESULTS_FILE);
        if (!found.stale && list != state.files.end() && results != state.files.end() &&
            results->second == new_results && list->second != list_bytes(c.left))
            found.stale = state.files;
        return true;
    });
    return found;
}

test::RecordedRun run_case(const Case& c, const fs::path& folder, FolderFiles& after) {
    write_season(folder);
    test::write_file(folder / NEW_GAME_CSV, "Date,HomeTeam,AwayTeam,FTHG,FTAG\n12/10/2025,Alpha,Beta,87,80\n");
    test::RecordedRun run = test::run_recorded(c.program, folder, c.typed, c.arguments);
    after = test::files_of(test::snapshot_folder(folder));
    return run;
}

class FixtureWriters : public testing::TestWithParam<Case> {};

TEST_P(FixtureWriters, EveryCrashStateListsEachGameNotStoredAndTheNextRunTakesOffTheStoredOne) {
    const Case& c = GetParam();
    test::Scratch folder;
    FolderFiles after;
    const test::RecordedRun run = run_case(c, folder.path(), after);
    ASSERT_TRUE(run.succeeded()) << run.err << run.out;
    ASSERT_EQ(after.at(FIXTURE_FILE), list_bytes(c.left));
    ASSERT_NE(after.at(RESULTS_FILE), test::files_of(run.before).at(RESULTS_FILE));
    const Replay found = replay(c, run, after);
    EXPECT_GT(found.states, run.calls.size());
    for (const auto& [problem, count] : found.problems)
        ADD_FAILURE() << problem << " in " << count << " of " << found.states;

    // A state where the game is stored and its fixture still listed: the next run takes
    // it off, whatever it stores itself (here a game of no listed pair).
    ASSERT_TRUE(found.stale) << "no crash state between the two writes";
    test::Scratch next;
    for (const auto& [name, bytes] : *found.stale) test::write_file(next.path() / name, bytes);
    const test::RecordedRun again =
        test::run_recorded(KORVEL2_PATH, next.path(), "2\n13\n10\n3\n1\n2\n0\nn\ny\n9\n", {});
    ASSERT_TRUE(again.succeeded()) << again.err << again.out;
    EXPECT_EQ(test::read_file(next.path() / FIXTURE_FILE), list_bytes(c.left));
}

INSTANTIATE_TEST_SUITE_P(PowerLoss, FixtureWriters, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.what); });

// The check bites: the same run with its pending take-offs left out of the first write of
// fixtures.lst (a writer that takes off only after storing, with nothing written down
// before) leaves states whose stored game keeps its fixture for good.
TEST(FixtureWritersCheck, FindsAWriterThatWritesNothingDownBeforeStoring) {
    const Case& c = CASES.front();
    test::Scratch folder;
    FolderFiles after;
    test::RecordedRun run = run_case(c, folder.path(), after);
    ASSERT_TRUE(run.succeeded()) << run.err << run.out;
    std::size_t changed = 0;
    for (test::RecordedCall& call : run.calls) {
        const std::size_t at = call.bytes.find("pending ");
        if (call.kind != test::RecordedCall::Kind::write || at == std::string::npos) continue;
        call.bytes.erase(at);
        call.result = static_cast<long long>(call.bytes.size());
        ++changed;
    }
    ASSERT_EQ(changed, 1u);
    const Replay found = replay(c, run, after);
    const auto kept = found.problems.find("the stored game's fixture is still to play after the next run");
    EXPECT_NE(kept, found.problems.end());
}

}  // namespace
}  // namespace korvel
