// The pieces of the race's charts (page_race.cpp): the season's calendar as their x axis,
// each team's place and figure after every point of the race, its colour, and the round
// steps of a figure's axis. Both charts of a kind share their width and x axis, and are
// drawn at their size in CSS pixels: where the page is narrower they scroll sideways, so
// that their text stays as large as the page's own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season/season_order.h"
#include "season/standings.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"

namespace korvel::page {

constexpr long CHART_WIDTH = 1060;
constexpr long PLOT_LEFT = 196;   // the names at the start of the lines stand to the left of it
constexpr long PLOT_RIGHT = 812;  // the places, figures and names at the end stand to the right of it
constexpr long AXIS_ROOM = 34;    // under the plot: the months' labels

// The colours of the palette: a team of up to this many places has a colour of its own.
constexpr std::size_t PALETTE_SIZE = 32;

// The colour of the team at `rank` (from 0) in the final table: hue rank * 11 * 360 / 32,
// so that neighbours in the table stand some 124 degrees apart and all 32 hues differ,
// and two lightnesses by turns. Past the palette the colours come round again.
std::string team_colour(std::size_t rank);
// The dashes that tell apart the lines of ranks that share a colour: none within the
// palette, then a pattern for each round of it ("" for a solid line).
const char* team_dashes(std::size_t rank);

// The step of a figure axis from 0 to `top`: 1, 2 or 5 times a power of ten, the least
// that needs at most `ticks` steps.
std::int64_t round_step(std::int64_t top, std::int64_t ticks = 5);

// A name as a chart's label shows it: at most 24 characters (the rest as "..."), escaped,
// in a <tspan> that isolates it (unicode-bidi), so that no character of the name reorders
// what stands beside it in the label.
std::string chart_name(std::string_view name);

// The season's calendar from the first day of the month of its first day to the last day
// of the month of its last day, month by month in season order: a date's x is its count
// of days from the start, so that a break of three months takes the room of three months.
// A month outside 1 to 12 (only a damaged file has one) gets a block of its own after the
// season's months, and a day outside its month stands on the month's first or last day.
class RaceCalendar {
public:
    RaceCalendar(const SeasonOrder& order, const std::vector<SeasonDay>& days);

    long day_count(std::int8_t day, std::int8_t month) const;
    long x_of(std::int8_t day, std::int8_t month) const;
    // A tick and a line across the plot at the start of every month, its name under the
    // plot, and the end of the last month.
    void write_months(PageWriter& out, long plot_top, long plot_bottom) const;

private:
    struct Month {
        std::int8_t month = 0;
        long first = 0;  // days before it
        long length = 0;
    };
    long x_of_count(long count) const;

    std::vector<Month> months_;
    std::array<std::int16_t, 256> month_block_{};  // by the month's byte: its number in months_, or -1
    long days_ = 1;
};

// One kind's race: for every place, its rank (from 0) and its figure after each point.
struct KindRace {
    TableKind kind = TableKind::football;
    std::vector<long> x;                           // of each point
    std::vector<std::vector<std::uint32_t>> rank;  // place, point
    std::vector<std::vector<double>> figure;       // place, point: points, or % won for NBA
    std::vector<std::uint32_t> final_order;        // the places in the order of the last point
};

// The race of `kind`: each point's places in the table's order, except that teams that
// have played no game yet and have the same adjustment (level on every step of any rules,
// which leaves them to their names) stand in the order they take at the next point: the
// first day's names on the left stand as the teams go on to place, not by name.
KindRace kind_race(const SeasonData& season, TableKind kind, const RaceCalendar& calendar);

// The two charts of a kind: the places (1 at the top) and the figure.
void write_places_chart(PageWriter& out, const SeasonData& season, const KindRace& race, const RaceCalendar& calendar);
void write_figure_chart(PageWriter& out, const SeasonData& season, const KindRace& race, const RaceCalendar& calendar);

// A chart's figure, its scrolling box and its SVG of `height`; then the end of the SVG and
// the start of its caption, which the chart writes and closes with "</figcaption></figure>".
void open_chart(PageWriter& out, const std::string& id, const char* figure_class, long height);
void open_caption(PageWriter& out, const std::string& id);

// The points of a polyline, "x,y" each, blank between them.
void add_points(PageWriter& out, const std::vector<long>& xs, const std::vector<long>& ys);

// A team's polyline in its colour (and dashes, past the palette) through the points.
void team_polyline(PageWriter& out, std::size_t rank, const std::vector<long>& xs, const std::vector<long>& ys);

// The start of the line of `place` (its number in the list), at `rank` in the final table,
// in the chart `chart_id`: its group, classed as the leader's for the first place and
// "t<place + 1>" for the team a fan may follow, with the id the chart's copy of it names
// (follow_copies) and its name as the group's title.
void open_team_line(PageWriter& out, const std::string& chart_id, std::size_t rank, std::uint32_t place,
                    const std::string& shown_name);

// At the end of a chart's drawing, after every line: a copy of each team's line, hidden
// until a fan follows that team (write_follow_style): SVG paints in the order of its
// elements, so the copy stands over all the lines.
void follow_copies(PageWriter& out, const std::string& chart_id, std::size_t places);

}  // namespace korvel::page
