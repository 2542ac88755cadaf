// The race of places: each team's place in the table after every point of the race, 1 at
// the top, with its name at both ends of its line and its final place (a bump chart).
#include <cstdint>
#include <string>
#include <vector>

#include "tools/korvelweb/html_text.h"
#include "tools/korvelweb/page_options.h"
#include "tools/korvelweb/race_chart.h"

namespace korvel::page {

namespace {

constexpr long ROW = 22;  // a place's height
constexpr long PLACES_TOP = 12;

long y_of_rank(std::uint32_t rank) { return PLACES_TOP + static_cast<long>(rank) * ROW + ROW / 2; }

// A thin line in the team's colour from a name to the end of the line it names.
void join(PageWriter& out, const std::string& colour, long x1, long x2, long y) {
    out.add("<line class=\"join\" stroke=\"");
    out.add(colour);
    out.add("\" x1=\"");
    out.number(x1);
    out.add("\" y1=\"");
    out.number(y);
    out.add("\" x2=\"");
    out.number(x2);
    out.add("\" y2=\"");
    out.number(y);
    out.add("\"/>");
}

void end_dot(PageWriter& out, const std::string& colour, long x, long y) {
    out.add("<circle r=\"4\" fill=\"");
    out.add(colour);
    out.add("\" cx=\"");
    out.number(x);
    out.add("\" cy=\"");
    out.number(y);
    out.add("\"/>");
}

void label(PageWriter& out, const char* attributes, long x, long y, const std::string& text) {
    out.add("<text ");
    out.add(attributes);
    out.add(" x=\"");
    out.number(x);
    out.add("\" y=\"");
    out.number(y);
    out.add("\">");
    out.add(text);
    out.add("</text>");
}

// The line of `place`, which ends at `rank`.
void places_line(PageWriter& out, const SeasonData& season, const KindRace& race, const std::string& chart_id,
                 std::uint32_t place, std::size_t rank) {
    const std::vector<std::uint32_t>& ranks = race.rank[place];
    const std::string colour = team_colour(rank);
    const std::string name = chart_name(season.places[place].name);
    const long first_y = y_of_rank(ranks.front());
    const long last_y = y_of_rank(ranks.back());
    open_team_line(out, chart_id, rank, place, html_text(season.places[place].name));
    join(out, colour, PLOT_LEFT - 4, race.x.front(), first_y);
    join(out, colour, race.x.back(), PLOT_RIGHT + 4, last_y);
    std::vector<long> ys(ranks.size());
    for (std::size_t p = 0; p < ranks.size(); ++p) ys[p] = y_of_rank(ranks[p]);
    team_polyline(out, rank, race.x, ys);
    end_dot(out, colour, race.x.front(), first_y);
    end_dot(out, colour, race.x.back(), last_y);
    label(out, "class=\"name start\" text-anchor=\"end\"", PLOT_LEFT - 8, first_y + 4, name);
    label(out, "class=\"place\" text-anchor=\"end\"", PLOT_RIGHT + 34, last_y + 4, std::to_string(rank + 1));
    label(out, "class=\"name end\"", PLOT_RIGHT + 40, last_y + 4, name);
    out.add("</g>\n");
}

}  // namespace

void write_places_chart(PageWriter& out, const SeasonData& season, const KindRace& race, const RaceCalendar& calendar) {
    const std::size_t teams = season.places.size();
    const long bottom = PLACES_TOP + static_cast<long>(teams) * ROW;
    const std::string id = std::string("race-") + table_word(race.kind);
    open_chart(out, id, "places", bottom + AXIS_ROOM);
    calendar.write_months(out, PLACES_TOP, bottom);
    // The first place's line last, so that it is drawn over the others.
    for (std::size_t rank = teams; rank-- > 0;) places_line(out, season, race, id, race.final_order[rank], rank);
    follow_copies(out, id, teams);
    open_caption(out, id);
    out.add(
        "Place in the table after each game day, 1 at the top; the days stand as far apart as their dates, "
        "and teams yet to play stand as they go on to place. Each line has the colour of its team's final "
        "place. Point at a line or a name to bring it forward; the team you follow is drawn over the others.");
    out.add("</figcaption></figure>\n");
}

}  // namespace korvel::page
