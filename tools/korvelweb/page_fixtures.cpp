// "Still to play": fixtures.lst's games by date, and each team's in its section
// (page_rest.h).
#include <algorithm>
#include <numeric>

#include "common/text.h"
#include "season/fixtures.h"
#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/page_rest.h"

namespace korvel::page {

namespace {

// The fixtures' numbers by date in season order, those of unknown date last, each date's
// in file order.
std::vector<std::size_t> by_date(const SeasonData& season) {
    // Only numbers are sorted; the fixtures stay where they are, and callers look them up through
    // the returned order.
    std::vector<std::size_t> order(season.fixtures.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&season](std::size_t a, std::size_t b) {
        const Fixture &x = season.fixtures[a], &y = season.fixtures[b];
        // With a date missing, x goes first only if it is the dated one. Two undated fixtures are
        // equal in both directions, which keeps the comparison valid for the sort and leaves them
        // in file order.
        if (!x.date_known() || !y.date_known()) return x.date_known() && !y.date_known();
        return season.order.before(x.day, x.month, y.day, y.month);
    });
    return order;
}

// The last day a game was played on; 0.0 for none.
RecordDate last_played(const SeasonData& season) {
    // Walks back from the end, so it relies on the days being stored in season order; days without
    // a game are passed over.
    for (auto day = season.days.rbegin(); day != season.days.rend(); ++day)
        if (day->game_count != 0) return {day->day, day->month};
    return {};
}

// The two marks are independent, so a fixture can carry both. The status word serves as class name
// and as text, and is written unescaped, so it has to be a single plain word.
void add_status(PageWriter& out, const SeasonData& season, const Fixture& fixture, RecordDate last) {
    if (fixture.status != FixtureStatus::scheduled) {
        out.add(" <span class=\"status ");
        out.add(fixture_status_word(fixture.status));
        out.add("\">");
        out.add(fixture_status_word(fixture.status));
        out.add("</span>");
    }
    // Month 0 means no game has been played, so there is no day to compare the fixture with.
    if (last.month != 0 && is_overdue(fixture, last, season.order))
        out.add(" <span class=\"status overdue\" title=\"dated before the last day played\">overdue</span>");
}

// `dated` is false under a day's heading, which already shows the date, and true in a team's list,
// where each line needs its own.
void add_fixture(PageWriter& out, const SeasonData& season, const Fixture& fixture, RecordDate last, bool dated) {
    out.add(fixture.status == FixtureStatus::cancelled ? "<li class=\"cancelled\">" : "<li>");
    if (dated) {
        if (fixture.date_known()) add_date(out, fixture.day, fixture.month);
        else out.add("date unknown");
        out.add(" ");
    }
    add_name(out, fixture.home);
    out.add("-");
    add_name(out, fixture.guest);
    add_status(out, season, fixture, last);
    out.add("</li>\n");
}

}  // namespace

void write_still_to_play(PageWriter& out, const SeasonData& season) {
    // A season without fixtures gets no section at all, not even the heading.
    if (season.fixtures.empty()) return;
    const RecordDate last = last_played(season);
    out.add("<section id=\"still-to-play\">\n<h2>Still to play</h2>\n<p class=\"note\">");
    out.add(season_progress(season));
    out.add(
        " (fixtures.lst), by date; overdue: dated before the last day played; cancelled games are not "
        "played.</p>\n");
    if (season.fixtures_left_out != 0) {
        out.add("<p class=\"note\">");
        out.add(count_of(season.fixtures_left_out, "fixture", "fixtures"));
        out.add(" of fixtures.lst with a team teamlist.lst does not list, left out.</p>\n");
    }
    const std::vector<std::size_t> order = by_date(season);
    // The outer loop has no step of its own: the inner one moves `i` on. Its first fixture always
    // matches itself, so every round uses up at least one.
    for (std::size_t i = 0; i < order.size();) {
        const Fixture& first = season.fixtures[order[i]];
        out.add("<div class=\"day\"><h4>");
        if (first.date_known()) add_date(out, first.day, first.month);
        else out.add("Date unknown");
        out.add("</h4><ul class=\"games rest\">\n");
        for (; i < order.size(); ++i) {
            const Fixture& fixture = season.fixtures[order[i]];
            // Comparing with the group's first fixture is enough because the sort has put equal
            // dates next to each other.
            if (fixture.day != first.day || fixture.month != first.month) break;
            add_fixture(out, season, fixture, last, false);
        }
        out.add("</ul></div>\n");
    }
    out.add("</section>\n");
}

// `place` is an index into the season's places, and the fixtures are matched by the team's name on
// either side. The sort is repeated for each call.
void write_team_fixtures(PageWriter& out, const SeasonData& season, std::size_t place) {
    const std::string& name = season.places[place].name;
    const RecordDate last = last_played(season);
    bool any = false;
    for (const std::size_t f : by_date(season)) {
        const Fixture& fixture = season.fixtures[f];
        if (fixture.home != name && fixture.guest != name) continue;
        // The heading and list are opened at the first match, so a team with nothing left gets no
        // empty list; the same flag decides whether the list is closed.
        if (!any) out.add("<h4>Still to play</h4><ul class=\"games rest\">\n");
        any = true;
        add_fixture(out, season, fixture, last, true);
    }
    if (any) out.add("</ul>\n");
}

}  // namespace korvel::page
