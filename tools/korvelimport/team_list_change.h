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
#include "tools/korvelimport/import_run.h"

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

TeamListChange team_list_change(Console& c, SeasonFolder& season, const ImportPlan& plan, const ImportRequest& request);

}  // namespace korvel
