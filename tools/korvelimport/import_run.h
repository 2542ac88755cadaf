// korvelimport's work, apart from its command line: the files read and checked, the team
// list made or checked, the games added, and what the console says of it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/console.h"
#include "import/results_source.h"
#include "season/season_league.h"

namespace korvel {

struct ImportRequest {
    std::vector<std::filesystem::path> files;
    ImportOptions options;
    std::map<std::string, std::string> renames;  // --rename FROM=TO
    bool add_teams = false;                      // --add-teams
    bool distinct = false;                       // --distinct: names that look alike are different teams
    bool check_only = false;                     // --check
    bool update = false;                         // --update: the files' scores correct the stored ones
    LeagueArguments league;                      // --league, --adjust: kept in season.cfg after the games
};

// Adds the games of the files to the season in `folder`. Gives the exit code: 0 done, 1
// refused or a file error, 2 renames that would make a team play itself. Interrupted
// passes on (nothing changed).
int run_import(Console& c, const std::filesystem::path& folder, const ImportRequest& request);

}  // namespace korvel
