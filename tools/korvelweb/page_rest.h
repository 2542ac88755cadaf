// The rest of the season on the page, where the season has fixtures.lst: the teams (one a
// name of the list), the games played and still to play between them, and each team's
// games left, most points and proved best and worst place in a table of each kind, by the
// rules that rank that table (season/league_proofs.h). The standings, "Still to play", the
// teams' sections and the chances read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "season/league_table.h"
#include "season/match_model.h"
#include "season/place_bounds.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"

namespace korvel::page {

// One team a name of the list: its first place's figures.
struct RestTeams {
    PlaceGroups groups;
    std::vector<std::uint32_t> first_place;  // by group
};
RestTeams rest_teams(const SeasonData& season);

// The games played between two teams of the list, in season order, and the games still
// to play (fixtures.lst's, cancelled ones left out), by group.
std::vector<LeagueGame> played_games(const SeasonData& season, const PlaceGroups& groups);
std::vector<Pairing> games_to_play(const SeasonData& season, const PlaceGroups& groups);

// Each team's proved best and worst place in the table of `kind`, by group: points with
// adjustments, level pairs as the table's rules settle them.
std::vector<PlaceRange> proved_ranges(const SeasonData& season, TableKind kind, const RestTeams& teams,
                                      const std::vector<Pairing>& games);

// A table's figures of the rest of the season, by place.
struct KindRest {
    std::vector<std::uint32_t> left;
    std::vector<std::int64_t> most;  // the most points it can still reach (the NBA: wins)
    std::vector<PlaceRange> range;
};
KindRest kind_rest(const SeasonData& season, TableKind kind);

// "champions", "clinched" (proved to stay above the league's relegation places), "relegated"
// or nothing, from a proved range of a table of `teams` under `rules`.
const char* proved_mark(const PlaceRange& range, const LeagueRules& rules, std::size_t teams);

// "after 291 of 380 games": the games played and the games in all, where the season has
// fixtures.lst; empty where it has none.
std::string season_progress(const SeasonData& season);

// The section "Still to play": every fixture by date (unknown dates last), postponed,
// cancelled and overdue ones marked; and one team's fixtures for its section.
void write_still_to_play(PageWriter& out, const SeasonData& season);
void write_team_fixtures(PageWriter& out, const SeasonData& season, std::size_t place);

}  // namespace korvel::page
