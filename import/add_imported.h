// Adding the days of a plan to a season's results.kln in one step: each game that
// results.kln holds already on its date is left out, and the rest go in after the stored
// records, through the file layer, under the season's write lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/console.h"
#include "common/data_file.h"
#include "common/season_folder.h"
#include "import/import_plan.h"

namespace korvel {

struct AddRequest {
    bool check_only = false;  // find what would be added; write nothing
    // results.kln is missing: make it, with the sentinel record of a fresh season first.
    bool make_season = false;
    // The bytes of a teamlist.lst to put in place first, under the same lock (its backup
    // kept when it replaces one), made from the list as `team_list_seen` (nothing: from no
    // list at all). A list another window made or changed meanwhile is not replaced.
    std::optional<std::string> team_list;
    std::optional<FileIdentity> team_list_seen;
};

struct AddedDays {
    std::uint64_t days = 0;            // records added (a date of more than 16 games makes several)
    std::uint64_t games = 0;
    std::uint64_t games_left_out = 0;  // games results.kln holds already on their dates
    std::uint64_t stray_bytes = 0;     // a cut last record of results.kln, dropped
};

// The games of `plan` that results.kln holds already (same date, teams, scores and
// overtime mark, as every listing reads them) are left out, one stored copy for one copy in
// the plan, so adding a plan twice adds nothing the second time; a day keeps the games
// left of it. When nothing is left to add, results.kln is not written. Throws FileError,
// and Interrupted for a Ctrl-C on `console` before the new results.kln is in place (then
// nothing is changed).
AddedDays add_imported_days(SeasonFolder& season, const ImportPlan& plan, const AddRequest& request,
                            Console* console = nullptr);

}  // namespace korvel
