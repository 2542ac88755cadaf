/*
 * Works out the team list a season will have after an import and hands it back as bytes, without
 * writing it. With no teamlist.lst, the names of the stored games and of the files are merged into
 * one sorted list; with one, names it lacks are refused or put behind the listed ones. Either way,
 * look-alike names are checked before new ones are taken, unless `distinct` is set. Absent bytes
 * can mean an unchanged list or a refusal, so `refused` has to be looked at first.
 */
#include "tools/korvelimport/team_list_change.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "common/menu.h"
#include "common/team_list.h"
#include "common/text.h"
#include "import/team_likeness.h"
#include "import/team_names_check.h"
#include "season/season_games.h"

namespace korvel {

namespace {

std::string name_text(std::string_view name) { return shown_value(name); }

// Names past SHOWN_PROBLEMS are only counted, in one closing line: with a limit of 10, 13 names
// would give ten lines and "and 3 more names".
void list_unknown(Console& c, const std::vector<UnknownName>& unknown) {
    for (std::size_t i = 0; i < unknown.size() && i < SHOWN_PROBLEMS; ++i) {
        const UnknownName& name = unknown[i];
        std::string line =
            name_text(name.name) + " (" + count_of(name.rows, "row", "rows") + "): not in teamlist.lst; ";
        if (name.closest.empty()) {
            line.append("no listed name is close");
        } else {
            line.append("closest: ");
            for (std::size_t k = 0; k < name.closest.size(); ++k) {
                if (k > 0) line.append(" or ");
                // Each close name is written as a complete --rename argument, ready to be copied
                // to the command line.
                line.append(rename_argument(name.name, name.closest[k]));
            }
        }
        write_line(c, Colour::white, line);
    }
    if (unknown.size() > SHOWN_PROBLEMS)
        write_line(c, Colour::white, "and " + count_of(unknown.size() - SHOWN_PROBLEMS, "more name", "more names"));
}

// Writes a group as "A (3 rows, in teamlist.lst), B (2 rows) and C (1 row)", `kept_in` being the
// text for kept names.
std::string group_text(const LikelyOneTeam& group, const char* kept_in) {
    std::string text;
    for (std::size_t i = 0; i < group.names.size(); ++i) {
        const NameInUse& name = group.names[i];
        if (i > 0) text.append(i + 1 == group.names.size() ? " and " : ", ");
        text.append(name_text(name.name)).append(" (");
        // A kept name without rows shows just where it is kept; a name that is not kept shows its
        // rows even at 0, so the brackets are never empty.
        if (name.rows != 0 || !name.kept) text.append(count_of(name.rows, "row", "rows"));
        if (name.rows != 0 && name.kept) text.append(", ");
        if (name.kept) text.append(kept_in);
        text.push_back(')');
    }
    return text;
}

// The --rename arguments that join the names of a group into its first.
std::string join_arguments(const LikelyOneTeam& group) {
    std::string text;
    // Starts at 1 because the first name is the one the others are joined into.
    for (std::size_t i = 1; i < group.names.size(); ++i) {
        // A kept name stands outside the files, where --rename has no effect. For A, B (kept) and
        // C only C gets an argument, joining it into A.
        if (group.names[i].kept) continue;
        if (!text.empty()) text.push_back(' ');
        text.append(rename_argument(group.names[i].name, group.names.front().name));
    }
    return text;
}

// True (after telling them) when names of the new list look like one team. `kept_in` says
// where the names that --rename cannot change are: "in teamlist.lst" or "in results.kln".
bool likely_one_team_refused(Console& c, const std::vector<NameInUse>& names, const char* kept_in,
                             const char* distinct) {
    const std::vector<LikelyOneTeam> groups = likely_one_team(names);
    if (groups.empty()) return false;
    std::string all;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i < SHOWN_PROBLEMS)
            write_line(c, Colour::white,
                       group_text(groups[i], kept_in) + " look like one team: " + join_arguments(groups[i]));
        // Runs for every group, also those past SHOWN_PROBLEMS, so that the closing "To join them
        // all" line is complete even when some groups were only counted.
        all.append(all.empty() ? "" : " ").append(join_arguments(groups[i]));
    }
    if (groups.size() > SHOWN_PROBLEMS)
        write_line(c, Colour::white, "and " + count_of(groups.size() - SHOWN_PROBLEMS, "more group", "more groups"));
    // With a single group its own line already holds all the arguments.
    if (groups.size() > 1) write_line(c, Colour::white, "To join them all: " + all);
    write_line(c, Colour::red,
               "Nothing added: " + count_of(groups.size(), "group", "groups") + " of names " +
                   (groups.size() == 1 ? "looks" : "look") +
                   " like one team (they differ only in case, blanks, punctuation or a club affix). "
                   "Join them with the --rename arguments above, or give " +
                   distinct + " if they are different teams");
    return true;
}

// The names of the files with their rows; those of `kept` are marked kept.
std::vector<NameInUse> names_in_use(const ImportPlan& plan, const std::vector<std::string>& kept) {
    // Indexed by a name's number in `plan.names`, the same number that find() gives below.
    const std::vector<std::uint64_t> rows = rows_of_names(plan);
    std::vector<NameInUse> names;
    // Holds views into `kept` and `plan.names`, not copies; both outlive this function.
    std::unordered_set<std::string_view> seen;
    for (const std::string& name : kept) {
        if (!seen.insert(name).second) continue;
        // A kept name that the files don't use has no number and gets 0 rows. It is listed all the
        // same, so that new names are compared with it.
        const std::uint32_t number = plan.names.find(name);
        names.push_back({name, number == NameTable::NONE ? 0 : rows[number], true});
    }
    for (std::uint32_t i = 0; i < plan.names.size(); ++i) {
        // Names without rows are passed over. One that is kept as well is in `seen` already, with
        // its rows, and isn't listed twice.
        if (rows[i] != 0 && seen.insert(plan.names.name(i)).second)
            names.push_back({std::string(plan.names.name(i)), rows[i], false});
    }
    return names;
}

// Every name of the games stored already.
std::vector<std::string> stored_names(SeasonFolder& season) {
    std::error_code error;
    if (!std::filesystem::exists(season.results_path(), error)) return {};
    // The set drops the repeats, as a team turns up in many games, and gives the names sorted.
    std::set<std::string> all;
    read_whole_season(season.results_path()).for_each_game([&all](const StoredGame& game) {
        all.emplace(game.home);
        all.emplace(game.guest);
    });
    return std::vector<std::string>(all.begin(), all.end());
}

// Every name of the files and of the games stored already, sorted; nothing after telling
// names that look like one team.
std::optional<std::vector<std::string>> new_team_list(Console& c, SeasonFolder& season, const ImportPlan& plan,
                                                      const TeamListOptions& request) {
    // The stored games count too: a list made from the files alone would lack teams that
    // results.kln already uses.
    const std::vector<std::string> stored = stored_names(season);
    if (!request.distinct && likely_one_team_refused(c, names_in_use(plan, stored), "in results.kln", "--distinct"))
        return std::nullopt;
    std::set<std::string> all(stored.begin(), stored.end());
    for (std::string& name : sorted_names(plan)) all.insert(std::move(name));
    return std::vector<std::string>(all.begin(), all.end());
}

// The listed names and the names of the files added to them; nothing after telling why not.
std::optional<std::vector<std::string>> added_team_list(Console& c, const TeamList& list, const ImportPlan& plan,
                                                        const TeamListOptions& request, TeamListChange& change) {
    const std::vector<UnknownName> unknown = unknown_names(plan, list.names);
    // Nothing to add: this returns nothing as the refusals below do, but with `refused` left
    // false, which tells the caller that the list stays as it is.
    if (unknown.empty()) return std::nullopt;
    if (!request.add_teams) {
        list_unknown(c, unknown);
        write_line(c, Colour::red,
                   "Nothing added: " + count_of(unknown.size(), "name is", "names are") +
                       " not in teamlist.lst. Map a name to a listed one with --rename 'FROM=TO', "
                       "or add the names to the list with --add-teams");
        change.refused = true;
        return std::nullopt;
    }
    // The listed names are compared along with the new ones, so a new spelling of a listed team is
    // found and not just likenesses among the newcomers.
    if (!request.distinct &&
        likely_one_team_refused(c, names_in_use(plan, list.names), "in teamlist.lst", "--add-teams --distinct")) {
        change.refused = true;
        return std::nullopt;
    }
    // The listed names keep their order and places, and only the new ones are sorted: a list of B,
    // A with D and C new becomes B, A, C, D.
    std::vector<std::string> names = list.names;
    std::vector<std::string> added;
    for (const UnknownName& name : unknown) added.push_back(name.name);
    std::sort(added.begin(), added.end());
    names.insert(names.end(), added.begin(), added.end());
    change.teams_added = added.size();
    return names;
}

}  // namespace

TeamListChange team_list_change(Console& c, SeasonFolder& season, const ImportPlan& plan,
                                const TeamListOptions& request) {
    TeamListChange change;
    std::error_code error;
    std::optional<std::vector<std::string>> names;
    if (!std::filesystem::exists(season.team_list_path(), error)) {
        names = new_team_list(c, season, plan, request);
        if (!names) {
            change.refused = true;
            return change;
        }
        change.made = true;
        change.teams_added = names->size();
    } else {
        struct stat info {};
        // Taken before the list is read: if the file is replaced in between, `seen` holds the
        // older identity, not that of a list read too early. When stat fails it stays empty.
        if (::stat(season.team_list_path().c_str(), &info) == 0) change.seen = identity_of(info);
        const TeamList list = read_team_list(season.team_list_path());
        if (!list.count) {
            write_line(c, Colour::red, "Nothing added: line 1 of teamlist.lst is not the number of teams");
            change.refused = true;
            return change;
        }
        names = added_team_list(c, list, plan, request, change);
        // `change` already says which case this is: added_team_list sets `refused` on a refusal
        // and leaves it false when no name is missing.
        if (!names) return change;
    }
    // Has to come before the cast below: 40000 names cast to 16 bits would give a count of -25536.
    if (names->size() > static_cast<std::size_t>(TEAM_COUNT_MAX)) {
        write_line(c, Colour::red,
                   "Nothing added: " + count_of(names->size(), "team", "teams") +
                       " are more than teamlist.lst can hold (at most 32767)");
        change.refused = true;
        return change;
    }
    change.bytes = format_team_list(static_cast<std::int16_t>(names->size()), *names);
    return change;
}

}  // namespace korvel
