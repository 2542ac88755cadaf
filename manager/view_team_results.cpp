#include <cstdint>
#include <string>

#include "common/menu.h"
#include "common/numbers.h"
#include "manager/game_line.h"
#include "manager/operations.h"
#include "season/classify.h"
#include "season/season_games.h"
#include "season/team_results.h"

namespace korvel {

namespace {

// Submenu of the item. Returns false for "Main menu".
bool choose_filter(Session& session, TeamSide& side, bool& without_stats) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
        without_stats = false;
        write_line(c, Colour::white, "     Results of one of the teams!");
        switch (ask_menu(c, Colour::white,
                         {"", "    1.Home results", "    2.Away results", "    3.All results",
                          "    4.Only results(without stats)", "    5.Main menu"},
                         "Type 1-4: ")) {
            case '1': side = TeamSide::home; return true;
            case '2': side = TeamSide::away; return true;
            case '3': side = TeamSide::either; return true;
            case '4':
                side = TeamSide::either;
                without_stats = true;
                return true;
            case '5': return false;
            default: break;
        }
    }
}

// The team's side in a listed game (its name's number is `team`): home among its home
// games, away among its away games, and among all its games home unless it is the guest.
// A team that plays itself is the home side.
bool team_is_home(const SeasonGame& game, TeamSide side, std::uint32_t team) {
    return side == TeamSide::home || (side == TeamSide::either && game.home() == team);
}
std::int16_t own_score(const SeasonGame& game, bool home) { return home ? game.home_score : game.guest_score; }
std::int16_t other_score(const SeasonGame& game, bool home) { return home ? game.guest_score : game.home_score; }

void write_game_line(Console& c, const SeasonGames& season, std::size_t number, const SeasonGame& game) {
    c.write_text("       ");
    c.write_whole_number(static_cast<long long>(number));
    c.write_text(". ");
    write_date(c, game.day, game.month);
    c.write_text(" ");
    write_game_result(c, season.names.name(game.home()), season.names.name(game.guest()), "  ", game.home_score,
                      game.guest_score, season.marks.text(game.mark()));
}

// The entries, numbered from 1, with the statistics of the games so far; the pause comes
// before an entry: eight lines on the first page, nine on the others.
TeamStats write_games(Console& c, const SeasonGames& season, TeamSide side, const std::string& team) {
    const std::uint32_t team_number = season.names.find(team);
    TeamStats stats;
    std::size_t number = 0;
    for (const SeasonDay& day : season.days) {
        for (const SeasonGame& game : season.games_of(day)) {
            ++number;
            const bool home = team_is_home(game, side, team_number);
            const std::int16_t own = own_score(game, home);
            const std::int16_t other = other_score(game, home);
            add_game_to_stats(stats, own, other);
            const ResultFlags flags = classify_result(own, other);
            if (number % 9 == 0) {
                c.write_text("Press any key to continue");
                c.end_line();
                c.wait_for_enter();
            }
            c.set_colour(flags.win != 0 ? Colour::green : flags.loss != 0 ? Colour::white : Colour::red);
            write_game_line(c, season, number, game);
            c.set_colour(Colour::white);
        }
    }
    return stats;
}

// What the run line says between the name and the number.
const char* run_words(RunKind kind) {
    switch (kind) {
        case RunKind::winning: return " has a wining run ";
        case RunKind::losing: return " has a losing run ";
        case RunKind::drawing: return " has a drawing run ";
        case RunKind::none: break;
    }
    return "";
}

// A figure of the statistics block: width 5, one decimal for an average, two for a share.
std::string average_text(double value) { return format_fixed(value, 5, 1); }
std::string share_text(double value) { return format_fixed(value, 5, 2); }

void write_counter_line(Console& c, Colour colour, const char* text, long long value) {
    c.set_colour(colour);
    c.write_text(text);
    c.write_whole_number(value);
    c.end_line();
}

void write_stats(Console& c, const std::string& team, const TeamStats& stats, std::size_t count) {
    c.set_colour(Colour::white);
    c.write_text("       Stats of team....");
    c.set_colour(Colour::red);
    c.write_text(team);
    c.end_line();
    write_counter_line(c, Colour::green, "   GAMES WON....", stats.won);
    write_counter_line(c, Colour::white, "   GAMES LOST...", stats.lost);
    write_counter_line(c, Colour::red, "   GAMES DRAWN...", stats.drawn);
    c.set_colour(Colour::white);
    c.end_line();
    c.write_text("        Scored ahead: ");
    c.write_whole_number(stats.own_points);
    c.write_text(" Scored for: ");
    c.write_whole_number(stats.opponent_points);
    c.end_line();
    c.end_line();
    if (count != 0) {
        const TeamFigures figures = team_figures(stats, count);
        c.write_text("        Average sc.ahead: ");
        c.write_text(average_text(figures.average_own));
        c.write_text(" Average sc.for: ");
        c.write_text(average_text(figures.average_opponent));
        c.write_text(" Average total: ");
        c.write_text(average_text(figures.average_total));
        c.end_line();
    }
    c.end_line();
    const TeamRun run = current_run(stats);
    if (run.kind != RunKind::none) {
        c.write_text("         ");
        c.write_text(team);
        c.write_text(run_words(run.kind));
        c.write_whole_number(run.games);
        c.write_text(" games");
        c.end_line();
    }
    c.end_line();
    if (count != 0) {
        const TeamFigures figures = team_figures(stats, count);
        c.write_text("            Won pct: ");
        c.write_text(share_text(figures.won_share));
        c.write_text(" Lost pct: ");
        c.write_text(share_text(figures.lost_share));
        c.write_text(" Drawn pct: ");
        c.write_text(share_text(figures.drawn_share));
        c.end_line();
    }
}

}  // namespace

void view_team_results(Session& session) {
    Console& c = session.console;
    ResultsFile file;
    file.open(session.results_path());

    TeamSide side = TeamSide::either;
    bool without_stats = false;
    if (!choose_filter(session, side, without_stats)) {
        file.close();
        return;
    }
    c.end_line();
    c.write_text("Choose team!");
    c.end_line();
    session.chosen_team = choose_team_or_last(session, session.chosen_team);
    const std::string& team = session.chosen_team;

    show_welcome(session);
    c.end_line();
    c.write_text("         Games for team...");
    c.write_text(team);
    c.end_line();

    // Every game of the team is kept, however many the season holds. The season's first
    // day, the first record not dated 30.2, gives the order over the new year.
    open_results_for_listing(session, file);
    SeasonGames season = read_season_games(file, GameFilter::team_games(team, side));
    season.put_in_season_order();
    const TeamStats stats = write_games(c, season, side, team);
    c.end_line();
    if (!without_stats) {
        write_stats(c, team, stats, season.games.size());
        c.set_colour(Colour::red);
    }
    c.write_text("                 Thats\"s all for ");
    c.write_text(team);
    c.end_line();
    c.set_colour(Colour::white);
    file.close();
    c.wait_for_enter();
}

}  // namespace korvel
