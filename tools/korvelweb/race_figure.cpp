// The race of the kind's figure: each team's points (NBA: % of games won) after every
// point of the race, on an axis of round steps, with the final leader's line marked and
// each line's figure and name at its end, moved apart where they would overlap.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/korvelweb/html_text.h"
#include "tools/korvelweb/page_options.h"
#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/race_chart.h"

namespace korvel::page {

namespace {

constexpr long FIGURE_TOP = 30;
constexpr long LABEL_GAP = 16;   // between the centres of two names at the end
constexpr long FIGURE_ROW = 22;  // the plot is as high as the places chart
constexpr long FIGURE_PLOT_LEAST = 360;

struct FigureAxis {
    std::int64_t top = 1;
    std::int64_t step = 1;
    long bottom = FIGURE_TOP + FIGURE_PLOT_LEAST;  // of the plot
    long y_of(double value) const {
        return bottom - std::lround(value * static_cast<double>(bottom - FIGURE_TOP) / static_cast<double>(top));
    }
};

FigureAxis figure_axis(const KindRace& race, std::size_t teams) {
    FigureAxis axis;
    axis.bottom = FIGURE_TOP + std::max(FIGURE_PLOT_LEAST, static_cast<long>(teams) * FIGURE_ROW);
    if (table_kind(race.kind).order_key == OrderKey::win_share) {  // a share: 0 to 100 %
        axis.top = 100;
        axis.step = 20;
        return axis;
    }
    double most = 1.0;
    for (const std::vector<double>& line : race.figure) {
        for (const double figure : line) most = std::max(most, figure);
    }
    const auto top = static_cast<std::int64_t>(std::ceil(most));
    axis.step = round_step(top);
    axis.top = (top + axis.step - 1) / axis.step * axis.step;
    return axis;
}

void write_steps(PageWriter& out, const FigureAxis& axis, TableKind kind) {
    out.add("<text class=\"tick\" text-anchor=\"end\" x=\"");
    out.number(PLOT_LEFT - 8);
    out.add("\" y=\"");
    out.number(FIGURE_TOP - 14);
    out.add("\">");
    out.add(table_kind(kind).race_head);
    out.add("</text>");
    for (std::int64_t value = 0; value <= axis.top; value += axis.step) {
        const long y = axis.y_of(static_cast<double>(value));
        out.add("<line class=\"grid\" x1=\"");
        out.number(PLOT_LEFT);
        out.add("\" y1=\"");
        out.number(y);
        out.add("\" x2=\"");
        out.number(PLOT_RIGHT);
        out.add("\" y2=\"");
        out.number(y);
        out.add("\"/><text class=\"tick step\" text-anchor=\"end\" x=\"");
        out.number(PLOT_LEFT - 8);
        out.add("\" y=\"");
        out.number(y + 4);
        out.add("\">");
        out.number(value);
        out.add("</text>");
    }
    out.add("\n");
}

// Where the name of each rank stands at the end: at its line's end, moved down past the
// names above it, then up where that took the last ones below the plot.
std::vector<long> label_places(const KindRace& race, const FigureAxis& axis) {
    std::vector<long> at;
    for (const std::uint32_t place : race.final_order) {
        const long wanted = axis.y_of(race.figure[place].back());
        at.push_back(at.empty() ? wanted : std::max(wanted, at.back() + LABEL_GAP));
    }
    for (std::size_t r = at.size(); r-- > 0;) {
        const long lowest = r + 1 == at.size() ? axis.bottom : at[r + 1] - LABEL_GAP;
        at[r] = std::min(at[r], lowest);
    }
    return at;
}

void figure_line(PageWriter& out, const SeasonData& season, const KindRace& race, const FigureAxis& axis,
                 const std::string& chart_id, std::size_t rank, long label_y) {
    const std::uint32_t place = race.final_order[rank];
    const std::vector<double>& figures = race.figure[place];
    const std::string colour = team_colour(rank);
    open_team_line(out, chart_id, rank, place, html_text(season.places[place].name));
    std::vector<long> ys(figures.size());
    for (std::size_t p = 0; p < figures.size(); ++p) ys[p] = axis.y_of(figures[p]);
    team_polyline(out, rank, race.x, ys);
    const long end_y = axis.y_of(figures.back());
    out.add("<line class=\"join\" stroke=\"");
    out.add(colour);
    out.add("\" x1=\"");
    out.number(race.x.back());
    out.add("\" y1=\"");
    out.number(end_y);
    out.add("\" x2=\"");
    out.number(PLOT_RIGHT + 4);
    out.add("\" y2=\"");
    out.number(label_y);
    out.add("\"/><circle r=\"4\" fill=\"");
    out.add(colour);
    out.add("\" cx=\"");
    out.number(race.x.back());
    out.add("\" cy=\"");
    out.number(end_y);
    out.add("\"/><text class=\"place\" text-anchor=\"end\" x=\"");
    out.number(PLOT_RIGHT + 50);
    out.add("\" y=\"");
    out.number(label_y + 4);
    out.add("\">");
    out.add(race_figure_text(race.kind, season.places[place]));
    out.add("</text><text class=\"name end\" x=\"");
    out.number(PLOT_RIGHT + 56);
    out.add("\" y=\"");
    out.number(label_y + 4);
    out.add("\">");
    out.add(chart_name(season.places[place].name));
    out.add("</text></g>\n");
}

}  // namespace

void write_figure_chart(PageWriter& out, const SeasonData& season, const KindRace& race, const RaceCalendar& calendar) {
    const std::size_t teams = season.places.size();
    const FigureAxis axis = figure_axis(race, teams);
    const std::string id = std::string("race-") + table_word(race.kind) + "-figure";
    open_chart(out, id, "figure", axis.bottom + AXIS_ROOM);
    write_steps(out, axis, race.kind);
    calendar.write_months(out, FIGURE_TOP, axis.bottom);
    const std::vector<long> labels = label_places(race, axis);
    for (std::size_t rank = teams; rank-- > 0;) figure_line(out, season, race, axis, id, rank, labels[rank]);
    follow_copies(out, id, teams);
    open_caption(out, id);
    out.add(table_kind(race.kind).race_caption);
    out.add(
        "; the line of the leader at the end is the thickest, and each team's final figure stands before "
        "its name. Point at a line or a name to bring it forward; the team you follow is drawn over the others.");
    // The page knows no date an adjustment was made: the lines count the games alone.
    if (!page_adjustments(season, race.kind).empty())
        out.add(" Points won in the games, without the league's adjustments.");
    out.add("</figcaption></figure>\n");
}

}  // namespace korvel::page
