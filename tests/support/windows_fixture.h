// The season that the tests of several windows on one folder start from: three teams, the
// sentinel, 1.10 (the day their edits re-date) and 12.3, and what a window says while
// another edits it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/results_file.h"
#include "support/screen.h"
#include "support/teams.h"

namespace korvel::test {

inline constexpr const char* BUSY = "results.kln is being edited in another window; try again when that edit is done";

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

inline std::vector<DayRecord> season_days() {
    return {sentinel_record(), day_of(1, 10, {game("Alpha", "Beta", 90, 80)}),
            day_of(12, 3, {game("Gamma", "Alpha", 3, 4)})};
}

inline void make_season(const std::filesystem::path& folder) {
    write_team_list(folder / "teamlist.lst", TEAMS);
    write_results(folder / "results.kln", season_days());
}

}  // namespace korvel::test
