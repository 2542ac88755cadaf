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

// The head of a home or away record: the heads of its figures' columns, "W-D-OL-L".
std::string record_head(const TableKindInfo& info) {
    std::string head;
    for (const Figure figure : info.record) {
        for (const KindColumn& column : info.columns) {
            if (column.figure != figure) continue;
            if (!head.empty()) head.push_back('-');
            head.append(column.head);
        }
    }
    return head;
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
    const TableKindInfo& info = table_kind(kind);
    out.add("<h3 id=\"table-");
    out.add(info.word);
    out.add("\">");
    out.add(info.title);
    out.add("</h3>\n<div class=\"scroll\"><table class=\"standings ");
    out.add(info.word);
    out.add("\">\n<thead><tr><th class=\"place\" title=\"Place\">#</th><th class=\"team\">Team</th>");
    for (std::size_t i = 0; i < info.columns.size(); ++i) {
        // The difference stands after F and A, before the points.
        if (info.difference_head != nullptr && i + 1 == info.columns.size()) {
            out.add("<th class=\"gd\">");
            out.add(info.difference_head);
            out.add("</th>");
        }
        out.add("<th>");
        out.add(info.columns[i].head);
        out.add("</th>");
    }
    out.add("<th>GP</th>");
    for (const char* side : {"Home", "Away"}) {
        out.add("<th>");
        out.add(side);
        out.add(" <span class=\"cols\">");
        out.add(record_head(info));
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
        if (table_kind(kind).difference_head != nullptr && i + 1 == figures.size()) {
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
