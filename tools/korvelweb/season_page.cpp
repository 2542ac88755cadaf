// The page's frame: its head with the one style sheet, the header with the season's
// dates and counts, and the sections in order (page_parts.h).
#include "tools/korvelweb/season_page.h"

#include <optional>
#include <string>

#include "common/messages.h"
#include "common/text.h"
#include "tools/korvelweb/page_chances.h"
#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/page_rest.h"

namespace korvel {

namespace {

// The page's one style sheet. Team sections and months are laid out only when they come
// into view (content-visibility), so that the page of a long season opens in seconds.
constexpr const char* STYLE = R"(
:root{color-scheme:light;--ink:#1b1f24;--soft:#5b6470;--rule:#d8dde3;--band:#f3f5f7;--accent:#0b5cad;--win:#1a7f37;--draw:#6b7280;--loss:#c62828}
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;color:var(--ink);background:#fff}
header,main{max-width:1100px;margin:0 auto;padding:0 12px}
header{padding-top:16px;border-bottom:3px solid var(--accent)}
h1{font-size:1.6em;margin:0 0 4px;overflow-wrap:anywhere}
h2{font-size:1.3em;margin:28px 0 8px;border-bottom:1px solid var(--rule)}
h3{font-size:1.1em;margin:18px 0 6px}
nav{display:flex;flex-wrap:wrap;gap:4px 16px;padding:6px 0 10px}
a{color:var(--accent)}
.counts{color:var(--soft);margin:0}
.scroll{overflow-x:auto;max-width:100%}
table.standings{border-collapse:collapse;font-variant-numeric:tabular-nums;white-space:nowrap}
.standings th,.standings td{padding:3px 7px;text-align:right;border-bottom:1px solid var(--rule);background:#fff}
.standings th{background:var(--band);font-weight:600}
.standings tbody tr:nth-child(even) td{background:#fafbfc}
.standings .place{position:sticky;left:0;z-index:1;width:2.8em;min-width:2.8em}
.standings .team{position:sticky;left:2.8em;z-index:1;text-align:left;white-space:normal;min-width:9em;overflow-wrap:anywhere;box-shadow:inset -1px 0 var(--rule)}
.standings .cols{font-weight:400;color:var(--soft)}
.ties,.note{color:var(--soft);font-size:.9em;margin:4px 0 14px}
.r{display:inline-block;min-width:1.5em;margin:0 1px;padding:0 2px;border-radius:3px;text-align:center;font-weight:700;color:#fff}
.r.w{background:var(--win)}.r.d{background:var(--draw)}.r.l{background:var(--loss)}
.r sup{font-size:.6em;font-weight:600}
.legend{color:var(--ink)}
.won{color:var(--win)}.drawn{color:var(--draw)}.lost{color:var(--loss)}
.won,.drawn,.lost{font-weight:700}
figure{margin:8px 0 20px}
figcaption{color:var(--soft);font-size:.9em}
.race-kind{position:relative;margin:12px 0 28px}
.race-kind>input{position:absolute;opacity:0;width:1px;height:1px;margin:0}
.race-kind>label{display:inline-block;padding:3px 14px;border:1px solid var(--rule);cursor:pointer;font-size:14px;margin:0 4px 4px 0;border-radius:4px}
.race-kind>input:checked+label{background:var(--accent);border-color:var(--accent);color:#fff}
.race-kind>input:focus-visible+label{outline:2px solid var(--accent);outline-offset:2px}
.race-kind>figure.figure,.race-kind>input.show-figure:checked~figure.places{display:none}
.race-kind>input.show-figure:checked~figure.figure{display:block}
.chart-scroll{overflow-x:auto;max-width:100%}
.chart svg{display:block;max-width:none;background:#fff;border:1px solid var(--rule)}
.chart text,.line text{font-size:13px;fill:var(--ink)}
.chart text.tick{font-size:12px;fill:var(--soft)}
.chart .grid{stroke:#e6e9ed;stroke-width:1}
.chart .axis{stroke:#9aa3ad;stroke-width:1}
.line polyline{fill:none;stroke-width:var(--line,3);stroke-linejoin:round;stroke-linecap:round}
.line.leader polyline{stroke-width:var(--line,5)}
.line .join{fill:none;stroke-width:var(--join,1)}
.line text{font-weight:var(--weight,400);stroke:#fff;stroke-width:var(--halo,0);paint-order:stroke}
.line.leader text{font-weight:var(--weight,700)}
.line text.place{fill:var(--soft)}
.chart svg:has(.line:hover) .line:not(:hover){opacity:.15}
.chart .line:hover{--line:6;--weight:700;opacity:1}
.follow{position:relative;border:0;margin:4px 0 8px;padding:0}
.follow legend{padding:0 0 4px;font-weight:600}
.follow>input{position:absolute;opacity:0;width:1px;height:1px;margin:0}
.follow>label{display:inline-block;padding:1px 10px;border:1px solid var(--rule);cursor:pointer;font-size:14px;margin:0 4px 4px 0;border-radius:12px}
.follow>input:checked+label{background:var(--accent);border-color:var(--accent);color:#fff}
.follow>input:focus-visible+label{outline:2px solid var(--accent);outline-offset:2px}
.chart .follow-top use{display:none;pointer-events:none}
:where(#race:has(.follow>input:checked:not(.none))) .chart .line{opacity:.35}
.team-section,details{content-visibility:auto;contain-intrinsic-size:auto 800px}
details{border:1px solid var(--rule);border-radius:4px;margin:6px 0;padding:0 10px}
summary{cursor:pointer;padding:6px 0;font-weight:600}
.day{margin:4px 0 10px}
.day h4{margin:6px 0 2px;font-size:1em}
ul.games{list-style:none;margin:0;padding:0 0 0 10px;overflow-wrap:anywhere}
ul.games li{padding:1px 0;color:var(--loss)}
ul.games li.d{color:var(--draw)}
ul.games i{font-style:normal;color:var(--win)}
ul.games b{color:var(--ink)}
ul.games b,ol.screen b{font-variant-numeric:tabular-nums;margin-left:.6em}
.team-section{border-top:1px solid var(--rule);padding-top:4px}
ol.screen{background:#101418;color:#f4f6f8;font:14px/1.5 ui-monospace,Menlo,Consolas,monospace;border-radius:4px;padding:8px 8px 8px 3.2em;margin:6px 0;overflow-wrap:anywhere}
ol.screen li.w{color:#4cd964}ol.screen li.d{color:#aab4be}ol.screen li.l{color:#ff6b5e}
dl.stats{display:grid;grid-template-columns:max-content max-content;gap:2px 14px;margin:6px 0}
dl.stats dt{color:var(--soft)}dl.stats dd{margin:0;font-variant-numeric:tabular-nums;font-weight:600}
.run-line{font-weight:600}
.strip{margin:6px 0 14px}
h1 .progress{font-size:.6em;font-weight:400;color:var(--soft)}
.status{font-size:.85em;font-weight:600;color:var(--soft)}
.status.overdue,.status.postponed{color:var(--loss)}
ul.games.rest li{color:var(--ink)}
ul.games.rest li.cancelled{text-decoration:line-through;color:var(--soft)}
.standings .mark{text-align:left;font-weight:600}
.standings .mark.champions,.standings .mark.clinched{color:var(--win)}
.standings .mark.relegated{color:var(--loss)}
.standings .adj{color:var(--loss);font-weight:600;margin-left:1px}
.standings tr.level .place{font-weight:700}
@media (max-width:600px){body{font-size:14px}.standings th,.standings td{padding:3px 4px}.standings .team{min-width:8.5em;max-width:10em}
 .standings .gp{position:sticky;right:0;z-index:1;width:2.6em;min-width:2.6em;box-shadow:inset 1px 0 var(--rule)}
 .standings .pts{position:sticky;right:2.6em;z-index:1;box-shadow:inset 1px 0 var(--rule)}}
@media print{
 body{font-size:10pt}
 nav{display:none}
 a{color:inherit;text-decoration:none}
 .scroll,.chart-scroll{overflow:visible}
 .standings .place,.standings .team,.standings .gp,.standings .pts{position:static}
 .race-kind>input,.race-kind>label,.follow{display:none}
 .race-kind>figure.figure,.race-kind>figure.places{display:block}
 .chart svg{width:100%;height:auto}
 details>*{display:block}
 details::details-content{content-visibility:visible;display:block}
 summary{list-style:none}
 ol.screen{background:#fff;color:#000;border:1px solid #999}
 ol.screen li.w{color:#0a6b25}ol.screen li.d{color:#555}ol.screen li.l{color:#b3261e}
 *{-webkit-print-color-adjust:exact;print-color-adjust:exact}
 .team-section,details{content-visibility:visible}
 .team-section,figure,table{break-inside:avoid}
}
)";

// The title of --title, escaped, else "Season" and the first and last dates.
std::string title(const SeasonData& season, const PageOptions& options) {
    // The text of --title is free text, so it passes through html_text here, once. head and header
    // both add the result as it stands, in the title element and in the h1, and escaping it again
    // there would show the escapes to the reader.
    if (!options.title.empty()) return html_text(options.title);
    std::string t = "Season";
    // front() and back() may not be called on an empty vector, so a season without days is titled
    // with the bare word "Season". The days are in season order, which makes the first and last
    // entries the outer dates. A season of one day names the same date on both sides of "to".
    if (!season.days.empty()) {
        t.append(" ").append(page::date_text(season.days.front().day, season.days.front().month));
        t.append(" to ").append(page::date_text(season.days.back().day, season.days.back().month));
    }
    return t;
}

// Writes everything up to and including the opening body tag. The tags left open here are closed
// at the end of stream_season_page, so the two have to change together.
void head(PageWriter& out, const SeasonData& season, const PageOptions& options) {
    // The policy starts from default-src 'none' and gives back inline styles and data: images. A
    // script, a linked style sheet, a web font or a remote picture added to a section later will
    // not load in the browser unless this line lets it in.
    out.add(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
        "img-src data:; base-uri 'none'; form-action 'none'\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<meta name=\"generator\" content=\"korvelweb\">\n<title>");
    // The season's progress is not part of title(), so the title element goes without it while the
    // h1 shows it.
    out.add(title(season, options));
    out.add("</title>\n<style>");
    out.add(STYLE);
    // These rules depend on the season and follow the fixed sheet in the same style element, so at
    // equal specificity they win over it. STYLE's rule that dims the lines puts its #race
    // condition inside :where(), which adds no specificity: it weighs two classes, and a later
    // rule of two classes is enough to override it.
    page::write_follow_style(out, season);
    out.add("</style>\n</head>\n<body>\n");
}

// Writes the heading, the counts and the links to the sections. `chances` comes from the caller,
// which also decides by it whether the section is written, so the link and its target appear
// together or not at all.
void header(PageWriter& out, const SeasonData& season, const PageOptions& options, bool chances) {
    out.add("<header>\n<h1>");
    out.add(title(season, options));
    // An empty text means that there is no progress to show; the span and its id are then left out
    // altogether, with no empty element in the heading.
    if (const std::string progress = page::season_progress(season); !progress.empty()) {
        out.add(" <span class=\"progress\" id=\"progress\">");
        out.add(progress);
        out.add("</span>");
    }
    out.add("</h1>\n<p class=\"counts\">");
    // count_of gets the singular and the plural, so that one day reads "day" and two read "days".
    // write_season_page prints the same three counts when it is done; a change of wording here
    // should be made there too.
    out.add(count_of(season.days.size(), "day", "days"));
    out.add(", ");
    out.add(count_of(season.games.size(), "game", "games"));
    out.add(", ");
    // Counts the names of teamlist.lst and not the teams that have played: a list of 20 names of
    // which 18 have a game gives 20.
    out.add(count_of(season.places.size(), "team", "teams"));
    // The same guard as in title(): without days the line ends after the counts, with no dates.
    if (!season.days.empty()) {
        out.add(": from <span id=\"first-day\">");
        out.add(page::date_text(season.days.front().day, season.days.front().month));
        out.add("</span> to <span id=\"last-day\">");
        out.add(page::date_text(season.days.back().day, season.days.back().month));
        out.add("</span>");
    }
    out.add("</p>\n");
    // The counts above do not include the cut record at the end of results.kln. The console has
    // its own warning from write_season_page, but whoever opens the page later sees just this one.
    if (season.stray_bytes != 0) {
        out.add("<p class=\"warning\">");
        out.add(stray_bytes_text(season.stray_bytes));
        out.add("</p>\n");
    }
    // Each link needs an element of that id further down. The sections are written by other
    // functions, so an id renamed there breaks its link here without any error.
    out.add("<nav><a href=\"#standings\">Standings</a>");
    // write_still_to_play is called for every season, so this condition has to agree with when it
    // writes its id. If every game of fixtures.lst has a name that the list does not hold,
    // fixtures is empty although fixtures_left_out is not zero, and there is no link.
    if (!season.fixtures.empty()) out.add("<a href=\"#still-to-play\">Still to play</a>");
    if (chances) out.add("<a href=\"#chances\">Chances</a>");
    out.add(
        "<a href=\"#race\">The race</a><a href=\"#results\">Results</a><a href=\"#teams\">Teams</a></nav>\n"
        "</header>\n");
}

}  // namespace

// Writes the page strictly from top to bottom; nothing already added is changed later. An
// exception from `sink`, such as the one for Ctrl-C in write_season_page, is not caught here and
// ends the page midway, so the caller has to discard the pieces it has already received.
void stream_season_page(const SeasonData& season, const PageOptions& options, const PageSink& sink) {
    PageWriter out(sink);
    // Made once and shared by the results and the team sections, which both show names.
    const page::ShownNames names(season.names);
    // Worked out before the head, although its section comes fourth, because the links in the
    // header must already know whether there will be one. An empty optional leaves out both the
    // link and the section.
    const std::optional<page::PageChances> chances = page::page_chances(season);
    head(out, season, options);
    header(out, season, options, chances.has_value());
    out.add("<main>\n");
    // The standings and the race get the same options.tables, so that a choice of tables reaches
    // both.
    page::write_standings(out, season, options.tables);
    page::write_still_to_play(out, season);
    if (chances) page::write_chances(out, *chances);
    page::write_race(out, season, options.tables);
    page::write_results(out, season, names);
    page::write_teams(out, season, names);
    out.add("</main>\n</body>\n</html>\n");
    // Hands on what the writer still holds. Both callers use the result as soon as this function
    // returns: one commits its file, the other returns its string.
    out.flush();
}

// Keeps the whole page in memory, which for a very long season can be over a gigabyte;
// write_season_page streams to its file instead.
std::string season_page(const SeasonData& season, const PageOptions& options) {
    std::string page;
    // The lambda holds `page` by reference, which is enough because the sink is used only during
    // this call. append copies each piece, so a piece need not outlive its own call.
    stream_season_page(season, options, [&page](std::string_view piece) { page.append(piece); });
    return page;
}

}  // namespace korvel
