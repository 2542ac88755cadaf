// The league a season keeps in season.cfg and the points it adjusts: the rules that rank
// its table (the description of the season it starts in), each place's adjustment, and the
// --league NAME and --adjust 'TEAM=N' arguments that change them. korvelimport and
// korvelforecast keep what they are given; korvelweb and korvelforecast read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/season_facts.h"
#include "common/season_folder.h"
#include "common/season_lock.h"
#include "season/league_rules.h"
#include "season/standings.h"

namespace korvel {

// The league of a season: its rules, and the table kind they rank.
struct SeasonLeague {
    const LeagueRules* rules = nullptr;  // the named league's, else football's
    std::string unknown_name;            // a league season.cfg names that no rules describe
};

// The rules season.cfg names, for the year of its first day (none: the newest rules).
// A name no rules describe gives football's, with the name kept to be told.
SeasonLeague season_league(const SeasonFacts& facts);

// The rules that rank a table of `kind`: the season's league where it ranks that kind,
// else the kind's own order.
const LeagueRules& table_rules(const SeasonLeague& league, TableKind kind);

// Each place's adjustment in a table of `kind` (0 where none; every place of a name
// gets it), empty when the season adjusts nothing there: only the league's own kind is
// adjusted, and the NBA's table has no points.
std::vector<std::int64_t> place_adjustments(const SeasonFacts& facts, const SeasonLeague& league, TableKind kind,
                                            const std::vector<TeamStanding>& places);

// The adjustments of teams that no place of `places` carries, to be told.
std::vector<PointAdjustment> adjustments_of_no_place(const SeasonFacts& facts, const std::vector<TeamStanding>& places);

// --league and every --adjust, as given.
struct LeagueArguments {
    std::optional<std::string> league;
    std::vector<PointAdjustment> adjustments;  // in the order given; points 0 takes one off
    bool empty() const { return !league && adjustments.empty(); }
};

// Reads --league NAME and --adjust 'TEAM=N' (repeatable) from a program's values. What is
// wrong with them, as the middle of the program's one line on standard error, or nothing.
std::optional<std::string> read_league_arguments(const std::optional<std::string>& league,
                                                 const std::vector<std::string>& adjust, LeagueArguments& out);

// `facts` with the arguments applied: the league replaced, each adjustment replacing the
// team's (in its place) or added at the end, an adjustment of 0 taken off.
SeasonFacts with_league_arguments(SeasonFacts facts, const LeagueArguments& arguments);

// Keeps the arguments in the season's season.cfg (read and rewritten under the write lock,
// through the file layer; nothing is written when they change nothing). Throws FileError.
void keep_league_arguments(SeasonFolder& season, const LeagueArguments& arguments, Console* waiting);

// The help lines of the two options, for a program's description.
inline constexpr const char* LEAGUE_OPTION_HELP =
    "the league whose rules rank the table, kept in season.cfg: football, england, germany, spain, italy, "
    "france, nhl or nba";
inline constexpr const char* ADJUST_OPTION_HELP =
    "points a league added or deducted, kept in season.cfg ('Everton FC=-8'; =0 takes it off); repeatable";

}  // namespace korvel
