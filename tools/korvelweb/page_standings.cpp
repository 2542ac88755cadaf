// The standings: the table of all teams in each kind, ordered as korvel2 orders it, with
// each team's games, home and away records, last five results and current run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "season/classify.h"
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

std::vector<const char*> kind_columns(TableKind kind) {
    switch (kind) {
        case TableKind::nba: return {"W", "L", "%", "F", "A"};
        case TableKind::nhl: return {"W", "D", "OL", "L", "F", "A", "Points"};
        case TableKind::football: return {"W", "D", "L", "F", "A", "Points"};
    }
    return {};
}

// Won-lost-drawn.
std::string record_text(const std::array<std::int64_t, 3>& record) {
    std::string t = std::to_string(record[0]);
    t.push_back('-');
    t.append(std::to_string(record[1]));
    t.push_back('-');
    t.append(std::to_string(record[2]));
    return t;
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
    out.add(kind_id(kind));
    out.add("\">");
    out.add(kind_title(kind));
    out.add("</h3>\n<div class=\"scroll\"><table class=\"standings ");
    out.add(kind_id(kind));
    out.add("\">\n<thead><tr><th class=\"team\">Team</th>");
    for (const char* column : kind_columns(kind)) {
        out.add("<th>");
        out.add(column);
        out.add("</th>");
    }
    out.add("<th>GP</th><th>Home</th><th>Away</th><th>Last 5</th><th>Run</th></tr></thead>\n<tbody>\n");
}

// The row of place `listed` (its number in the list, which links the name to its section).
void table_row(PageWriter& out, const SeasonData& season, TableKind kind, std::uint32_t listed) {
    const TeamStanding& place = season.places[listed];
    const TeamSeason& view = season.teams[listed];
    out.add("<tr><td class=\"k team\"><a href=\"#team-");
    add_place_number(out, listed);
    out.add("\">");
    add_text(out, place.name);
    out.add("</a></td>");
    for (const std::string& figure : standing_figures(kind, place)) {
        out.add("<td class=\"k\">");
        out.add(figure);
        out.add("</td>");
    }
    out.add("<td>");
    out.number(all_games(place));
    out.add("</td><td>");
    out.add(record_text(view.home));
    out.add("</td><td>");
    out.add(record_text(view.away));
    out.add("</td><td class=\"last\">");
    add_last_results(out, season, view, 5);
    out.add("</td><td>");
    out.add(run_short(view.stats));
    out.add("</td></tr>\n");
}

}  // namespace

void write_standings(PageWriter& out, const SeasonData& season) {
    out.add("<section id=\"standings\">\n<h2>Standings</h2>\n");
    for (const TableKind kind : {TableKind::nba, TableKind::nhl, TableKind::football}) {
        table_head(out, kind);
        for (const std::uint32_t listed : standings_order(kind, season.places)) table_row(out, season, kind, listed);
        out.add("</tbody></table></div>\n");
    }
    out.add("<p class=\"note\">Home and away records are won-lost-drawn by the score, as each team's "
            "statistics count them; OT marks a game decided in overtime.</p>\n</section>\n");
}

}  // namespace korvel::page
