// One section a team, in the order of the list: its games as key 4 shows them, its
// statistics, its current run and its last ten results.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/numbers.h"
#include "season/classify.h"
#include "season/team_results.h"
#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/page_rest.h"

namespace korvel::page {

namespace {

// The team's games, a line each: the date and the game, coloured by its result (green a
// win, grey a draw, red a defeat).
void team_games(PageWriter& out, const SeasonData& season, const ShownNames& names, const TeamSeason& team) {
    const std::vector<std::uint32_t>& games = team.games;
    out.add("<ol class=\"screen\">");
    // A team's games lie far apart in the season's games: each is asked for some lines
    // ahead, so that it is in the cache when its line is made (bench/README.md has what
    // that is worth).
    constexpr std::size_t AHEAD = 16;
    for (std::size_t k = 0; k < games.size(); ++k) {
        if (k + AHEAD < games.size()) __builtin_prefetch(&season.games[games[k + AHEAD]]);
        const SeasonGame& game = season.games[games[k]];
        const ResultFlags flags = classify_result(team.own_score(game), team.other_score(game));
        PageRoom line = out.room(DATE_ROOM + game_room(names, game));
        if (flags.win != 0) line.put("<li class=w>");
        else if (flags.loss != 0) line.put("<li class=l>");
        else line.put("<li class=d>");
        line.put_date(game.day, game.month);
        line.put(' ');
        put_game(line, names, season.marks, game);
        out.end(line);
    }
    out.add("</ol>\n");
}

void stat(PageWriter& out, const char* key, const char* label, std::string_view value) {
    out.add("<dt>");
    out.add(label);
    out.add("</dt><dd data-stat=\"");
    out.add(key);
    out.add("\">");
    out.add(value);
    out.add("</dd>");
}

// The run line after the name: "has won its last 3 games", "has drawn its last game".
std::string run_text(const TeamRun& run) {
    std::string text = run.kind == RunKind::winning  ? " has won its last "
                       : run.kind == RunKind::losing ? " has lost its last "
                                                     : " has drawn its last ";
    if (run.games == 1) return text.append("game");
    return text.append(std::to_string(run.games)).append(" games");
}

// Key 4's statistics; the averages and shares only for a team with games.
void team_stats(PageWriter& out, const TeamSeason& team) {
    const TeamStats& stats = team.stats;
    out.add("<dl class=\"stats\">");
    stat(out, "won", "Games won", std::to_string(stats.won));
    stat(out, "lost", "Games lost", std::to_string(stats.lost));
    stat(out, "drawn", "Games drawn", std::to_string(stats.drawn));
    stat(out, "own", "Points for", std::to_string(stats.own_points));
    stat(out, "opponent", "Points against", std::to_string(stats.opponent_points));
    if (!team.games.empty()) {
        const TeamFigures figures = team_figures(stats, team.games.size());
        // As key 4 shows them, without its padding.
        stat(out, "average-own", "Average for", format_fixed(figures.average_own, 0, 1));
        stat(out, "average-opponent", "Average against", format_fixed(figures.average_opponent, 0, 1));
        stat(out, "average-total", "Average total", format_fixed(figures.average_total, 0, 1));
        stat(out, "won-share", "Won share", format_fixed(figures.won_share, 0, 2));
        stat(out, "lost-share", "Lost share", format_fixed(figures.lost_share, 0, 2));
        stat(out, "drawn-share", "Drawn share", format_fixed(figures.drawn_share, 0, 2));
    }
    out.add("</dl>\n");
}

void team_section(PageWriter& out, const SeasonData& season, const ShownNames& names, std::size_t place) {
    const std::string& name = season.places[place].name;
    const TeamSeason& team = season.teams[place];
    out.add("<article class=\"team-section\" id=\"team-");
    add_place_number(out, place);
    out.add("\"><h3>");
    add_name(out, name);
    out.add("</h3>\n");
    if (!team.games.empty()) team_games(out, season, names, team);
    else out.add("<p>No games yet.</p>\n");
    team_stats(out, team);
    const TeamRun run = current_run(team.stats);
    if (run.kind != RunKind::none) {
        out.add("<p class=\"run-line\">");
        add_name(out, name);
        out.add(run_text(run));
        out.add("</p>\n");
    }
    if (!team.games.empty()) {
        out.add("<div class=\"strip\">Last ten: ");
        add_last_results(out, season, team, 10);
        out.add("</div>\n");
    }
    write_team_fixtures(out, season, place);
    out.add("</article>\n");
}

}  // namespace

void write_teams(PageWriter& out, const SeasonData& season, const ShownNames& names) {
    out.add(
        "<section id=\"teams\">\n<h2>Teams</h2>\n<p class=\"note legend\">Each team's games in season "
        "order: <span class=\"won\">won</span>, <span class=\"drawn\">drawn</span>, "
        "<span class=\"lost\">lost</span>, by the score.</p>\n");
    for (std::size_t place = 0; place < season.places.size(); ++place) team_section(out, season, names, place);
    out.add("</section>\n");
}

}  // namespace korvel::page
