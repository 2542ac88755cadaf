// The season's lock and its files in-process, against what users do to a season folder: a
// lock file removed or replaced while it is held, several names of one season, seasons side
// by side in a store folder, and paths that lead to a file of the season.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/results_file.h"
#include "common/season_folder.h"
#include "common/season_lock.h"
#include "support/scratch.h"
#include "support/screen.h"
#include "support/teams.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::day_of;
using test::game;

using test::TEAMS;

std::vector<DayRecord> season_days() {
    return {sentinel_record(), day_of(1, 10, {game("Alpha", "Beta", 90, 80)}),
            day_of(12, 3, {game("Gamma", "Alpha", 3, 4)})};
}
void make_season(const fs::path& folder) {
    test::write_team_list(folder / "teamlist.lst", TEAMS);
    test::write_results(folder / "results.kln", season_days());
}

void replace_by_rename(const fs::path& path) {
    const fs::path other = path.parent_path() / "other";
    test::write_file(other, "");
    fs::rename(other, path);
}

// What a user may do to the season's lock file while a window holds it.
enum class Done { removed, renamed, replaced };
void take_lock_file_away(Done done, const fs::path& folder) {
    const fs::path lock = folder / SEASON_LOCK_NAME;
    if (done == Done::removed) fs::remove(lock);
    if (done == Done::renamed) fs::rename(lock, folder / "old.lock");
    if (done == Done::replaced) replace_by_rename(lock);
}

// Two windows on one fresh season.
struct TwoWindows {
    TwoWindows() { make_season(folder.path()); }
    test::Scratch folder;
    SeasonLock first{folder / "results.kln"};
    SeasonLock second{folder / "results.kln"};
};

TEST(SeasonLockFile, ALockFileRemovedRenamedOrReplacedWhileHeldIsNoticed) {
    for (const Done done : {Done::removed, Done::renamed, Done::replaced}) {
        SCOPED_TRACE(static_cast<int>(done));
        TwoWindows windows;
        SeasonLock& first = windows.first;
        SeasonLock& second = windows.second;
        ASSERT_TRUE(first.try_hold_edit());
        EXPECT_FALSE(second.try_hold_edit());
        take_lock_file_away(done, windows.folder.path());
        // The second window takes the lock on the file that has the name now...
        EXPECT_TRUE(second.try_hold_edit());
        EXPECT_TRUE(second.edit_elsewhere() == false);
        // ... and the first learns, when it comes to write, that it lost its own.
        EXPECT_FALSE(first.edit_lost());
        first.hold_writes();
        EXPECT_TRUE(first.edit_lost());
        EXPECT_FALSE(first.holds_edit());
        first.release_writes();
        EXPECT_TRUE(first.edit_elsewhere());
        EXPECT_FALSE(second.edit_lost());
    }
}

// A write lock whose file is taken away while it is held still keeps a second writer out,
// who would take the first one's record being written for a cut one and write over it.
TEST(SeasonLockFile, AWriteLockKeepsOthersOutAfterItsFileIsRemovedRenamedOrReplaced) {
    for (const Done done : {Done::removed, Done::renamed, Done::replaced}) {
        SCOPED_TRACE(static_cast<int>(done));
        TwoWindows windows;
        SeasonLock& first = windows.first;
        SeasonLock& second = windows.second;
        first.hold_writes();
        take_lock_file_away(done, windows.folder.path());
        std::atomic<bool> second_in{false};
        std::thread second_window([&] {
            second.hold_writes();
            second_in = true;
            second.release_writes();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(second_in);
        first.release_writes();
        second_window.join();
        EXPECT_TRUE(second_in);
    }
}

TEST(SeasonLockFile, EveryNameOfOneSeasonSharesOneLockAndSeasonsInAStoreHaveOneEach) {
    test::Scratch root;
    fs::create_directories(root / "x");
    fs::create_directories(root / "y");
    fs::create_directories(root / "store");
    make_season(root / "x");
    fs::create_symlink("../x/results.kln", root.path() / "y" / "results.kln");
    SeasonLock in_x(root.path() / "x" / "results.kln");
    SeasonLock in_y(root.path() / "y" / "results.kln");
    ASSERT_TRUE(in_x.try_hold_edit());
    EXPECT_TRUE(in_y.edit_elsewhere());
    EXPECT_FALSE(in_y.try_hold_edit());
    EXPECT_EQ(in_y.lock_path(), root.path() / "y" / "../x" / SEASON_LOCK_NAME);

    for (const char* name : {"2025.kln", "2026.kln"}) test::write_results(root / "store" / name, season_days());
    fs::create_directories(root / "p");
    fs::create_directories(root / "q");
    fs::create_symlink("../store/2025.kln", root.path() / "p" / "results.kln");
    fs::create_symlink("../store/2026.kln", root.path() / "q" / "results.kln");
    SeasonLock season_2025(root.path() / "p" / "results.kln");
    SeasonLock season_2026(root.path() / "q" / "results.kln");
    EXPECT_TRUE(season_2025.try_hold_edit());
    EXPECT_TRUE(season_2026.try_hold_edit());
    EXPECT_TRUE(fs::exists(root.path() / "store" / ".2025.kln.korvel.lock"));
    EXPECT_TRUE(fs::exists(root.path() / "store" / ".2026.kln.korvel.lock"));
}

TEST(SeasonFolderFiles, APathThatLeadsToAFileOfTheSeasonIsNamed) {
    test::Scratch folder;
    make_season(folder.path());
    SeasonFolder season(folder.path());
    season.lock().edit_elsewhere();  // makes the lock file
    struct Case {
        const char* how;
        std::function<void(const fs::path&)> make;
        std::optional<std::string> kept, every;
    };
    const std::vector<Case> cases = {
        {"link to results.kln", [&](const fs::path& p) { fs::create_symlink("results.kln", p); }, "results.kln",
         "results.kln"},
        {"hard link of teamlist.lst", [&](const fs::path& p) { fs::create_hard_link(folder / "teamlist.lst", p); },
         "teamlist.lst", "teamlist.lst"},
        {"link to a backup not made yet", [&](const fs::path& p) { fs::create_symlink("results.kln.bak", p); },
         "results.kln.bak", "results.kln.bak"},
        {"link to the lock", [&](const fs::path& p) { fs::create_symlink(SEASON_LOCK_NAME, p); }, SEASON_LOCK_NAME,
         SEASON_LOCK_NAME},
        {"link through a link",
         [&](const fs::path& p) {
             fs::create_symlink("teamlist.lst", folder / "middle");
             fs::create_symlink("middle", p);
         },
         "teamlist.lst", "teamlist.lst"},
        {"link to schedule.tbl", [&](const fs::path& p) { fs::create_symlink("schedule.tbl", p); }, std::nullopt,
         "schedule.tbl"},
        {"a file of its own", [&](const fs::path& p) { test::write_file(p, "page"); }, std::nullopt, std::nullopt},
        {"nothing yet", [](const fs::path&) {}, std::nullopt, std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const fs::path path = folder.path() / ("candidate" + std::to_string(n++));
        c.make(path);
        EXPECT_EQ(season.season_file_at(path, SeasonFiles::kept), c.kept);
        EXPECT_EQ(season.season_file_at(path, SeasonFiles::every), c.every);
    }
    // A season file itself is not another one.
    EXPECT_EQ(season.season_file_at(folder / "results.kln", SeasonFiles::kept, "results.kln"), std::nullopt);
}

}  // namespace
}  // namespace korvel
