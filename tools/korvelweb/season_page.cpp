// The page's frame: its head with the one style sheet, the header with the season's
// dates and counts, and the sections in order (page_parts.h).
#include "tools/korvelweb/season_page.h"

#include <string>

#include "common/text.h"
#include "tools/korvelweb/page_parts.h"

namespace korvel {

std::string html_text(std::string_view text) {
    const std::string shown = shown_text(text, true);
    std::string escaped;
    escaped.reserve(shown.size() + shown.size() / 8);
    for (const char c : shown) {
        switch (c) {
            case '&': escaped.append("&amp;"); break;
            case '<': escaped.append("&lt;"); break;
            case '>': escaped.append("&gt;"); break;
            case '"': escaped.append("&quot;"); break;
            case '\'': escaped.append("&#39;"); break;
            default: escaped.push_back(c);
        }
    }
    return escaped;
}

namespace {

// The page's one style sheet. Team sections and months are laid out only when they come
// into view (content-visibility), so that the page of a long season opens in seconds.
constexpr const char* STYLE = R"(
:root{color-scheme:light;--ink:#1b1f24;--soft:#5b6470;--rule:#d8dde3;--band:#f3f5f7;--accent:#0b5cad}
*{box-sizing:border-box}
body{margin:0;font:15px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;color:var(--ink);background:#fff}
header,main{max-width:1100px;margin:0 auto;padding:0 12px}
header{padding-top:16px;border-bottom:3px solid var(--accent)}
h1{font-size:1.6em;margin:0 0 4px}
h2{font-size:1.3em;margin:28px 0 8px;border-bottom:1px solid var(--rule)}
h3{font-size:1.1em;margin:18px 0 6px}
nav{display:flex;flex-wrap:wrap;gap:4px 16px;padding:6px 0 10px}
a{color:var(--accent)}
.counts{color:var(--soft);margin:0}
.scroll{overflow-x:auto;max-width:100%}
table.standings{border-collapse:collapse;font-variant-numeric:tabular-nums;white-space:nowrap}
.standings th,.standings td{padding:3px 7px;text-align:right;border-bottom:1px solid var(--rule)}
.standings th{background:var(--band);font-weight:600}
.standings .team{text-align:left;white-space:normal;min-width:9em;overflow-wrap:anywhere}
.standings tbody tr:nth-child(even){background:#fafbfc}
.r{display:inline-block;min-width:1.5em;margin:0 1px;padding:0 2px;border-radius:3px;text-align:center;font-weight:700;color:#fff}
.r.w{background:#1d8a3a}.r.l{background:#5d6670}.r.d{background:#c0392b}
.r sup{font-size:.6em;font-weight:600}
figure{margin:8px 0 20px}
figure svg{display:block;width:100%;height:auto;max-width:900px;background:#fff;border:1px solid var(--rule)}
figcaption{color:var(--soft);font-size:.9em}
.race .line polyline{fill:none;stroke-width:2.5;stroke-linejoin:round}
.race .line .end{display:none;font-weight:700;font-size:20px}
.race .line .key text{font-size:20px}
.race svg:hover .line{opacity:.18}
.race svg .line:hover{opacity:1}
.race .line:hover polyline{stroke-width:6}
.race .line:hover .end{display:inline}
.race .axis{stroke:#9aa3ad;stroke-width:1}
.race .tick{font-size:18px;fill:var(--soft)}
.team-section,details{content-visibility:auto;contain-intrinsic-size:auto 800px}
details{border:1px solid var(--rule);border-radius:4px;margin:6px 0;padding:0 10px}
summary{cursor:pointer;padding:6px 0;font-weight:600}
.day{margin:4px 0 10px}
.day h4{margin:6px 0 2px;font-size:1em}
ul.games{list-style:none;margin:0;padding:0 0 0 10px}
ul.games li{padding:1px 0}
ul.games b,ol.screen b{font-variant-numeric:tabular-nums;margin-left:.6em}
.team-section{border-top:1px solid var(--rule);padding-top:4px}
ol.screen{background:#101418;color:#f4f6f8;font:14px/1.5 ui-monospace,Menlo,Consolas,monospace;border-radius:4px;padding:8px 8px 8px 3.2em;margin:6px 0;overflow-wrap:anywhere}
ol.screen li.w{color:#4cd964}ol.screen li.d{color:#ff6b5e}
dl.stats{display:grid;grid-template-columns:max-content max-content;gap:2px 14px;margin:6px 0}
dl.stats dt{color:var(--soft)}dl.stats dd{margin:0;font-variant-numeric:tabular-nums;font-weight:600}
.run-line{font-weight:600}
.strip{margin:6px 0 14px}
@media (max-width:600px){body{font-size:14px}.standings th,.standings td{padding:3px 4px}}
@media print{
 body{font-size:10pt}
 nav{display:none}
 a{color:inherit;text-decoration:none}
 .scroll{overflow:visible}
 details>*{display:block}
 details::details-content{content-visibility:visible;display:block}
 summary{list-style:none}
 ol.screen{background:#fff;color:#000;border:1px solid #999}
 ol.screen li.w{color:#0a6b25}ol.screen li.d{color:#b3261e}
 *{-webkit-print-color-adjust:exact;print-color-adjust:exact}
 .team-section,details{content-visibility:visible}
 .team-section,figure,table{break-inside:avoid}
}
)";

std::string title(const SeasonData& season) {
    std::string t = "Season";
    if (!season.days.empty()) {
        t.append(" ").append(page::date_text(season.days.front().day, season.days.front().month));
        t.append(" to ").append(page::date_text(season.days.back().day, season.days.back().month));
    }
    return t;
}

void head(PageWriter& out, const SeasonData& season) {
    out.add("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
            "img-src data:; base-uri 'none'; form-action 'none'\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"generator\" content=\"korvelweb\">\n<title>");
    out.add(title(season));
    out.add("</title>\n<style>");
    out.add(STYLE);
    out.add("</style>\n</head>\n<body>\n");
}

void header(PageWriter& out, const SeasonData& season) {
    out.add("<header>\n<h1>");
    out.add(title(season));
    out.add("</h1>\n<p class=\"counts\">");
    out.add(count_of(season.days.size(), "day", "days"));
    out.add(", ");
    out.add(count_of(season.games.size(), "game", "games"));
    out.add(", ");
    out.add(count_of(season.places.size(), "team", "teams"));
    if (!season.days.empty()) {
        out.add(": from <span id=\"first-day\">");
        out.add(page::date_text(season.days.front().day, season.days.front().month));
        out.add("</span> to <span id=\"last-day\">");
        out.add(page::date_text(season.days.back().day, season.days.back().month));
        out.add("</span>");
    }
    out.add("</p>\n");
    if (season.stray_bytes != 0) {
        out.add("<p class=\"warning\">results.kln ends with ");
        out.number(static_cast<std::int64_t>(season.stray_bytes));
        out.add(" stray bytes that are not a whole record; they are left out</p>\n");
    }
    out.add("<nav><a href=\"#standings\">Standings</a><a href=\"#race\">The race</a>"
            "<a href=\"#results\">Results</a><a href=\"#teams\">Teams</a></nav>\n</header>\n");
}

}  // namespace

void stream_season_page(const SeasonData& season, const PageSink& sink) {
    PageWriter out(sink);
    const page::ShownNames names(season.names);
    head(out, season);
    header(out, season);
    out.add("<main>\n");
    page::write_standings(out, season);
    page::write_race(out, season);
    page::write_results(out, season, names);
    page::write_teams(out, season, names);
    out.add("</main>\n</body>\n</html>\n");
    out.flush();
}

std::string season_page(const SeasonData& season) {
    std::string page;
    stream_season_page(season, [&page](std::string_view piece) { page.append(piece); });
    return page;
}

}  // namespace korvel
