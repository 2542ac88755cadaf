/*
 * Brings the games and fixtures of result files into a season folder, or refuses them with a
 * message that says why. All files are first read into one ImportPlan, which is checked, renamed
 * and reduced to one copy of each game; only then is the season opened, the change to the team
 * list worked out and everything handed to add_imported_days. League arguments are kept last,
 * after the games. run_import stands around this and turns file errors, lack of memory and Ctrl-C
 * into messages and an exit code. The order of the steps matters, since later ones rely on the
 * names and games the earlier ones settled.
 */
#include "tools/korvelimport/import_run.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "common/file_error.h"
#include "common/menu.h"
#include "common/messages.h"
#include "common/season_facts.h"
#include "common/season_folder.h"
#include "common/team_list.h"
#include "common/text.h"
#include "import/add_imported.h"
#include "import/game_identity.h"
#include "import/season_span.h"
#include "season/season_games.h"
#include "tools/korvelimport/team_list_change.h"

namespace korvel {

namespace {

std::string name_text(std::string_view name) { return shown_value(name); }

// Joins the names as a sentence does: "a", "a and b", "a, b and c".
std::string files_text(const ImportPlan& plan) {
    std::string text;
    for (std::size_t i = 0; i < plan.files.size(); ++i) {
        if (i > 0) text.append(i + 1 == plan.files.size() ? " and " : ", ");
        text.append(plan.files[i]);
    }
    return text;
}

// Every file read into the plan; false (after saying why) when one is of no shape. A file
// given twice, by one name or two, is harmless: its games are each taken once.
bool read_files(Console& c, const ImportRequest& request, ImportPlan& plan) {
    // All names are set before any file is read, as games and problems refer to a file by its
    // index here. Only the last part of the path is kept, so files of one name from two folders
    // look the same in messages.
    for (const std::filesystem::path& path : request.files) plan.files.push_back(path.filename().string());
    for (std::uint32_t i = 0; i < request.files.size(); ++i) {
        const std::string text = read_results_source(request.files[i], plan.files[i]);
        const std::optional<ImportShape> shape = find_shape(text, request.options);
        // A file of unknown shape ends the reading at once, and later files are not looked at.
        // Problems inside a file of known shape are gathered in the plan instead, so that
        // problems_refused can tell those of all files together.
        if (!shape) {
            write_line(c, Colour::red, plan.files[i] + " " + expected_shapes_text());
            return false;
        }
        read_results_text(text, *shape, i, request.options, plan);
    }
    return true;
}

// Returns true when the plan has problems, after telling them. import_files asks twice: after
// reading, and again after take_each_game_once has compared the games.
bool problems_refused(Console& c, const ImportPlan& plan) {
    if (plan.ok()) return false;
    write_listing(c, plan.problems, plan.problem_count, "more problem", "more problems");
    std::string refusal =
        "Nothing added: " + count_of(plan.problem_count, "problem", "problems") + " in " + files_text(plan);
    // The disagreements are a part of `problem_count`, not an addition to it, hence "of which".
    if (plan.disagreements != 0)
        refusal
            .append(", of which " + count_of(plan.disagreements, "game", "games") + " the files give with other scores")
            .append("; fix the file that is wrong (--update does not choose between files)");
    write_line(c, Colour::red, refusal);
    return true;
}

// "E0.csv line 3 (Ash-Elm)": where a game of the plan is and who plays it.
std::string files_text_of(const ImportPlan& plan, const ImportedGame& game) {
    // A file without a name leaves only the line and the teams, without a blank in front.
    std::string text = plan.files[game.file].empty() ? std::string() : plan.files[game.file] + " ";
    text.append("line ").append(number_text(static_cast<long long>(game.line))).append(" (");
    text.append(plan.names.name(game.game.home())).append("-").append(plan.names.name(game.game.guest())).append(")");
    return text;
}

// Gives the name a team would have after --rename, or its present one when no rename concerns it.
// It is needed because the refusal that uses it comes while the plan still holds the old names.
std::string renamed_name(const ImportPlan& plan, std::uint32_t name, const ImportRequest& request) {
    const auto to = request.renames.find(std::string(plan.names.name(name)));
    return to == request.renames.end() ? std::string(plan.names.name(name)) : to->second;
}

// A plan the season refused: the conflicts with results.kln or the games out of season order.
void tell_refusal(Console& c, const AddedDays& added, bool check_only) {
    const char* nothing = check_only ? "Nothing would be added: " : "Nothing added: ";
    // Games out of season order are told first and alone; conflicts in scores are told only when
    // there are none. The advice differs: --update is offered for conflicts, while out-of-season
    // games need a new folder.
    if (!added.out_of_season.ok()) {
        for (const std::string& line : added.out_of_season.lines) write_line(c, Colour::white, line);
        write_line(c, Colour::red,
                   nothing + count_of(added.out_of_season.games, "game", "games") +
                       " would be out of the season's order, since results.kln keeps no years. To "
                       "import them, import all the season's files in one run into a new folder");
        return;
    }
    write_listing(c, added.conflict_lines, added.conflicts, "more conflict", "more conflicts");
    write_line(c, Colour::red,
               nothing + count_of(added.conflicts, "game", "games") + (added.conflicts == 1 ? " is" : " are") +
                   " in results.kln with other scores. To take the files' scores, run it again "
                   "with --update; or fix the file");
}

void tell_renames_unused(Console& c, const ImportPlan& plan, const ImportRequest& request) {
    for (const auto& [from, to] : request.renames) {
        // A rename that matches no name is only mentioned and the import goes on. This has to run
        // before rename_teams, since it looks for the names as the files give them.
        if (plan.names.find(from) == NameTable::NONE)
            write_line(c, Colour::white, "No file has the name " + name_text(from) + " that --rename changes");
    }
}

std::string summary_text(const ImportPlan& plan, const AddedDays& added, bool check_only) {
    // A file of fixtures alone: only they go in.
    if (added.days == 0 && added.games_left_out == 0 && added.games_corrected == 0 && added.fixtures_kept != 0) {
        std::string text = check_only ? "Would keep " : "Kept ";
        text.append(count_of(added.fixtures_kept, "fixture", "fixtures")).append(" in ").append(FIXTURE_FILE);
        text.append(" from ").append(files_text(plan));
        return check_only ? text.append("; nothing was written") : text;
    }
    // Days, games and files are always named; each further clause appears only when its count is
    // not 0. A check could read: "Would add 2 days, 20 games from E0.csv; 1 game would be
    // corrected; nothing was written".
    std::string text = check_only ? "Would add " : "Added ";
    text.append(count_of(added.days, "day", "days")).append(", ").append(count_of(added.games, "game", "games"));
    text.append(" from ").append(files_text(plan));
    if (added.games_corrected != 0)
        text.append("; ")
            .append(count_of(added.games_corrected, "game", "games"))
            .append(check_only ? " would be corrected" : " corrected");
    if (added.games_left_out != 0) {
        text.append("; ").append(left_out_text(added.games_left_out));
    }
    if (plan.games_shared != 0) {
        text.append("; ").append(count_of(plan.games_shared, "game", "games"));
        text.append(plan.games_shared == 1 ? " that more than one row gives was counted once"
                                           : " that more than one row gives were counted once");
    }
    if (added.fixtures_kept != 0) {
        text.append("; ").append(count_of(added.fixtures_kept, "fixture", "fixtures"));
        text.append(check_only ? " would be kept in " : " kept in ").append(FIXTURE_FILE);
    }
    if (check_only) text.append("; nothing was written");
    return text;
}

// The same changes are told after a real run and after a check; `check_only` only turns "Made" or
// "Added" into "Would make" or "Would add" and drops the remark on the backup.
void tell_changes(Console& c, const TeamListChange& teams, const AddedDays& added, bool check_only) {
    const std::string would = check_only ? "Would make " : "Made ";
    if (added.made_season) write_line(c, Colour::white, would + "results.kln for a new season");
    if (added.first_day_kept)
        write_line(c, Colour::white,
                   std::string(check_only ? "Would keep" : "Kept") + " the season's first day, " +
                       iso_date_text(*added.first_day_kept) + ", in season.cfg");
    // Asked before `bytes`, so that the wording for an addition, with its backup, is left to a
    // list that was there before.
    if (teams.made)
        write_line(c, Colour::white, would + "teamlist.lst of " + count_of(teams.teams_added, "team", "teams"));
    else if (teams.bytes)
        write_line(c, Colour::white,
                   (check_only ? "Would add " : "Added ") + count_of(teams.teams_added, "team", "teams") +
                       " to teamlist.lst" + (check_only ? "" : " (the old list is kept as teamlist.lst.bak)"));
}

// What a Ctrl-C after the first rename leaves stored, told as korvel2's add tells it.
std::string stored_text(const TeamListChange& teams, const AddedDays& added) {
    // Builds the message from whichever parts were stored, parted by "; ". "Nothing added" remains
    // only when no game was added or corrected and the team list did not change.
    std::string text;
    if (added.games != 0) text = count_of(added.games, "game was", "games were") + " added to results.kln";
    if (added.games_corrected != 0) {
        if (!text.empty()) text.append("; ");
        text.append(count_of(added.games_corrected, "game was", "games were")).append(" corrected in results.kln");
    }
    if (teams.bytes) {
        if (!text.empty()) text.append("; ");
        text.append(teams.made ? "teamlist.lst was made"
                               : "teamlist.lst was replaced (the old list is kept as teamlist.lst.bak)");
    }
    if (text.empty()) text = "Nothing added";
    return text;
}

// --league and --adjust, kept in season.cfg once the games are in; a file error there
// leaves the games stored and says so.
void keep_league(Console& c, SeasonFolder& season, const ImportRequest& request) {
    const LeagueArguments& league = request.league;
    if (league.empty()) return;
    // Worded once for all the messages below, as "the league NAME", a count of adjustments, or
    // both joined by "and".
    std::string kept;
    if (league.league) kept = "the league " + *league.league;
    if (!league.adjustments.empty()) {
        if (!kept.empty()) kept.append(" and ");
        kept.append(count_of(league.adjustments.size(), "adjustment", "adjustments"));
    }
    // A check returns here, before season.cfg is touched.
    if (request.check_only) {
        write_line(c, Colour::white, "Would keep " + kept + " in season.cfg");
        return;
    }
    // The error is caught here and not left to run_import, whose "Nothing added" would be untrue
    // once the games are stored. The import then goes on to its summary.
    try {
        keep_league_arguments(season, league, &c);
        write_line(c, Colour::white, "Kept " + kept + " in season.cfg");
    } catch (const FileError& error) {
        report_file_error(c, error);
        write_line(c, Colour::red, "season.cfg was left as it was; the games are in");
    }
}

// Returns 0 when done, 1 when the files or the season refuse the import, and 2 when --rename
// itself is at fault.
int import_files(Console& c, const std::filesystem::path& folder, const ImportRequest& request) {
    ImportPlan plan;
    if (!read_files(c, request, plan) || problems_refused(c, plan)) return 1;
    tell_renames_unused(c, plan, request);
    // Must be asked before rename_teams: afterwards both sides would have one name, and the
    // message could no longer show the game as the file gives it. Renaming Ash to Elm, for
    // example, would turn Ash-Elm into Elm against itself.
    if (const std::optional<ImportedGame> game = game_renamed_into_itself(plan, request.renames)) {
        write_line(c, Colour::red,
                   "Nothing added: --rename would make " + files_text_of(plan, *game) + " a game of " +
                       name_text(renamed_name(plan, game->game.home(), request)) + " against itself");
        return 2;
    }
    // Renaming comes before the games are each taken once, because two files that spell a team
    // differently give the same game only when the names agree.
    rename_teams(plan, request.renames);
    order_files_by_first_date(plan);
    take_each_game_once(plan);
    if (problems_refused(c, plan)) return 1;
    // Fixtures alone are enough to go on; only a plan with neither games nor fixtures is refused.
    if (plan.games == 0 && plan.fixtures.empty()) {
        write_line(c, Colour::red,
                   "Nothing added: " + files_text(plan) + " holds no games" +
                       (plan.not_played != 0 ? " that were played" : ""));
        return 1;
    }
    SeasonFolder season(folder);
    const TeamListChange teams = team_list_change(c, season, plan, {request.add_teams, request.distinct});
    if (teams.refused) return 1;
    // Given to exists() so that it reports trouble here instead of throwing
    // std::filesystem::filesystem_error, for which run_import has no handler.
    std::error_code error;
    AddRequest add;
    add.check_only = request.check_only;
    add.update = request.update;
    add.make_season = !std::filesystem::exists(season.results_path(), error);
    // The changed team list is not written here but travels in the same request as the games, so
    // add_imported_days has both in hand.
    add.team_list = teams.bytes;
    add.team_list_seen = teams.seen;
    add.fixtures = fixture_lists(plan);
    const AddedDays added = add_imported_days(season, plan, add, &c);
    // A Ctrl-C during the storing does not undo it, so the user is told what is in place.
    // keep_league and the summary are then not reached, and run_import lets the interrupt take
    // effect after this returns.
    if (c.interrupt_pending()) {
        c.say_after_interrupt(Colour::white, stored_text(teams, added));
        return 0;
    }
    if (added.refused()) {
        tell_refusal(c, added, request.check_only);
        return 1;
    }
    // Stray bytes and a fixture list that could not be written are told in red but do not refuse
    // the import: the games stand.
    if (added.stray_bytes != 0) write_line(c, Colour::red, stray_bytes_warning(added.stray_bytes));
    if (added.fixtures_problem) {
        report_file_error(c, *added.fixtures_problem);
        write_line(c, Colour::red, std::string(FIXTURE_FILE) + " was left as it was");
    }
    tell_changes(c, teams, added, request.check_only);
    keep_league(c, season, request);
    write_line(c, Colour::green, summary_text(plan, added, request.check_only));
    return 0;
}

}  // namespace

// Gives import_files its exit code unless an exception comes. Trouble with the fixture list or
// with keeping the league does not arrive here as a FileError, since import_files deals with both
// itself, so "Nothing added" is not said of them.
int run_import(Console& c, const std::filesystem::path& folder, const ImportRequest& request) {
    int code = 1;
    try {
        code = import_files(c, folder, request);
    } catch (const FileError& error) {
        report_file_error(c, error);
        write_line(c, Colour::red, "Nothing added");
        return 1;
    } catch (const Interrupted&) {
        c.say_after_interrupt(Colour::red, "Nothing added");
        // Thrown on after the message, so that the caller still learns of the interrupt and no
        // ordinary exit code hides it.
        throw;
    } catch (const std::bad_alloc&) {
        // The files are held whole while they are checked; the bound on their size may still
        // be more than this machine gives the program.
        write_line(c, Colour::red, "Nothing added: there is not enough memory to hold the files and their games");
        return 1;
    }
    c.check_interrupt();  // a Ctrl-C that came after the files were in place, told above
    return code;
}

}  // namespace korvel
