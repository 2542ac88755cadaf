// The standings: the table of all teams in each kind chosen, ordered as its league orders
// it (season/league_order.h), with each team's place, games, goal difference, home and
// away records, last five results and current run. korvel2's own tables keep their order.
#include <cstdint>
#include <string>
#include <vector>

#include "season/league_order.h"
#include "season/league_rules.h"
#include "tools/korvelweb/page_parts.h"

namespace korvel::page {

namespace {

const char* kind_title(TableKind kind) {
    switch (kind) {
        case TableKind::nba: return "NBA (percentage of wins)";
        case TableKind::nhl: return "NHL (win - 2 points, draw and OT lose - 1 point)";
        case TableKind::football: return "European football (win - 3 points, draw - 1 point)";
    }
    return "";
}

// The head of each of the row's figures, as korvel2's row has them (standing_figures),
// and the head of the difference after F and A, where the kind has one.
std::vector<const char*> kind_columns(TableKind kind) {
    switch (kind) {
        case TableKind::nba: return {"W", "L", "%", "F", "A"};
        case TableKind::nhl: return {"W", "D", "OL", "L", "F", "A", "Points"};
        case TableKind::football: return {"W", "D", "L", "F", "A", "Points"};
    }
    return {};
}
const char* difference_head(TableKind kind) {
    return kind == TableKind::football ? "GD" : kind == TableKind::nhl ? "Diff" : nullptr;
}

// A home or away record in the kind's own columns: W-D-L, W-D-OL-L or W-L, as its row.
const char* record_head(TableKind kind) {
    return kind == TableKind::nba ? "W-L" : kind == TableKind::nhl ? "W-D-OL-L" : "W-D-L";
}
std::string record_text(TableKind kind, const TeamStanding& side) {
    std::vector<std::int64_t> figures = {side.won, side.drawn, side.lost};
    if (kind == TableKind::nhl) figures = {side.won, side.drawn, side.overtime_lost, side.lost};
    if (kind == TableKind::nba) figures = {side.won, side.lost};
    std::string text;
    for (const std::int64_t figure : figures) {
        if (!text.empty()) text.push_back('-');
        text.append(std::to_string(figure));
    }
    return text;
}

// F - A with its sign: "+12", "0", "-3".
std::string difference_text(const TeamStanding& place) {
    const std::int64_t difference = goal_difference(place);
    std::string text;
    if (difference > 0) text.push_back('+');
    text.append(std::to_string(difference));
    return text;
}

std::string run_short(const TeamStats& stats) {
    const TeamRun run = current_run(stats);
    switch (run.kind) {
        case RunKind::winning: return "Won " + std::to_string(run.games);
        case RunKind::losing: return "Lost " + std::to_string(run.games);
        case RunKind::drawing: return "Drawn " + std::to_string(run.games);
        case RunKind::none: break;
    }
    return "-";
}

void table_head(PageWriter& out, TableKind kind) {
    out.add("<h3 id=\"table-");
    out.add(table_word(kind));
    out.add("\">");
    out.add(kind_title(kind));
    out.add("</h3>\n<div class=\"scroll\"><table class=\"standings ");
    out.add(table_word(kind));
    out.add("\">\n<thead><tr><th class=\"place\" title=\"Place\">#</th><th class=\"team\">Team</th>");
    const std::vector<const char*> columns = kind_columns(kind);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // The difference stands after F and A, before the points.
        if (difference_head(kind) != nullptr && i + 1 == columns.size()) {
            out.add("<th class=\"gd\">");
            out.add(difference_head(kind));
            out.add("</th>");
        }
        out.add("<th>");
        out.add(columns[i]);
        out.add("</th>");
    }
    out.add("<th>GP</th>");
    for (const char* side : {"Home", "Away"}) {
        out.add("<th>");
        out.add(side);
        out.add(" <span class=\"cols\">");
        out.add(record_head(kind));
        out.add("</span></th>");
    }
    out.add("<th>Last 5</th><th>Run</th></tr></thead>\n<tbody>\n");
}

// The row of place `listed` (its number in the list, which links the name to its section)
// at `rank` (from 0) in the league's order.
void table_row(PageWriter& out, const SeasonData& season, TableKind kind, std::uint32_t listed, std::size_t rank) {
    const TeamStanding& place = season.places[listed];
    const TeamSeason& view = season.teams[listed];
    out.add("<tr><td class=\"place\">");
    out.number(static_cast<std::int64_t>(rank + 1));
    out.add("</td><td class=\"k team\"><a href=\"#team-");
    add_place_number(out, listed);
    out.add("\">");
    add_name(out, place.name);
    out.add("</a></td>");
    const std::vector<std::string> figures = standing_figures(kind, place);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (difference_head(kind) != nullptr && i + 1 == figures.size()) {
            out.add("<td class=\"gd\">");
            out.add(difference_text(place));
            out.add("</td>");
        }
        out.add("<td class=\"k\">");
        out.add(figures[i]);
        out.add("</td>");
    }
    out.add("<td>");
    out.number(all_games(place));
    out.add("</td><td class=\"home\">");
    out.add(record_text(kind, view.home));
    out.add("</td><td class=\"away\">");
    out.add(record_text(kind, view.away));
    out.add("</td><td class=\"last\">");
    add_last_results(out, season, view, 5);
    out.add("</td><td>");
    out.add(run_short(view.stats));
    out.add("</td></tr>\n");
}

}  // namespace

void write_standings(PageWriter& out, const SeasonData& season, const std::vector<TableKind>& kinds) {
    out.add("<section id=\"standings\">\n<h2>Standings</h2>\n");
    for (const TableKind kind : kinds) {
        table_head(out, kind);
        const std::vector<std::uint32_t> order = league_order(kind, season.places);
        for (std::size_t rank = 0; rank < order.size(); ++rank) table_row(out, season, kind, order[rank], rank);
        out.add("</tbody></table></div>\n<p class=\"ties\">");
        out.add(tie_line(kind_rules(kind)));
        out.add("</p>\n");
    }
    out.add("<p class=\"note\">");
    add_result_legend(out);
    out.add(" Home and away records count as the table counts, in its columns. korvel2's own tables order "
            "equal figures their own way; this page orders them as the leagues do.</p>\n</section>\n");
}

}  // namespace korvel::page
