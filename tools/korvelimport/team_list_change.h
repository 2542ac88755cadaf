// The team list an import gives the season: the names of the files checked against
// teamlist.lst (unknown names stop the import unless --add-teams), a new list made when
// there is none, and names that are likely one team told before any of them is added.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/data_file.h"
#include "common/season_folder.h"
#include "import/import_plan.h"

namespace korvel {

// The team list the season will have: nothing in `bytes` when teamlist.lst stays as it
// is. `refused` is set (after the console has said why) when the names cannot go on.
struct TeamListChange {
    std::optional<std::string> bytes;
    std::optional<FileIdentity> seen;  // the list it was made from
    std::uint64_t teams_added = 0;
    bool made = false;
    bool refused = false;
};

// What the command line says of the team list.
struct TeamListOptions {
    bool add_teams = false;  // --add-teams: names missing from teamlist.lst go into it
    bool distinct = false;   // --distinct: names that look alike are different teams
};

TeamListChange team_list_change(Console& c, SeasonFolder& season, const ImportPlan& plan,
                                const TeamListOptions& request);

}  // namespace korvel
