// One run of the results manager: the console, the season's folder, the two run-time
// switches and the working variables that outlive a menu operation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/season_folder.h"

namespace korvel {

struct Session {
    explicit Session(Console& console_, std::filesystem::path folder_ = ".")
        : console(console_), folder(std::move(folder_)), season(folder), season_lock(season.lock()) {}

    Console& console;
    std::filesystem::path folder;  // where results.kln and the other files live
    SeasonFolder season;           // its files and the season's lock (common/season_folder.h)
    SeasonLock& season_lock;       // this window's hold on the season (common/season_lock.h)

    // Run-time switches: true at every start; the Options menu can only switch them off.
    bool overtimes_enabled = true;
    bool schedule_file_enabled = true;

    // Working variables. They keep their values from one operation to the next, which
    // shows when choose_team answers "Bad file format" and choose_team_or_last hands back
    // the name a variable held before.
    std::int8_t entered_day = 0;
    std::int8_t entered_month = 0;
    std::string chosen_team;  // game entry, one team's results, first of two teams, period
    std::string second_team;  // second of two teams

    std::filesystem::path file(std::string_view name) const { return folder / std::string(name); }
    std::filesystem::path results_path() const { return file(RESULTS_FILE); }
    std::filesystem::path team_list_path() const { return file(TEAM_LIST_FILE); }
};

}  // namespace korvel
