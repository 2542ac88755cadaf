// Each league's own rules for ordering its table, as data: the steps that break a tie on
// points in turn, what settles a tie that every step leaves, and the document the rules
// come from. A league that changed its rules has one description per span of seasons.
// The table kinds' own orders (points, then the kind's keys, then the name) are
// descriptions too, without a league name: the page uses them where no league is named.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "season/table_kind.h"

namespace korvel {

// The steps of a league's order (TieStep) are declared with the table kinds.

// What settles a tie that every step leaves: the name (byte by byte, so the table always
// decides), or something korvel2 does not keep, so the teams share their place.
enum class TieEnd { name, play_off, lots, fair_play, further_rules };

struct LeagueRules {
    std::string_view name;   // as --league takes it; empty for a table kind's own order
    std::string_view title;  // "Serie A"
    TableKind kind = TableKind::football;
    int first_season = 0;        // the year the first season these rules hold for starts; 0: from the start
    std::vector<TieStep> steps;  // after points
    TieEnd end = TieEnd::name;
    // A head-to-head step counts only once every meeting of the mini-league is played (each
    // team at every other's ground); until then it is passed over. Else it counts the
    // meetings played so far.
    bool h2h_once_all_played = true;
    // A tie on points for first place, or for the last place above the relegated ones, is
    // settled by a play-off: the two teams the other steps put there share the place.
    bool play_off_first_and_last_safe = false;
    int relegated = 0;           // places relegated at the foot of the table
    std::string_view seasons;    // "2018-19 to 2021-22"
    std::string_view source;     // the regulation the rules are taken from
    std::string_view unchecked;  // what of the rules could not be checked, if anything
};

// Every description, each league's in the order of its seasons.
const std::vector<LeagueRules>& all_league_rules();

// The league names --league takes, each once, in the order of all_league_rules.
std::vector<std::string_view> league_names();

// The rules of league `name` for the season starting in `season_year` (0: the newest
// rules), or nullptr for a name that is no league. A season before a league's first
// description gets its first.
const LeagueRules* find_league_rules(std::string_view name, int season_year = 0);

// The order of a table kind where no league is named: points, then the kind's keys,
// then the name (football's is the league `football`).
const LeagueRules& kind_rules(TableKind kind);

// Whether the step compares the teams over the games among those still level.
bool is_head_to_head(TieStep step);

// Whether the rules read the games themselves (a head-to-head step, regulation wins, away
// goals), not only each place's counters.
bool reads_games(const LeagueRules& rules);

// The sentence under a table that says how it is ordered, naming the rules where they are
// a league's: "Ordered by points; equal points by ...".
std::string tie_line(const LeagueRules& rules);

}  // namespace korvel
