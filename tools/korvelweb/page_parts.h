// The sections of season.html, each written by a file of its own (page_standings.cpp,
// page_race.cpp, page_results.cpp, page_teams.cpp) into the page's one writer, and the
// small pieces more than one of them shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season/standings.h"
#include "tools/korvelweb/page_games.h"
#include "tools/korvelweb/page_options.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"

namespace korvel::page {

// "day.month", as korvel2 shows a date: as a text, and written to the page.
std::string date_text(std::int8_t day, std::int8_t month);
void add_date(PageWriter& out, std::int8_t day, std::int8_t month);

// A team name, shown, escaped and isolated as html_name() does it.
void add_name(PageWriter& out, std::string_view name);

// A place's number in its section's id ("team-1" is the first name of the list).
void add_place_number(PageWriter& out, std::size_t place);

// A badge (W, D or L, and OT) for each of the team's last `count` games, oldest first:
// green a win, grey a draw, red a defeat, by the score.
void add_last_results(PageWriter& out, const SeasonData& season, const TeamSeason& team, std::size_t count);
// What the badges' colours and letters say.
void add_result_legend(PageWriter& out);

// The rules that rank the page's table of `kind`: season.cfg's league for its own kind,
// the kind's own order for the others.
const LeagueRules& page_rules(const SeasonData& season, TableKind kind);
// Each place's points adjustment in the table of `kind`; empty where there is none.
std::vector<std::int64_t> page_adjustments(const SeasonData& season, TableKind kind);
// The table of `kind` ranked by page_rules: `places` (the season's, or the race's at one
// of its points) after the first `games` of the season's league games.
LeagueTable ranked_table(const SeasonData& season, TableKind kind, const std::vector<TeamStanding>& places,
                         std::size_t games);

// The tables and the races of `kinds`, in that order.
void write_standings(PageWriter& out, const SeasonData& season, const std::vector<TableKind>& kinds);
void write_race(PageWriter& out, const SeasonData& season, const std::vector<TableKind>& kinds);
// The style sheet's rules for following a team in the race, one selector a team (CSS
// cannot match a checked button to the lines of its team otherwise); nothing without a race.
void write_follow_style(PageWriter& out, const SeasonData& season);
void write_results(PageWriter& out, const SeasonData& season, const ShownNames& names);
void write_teams(PageWriter& out, const SeasonData& season, const ShownNames& names);

}  // namespace korvel::page
