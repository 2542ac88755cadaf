/*
 * Lists one team's games in season order, numbered and coloured by result, then its statistics
 * unless the user asked for results alone. The submenu sets the filter, one pass over the file
 * collects the matching games, and the sorted list is then printed and counted in a single loop.
 * Sorting has to come before that loop, because the line numbers and the runs of wins, losses or
 * draws depend on the order. The chosen team stays in the session for later operations.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/menu.h"
#include "manager/game_line.h"
#include "manager/operations.h"
#include "season/classify.h"
#include "season/team_results.h"

namespace korvel {

namespace {

// Submenu of the item. Returns false for "Main menu".
bool choose_filter(Session& session, TeamFilter& filter, bool& without_stats) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
        // Cleared on each pass, so only key 4 can return with it set. Key 5 leaves the filter as
        // the caller had it.
        without_stats = false;
        write_line(c, Colour::white, "     Results of one of the teams!");
        switch (ask_menu(c, Colour::white,
                         {"", "    1.Home results", "    2.Away results", "    3.All results",
                          "    4.Only results(without stats)", "    5.Main menu"},
                         "Type 1-4: ")) {
            case '1': filter = TeamFilter::home_games; return true;
            case '2': filter = TeamFilter::away_games; return true;
            case '3': filter = TeamFilter::all_games; return true;
            case '4':
                filter = TeamFilter::all_games;
                without_stats = true;
                return true;
            case '5': return false;
            default: break;
        }
    }
}

// The entry holds name numbers, not texts, so names must be the same table that was filled while
// the games were collected.
void write_game_line(Console& c, const TeamNames& names, std::size_t number, const TeamGame& entry) {
    const TeamGame::Slot& game = entry.slot;
    c.write_text("       ");
    c.write_whole_number(static_cast<long long>(number));
    c.write_text(". ");
    write_date(c, entry.day, entry.month);
    c.write_text(" ");
    write_game_result(c, names.name(game.home), names.name(game.guest), "  ", game.home_score, game.guest_score,
                      game.overtime.view());
}

void write_counter_line(Console& c, Colour colour, const char* text, long long value) {
    c.set_colour(colour);
    c.write_text(text);
    c.write_whole_number(value);
    c.end_line();
}

// The count must be the number of games added to stats, because the averages and shares are worked
// out from both.
void write_stats(Console& c, const std::string& team, const TeamStats& stats, std::size_t count) {
    c.set_colour(Colour::white);
    c.write_text("       Stats of team....");
    c.set_colour(Colour::red);
    c.write_text(team);
    c.end_line();
    write_counter_line(c, Colour::green, "   GAMES WON....", stats.won);
    write_counter_line(c, Colour::white, "   GAMES LOST...", stats.lost);
    write_counter_line(c, Colour::red, "   GAMES DRAWN...", stats.drawn);
    // The counter lines leave their colour set; without this the red of the last one would run on
    // into the totals.
    c.set_colour(Colour::white);
    c.end_line();
    c.write_text("        Scored ahead: ");
    c.write_whole_number(stats.own_points);
    c.write_text(" Scored for: ");
    c.write_whole_number(stats.opponent_points);
    c.end_line();
    c.end_line();
    // With no games there is nothing to average, so the line is left out here and the shares are
    // left out below.
    if (count != 0) {
        const TeamFigures figures = team_figures(stats, count);
        c.write_text("        Average sc.ahead: ");
        c.write_text(figures.average_own);
        c.write_text(" Average sc.for: ");
        c.write_text(figures.average_opponent);
        c.write_text(" Average total: ");
        c.write_text(figures.average_total);
        c.end_line();
    }
    c.end_line();
    const TeamRun run = current_run(stats);
    // A team with no current run, such as one without games, gets no run line.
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
        c.write_text(figures.won_share);
        c.write_text(" Lost pct: ");
        c.write_text(figures.lost_share);
        c.write_text(" Drawn pct: ");
        c.write_text(figures.drawn_share);
        c.end_line();
    }
}

}  // namespace

void view_team_results(Session& session) {
    Console& c = session.console;
    ResultsFile file;
    results_open(file, session.results_path());

    TeamFilter filter = TeamFilter::all_games;
    bool without_stats = false;
    if (!choose_filter(session, filter, without_stats)) {
        results_close(file);
        return;
    }
    c.end_line();
    c.write_text("Choose team!");
    c.end_line();
    // The old name is passed in as the one to fall back on, and the answer replaces it in the
    // session.
    session.chosen_team = choose_team_or_last(session, session.chosen_team);
    // A reference, not a copy: the session's name must not change before the last line is written.
    const std::string& team = session.chosen_team;

    show_welcome(session);
    c.end_line();
    c.write_text("         Games for team...");
    c.write_text(team);
    c.end_line();

    // Every game of the team is kept, however many the season holds. The season's first
    // day, the first record not dated 30.2, gives the order over the new year.
    std::vector<TeamGame> games;
    // Filled by team_game during the pass and read again when the lines are written, so it has to
    // outlive both loops.
    TeamNames names;
    std::optional<std::int8_t> first_month;
    open_results_for_listing(session, file);
    DayRecord record;
    while (!results_at_end(file)) {
        results_read_next(file, record);
        if (record.is_sentinel()) continue;
        // Taken from the first real day even if the team did not play on it. The sentinel is
        // skipped first, or its month 2 would be taken as the season's start. It stays empty when
        // the file has no real day.
        if (!first_month) first_month = record.month;
        for (const GameSlot& game : record.games) {
            if (takes_game(game, filter, team)) games.push_back(team_game(record, game, filter, team, names));
        }
    }
    // In a season whose first record is in month 10, a game in January belongs after one in
    // December, which plain month order would reverse.
    sort_in_season_order(games, SeasonOrder(first_month));

    TeamStats stats;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::size_t number = i + 1;
        const std::int16_t own = own_score(games[i]);
        const std::int16_t other = other_score(games[i]);
        // Counted even when the statistics will not be shown; without_stats only holds back the
        // printing. The scores are seen from the team's side, so an away win counts as won.
        add_game_to_stats(stats, own, other);
        const ResultFlags flags = classify_result(own, other);
        // The pause comes before the entry: eight lines on the first page, nine on the others.
        if (number % 9 == 0) {
            // Entries 1 to 8 fill the first page, then the pause comes before 9, 18 and so on,
            // giving pages of 9 to 17 and 18 to 26.
            c.write_text("Press any key to continue");
            c.end_line();
            c.wait_for_enter();
        }
        // Green is a win, white a loss, and red whatever is neither.
        c.set_colour(flags.win != 0 ? Colour::green : flags.loss != 0 ? Colour::white : Colour::red);
        write_game_line(c, names, number, games[i]);
        c.set_colour(Colour::white);
    }
    c.end_line();
    if (!without_stats) {
        write_stats(c, team, stats, games.size());
        c.set_colour(Colour::red);
    }
    c.write_text("                 Thats\"s all for ");
    c.write_text(team);
    c.end_line();
    c.set_colour(Colour::white);
    // Closed before the wait, so the file is not kept open while the user reads the last page.
    results_close(file);
    c.wait_for_enter();
}

}  // namespace korvel
