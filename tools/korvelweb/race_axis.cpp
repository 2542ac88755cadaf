// The race's calendar, colours, steps and places (race_chart.h).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/text.h"
#include "season/classify.h"
#include "season/league_order.h"
#include "season/team_standing.h"
#include "tools/korvelweb/html_text.h"
#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/race_chart.h"

namespace korvel::page {

namespace {

// Turns dates into x positions, final ranks into colours and dashes, and the standings after each
// race point into ranks and figures, and writes the SVG pieces that both charts of a kind share. A
// RaceCalendar lays out its blocks of months once, in its constructor; kind_race then asks it for
// the x of each race day. Ranks are first filled point by point from the table and then corrected
// from the last point backwards. The writing functions leave elements open for their caller, so a
// chart must call them in document order.
bool in_calendar(int month) { return month >= 1 && month <= 12; }

const std::array<const char*, 12> MONTH_SHORT = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The counters of `from`, keeping the name of `to`.
void take_counters(TeamStanding& to, const TeamStanding& from) {
    // Copied one by one so that the name survives. kind_race reuses one list of standings for all
    // points, so a counter left out here would keep its value from season.places.
    to.won = from.won;
    to.lost = from.lost;
    to.drawn = from.drawn;
    to.own_points = from.own_points;
    to.opponent_points = from.opponent_points;
    to.overtime_lost = from.overtime_lost;
}

}  // namespace

std::string team_colour(std::size_t rank) {
    const std::size_t slot = rank % PALETTE_SIZE;
    // In quarter degrees: 11 * 360 / 32 is 123.75 degrees a place.
    const std::size_t turn = std::size_t{360} * 4;
    // Rank 3 gives 3 * 11 * 1440 / 32 = 1485, which wraps to 45 quarter degrees and is written as
    // hue 11. Since 11 and 32 share no factor, the 32 slots give 32 different hues.
    const std::size_t quarters = slot * 11 * turn / PALETTE_SIZE % turn;
    std::string colour = "hsl(";
    colour.append(std::to_string((quarters + 2) / 4));
    colour.append(slot % 2 == 0 ? ",75%,36%)" : ",75%,48%)");
    return colour;
}

const char* team_dashes(std::size_t rank) {
    static constexpr std::array<const char*, 3> ROUNDS = {"9 5", "2 4", "9 4 2 4"};
    const std::size_t round = rank / PALETTE_SIZE;
    // Ranks 32 to 63 take "9 5", 64 to 95 "2 4", 96 to 127 the third pattern, and 128 starts over.
    // Round 0 is handled first because round - 1 would wrap around.
    return round == 0 ? "" : ROUNDS[(round - 1) % ROUNDS.size()];
}

// Tries 1, 2, 5, 10, 20 and so on in rising order, so the first that fits is the least. For a top
// of 37 and 5 ticks, 5 * 5 = 25 falls short and 10 * 5 = 50 fits, giving 10. A top of zero or less
// gives 1.
std::int64_t round_step(std::int64_t top, std::int64_t ticks) {
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t unit : {1, 2, 5}) {
            if (unit * power * ticks >= top) return unit * power;
        }
        // Ends the loop once power is 10^17, returning 10^18 without testing it; with 5 ticks the
        // products tested up to there fit in 64 bits.
        if (power > INT64_MAX / 100) return power * 10;
    }
}

std::string chart_name(std::string_view name) {
    constexpr std::size_t MOST = 24;
    const std::string shown = shown_text(name, Display::page);
    const bool whole = utf8_width(shown) <= MOST;
    std::string label = "<tspan unicode-bidi=\"isolate\">";
    // A name too long keeps 23 characters, leaving one for the ellipsis. The cut comes before the
    // escaping, so it cannot split an entity.
    std::string_view kept = whole ? std::string_view(shown) : utf8_prefix_chars(shown, MOST - 1);
    if (!whole) kept = kept.substr(0, kept.find_last_not_of(' ') + 1);  // no blank before the "…"
    label.append(html_text(kept));
    label.append("</tspan>");
    if (!whole) label.append("\xe2\x80\xa6");  // "..." as one character
    return label;
}

RaceCalendar::RaceCalendar(const SeasonOrder& order, const std::vector<SeasonDay>& days) {
    month_block_.fill(-1);
    if (days.empty()) return;
    // Indexed by the month's byte, so that negative months from a file find a slot too (-1 is
    // 255).
    std::array<bool, 256> present{};
    // These starting values form an empty range: if no day has a month of the calendar, the loop
    // over ranks below adds nothing.
    int first_rank = 12;
    int last_rank = -1;
    for (const SeasonDay& day : days) {
        present[static_cast<std::uint8_t>(day.month)] = true;
        const int rank = order.month_rank(day.month);
        if (rank < 12) first_rank = std::min(first_rank, rank), last_rank = std::max(last_rank, rank);
    }
    std::vector<std::int8_t> months;
    for (int rank = first_rank; rank <= last_rank; ++rank) {
        // With August as first month, rank 6 gives (8 - 1 + 6) % 12 + 1 = 2, February. Months
        // between the first and last rank get a block even if no day falls in them.
        months.push_back(static_cast<std::int8_t>((order.first_month() - 1 + rank) % 12 + 1));
    }
    // The counter is an int because an int8_t could not pass 127 to end the loop.
    for (int month = -128; month <= 127; ++month) {
        if (!in_calendar(month) && present[static_cast<std::uint8_t>(month)])
            months.push_back(static_cast<std::int8_t>(month));
    }
    long first = 0;
    for (const std::int8_t month : months) {
        // Taken before the push, so the size is the index the month is about to get.
        month_block_[static_cast<std::uint8_t>(month)] = static_cast<std::int16_t>(months_.size());
        months_.push_back(Month{month, first, days_in_month(month)});
        first += days_in_month(month);
    }
    // x_of_count divides by this, so it must not be zero.
    days_ = std::max(first, 1L);
}

long RaceCalendar::day_count(std::int8_t day, std::int8_t month) const {
    const std::int16_t block = month_block_[static_cast<std::uint8_t>(month)];
    // A month without a block counts as the start of the calendar.
    if (block < 0) return 0;
    const Month& m = months_[static_cast<std::size_t>(block)];
    // Day 31 of a 30-day month that has 31 days before it counts as 31 + 30 - 1 = 60, its last
    // day, and does not spill into the next month.
    return m.first + std::clamp<long>(day, 1, m.length) - 1;
}

long RaceCalendar::x_of_count(long count) const {
    // Adding days_ before dividing by twice days_ rounds to the nearest pixel: day 31 of 304 is
    // 62.8 pixels along and lands at 196 + 63 = 259. A count of days_ lands exactly on PLOT_RIGHT.
    return PLOT_LEFT + (count * (PLOT_RIGHT - PLOT_LEFT) * 2 + days_) / (2 * days_);
}

long RaceCalendar::x_of(std::int8_t day, std::int8_t month) const { return x_of_count(day_count(day, month)); }

void RaceCalendar::write_months(PageWriter& out, long plot_top, long plot_bottom) const {
    // Runs one step past the last month to draw the closing line, which has no label.
    for (std::size_t i = 0; i <= months_.size(); ++i) {
        const long count = i < months_.size() ? months_[i].first : days_;
        const long x = x_of_count(count);
        out.add("<line class=\"grid\" x1=\"");
        out.number(x);
        out.add("\" y1=\"");
        out.number(plot_top);
        out.add("\" x2=\"");
        out.number(x);
        out.add("\" y2=\"");
        out.number(plot_bottom + 6);
        out.add("\"/>");
        // A month too narrow for its name is a damaged file's: its tick stays.
        if (i == months_.size() || x_of_count(count + months_[i].length) - x < 30) continue;
        const std::int8_t month = months_[i].month;
        out.add("<text class=\"tick month\" data-day=\"");
        out.number(count);
        out.add("\" x=\"");
        out.number(x + 4);
        out.add("\" y=\"");
        out.number(plot_bottom + 20);
        out.add("\">");
        if (in_calendar(month)) out.add(MONTH_SHORT[static_cast<std::size_t>(month - 1)]);
        else {
            out.add("M");
            out.number(month);
        }
        out.add("</text>");
    }
    out.add("<line class=\"axis\" x1=\"");
    out.number(PLOT_LEFT);
    out.add("\" y1=\"");
    out.number(plot_bottom);
    out.add("\" x2=\"");
    out.number(PLOT_RIGHT);
    out.add("\" y2=\"");
    out.number(plot_bottom);
    out.add("\"/>\n");
}

namespace {

// Within each run of point p's order of teams that have played no game and share an
// adjustment, the order they take at point p + 1 (already set).
void order_unplayed_by_next_point(const SeasonData& season, const std::vector<std::int64_t>& adjustments, std::size_t p,
                                  std::vector<std::uint32_t>& order, KindRace& race) {
    // Comparing each team with the first of its run is enough, since having no games and an equal
    // adjustment carries over from team to team.
    const auto level = [&](std::uint32_t a, std::uint32_t b) {
        return all_games(season.race[p][a]) == 0 && all_games(season.race[p][b]) == 0 &&
               (adjustments.empty() || adjustments[a] == adjustments[b]);
    };
    const auto later = [&](std::uint32_t a, std::uint32_t b) { return race.rank[a][p + 1] < race.rank[b][p + 1]; };
    for (std::size_t run = 0; run < order.size();) {
        std::size_t next = run + 1;
        while (next < order.size() && level(order[run], order[next])) ++next;
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(run), order.begin() + static_cast<std::ptrdiff_t>(next),
                  later);
        run = next;
    }
    // The ranks must follow the new order at once, because the pass for the point before reads
    // them.
    for (std::size_t r = 0; r < order.size(); ++r) race.rank[order[r]][p] = static_cast<std::uint32_t>(r);
}

}  // namespace

KindRace kind_race(const SeasonData& season, TableKind kind, const RaceCalendar& calendar) {
    KindRace race;
    race.kind = kind;
    const std::size_t places = season.places.size();
    const std::size_t points = season.race.size();
    for (const std::size_t d : season.race_days)
        race.x.push_back(calendar.x_of(season.days[d].day, season.days[d].month));
    race.rank.assign(places, std::vector<std::uint32_t>(points));
    race.figure.assign(places, std::vector<double>(points));
    // The places with their names, the counters of each point put in turn.
    std::vector<TeamStanding> standing = season.places;
    std::vector<std::vector<std::uint32_t>> orders(points);
    for (std::size_t p = 0; p < points; ++p) {
        for (std::size_t i = 0; i < places; ++i) {
            take_counters(standing[i], season.race[p][i]);
            race.figure[i][p] = race_figure(kind, standing[i]);
        }
        // The number of league games counted up to this point, so that the ranking gets no later
        // ones.
        const std::size_t games = p < season.race_games.size() ? season.race_games[p] : 0;
        orders[p] = ranked_table(season, kind, standing, games).order;
        // Inverts the order: {2, 0, 1} puts place 2 at rank 0, place 0 at rank 1 and place 1 at
        // rank 2.
        for (std::size_t r = 0; r < places; ++r) race.rank[orders[p][r]][p] = static_cast<std::uint32_t>(r);
    }
    // From the end back, so that each point takes the order the next one has settled.
    const std::vector<std::int64_t> adjustments = page_adjustments(season, kind);
    // With 3 points, next is 2 and then 1, settling points 1 and 0. The last point keeps the
    // table's order, and with fewer than two points nothing runs.
    for (std::size_t next = points; next-- > 1;)
        order_unplayed_by_next_point(season, adjustments, next - 1, orders[next - 1], race);
    if (points != 0) race.final_order = orders.back();
    return race;
}

// Leaves the figure, the scrolling box and the SVG open. The label refers to the id that
// open_caption writes, so both need the same id.
void open_chart(PageWriter& out, const std::string& id, const char* figure_class, long height) {
    out.add("<figure class=\"chart ");
    out.add(figure_class);
    out.add("\" id=\"");
    out.add(id);
    out.add("\"><div class=\"chart-scroll\"><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"");
    out.number(CHART_WIDTH);
    out.add("\" height=\"");
    out.number(height);
    out.add("\" viewBox=\"0 0 ");
    out.number(CHART_WIDTH);
    out.add(" ");
    out.number(height);
    out.add("\" role=\"img\" aria-labelledby=\"");
    out.add(id);
    out.add("-caption\">\n");
}

void open_caption(PageWriter& out, const std::string& id) {
    out.add("</svg></div><figcaption id=\"");
    out.add(id);
    out.add("-caption\">");
}

void add_points(PageWriter& out, const std::vector<long>& xs, const std::vector<long>& ys) {
    // A page's lines have some 70,000 points: each line's go into one room.
    PageRoom room = out.room(xs.size() * (2 * NUMBER_ROOM + 2));
    // Steps through xs and reads ys at the same index, so ys must be at least as long. The room
    // allows two numbers, a comma and a blank for each point.
    for (std::size_t p = 0; p < xs.size(); ++p) {
        if (p != 0) room.put(' ');
        room.put_number(xs[p]);
        room.put(',');
        room.put_number(ys[p]);
    }
    out.end(room);
}

void team_polyline(PageWriter& out, std::size_t rank, const std::vector<long>& xs, const std::vector<long>& ys) {
    out.add("<polyline stroke=\"");
    out.add(team_colour(rank));
    // The stroke attribute is still open here: its closing quote comes with whichever attribute
    // follows.
    if (*team_dashes(rank) != '\0') {
        out.add("\" stroke-dasharray=\"");
        out.add(team_dashes(rank));
    }
    out.add("\" points=\"");
    add_points(out, xs, ys);
    out.add("\"/>");
}

// Leaves the group open for the caller to close after drawing the line and its labels.
void open_team_line(PageWriter& out, const std::string& chart_id, std::size_t rank, std::uint32_t place,
                    const std::string& shown_name) {
    out.add(rank == 0 ? "<g class=\"line leader t" : "<g class=\"line t");
    add_place_number(out, place);
    out.add("\" id=\"");
    out.add(chart_id);
    out.add("-t");
    add_place_number(out, place);
    out.add("\"><title>");
    // Written as it stands, so the caller passes a name already escaped.
    out.add(shown_name);
    out.add("</title>");
}

// Each href repeats the id that open_team_line builds from the chart's id and the place, so every
// place below the count needs its line in the same chart.
void follow_copies(PageWriter& out, const std::string& chart_id, std::size_t places) {
    out.add("<g class=\"follow-top\">");
    for (std::size_t place = 0; place < places; ++place) {
        out.add("<use class=\"t");
        add_place_number(out, place);
        out.add("\" href=\"#");
        out.add(chart_id);
        out.add("-t");
        add_place_number(out, place);
        out.add("\"/>");
    }
    out.add("</g>\n");
}

}  // namespace korvel::page
