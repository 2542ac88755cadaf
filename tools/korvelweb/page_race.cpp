// The race: for each kind shown, two charts over the season's calendar (race_chart.h),
// the teams' places and the kind's figure, one shown at a time by a pair of radio
// buttons and the style sheet (no script); both are printed. Above them a fan picks a
// team to follow, by a radio button of its own: the style sheet draws that team's lines
// thick, with their names in bold, over every other line of every chart.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/race_chart.h"

namespace korvel::page {

namespace {

void chart_switch(PageWriter& out, TableKind kind) {
    for (const bool places : {true, false}) {
        const char* chart = places ? "places" : "figure";
        out.add("<input type=\"radio\" class=\"show-");
        out.add(chart);
        out.add("\" name=\"race-");
        out.add(table_word(kind));
        out.add("\" id=\"race-");
        out.add(table_word(kind));
        out.add("-");
        out.add(chart);
        out.add(places ? "-tab\" checked><label for=\"race-" : "-tab\"><label for=\"race-");
        out.add(table_word(kind));
        out.add("-");
        out.add(chart);
        out.add("-tab\">");
        out.add(places ? "Places" : table_kind(kind).race_head);
        out.add("</label>");
    }
    out.add("\n");
}

void kind_race_block(PageWriter& out, const SeasonData& season, TableKind kind, const RaceCalendar& calendar) {
    out.add("<div class=\"race-kind\" id=\"race-");
    out.add(table_word(kind));
    out.add("-charts\">\n<h3>");
    out.add(table_kind(kind).name);
    out.add("</h3>\n");
    if (season.race.empty() || season.places.empty()) {
        out.add("<p>No game days yet.</p>\n</div>\n");
        return;
    }
    if (season.race.size() < season.game_days) {
        out.add("<p class=\"note\">");
        out.number(static_cast<std::int64_t>(season.race.size()));
        out.add(" of ");
        out.number(static_cast<std::int64_t>(season.game_days));
        out.add(" game days, evenly spread, the last one included.</p>\n");
    }
    chart_switch(out, kind);
    const KindRace race = kind_race(season, kind, calendar);
    write_places_chart(out, season, race, calendar);
    write_figure_chart(out, season, race, calendar);
    out.add("</div>\n");
}

bool has_lines(const SeasonData& season) { return !season.race.empty() && !season.places.empty(); }

// "None", then every team by name: a radio button "follow-<place + 1>" each.
void follow_picker(PageWriter& out, const SeasonData& season) {
    std::vector<std::uint32_t> by_name(season.places.size());
    std::iota(by_name.begin(), by_name.end(), 0u);
    std::stable_sort(by_name.begin(), by_name.end(), [&season](std::uint32_t a, std::uint32_t b) {
        return season.places[a].name < season.places[b].name;
    });
    out.add(
        "<fieldset class=\"follow\"><legend>Follow a team</legend>"
        "<input type=\"radio\" name=\"follow\" class=\"none\" id=\"follow-none\" checked>"
        "<label for=\"follow-none\">None</label>");
    for (const std::uint32_t place : by_name) {
        out.add("<input type=\"radio\" name=\"follow\" id=\"follow-");
        add_place_number(out, place);
        out.add("\"><label for=\"follow-");
        add_place_number(out, place);
        out.add("\">");
        add_name(out, season.places[place].name);
        out.add("</label>");
    }
    out.add("</fieldset>\n");
}

// The selector of the lines (and their copies) of the team of `place` while it is followed.
void followed(PageWriter& out, std::size_t place) {
    out.add("#race:has(#follow-");
    add_place_number(out, place);
    out.add(":checked) .t");
    add_place_number(out, place);
}

}  // namespace

// The rule sets custom properties, which the line's parts read (season_page.cpp's style
// sheet): a copy drawn by <use> takes the document's rules only within itself, so it gets
// the followed look by inheriting them from its <use>.
void write_follow_style(PageWriter& out, const SeasonData& season) {
    if (!has_lines(season)) return;
    for (std::size_t place = 0; place < season.places.size(); ++place) {
        out.add(place == 0 ? "" : ",");
        followed(out, place);
    }
    out.add("{display:inline;opacity:1;--line:7;--join:2;--weight:700;--halo:3px}\n");
}

void write_race(PageWriter& out, const SeasonData& season, const std::vector<TableKind>& kinds) {
    out.add("<section id=\"race\" class=\"race\">\n<h2>The race</h2>\n");
    if (has_lines(season)) follow_picker(out, season);
    const RaceCalendar calendar(season.order, season.days);
    for (const TableKind kind : kinds) kind_race_block(out, season, kind, calendar);
    out.add("</section>\n");
}

}  // namespace korvel::page
