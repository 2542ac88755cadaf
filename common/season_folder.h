// A season's folder: its files (their names: common/season_file_names.h), the lock of its season, and which of its
// files a path leads to (through symlinks, or as another name of the same file), so that
// no program writes one of them through another name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/season_file_names.h"
#include "common/season_lock.h"

namespace korvel {

// Which files count when a path is looked up.
enum class SeasonFiles {
    kept,   // what holds the season: results.kln, teamlist.lst, their backups, season.cfg, fixtures.lst, the lock
    every,  // these and the files the programs make: kalen1.kln, schedule.tbl, results.csv
};

class SeasonFolder {
public:
    explicit SeasonFolder(std::filesystem::path folder = ".");
    SeasonFolder(const SeasonFolder&) = delete;
    SeasonFolder& operator=(const SeasonFolder&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path file(std::string_view name) const { return folder_ / std::string(name); }
    std::filesystem::path results_path() const { return file(RESULTS_FILE); }
    std::filesystem::path team_list_path() const { return file(TEAM_LIST_FILE); }
    SeasonLock& lock() { return lock_; }

    // The season file (named as the user knows it) that `target` is or leads to, leaving
    // out the file called `own` (the one being written, when it is a season file itself).
    std::optional<std::string> season_file_at(const std::filesystem::path& target, SeasonFiles which,
                                              std::string_view own = {});
    // Throws FileError "Cannot write <name>: it leads to <file>" when `target` is one.
    void refuse_writing_through(const std::filesystem::path& target, const std::string& name,
                                SeasonFiles which = SeasonFiles::kept, std::string_view own = {});

private:
    std::filesystem::path folder_;
    SeasonLock lock_;
};

}  // namespace korvel
