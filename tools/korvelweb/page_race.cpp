// The race: one chart a kind of each place's figure after the game days of the season
// (SeasonData::race), a line and a key entry a team, as inline SVG.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/korvelweb/page_parts.h"

namespace korvel::page {

namespace {

constexpr int CHART_WIDTH = 800;
constexpr int PLOT_LEFT = 56;
constexpr int PLOT_RIGHT = 780;
constexpr int PLOT_TOP = 16;
constexpr int PLOT_BOTTOM = 300;
constexpr int LEGEND_TOP = 350;
constexpr int LEGEND_ROW = 28;

std::string colour_of(std::size_t i, std::size_t n) {
    const std::size_t hue = n == 0 ? 0 : (i * 360 / n + (i % 2) * 180) % 360;
    const int light = i % 3 == 0 ? 38 : i % 3 == 1 ? 48 : 30;
    return "hsl(" + std::to_string(hue) + ",72%," + std::to_string(light) + "%)";
}

double race_value(TableKind kind, const TeamStanding& place) {
    switch (kind) {
        case TableKind::nba: {
            const std::int64_t shown = shown_games(place);
            return shown == 0 ? 0.0 : 100.0 * static_cast<double>(place.won) / static_cast<double>(shown);
        }
        case TableKind::nhl: return static_cast<double>(nhl_points(place));
        case TableKind::football: return static_cast<double>(football_points(place));
    }
    return 0.0;
}

// The figures of every place after each point of the race, in season order.
struct Race {
    std::vector<std::size_t> day_of_point;                   // index into season.days of each point
    std::array<std::vector<std::vector<double>>, 3> values;  // kind, place, point
};

Race race_values(const SeasonData& season) {
    Race race;
    race.day_of_point = season.race_days;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto kind = static_cast<TableKind>(k);
        race.values[k].assign(season.places.size(), {});
        for (const std::vector<TeamStanding>& point : season.race) {
            for (std::size_t i = 0; i < point.size(); ++i) race.values[k][i].push_back(race_value(kind, point[i]));
        }
    }
    return race;
}

long x_of(std::size_t point, std::size_t points) {
    if (points <= 1) return PLOT_LEFT;
    return PLOT_LEFT + static_cast<long>(point * static_cast<std::size_t>(PLOT_RIGHT - PLOT_LEFT) / (points - 1));
}
long y_of(double value, double top) { return PLOT_BOTTOM - std::lround(value * (PLOT_BOTTOM - PLOT_TOP) / top); }

// The top of the scale: 100 for a percentage, else the highest figure (at least 1).
double race_top(TableKind kind, const std::vector<std::vector<double>>& lines) {
    double top = kind == TableKind::nba ? 100.0 : 1.0;
    for (const auto& line : lines)
        for (double v : line) top = std::max(top, v);
    return top;
}

void race_axes(PageWriter& out, const SeasonData& season, TableKind kind, const Race& values, double top,
               long height) {
    out.add("<rect x=\"0\" y=\"0\" width=\"800\" height=\"");
    out.number(height);
    out.add("\" fill=\"#fff\"/>");
    out.add("<line class=\"axis\" x1=\"56\" y1=\"300\" x2=\"780\" y2=\"300\"/>"
            "<line class=\"axis\" x1=\"56\" y1=\"16\" x2=\"56\" y2=\"300\"/>");
    out.add("<text class=\"tick\" x=\"50\" y=\"300\" text-anchor=\"end\">0</text><text class=\"tick\" x=\"50\" "
            "y=\"30\" text-anchor=\"end\">");
    out.add(kind == TableKind::nba ? "100" : std::to_string(std::lround(top)));
    out.add("</text>");
    if (!values.day_of_point.empty()) {
        const SeasonDay& first = season.days[values.day_of_point.front()];
        const SeasonDay& last = season.days[values.day_of_point.back()];
        out.add("<text class=\"tick\" x=\"56\" y=\"324\">");
        out.add(date_text(first.day, first.month));
        out.add("</text><text class=\"tick\" x=\"780\" y=\"324\" text-anchor=\"end\">");
        out.add(date_text(last.day, last.month));
        out.add("</text>");
    }
    out.add("\n");
}

// One team's line, with a dot and its name at the end.
void race_line(PageWriter& out, const std::vector<double>& line, std::size_t points, double top,
               const std::string& colour, const std::string& team_name) {
    out.add("<polyline stroke=\"");
    out.add(colour);
    out.add("\" points=\"");
    for (std::size_t p = 0; p < line.size(); ++p) {
        if (p != 0) out.add(" ");
        out.number(x_of(p, points));
        out.add(",");
        out.number(y_of(line[p], top));
    }
    const long end_x = x_of(line.size() - 1, points);
    const long end_y = y_of(line.back(), top);
    out.add("\"/><circle r=\"4\" fill=\"");
    out.add(colour);
    out.add("\" cx=\"");
    out.number(end_x);
    out.add("\" cy=\"");
    out.number(end_y);
    out.add("\"/><text class=\"end\" text-anchor=\"end\" fill=\"");
    out.add(colour);
    out.add("\" x=\"");
    out.number(end_x - 6);
    out.add("\" y=\"");
    out.number(end_y - 8);
    out.add("\">");
    out.add(team_name);
    out.add("</text>");
}

// The team's entry in the legend, two to a row under the chart.
void race_key(PageWriter& out, std::size_t i, const std::string& colour, const std::string& team_name) {
    const long key_x = 10 + static_cast<long>(i % 2) * 400;
    const long key_y = LEGEND_TOP + static_cast<long>(i / 2) * LEGEND_ROW;
    out.add("<g class=\"key\"><rect width=\"22\" height=\"12\" fill=\"");
    out.add(colour);
    out.add("\" x=\"");
    out.number(key_x);
    out.add("\" y=\"");
    out.number(key_y - 14);
    out.add("\"/><text x=\"");
    out.number(key_x + 30);
    out.add("\" y=\"");
    out.number(key_y);
    out.add("\">");
    out.add(team_name);
    out.add("</text></g>");
}

void race_caption(PageWriter& out, TableKind kind, std::size_t points, std::size_t game_days) {
    switch (kind) {
        case TableKind::nba: out.add("NBA: percentage of wins after each game day"); break;
        case TableKind::nhl: out.add("NHL: points after each game day"); break;
        case TableKind::football: out.add("European football: points after each game day"); break;
    }
    if (points != 0 && points < game_days) {
        out.add(" (");
        out.number(static_cast<std::int64_t>(points));
        out.add(" of ");
        out.number(static_cast<std::int64_t>(game_days));
        out.add(" game days, evenly spread, the last one included)");
    }
}

void race_chart(PageWriter& out, const SeasonData& season, TableKind kind, const Race& values) {
    const std::vector<std::vector<double>>& lines = values.values[static_cast<std::size_t>(kind)];
    const std::size_t points = values.day_of_point.size();
    const std::size_t teams = season.places.size();
    const long height = LEGEND_TOP + static_cast<long>((teams + 1) / 2) * LEGEND_ROW;
    const double top = race_top(kind, lines);
    out.add("<figure id=\"race-");
    out.add(kind_id(kind));
    out.add("\"><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ");
    out.number(CHART_WIDTH);
    out.add(" ");
    out.number(height);
    out.add("\" role=\"img\" aria-labelledby=\"race-");
    out.add(kind_id(kind));
    out.add("-caption\">\n");
    race_axes(out, season, kind, values, top, height);
    for (std::size_t i = 0; i < teams; ++i) {
        const std::string colour = colour_of(i, teams);
        const std::string team_name = html_text(season.places[i].name);
        out.add("<g class=\"line\"><title>");
        out.add(team_name);
        out.add("</title>");
        if (!lines[i].empty()) race_line(out, lines[i], points, top, colour, team_name);
        race_key(out, i, colour, team_name);
        out.add("</g>\n");
    }
    out.add("</svg><figcaption id=\"race-");
    out.add(kind_id(kind));
    out.add("-caption\">");
    race_caption(out, kind, points, season.game_days);
    out.add(". Point at a line or a name to bring it forward.</figcaption></figure>\n");
}

}  // namespace

void write_race(PageWriter& out, const SeasonData& season) {
    out.add("<section id=\"race\" class=\"race\">\n<h2>The race</h2>\n");
    const Race values = race_values(season);
    for (std::size_t k = 0; k < 3; ++k) race_chart(out, season, static_cast<TableKind>(k), values);
    out.add("</section>\n");
}

}  // namespace korvel::page
