// Adding the days of a plan to a season's results.kln in one step, by the identity rule
// of import/game_identity.h: each game that results.kln holds already is left out, a game
// it holds with other scores is a conflict (corrected in place with `update`), and the
// rest go in after the stored records, through the file layer, under the season's write
// lock. A season the plan makes keeps its first day with its year in season.cfg, and games
// the season cannot hold in order (import/season_span.h) are refused.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/data_file.h"
#include "common/file_error.h"
#include "common/fixture_list.h"
#include "common/season_folder.h"
#include "import/import_plan.h"
#include "import/season_span.h"

namespace korvel {

struct AddRequest {
    bool check_only = false;  // find what would be added; write nothing
    bool update = false;      // take the plan's scores for the games results.kln holds with others
    // results.kln is missing: make it, with the sentinel record of a fresh season first.
    bool make_season = false;
    // The bytes of a teamlist.lst to put in place too, under the same lock (its backup
    // kept when it replaces one), made from the list as `team_list_seen` (nothing: from no
    // list at all). A list another window made or changed meanwhile is not replaced.
    std::optional<std::string> team_list;
    std::optional<FileIdentity> team_list_seen;
    // The files' games still to play, one list a file that has any (fixture_lists): they
    // take the place of fixtures.lst's fixtures of their pairs.
    std::vector<std::vector<Fixture>> fixtures;
};

struct AddedDays {
    std::uint64_t days = 0;  // records added (a date of more than 16 games makes several)
    std::uint64_t games = 0;
    std::uint64_t games_left_out = 0;   // games results.kln holds already
    std::uint64_t games_corrected = 0;  // stored games given the plan's scores (update)
    std::uint64_t stray_bytes = 0;      // a cut last record of results.kln, dropped
    // Games results.kln holds with other scores: without `update`, nothing is added.
    std::uint64_t conflicts = 0;
    std::vector<std::string> conflict_lines;
    OutOfSeason out_of_season;  // when not ok, nothing is added
    bool made_season = false;   // this run made results.kln
    // The first day kept in season.cfg for the season the plan begins.
    std::optional<std::chrono::year_month_day> first_day_kept;
    bool refused() const { return !out_of_season.ok() || (conflicts != 0 && games_corrected == 0); }
    bool stored() const { return days != 0 || games_corrected != 0; }
    std::uint64_t fixtures_kept = 0;            // of the files' fixtures, those fixtures.lst now lists
    std::optional<FileError> fixtures_problem;  // fixtures.lst could not be read or written
};

// Adds the plan (whose games the run gives once each: take_each_game_once) as above; when
// nothing is left to add or correct, results.kln is not written. All the new files are
// flushed to disk before the first is renamed into place (season.cfg, then teamlist.lst,
// then results.kln), so a full disk leaves every file as it was. The games added take their
// fixtures off fixtures.lst and the files' fixtures go in (season/fixture_takeoff.h); a
// fixtures.lst that cannot be read is left as it is, and told in `fixtures_problem`. Throws FileError, and
// Interrupted for a Ctrl-C on `console` before the first rename (then nothing is changed);
// a Ctrl-C after it lets the rest go in place and is left pending on the console.
AddedDays add_imported_days(SeasonFolder& season, const ImportPlan& plan, const AddRequest& request,
                            Console* console = nullptr);

}  // namespace korvel
