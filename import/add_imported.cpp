#include "import/add_imported.h"

#include <functional>
#include <system_error>

#include "common/file_error.h"
#include "common/replace_file.h"
#include "common/results_file.h"
#include "common/season_facts.h"
#include "import/game_identity.h"
#include "season/fixture_takeoff.h"
#include "season/fixtures.h"
#include "season/season_games.h"

namespace korvel {

namespace {

bool file_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Where the season begins: a kept first day counts only while results.kln begins on its
// date (a results.kln made anew or copied in since is not the season it was kept for).
SeasonStart start_of(const StoredSeason& stored, const SeasonFacts& facts) {
    SeasonStart start;
    const std::optional<RecordDate> first = stored.first_day();
    if (!first) {
        start.made_by_run = true;
    } else if (facts.first_day && static_cast<unsigned>(facts.first_day->day()) == static_cast<unsigned>(first->day) &&
               static_cast<unsigned>(facts.first_day->month()) == static_cast<unsigned>(first->month)) {
        start.kept_day = facts.first_day;
    } else {
        start.first_month = first->month;
    }
    return start;
}

// The season as stored and what becomes of the plan's games.
struct Assessment {
    GamesDecided decided;
    SeasonFacts facts;
    bool write_facts = false;
    std::optional<FileIdentity> seen;  // results.kln as it was read
};

Assessment assess(const SeasonFolder& season, const ImportPlan& plan, const AddRequest& request, AddedDays& added) {
    Assessment assessment;
    StoredSeason stored(plan);
    if (file_exists(season.results_path())) {
        ResultsFile file;
        file.open(season.results_path());
        // Read without the lock (--check), a record another window is writing is no fault.
        added.stray_bytes = request.check_only ? file.lasting_stray_bytes() : file.stray_bytes();
        assessment.seen = file.identity();
        for (std::uint64_t n = 0; !file.at_end(); ++n) stored.look_at(n, file.next_view());
    }
    assessment.facts = read_season_facts(season);
    const SeasonStart start = start_of(stored, assessment.facts);
    added.out_of_season = games_out_of_season(plan, start);
    assessment.decided = stored.decide(plan, request.update);
    const GamesDecided& decided = assessment.decided;
    added.games_left_out = decided.left_out;
    added.conflicts = decided.conflicts;
    added.conflict_lines = decided.conflict_lines;
    added.games_corrected = decided.corrections.size();
    if (!added.refused()) {
        added.days = decided.days.size();
        added.games = decided.games;
    }
    if (start.made_by_run && !decided.days.empty() && !added.refused()) {
        ImportPlan first;  // the first day that goes in, with its year when its file gives one
        first.days.push_back(decided.days.front());
        added.first_day_kept = first_dated_day(first);
        assessment.write_facts = added.first_day_kept != assessment.facts.first_day;
        assessment.facts.first_day = added.first_day_kept;
    }
    return assessment;
}

void correct(DayRecord& record, const Correction& correction) {
    GameSlot& slot = record.games[correction.slot];
    slot.home_score = correction.outcome.home_score;
    slot.guest_score = correction.outcome.guest_score;
    slot.overtime.assign(correction.outcome.overtime ? OVERTIME_MARK : NO_OVERTIME_MARK);
}

// The stored records, byte for byte but for the corrected games.
void copy_stored(const std::filesystem::path& results, const Assessment& assessment, ReplacedFile& new_file,
                 ResultsWriter& records) {
    ResultsFile old_file;
    old_file.open(results);
    new_file.replace_only(assessment.seen ? *assessment.seen : old_file.identity());
    const std::vector<Correction>& corrections = assessment.decided.corrections;
    std::size_t next = 0;
    DayRecord record;
    for (std::uint64_t n = 0; !old_file.at_end(); ++n) {
        (void)old_file.next_date();
        if (next == corrections.size() || corrections[next].record != n) {
            records.copy_last_read(old_file);
            continue;
        }
        old_file.decode_last(record);
        for (; next < corrections.size() && corrections[next].record == n; ++next) correct(record, corrections[next]);
        records.write(record);
    }
}

void add_identities(std::vector<GameIdentity>& games, const ImportedDay& day, const NameTable& names) {
    for (const ImportedGame& imported : day.games) {
        games.push_back(GameIdentity{day.day, day.month, std::string(names.name(imported.game.home())),
                                     std::string(names.name(imported.game.guest()))});
    }
}

std::vector<GameIdentity> identities_of(const std::vector<ImportedDay>& days, const NameTable& names) {
    std::vector<GameIdentity> games;
    for (const ImportedDay& day : days) add_identities(games, day, names);
    return games;
}

// How many of the files' fixtures fixtures.lst would list: those of no game stored or
// about to be.
std::uint64_t fixtures_kept(const std::filesystem::path& results, const ImportPlan& plan,
                            const std::vector<std::vector<Fixture>>& fixtures) {
    if (fixtures.empty()) return 0;
    std::vector<GameIdentity> stored = identities_of(plan.days, plan.names);
    if (file_exists(results)) {
        read_whole_season(results).for_each_game([&](const StoredGame& game) {
            stored.push_back(GameIdentity{game.day, game.month, std::string(game.home), std::string(game.guest)});
        });
    }
    return with_newer_fixtures({}, fixtures, stored).from_newer;
}

// The fixtures' last step, once results.kln is written (or left as it was).
void finish_fixtures(FixtureTakeOff& fixtures, const WriteLock& held, const AddRequest& request, AddedDays& added) {
    fixtures.finish(held, request.fixtures);
    added.fixtures_kept = fixtures.kept_from_newer();
    added.fixtures_problem = fixtures.problem();
}

}  // namespace

AddedDays add_imported_days(SeasonFolder& season, const ImportPlan& plan, const AddRequest& request, Console* console) {
    const std::filesystem::path results = season.results_path();
    AddedDays added;
    if (request.check_only) {
        (void)assess(season, plan, request, added);
        added.made_season = request.make_season && !added.refused();
        if (!added.refused()) added.fixtures_kept = fixtures_kept(results, plan, request.fixtures);
        return added;
    }
    season.refuse_writing_through(results, RESULTS_FILE, SeasonFiles::kept, RESULTS_FILE);
    std::optional<ReplacedFile> team_list;
    if (request.team_list) {
        season.refuse_writing_through(season.team_list_path(), TEAM_LIST_FILE, SeasonFiles::kept, TEAM_LIST_FILE);
        team_list.emplace(season.team_list_path(), ReplaceOptions{.keep_backup = true});
        team_list->write(*request.team_list);
        if (request.team_list_seen) team_list->replace_only(*request.team_list_seen);
    }
    // The stored days are read, copied and the new ones added under the write lock, so no
    // day appended meanwhile is lost by the rename; an edit under way copies these days too.
    const WriteLock held(season.lock(), console);
    if (team_list && !request.team_list_seen && file_exists(season.team_list_path()))
        throw FileError(TEAM_LIST_FILE, "create",
                        "another window made it meanwhile; it was left as that window made it");
    const Assessment assessment = assess(season, plan, request, added);
    if (added.refused()) return added;
    // The games added take their fixtures off, in two steps around results.kln.
    FixtureTakeOff fixtures(season, identities_of(assessment.decided.days, plan.names), held);
    if (!added.stored() && !team_list && !request.make_season) {
        finish_fixtures(fixtures, held, request, added);
        return added;
    }
    added.made_season = request.make_season && !file_exists(results);
    const bool write_results = added.stored() || added.made_season;
    ReplacedFile new_file(results, ReplaceOptions{.keep_backup = added.games_corrected != 0});
    ResultsWriter records(new_file);
    if (added.made_season) records.write(sentinel_record());
    else if (write_results) copy_stored(results, assessment, new_file, records);
    for (const ImportedDay& day : assessment.decided.days) records.write(imported_record(day, plan.names));
    std::optional<ReplacedFile> facts;
    if (assessment.write_facts && write_results) {
        season.refuse_writing_through(season.file(SEASON_FACTS_FILE), SEASON_FACTS_FILE, SeasonFiles::kept,
                                      SEASON_FACTS_FILE);
        facts.emplace(season.file(SEASON_FACTS_FILE));
        facts->write(format_season_facts(assessment.facts));
    }
    // Every new file is on disk before the first rename; a Ctrl-C before it means "do not
    // add" (an import that went on to the end unseen would be made twice by a user who
    // thought it stopped), and once one file is in place the others follow it.
    if (write_results) new_file.flush_to_disk();
    if (team_list) team_list->flush_to_disk();
    if (facts) facts->flush_to_disk();
    std::function<void()> last_check = [console] {
        if (console) console->check_interrupt();
    };
    auto put_in_place = [&](ReplacedFile& file) {
        file.commit(held, last_check);
        last_check = nullptr;
    };
    if (facts) put_in_place(*facts);
    else added.first_day_kept.reset();
    if (team_list) put_in_place(*team_list);
    if (write_results) put_in_place(new_file);
    finish_fixtures(fixtures, held, request, added);
    return added;
}

}  // namespace korvel
