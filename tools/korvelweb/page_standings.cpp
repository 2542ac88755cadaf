// The standings: the table of all teams in each kind chosen, ordered as its league orders
// it (season/league_order.h), with each team's place, games, goal difference, home and
// away records, last five results and current run. korvel2's own tables keep their order.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "season/league_order.h"
#include "season/league_table.h"
#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/page_rest.h"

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

// The column of the figure the table ranks by: the points, or the NBA's %.
bool is_key_column(const KindColumn& column) {
    return column.figure == Figure::points || column.figure == Figure::win_percent;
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

void table_head(PageWriter& out, TableKind kind, bool rest) {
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
        out.add(is_key_column(info.columns[i]) ? "<th class=\"pts\">" : "<th>");
        out.add(info.columns[i].head);
        out.add("</th>");
    }
    out.add("<th class=\"gp\">GP</th>");
    if (rest) {
        out.add(
            "<th class=\"left\" title=\"Games left\">Left</th><th class=\"most\" title=\"The most points "
            "still possible\">Most</th><th class=\"places\" title=\"Best and worst final place not ruled "
            "out\">Places</th><th class=\"mark\"></th>");
    }
    for (const char* side : {"Home", "Away"}) {
        out.add("<th>");
        out.add(side);
        out.add(" <span class=\"cols\">");
        out.add(record_head(info));
        out.add("</span></th>");
    }
    out.add("<th>Last 5</th><th>Run</th></tr></thead>\n<tbody>\n");
}

// The place column of entry `rank` of the table: its place, with "=" where the rules
// leave it shared.
void add_place_cell(PageWriter& out, const LeagueTable& table, std::size_t rank) {
    const Shared shared = table.shared[rank];
    out.add(shared == Shared::no ? "<tr><td class=\"place\">"
            : shared == Shared::play_off
                ? "<tr class=\"level\"><td class=\"place\" title=\"Level: a play-off decides\">"
                : "<tr class=\"level\"><td class=\"place\" title=\"Level on every step of the rules\">");
    out.number(static_cast<std::int64_t>(table.place[rank]) + 1);
    if (shared != Shared::no) out.add("=");
    out.add("</td>");
}

// The points with their adjustment: "40<sup class="adj" title="8 points deducted">-8</sup>".
void add_adjusted_points(PageWriter& out, TableKind kind, const TeamStanding& place, std::int64_t adjustment) {
    out.number(adjusted_points(kind, place, adjustment));
    if (adjustment == 0) return;
    out.add("<sup class=\"adj\" title=\"");
    out.number(adjustment < 0 ? -adjustment : adjustment);
    out.add(adjustment < 0 ? " points deducted\">" : " points added\">");
    if (adjustment > 0) out.add("+");
    out.number(adjustment);
    out.add("</sup>");
}

// A proved place, or "?" where the proof ran out of time.
void add_proved_place(PageWriter& out, const ProvedPlace& place) {
    if (place.proved) out.number(static_cast<std::int64_t>(place.place));
    else out.add("<span title=\"not proved\">?</span>");
}

// Games left, the most points possible, the best and worst place and the proved mark.
void add_rest_cells(PageWriter& out, const KindRest& rest, const LeagueRules& rules, std::size_t teams,
                    std::uint32_t listed) {
    const PlaceRange& range = rest.range[listed];
    out.add("<td class=\"left\">");
    out.number(rest.left[listed]);
    out.add("</td><td class=\"most\">");
    out.number(rest.most[listed]);
    out.add("</td><td class=\"places\">");
    add_proved_place(out, range.best);
    if (!(range.best.proved && range.worst.proved && range.best.place == range.worst.place)) {
        out.add("–");
        add_proved_place(out, range.worst);
    }
    const char* mark = proved_mark(range, rules, teams);
    out.add("</td><td class=\"mark ");
    out.add(mark);
    out.add("\">");
    out.add(mark);
    out.add("</td>");
}

// The row of entry `rank` of the table: the place `listed` (its number in the list, which
// links the name to its section).
void table_row(PageWriter& out, const SeasonData& season, TableKind kind, const LeagueTable& table, std::size_t rank,
               const std::vector<std::int64_t>& adjustments, const KindRest* rest) {
    const std::uint32_t listed = table.order[rank];
    const TeamStanding& place = season.places[listed];
    const TeamSeason& view = season.teams[listed];
    add_place_cell(out, table, rank);
    out.add("<td class=\"k team\"><a href=\"#team-");
    add_place_number(out, listed);
    out.add("\">");
    add_name(out, place.name);
    out.add("</a></td>");
    const std::vector<std::string> figures = standing_figures(kind, place);
    const bool adjusted = !adjustments.empty() && kind != TableKind::nba;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const bool key = is_key_column(table_kind(kind).columns[i]);
        const bool points = key && kind != TableKind::nba;
        if (table_kind(kind).difference_head != nullptr && i + 1 == figures.size()) {
            out.add("<td class=\"gd\">");
            out.add(difference_text(place));
            out.add("</td>");
        }
        out.add(key ? "<td class=\"k pts\">" : "<td class=\"k\">");
        if (points && adjusted) add_adjusted_points(out, kind, place, adjustments[listed]);
        else out.add(figures[i]);
        out.add("</td>");
    }
    out.add("<td class=\"gp\">");
    out.number(all_games(place));
    out.add("</td>");
    if (rest != nullptr) add_rest_cells(out, *rest, page_rules(season, kind), season.places.size(), listed);
    out.add("<td class=\"home\">");
    out.add(record_text(kind, view.sides.home));
    out.add("</td><td class=\"away\">");
    out.add(record_text(kind, view.sides.away));
    out.add("</td><td class=\"last\">");
    add_last_results(out, season, view, 5);
    out.add("</td><td>");
    out.add(run_short(view.stats));
    out.add("</td></tr>\n");
}

// Under a table whose points are adjusted: every adjustment, in the table's order.
void adjustments_line(PageWriter& out, const SeasonData& season, const LeagueTable& table,
                      const std::vector<std::int64_t>& adjustments) {
    bool any = false;
    for (const std::uint32_t listed : table.order) {
        if (adjustments[listed] == 0) continue;
        out.add(any ? "; " : "<p class=\"adjusted\">Points adjusted by the league: ");
        any = true;
        add_name(out, season.places[listed].name);
        out.add(" ");
        if (adjustments[listed] > 0) out.add("+");
        out.number(adjustments[listed]);
    }
    if (any) out.add(".</p>\n");
}

// What season.cfg says that the page cannot use.
void facts_warnings(PageWriter& out, const SeasonData& season) {
    if (!season.league.unknown_name.empty()) {
        out.add("<p class=\"warning\">season.cfg names the league ");
        add_name(out, season.league.unknown_name);  // a name from a file: isolated like a team's
        out.add(", which korvelweb has no rules for: the tables keep their own order.</p>\n");
    }
    for (const PointAdjustment& adjustment : adjustments_of_no_place(season.facts, season.places)) {
        out.add("<p class=\"warning\">season.cfg adjusts the points of ");
        add_name(out, adjustment.team);
        out.add(", which teamlist.lst does not list.</p>\n");
    }
}

}  // namespace

void write_standings(PageWriter& out, const SeasonData& season, const std::vector<TableKind>& kinds) {
    out.add("<section id=\"standings\">\n<h2>Standings</h2>\n");
    facts_warnings(out, season);
    for (const TableKind kind : kinds) {
        const std::optional<KindRest> rest =
            season.fixtures.empty() ? std::nullopt : std::optional<KindRest>(kind_rest(season, kind));
        table_head(out, kind, rest.has_value());
        const LeagueTable table = ranked_table(season, kind, season.places, season.league_games.size());
        const std::vector<std::int64_t> adjustments = page_adjustments(season, kind);
        for (std::size_t rank = 0; rank < table.order.size(); ++rank)
            table_row(out, season, kind, table, rank, adjustments, rest ? &*rest : nullptr);
        out.add("</tbody></table></div>\n<p class=\"ties\">");
        out.add(tie_line(page_rules(season, kind)));
        out.add("</p>\n");
        if (rest) {
            out.add(
                "<p class=\"note\">Places: the best and worst final place not ruled out, over every result of "
                "the games still to play; a place outside it is proved impossible, one inside it only not ruled "
                "out (\"?\": not proved within 1 s). \"champions\", \"clinched\" (cannot go down) and "
                "\"relegated\" stand only where proved.</p>\n");
        }
        if (!adjustments.empty()) adjustments_line(out, season, table, adjustments);
    }
    out.add("<p class=\"note\">");
    add_result_legend(out);
    out.add(
        " Home and away records count as the table counts, in its columns. korvel2's own tables order "
        "equal figures their own way; this page orders them as the leagues do.</p>\n</section>\n");
}

}  // namespace korvel::page
