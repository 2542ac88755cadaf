// The race: for each kind shown, two charts over the season's calendar (race_chart.h),
// the teams' places and the kind's figure, one shown at a time by a pair of radio
// buttons and the style sheet (no script); both are printed.
#include <cstdint>
#include <string>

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

}  // namespace

void write_race(PageWriter& out, const SeasonData& season, const std::vector<TableKind>& kinds) {
    out.add("<section id=\"race\" class=\"race\">\n<h2>The race</h2>\n");
    const RaceCalendar calendar(season.order, season.days);
    for (const TableKind kind : kinds) kind_race_block(out, season, kind, calendar);
    out.add("</section>\n");
}

}  // namespace korvel::page
