// The "Chances" section as HTML: its own small style sheet (the page's main one, and so the
// page of a season without fixtures, stays as it was), the model card and the table.
#include <algorithm>
#include <cmath>

#include "common/numbers.h"
#include "common/text.h"
#include "season/chance_text.h"
#include "tools/korvelweb/html_text.h"
#include "tools/korvelweb/page_chances.h"

namespace korvel::page {

namespace {

// The colours come from custom properties (--rule, --band, --ink, --accent) that are not set here,
// so the page around the section has to define them. The team column is sticky while the table
// scrolls sideways, and its opaque background and z-index keep the cells passing beneath from
// showing through the names.
constexpr const char* CHANCES_STYLE =
    "<style>\n"
    "table.chances{border-collapse:collapse;font-variant-numeric:tabular-nums;white-space:nowrap;font-size:.9em}\n"
    ".chances th,.chances td{padding:2px 4px;text-align:right;border-bottom:1px solid var(--rule)}\n"
    ".chances th{background:var(--band);font-weight:600}\n"
    ".chances "
    ".team{position:sticky;left:0;z-index:1;text-align:left;background:#fff;white-space:normal;min-width:8em}\n"
    ".chances .zone{border-right:2px solid var(--ink)}\n"
    ".chances td.impossible{background:#fff}\n"
    ".chances svg{display:block}\n"
    ".chances svg rect{fill:var(--accent)}\n"
    ".model-card{border:1px solid var(--rule);border-radius:4px;padding:6px 12px;margin:8px 0 14px;max-width:60em}\n"
    ".model-card dt{font-weight:600}\n"
    ".model-card dd{margin:0 0 6px 0}\n"
    "</style>\n";

// The back-test of korvelforecast --backtest on the six complete seasons of the open data
// the project tests with (the README's table).
constexpr const char* BACKTEST_FIGURES =
    "on six complete seasons (the five top divisions of 2018/19 and the 2019/20 Premier League), the ranked "
    "probability score over places was 0.0692 after matchday 19 and 0.0462 after matchday 29, against 0.0980 "
    "and 0.0723 for the table as it stands and 0.0713 and 0.0478 for even chances (lower is better); "
    "korvelforecast --backtest reruns it.";

// The counts and the wording are joined here as plain text, and definition() escapes the result.
// The sentence built first is shared by all the kinds, so the number of games reads the same in
// each.
std::string method_text(const PageChances& page) {
    const std::string fitted = "fitted to this season's " + count_of(page.games_played, "game", "games") + " alone";
    switch (page.kind) {
        case TableKind::nba:
            return "The home side's margin as a normal spread around the home advantage plus the rating difference, "
                   "the ratings " +
                   fitted +
                   " by ridge least squares; each run draws the ratings from their "
                   "uncertainty, plays every game left and ranks the ending by the table's rules.";
        case TableKind::nhl:
            return "Regulation goals as Poisson counts of the league's scoring rate, the home advantage, each side's "
                   "attack and the other's defence, " +
                   fitted +
                   " (a ridge prior keeps early strengths near "
                   "average); ties after regulation at the season's share of overtime games, overtime to the side "
                   "that would score first. Each run draws the strengths from the fit's uncertainty, plays every "
                   "game left and ranks the ending by the table's rules.";
        // Football leaves the switch for the return below it, which also gives the function a
        // result on every path.
        case TableKind::football: break;
    }
    return "Goals as Poisson counts of the league's scoring rate, the home advantage, each side's attack and the "
           "other's defence, " +
           fitted +
           " (a ridge prior keeps early strengths near average); draws at the "
           "season's own share. Each run draws the strengths from the fit's uncertainty, plays every game left and "
           "ranks the ending by the table's rules, ties they leave to a play-off sharing their places.";
}

// `term` goes out as it stands, so it must be ready markup such as the literals passed below; only
// `text` is escaped.
void definition(PageWriter& out, const char* term, const std::string& text) {
    out.add("<dt>");
    out.add(term);
    out.add("</dt><dd>");
    out.add(html_text(text));
    out.add("</dd>\n");
}

void write_model_card(PageWriter& out, const PageChances& page) {
    out.add("<dl class=\"model-card\">\n");
    definition(out, "Method", method_text(page));
    // Runs and seed are read from the options stored with the chances, not from the page's
    // constants, so the card states what this result carries.
    definition(out, "Runs",
               count_of(page.options.runs, "simulated run-in", "simulated run-ins") + " of the " +
                   count_of(page.games_left, "game", "games") + " left");
    definition(out, "Seed", std::to_string(page.options.seed) + " (the same season and seed give the same page)");
    definition(out, "Back-test", std::string("korvelforecast's model: ") + BACKTEST_FIGURES);
    definition(out, "Limits",
               "It knows only this season's scores: no injuries, suspensions or transfers, no odds, "
               "no earlier seasons. A blank cell is a place proved impossible; 0 % and 100 % are "
               "shown only where proved.");
    out.add("</dl>\n");
}

// Places count from 1 here, as in the table's head. The list leaves out the line below first
// place, so both callers add `p == 1` themselves.
bool ends_zone(const PageChances& page, std::uint32_t place) {
    return std::find(page.zone_lines.begin(), page.zone_lines.end(), place) != page.zone_lines.end();
}

void write_head(PageWriter& out, const PageChances& page) {
    out.add("<thead><tr><th>#</th><th class=\"team\">Team</th>");
    for (std::uint32_t p = 1; p <= page.names.size(); ++p) {
        // write_rows() uses the same condition for its cells; the two have to stay alike, or a
        // zone's line would break between the head and the body.
        out.add(p == 1 || ends_zone(page, p) ? "<th class=\"zone\">" : "<th>");
        out.number(p);
        out.add("</th>");
    }
    out.add("<th>Places</th><th>Spread</th></tr></thead>\n");
}

// A cell of one place: its whole percent on a shade as deep as the chance, blank where
// the place is proved impossible.
void write_cell(PageWriter& out, double chance, Proof proof, bool zone) {
    // The leading space lets the class be appended to another one, giving "impossible zone" or "p
    // zone".
    const std::string zone_class = zone ? " zone" : "";
    // The proof decides before the chance is looked at, so an impossible place is blank and
    // carries no tooltip or shade.
    if (proof == Proof::impossible) {
        out.add("<td class=\"impossible" + zone_class + "\"></td>");
        return;
    }
    // The floor keeps a place that is still possible faintly tinted, so it differs from the white
    // of an impossible one: a shown chance of 0.004 gets a shade of 0.03, one of 0.4 stays 0.4.
    const double shade = std::clamp(shown_chance(chance, proof), 0.03, 1.0);
    // Above a shade of 0.55 the blue is dark enough to need white figures; at 0.55 exactly the
    // text keeps its usual colour. The tooltip and the cell text both take the proof along with
    // the chance, so neither is made from the simulated share alone.
    out.add("<td class=\"p" + zone_class + "\" title=\"" + percent_text(chance, proof) +
            "\" style=\"background:rgba(11,92,173," + format_fixed(shade, 0, 2) + ")" +
            (shade > 0.55 ? ";color:#fff" : "") + "\">");
    out.add(grid_cell(chance, proof));
    out.add("</td>");
}

// A small bar chart of the team's places: one column a place, as tall as its chance.
void write_spread(PageWriter& out, const PageChances& page, std::uint32_t team) {
    const std::size_t teams = page.names.size();
    // The drawing is one unit wide for each place and is stretched to three pixels a unit, which
    // needs preserveAspectRatio "none". With 20 teams the image is 60 pixels wide over a view box
    // of 20 by 14, and a column of 0.8 units leaves a narrow gap before the next.
    out.add("<td><svg width=\"" + std::to_string(3 * teams) + "\" height=\"14\" viewBox=\"0 0 " +
            std::to_string(teams) + " 14\" preserveAspectRatio=\"none\" role=\"img\" aria-label=\"places\">");
    for (std::size_t p = 0; p < teams; ++p) {
        // Places count from 0 here. A chance of 0.25 gives a height of 3.5, and since y grows
        // downwards in SVG the column starts at 10.5 to stand on the bottom edge.
        const double height = 14 * page.chances.chance(team, p);
        // A column this low would be rounded to a height of 0.0, so it is left out; the limit is a
        // chance of about 0.36 %.
        if (height < 0.05) continue;
        out.add("<rect x=\"" + std::to_string(p) + "\" y=\"" + format_fixed(14 - height, 0, 1) +
                "\" width=\"0.8\" height=\"" + format_fixed(height, 0, 1) + "\"/>");
    }
    out.add("</svg></td>");
}

void write_rows(PageWriter& out, const PageChances& page) {
    const auto teams = static_cast<std::uint32_t>(page.names.size());
    out.add("<tbody>\n");
    for (std::size_t i = 0; i < page.order.size(); ++i) {
        // `i` is only today's position in the table. Names, ranges and chances are all looked up
        // by the team's number, so mixing up the two would show another team's figures.
        const std::uint32_t team = page.order[i];
        out.add("<tr><td>");
        out.number(static_cast<std::int64_t>(i + 1));
        out.add("</td><td class=\"team\">");
        out.add(html_name(page.names[team]));
        out.add("</td>");
        // `p` counts from 1 for the proof and the zone lines but from 0 for the simulated chance,
        // hence the `p - 1` in that one call.
        for (std::uint32_t p = 1; p <= teams; ++p)
            write_cell(out, page.chances.chance(team, p - 1), place_proof(page.ranges[team], p, teams),
                       p == 1 || ends_zone(page, p));
        out.add("<td>" + range_text(page.ranges[team]) + "</td>");
        write_spread(out, page, team);
        out.add("</tr>\n");
    }
    out.add("</tbody>\n");
}

}  // namespace

void write_chances(PageWriter& out, const PageChances& page) {
    out.add("<section id=\"chances\">\n<h2>Chances</h2>\n");
    out.add(CHANCES_STYLE);
    out.add(
        "<p class=\"note\">The chance of each final place, in %, from simulated run-ins of the rest of the "
        "season; a place left blank is proved impossible, · is under 0.5 %, and the lines mark the zones.");
    // Each game counts for two teams, and the division rounds down: 75 games among 20 teams give
    // 150 / 20 = 7 and the warning, 80 games give 8 and none. An empty list of names counts as 0,
    // which avoids dividing by zero.
    const std::size_t per_team = page.names.empty() ? 0 : 2 * page.games_played / page.names.size();
    if (per_team < 8)
        out.add(" After " + std::to_string(per_team) + (per_team == 1 ? " game" : " games") +
                " the model knows little: the chances stay close to even.");
    out.add("</p>\n");
    write_model_card(out, page);
    out.add("<div class=\"scroll\"><table class=\"chances\">\n");
    write_head(out, page);
    write_rows(out, page);
    out.add("</table></div>\n</section>\n");
}

}  // namespace korvel::page
