#include "tools/korvelweb/season_page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "common/text.h"
#include "season/classify.h"
#include "tools/korvelweb/page_writer.h"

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

const std::array<const char*, 12> MONTH_NAMES = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

std::string date_text(std::int8_t day, std::int8_t month) {
    std::string text = std::to_string(static_cast<int>(day));
    text.push_back('.');
    text.append(std::to_string(static_cast<int>(month)));
    return text;
}

const char* result_class(const ResultFlags& flags) {
    return flags.win != 0 ? "w" : flags.loss != 0 ? "l" : "d";
}

const char* result_letter(const ResultFlags& flags) { return flags.win != 0 ? "W" : flags.loss != 0 ? "L" : "D"; }

// The names of a season escaped once each, back to back, each followed by room enough
// that a name of up to SHORT bytes is copied by one fixed-size move.
class ShownNames {
public:
    static constexpr std::size_t SHORT = 32;

    explicit ShownNames(const TeamNames& names) {
        for (std::uint32_t i = 0; i < names.size(); ++i) {
            const std::string shown = html_text(names.name(i));
            spans_.push_back(Span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(shown.size())});
            text_.append(shown);
            text_.append(SHORT, '\0');
        }
    }
    std::size_t length(std::uint32_t number) const { return spans_[number].length; }
    // Writes the name; one of up to SHORT bytes with the SHORT bytes of its room.
    void put(PageRoom& room, std::uint32_t number) const {
        const Span span = spans_[number];
        const char* from = text_.data() + span.at;
        if (span.length <= SHORT) room.put_fixed<SHORT>(from, span.length);
        else room.put(std::string_view(from, span.length));
    }

private:
    struct Span {
        std::uint32_t at;
        std::uint32_t length;
    };
    std::string text_;
    std::vector<Span> spans_;
};

class Page {
public:
    Page(const SeasonData& season, const PageSink& sink) : season_(season), out_(sink), names_(season.names) {}

    void build() {
        head();
        header();
        add("<main>\n");
        standings();
        race();
        results();
        teams();
        add("</main>\n</body>\n</html>\n");
        out_.flush();
    }

private:
    void add(std::string_view text) { out_.add(text); }
    void text(std::string_view data) { add(html_text(data)); }
    void number(std::int64_t value) { out_.number(value); }
    void date(std::int8_t day, std::int8_t month) {
        number(day);
        add(".");
        number(month);
    }
    std::string_view name(std::uint32_t number) const { return season_.names.name(number); }

    void head() {
        add("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
            "img-src data:; base-uri 'none'; form-action 'none'\">\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
            "<meta name=\"generator\" content=\"korvelweb\">\n<title>");
        add(title());
        add("</title>\n<style>");
        add(STYLE);
        add("</style>\n</head>\n<body>\n");
    }

    std::string title() const {
        std::string t = "Season";
        if (!season_.days.empty()) {
            t.append(" ").append(date_text(season_.days.front().day, season_.days.front().month));
            t.append(" to ").append(date_text(season_.days.back().day, season_.days.back().month));
        }
        return t;
    }

    void header() {
        add("<header>\n<h1>");
        add(title());
        add("</h1>\n<p class=\"counts\">");
        add(count_of(season_.days.size(), "day", "days"));
        add(", ");
        add(count_of(season_.games.size(), "game", "games"));
        add(", ");
        add(count_of(season_.places.size(), "team", "teams"));
        if (!season_.days.empty()) {
            add(": from <span id=\"first-day\">");
            add(date_text(season_.days.front().day, season_.days.front().month));
            add("</span> to <span id=\"last-day\">");
            add(date_text(season_.days.back().day, season_.days.back().month));
            add("</span>");
        }
        add("</p>\n");
        if (season_.stray_bytes != 0) {
            add("<p class=\"warning\">results.kln ends with ");
            number(static_cast<std::int64_t>(season_.stray_bytes));
            add(" stray bytes that are not a whole record; they are left out</p>\n");
        }
        add("<nav><a href=\"#standings\">Standings</a><a href=\"#race\">The race</a>"
            "<a href=\"#results\">Results</a><a href=\"#teams\">Teams</a></nav>\n</header>\n");
    }

    // ---- Standings ----

    static const char* kind_id(TableKind kind) {
        switch (kind) {
            case TableKind::nba: return "nba";
            case TableKind::nhl: return "nhl";
            case TableKind::football: return "football";
        }
        return "";
    }
    static const char* kind_title(TableKind kind) {
        switch (kind) {
            case TableKind::nba: return "NBA (percentage of wins)";
            case TableKind::nhl: return "NHL (win - 2 points, draw and OT lose - 1 point)";
            case TableKind::football: return "European football (win - 3 points, draw - 1 point)";
        }
        return "";
    }
    static std::vector<const char*> kind_columns(TableKind kind) {
        switch (kind) {
            case TableKind::nba: return {"W", "L", "%", "F", "A"};
            case TableKind::nhl: return {"W", "D", "OL", "L", "F", "A", "Points"};
            case TableKind::football: return {"W", "D", "L", "F", "A", "Points"};
        }
        return {};
    }

    void result_badge(const TeamSeason& team, const SeasonGame& game) {
        const ResultFlags flags = classify_result(team.own_score(game), team.other_score(game));
        add("<span class=\"r ");
        add(result_class(flags));
        add("\">");
        add(result_letter(flags));
        if (game.is_overtime()) add("<sup>OT</sup>");
        add("</span>");
    }

    void last_results(const TeamSeason& team, std::size_t count) {
        const std::size_t first = team.games.size() > count ? team.games.size() - count : 0;
        for (std::size_t i = first; i < team.games.size(); ++i) result_badge(team, season_.games[team.games[i]]);
    }

    static std::string record_text(const std::array<std::int64_t, 3>& record) {
        std::string t = std::to_string(record[0]);
        t.push_back('-');
        t.append(std::to_string(record[1]));
        t.push_back('-');
        t.append(std::to_string(record[2]));
        return t;
    }

    static std::string run_short(const TeamStats& stats) {
        const TeamRun run = current_run(stats);
        switch (run.kind) {
            case RunKind::winning: return "Won " + std::to_string(run.games);
            case RunKind::losing: return "Lost " + std::to_string(run.games);
            case RunKind::drawing: return "Drawn " + std::to_string(run.games);
            case RunKind::none: break;
        }
        return "-";
    }

    void standings() {
        add("<section id=\"standings\">\n<h2>Standings</h2>\n");
        for (const TableKind kind : {TableKind::nba, TableKind::nhl, TableKind::football}) {
            // The places carry their list number, so that the ordered table links each
            // name to its own section.
            const std::vector<std::uint32_t> numbers = standings_order(kind, season_.places);

            add("<h3 id=\"table-");
            add(kind_id(kind));
            add("\">");
            add(kind_title(kind));
            add("</h3>\n<div class=\"scroll\"><table class=\"standings ");
            add(kind_id(kind));
            add("\">\n<thead><tr><th class=\"team\">Team</th>");
            for (const char* column : kind_columns(kind)) {
                add("<th>");
                add(column);
                add("</th>");
            }
            add("<th>GP</th><th>Home</th><th>Away</th><th>Last 5</th><th>Run</th></tr></thead>\n<tbody>\n");
            for (const std::uint32_t listed : numbers) {
                const TeamStanding& place = season_.places[listed];
                const TeamSeason& view = season_.teams[listed];
                add("<tr><td class=\"k team\"><a href=\"#team-");
                number_of_place(listed);
                add("\">");
                text(place.name);
                add("</a></td>");
                for (const std::string& figure : standing_figures(kind, place)) {
                    add("<td class=\"k\">");
                    add(figure);
                    add("</td>");
                }
                add("<td>");
                number(all_games(place));
                add("</td><td>");
                add(record_text(view.home));
                add("</td><td>");
                add(record_text(view.away));
                add("</td><td class=\"last\">");
                last_results(view, 5);
                add("</td><td>");
                add(run_short(view.stats));
                add("</td></tr>\n");
            }
            add("</tbody></table></div>\n");
        }
        add("<p class=\"note\">Home and away records are won-lost-drawn by the score, as each team's "
            "statistics count them; OT marks a game decided in overtime.</p>\n</section>\n");
    }

    void number_of_place(std::size_t number) { add(std::to_string(number + 1)); }

    // ---- The race ----

    static constexpr int CHART_WIDTH = 800;
    static constexpr int PLOT_LEFT = 56;
    static constexpr int PLOT_RIGHT = 780;
    static constexpr int PLOT_TOP = 16;
    static constexpr int PLOT_BOTTOM = 300;
    static constexpr int LEGEND_TOP = 350;
    static constexpr int LEGEND_ROW = 28;

    static std::string colour_of(std::size_t i, std::size_t n) {
        const std::size_t hue = n == 0 ? 0 : (i * 360 / n + (i % 2) * 180) % 360;
        const int light = i % 3 == 0 ? 38 : i % 3 == 1 ? 48 : 30;
        return "hsl(" + std::to_string(hue) + ",72%," + std::to_string(light) + "%)";
    }

    static double race_value(TableKind kind, const TeamStanding& place) {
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

    // The figures of every place after each game date, in season order (days of one date
    // count as one game day).
    struct Race {
        std::vector<std::size_t> day_of_point;            // index into season.days of each point
        std::array<std::vector<std::vector<double>>, 3> values;  // kind, place, point
    };

    Race race_values() const {
        Race race;
        race.day_of_point = season_.race_days;
        for (std::size_t k = 0; k < 3; ++k) {
            const auto kind = static_cast<TableKind>(k);
            race.values[k].assign(season_.places.size(), {});
            for (const std::vector<TeamStanding>& point : season_.race) {
                for (std::size_t i = 0; i < point.size(); ++i) race.values[k][i].push_back(race_value(kind, point[i]));
            }
        }
        return race;
    }

    static long x_of(std::size_t point, std::size_t points) {
        if (points <= 1) return PLOT_LEFT;
        return PLOT_LEFT + static_cast<long>(point * static_cast<std::size_t>(PLOT_RIGHT - PLOT_LEFT) / (points - 1));
    }
    static long y_of(double value, double top) {
        return PLOT_BOTTOM - std::lround(value * (PLOT_BOTTOM - PLOT_TOP) / top);
    }

    void race() {
        add("<section id=\"race\" class=\"race\">\n<h2>The race</h2>\n");
        const Race values = race_values();
        for (std::size_t k = 0; k < 3; ++k) race_chart(static_cast<TableKind>(k), values, season_.game_days);
        add("</section>\n");
    }

    void race_chart(TableKind kind, const Race& values, std::size_t game_days) {
        const std::vector<std::vector<double>>& lines = values.values[static_cast<std::size_t>(kind)];
        const std::size_t points = values.day_of_point.size();
        const std::size_t teams = season_.places.size();
        const long height = LEGEND_TOP + static_cast<long>((teams + 1) / 2) * LEGEND_ROW;
        const double top = race_top(kind, lines);
        add("<figure id=\"race-");
        add(kind_id(kind));
        add("\"><svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ");
        number(CHART_WIDTH);
        add(" ");
        number(height);
        add("\" role=\"img\" aria-labelledby=\"race-");
        add(kind_id(kind));
        add("-caption\">\n");
        race_axes(kind, values, top, height);
        for (std::size_t i = 0; i < teams; ++i) {
            const std::string colour = colour_of(i, teams);
            const std::string team_name = html_text(season_.places[i].name);
            add("<g class=\"line\"><title>");
            add(team_name);
            add("</title>");
            if (!lines[i].empty()) race_line(lines[i], points, top, colour, team_name);
            race_key(i, colour, team_name);
            add("</g>\n");
        }
        add("</svg><figcaption id=\"race-");
        add(kind_id(kind));
        add("-caption\">");
        race_caption(kind, points, game_days);
        add(". Point at a line or a name to bring it forward.</figcaption></figure>\n");
    }

    // The top of the scale: 100 for a percentage, else the highest figure (at least 1).
    static double race_top(TableKind kind, const std::vector<std::vector<double>>& lines) {
        double top = kind == TableKind::nba ? 100.0 : 1.0;
        for (const auto& line : lines)
            for (double v : line) top = std::max(top, v);
        return top;
    }

    void race_axes(TableKind kind, const Race& values, double top, long height) {
        add("<rect x=\"0\" y=\"0\" width=\"800\" height=\"");
        number(height);
        add("\" fill=\"#fff\"/>");
        add("<line class=\"axis\" x1=\"56\" y1=\"300\" x2=\"780\" y2=\"300\"/>"
            "<line class=\"axis\" x1=\"56\" y1=\"16\" x2=\"56\" y2=\"300\"/>");
        add("<text class=\"tick\" x=\"50\" y=\"300\" text-anchor=\"end\">0</text><text class=\"tick\" x=\"50\" "
            "y=\"30\" text-anchor=\"end\">");
        add(kind == TableKind::nba ? "100" : std::to_string(std::lround(top)));
        add("</text>");
        if (!values.day_of_point.empty()) {
            const SeasonDay& first = season_.days[values.day_of_point.front()];
            const SeasonDay& last = season_.days[values.day_of_point.back()];
            add("<text class=\"tick\" x=\"56\" y=\"324\">");
            add(date_text(first.day, first.month));
            add("</text><text class=\"tick\" x=\"780\" y=\"324\" text-anchor=\"end\">");
            add(date_text(last.day, last.month));
            add("</text>");
        }
        add("\n");
    }

    // One team's line, with a dot and its name at the end.
    void race_line(const std::vector<double>& line, std::size_t points, double top, const std::string& colour,
                   const std::string& team_name) {
        add("<polyline stroke=\"");
        add(colour);
        add("\" points=\"");
        for (std::size_t p = 0; p < line.size(); ++p) {
            if (p != 0) add(" ");
            number(x_of(p, points));
            add(",");
            number(y_of(line[p], top));
        }
        const long end_x = x_of(line.size() - 1, points);
        const long end_y = y_of(line.back(), top);
        add("\"/><circle r=\"4\" fill=\"");
        add(colour);
        add("\" cx=\"");
        number(end_x);
        add("\" cy=\"");
        number(end_y);
        add("\"/><text class=\"end\" text-anchor=\"end\" fill=\"");
        add(colour);
        add("\" x=\"");
        number(end_x - 6);
        add("\" y=\"");
        number(end_y - 8);
        add("\">");
        add(team_name);
        add("</text>");
    }

    // The team's entry in the legend, two to a row under the chart.
    void race_key(std::size_t i, const std::string& colour, const std::string& team_name) {
        const long key_x = 10 + static_cast<long>(i % 2) * 400;
        const long key_y = LEGEND_TOP + static_cast<long>(i / 2) * LEGEND_ROW;
        add("<g class=\"key\"><rect width=\"22\" height=\"12\" fill=\"");
        add(colour);
        add("\" x=\"");
        number(key_x);
        add("\" y=\"");
        number(key_y - 14);
        add("\"/><text x=\"");
        number(key_x + 30);
        add("\" y=\"");
        number(key_y);
        add("\">");
        add(team_name);
        add("</text></g>");
    }

    void race_caption(TableKind kind, std::size_t points, std::size_t game_days) {
        switch (kind) {
            case TableKind::nba: add("NBA: percentage of wins after each game day"); break;
            case TableKind::nhl: add("NHL: points after each game day"); break;
            case TableKind::football: add("European football: points after each game day"); break;
        }
        if (points != 0 && points < game_days) {
            add(" (");
            number(static_cast<std::int64_t>(points));
            add(" of ");
            number(static_cast<std::int64_t>(game_days));
            add(" game days, evenly spread, the last one included)");
        }
    }

    // ---- Results ----

    // "home-guest", the score and the overtime mark as stored (a blank mark is left out).
    // A game is shown three times (its day and its two teams); its text is made each time
    // from the names escaped once: copying it from one text of all games instead reads
    // that text out of cache order for every team.
    static constexpr std::size_t GAME_MARKUP_ROOM = 2 * ShownNames::SHORT + 2 * NUMBER_ROOM + 64;
    std::size_t game_room(const SeasonGame& game) const {
        return names_.length(game.home) + names_.length(game.guest) + GAME_MARKUP_ROOM;
    }
    void put_game(PageRoom& line, const SeasonGame& game) const {
        names_.put(line, game.home);
        line.put('-');
        names_.put(line, game.guest);
        line.put("<b>");
        line.put_number(game.home_score);
        line.put(':');
        line.put_number(game.guest_score);
        line.put("</b>");
        if (game.mark == SeasonGame::Mark::overtime) {
            line.put(" OT");
        } else if (game.mark == SeasonGame::Mark::other) {
            line.put(' ');
            line.put(html_text(game.overtime.view()));  // two characters, twelve bytes at most
        }
    }

    void month_heading(std::int8_t month) {
        if (month >= 1 && month <= 12) add(MONTH_NAMES[static_cast<std::size_t>(month - 1)]);
        else {
            add("Month ");
            number(month);
        }
    }

    void results() {
        add("<section id=\"results\">\n<h2>Results</h2>\n");
        bool open = false;
        int month_rank = -1;
        for (const SeasonDay& day : season_.days) {
            const int rank = season_.order.month_rank(day.month);
            if (!open || rank != month_rank) {
                if (open) add("</details>\n");
                add("<details open><summary>");
                month_heading(day.month);
                add("</summary>\n");
                open = true;
                month_rank = rank;
            }
            PageRoom heading = out_.room(DATE_ROOM + 64);
            heading.put("<div class=day><h4>");
            heading.put_date(day.day, day.month);
            heading.put("</h4>");
            if (day.game_count == 0) {
                heading.put("<p>No games</p></div>\n");
                out_.end(heading);
                continue;
            }
            heading.put("<ul class=games>");
            out_.end(heading);
            // An li ends where the next begins: the end tags are left out of a long list.
            for (const SeasonGame& game : season_.games_of(day)) {
                PageRoom line = out_.room(game_room(game));
                line.put("<li>");
                put_game(line, game);
                out_.end(line);
            }
            add("</ul></div>\n");
        }
        if (open) add("</details>\n");
        if (season_.days.empty()) add("<p>No days yet.</p>\n");
        add("</section>\n");
    }

    // ---- One section per team ----

    void stat(const char* key, const char* label, std::string_view value) {
        add("<dt>");
        add(label);
        add("</dt><dd data-stat=\"");
        add(key);
        add("\">");
        add(value);
        add("</dd>");
    }

    static std::string_view trimmed(const std::string& figure) {
        const std::size_t first = figure.find_first_not_of(' ');
        return first == std::string::npos ? std::string_view() : std::string_view(figure).substr(first);
    }

    void teams() {
        add("<section id=\"teams\">\n<h2>Teams</h2>\n");
        for (std::size_t i = 0; i < season_.places.size(); ++i) {
            const std::string& team = season_.places[i].name;
            const TeamSeason& team_season = season_.teams[i];
            const std::vector<std::uint32_t>& games = team_season.games;
            const TeamStats& stats = team_season.stats;
            add("<article class=\"team-section\" id=\"team-");
            number_of_place(i);
            add("\"><h3>");
            text(team);
            add("</h3>\n");
            if (!games.empty()) {
                add("<ol class=\"screen\">");
                // A team's games lie far apart in the season's games: each is asked for
                // some lines ahead, so that it is in the cache when its line is made.
                constexpr std::size_t AHEAD = 16;
                for (std::size_t k = 0; k < games.size(); ++k) {
                    if (k + AHEAD < games.size()) __builtin_prefetch(&season_.games[games[k + AHEAD]]);
                    const SeasonGame& game = season_.games[games[k]];
                    const ResultFlags flags =
                        classify_result(team_season.own_score(game), team_season.other_score(game));
                    PageRoom line = out_.room(DATE_ROOM + game_room(game));
                    // A lost game's line is a plain li: a loss has the list's own colour.
                    if (flags.win != 0) line.put("<li class=w>");
                    else if (flags.loss != 0) line.put("<li>");
                    else line.put("<li class=d>");
                    line.put_date(game.day, game.month);
                    line.put(' ');
                    put_game(line, game);
                    out_.end(line);
                }
                add("</ol>\n");
            } else {
                add("<p>No games yet.</p>\n");
            }
            add("<dl class=\"stats\">");
            stat("won", "Games won", std::to_string(stats.won));
            stat("lost", "Games lost", std::to_string(stats.lost));
            stat("drawn", "Games drawn", std::to_string(stats.drawn));
            stat("own", "Points for", std::to_string(stats.own_points));
            stat("opponent", "Points against", std::to_string(stats.opponent_points));
            if (!games.empty()) {
                const TeamFigures figures = team_figures(stats, games.size());
                stat("average-own", "Average for", trimmed(figures.average_own));
                stat("average-opponent", "Average against", trimmed(figures.average_opponent));
                stat("average-total", "Average total", trimmed(figures.average_total));
                stat("won-share", "Won share", trimmed(figures.won_share));
                stat("lost-share", "Lost share", trimmed(figures.lost_share));
                stat("drawn-share", "Drawn share", trimmed(figures.drawn_share));
            }
            add("</dl>\n");
            const TeamRun run = current_run(stats);
            if (run.kind != RunKind::none) {
                add("<p class=\"run-line\">");
                text(team);
                add(run_words(run.kind));
                number(run.games);
                add(" games</p>\n");
            }
            if (!games.empty()) {
                add("<div class=\"strip\">Last ten: ");
                last_results(team_season, 10);
                add("</div>\n");
            }
            add("</article>\n");
        }
        add("</section>\n");
    }

    const SeasonData& season_;
    PageWriter out_;
    ShownNames names_;  // by name number
};

}  // namespace

void stream_season_page(const SeasonData& season, const PageSink& sink) { Page(season, sink).build(); }

std::string season_page(const SeasonData& season) {
    std::string page;
    stream_season_page(season, [&page](std::string_view piece) { page.append(piece); });
    return page;
}

}  // namespace korvel
