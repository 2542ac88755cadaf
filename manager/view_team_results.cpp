#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/menu.h"
#include "manager/classify.h"
#include "manager/game_line.h"
#include "manager/operations.h"
#include "manager/team_results.h"

namespace korvel {

namespace {

// Submenu of the item. Returns false for "Main menu".
bool choose_filter(Session& session, TeamFilter& filter, bool& without_stats) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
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
    const auto games = static_cast<double>(count);
    if (count != 0) {
        c.write_text("        Average sc.ahead: ");
        c.write_fixed(static_cast<double>(stats.own_points) / games, 5, 1);
        c.write_text(" Average sc.for: ");
        c.write_fixed(static_cast<double>(stats.opponent_points) / games, 5, 1);
        c.write_text(" Average total: ");
        c.write_fixed(static_cast<double>(stats.own_points + stats.opponent_points) / games, 5, 1);
        c.end_line();
    }
    c.end_line();
    const char* run_text = nullptr;
    std::int64_t run = 0;
    if (stats.win_run != 0) {
        run_text = " has a wining run ";
        run = stats.win_run;
    } else if (stats.loss_run != 0) {
        run_text = " has a losing run ";
        run = stats.loss_run;
    } else if (stats.draw_run != 0) {
        run_text = " has a drawing run ";
        run = stats.draw_run;
    }
    if (run_text != nullptr) {
        c.write_text("         ");
        c.write_text(team);
        c.write_text(run_text);
        c.write_whole_number(run);
        c.write_text(" games");
        c.end_line();
    }
    c.end_line();
    if (count != 0) {
        c.write_text("            Won pct: ");
        c.write_fixed(static_cast<double>(stats.won) / games, 5, 2);
        c.write_text(" Lost pct: ");
        c.write_fixed(static_cast<double>(stats.lost) / games, 5, 2);
        c.write_text(" Drawn pct: ");
        c.write_fixed(static_cast<double>(stats.drawn) / games, 5, 2);
        c.end_line();
    }
}

}  // namespace

bool takes_game(const GameSlot& game, TeamFilter filter, std::string_view team) {
    if (game.is_empty()) return false;
    switch (filter) {
        case TeamFilter::home_games: return game.home.view() == team;
        case TeamFilter::away_games: return game.guest.view() == team;
        case TeamFilter::all_games: return game.home.view() == team || game.guest.view() == team;
    }
    return false;
}

bool team_is_home(const GameSlot& game, TeamFilter filter, std::string_view team) {
    return filter == TeamFilter::home_games || (filter == TeamFilter::all_games && game.home.view() == team);
}

std::uint32_t TeamNames::number_of(std::string_view name) {
    const auto found = numbers_.find(name);
    if (found != numbers_.end()) return found->second;
    const auto number = static_cast<std::uint32_t>(names_.size());
    names_.emplace_back(name);
    numbers_.emplace(names_.back(), number);
    return number;
}

void sort_by_date(std::vector<TeamGame>& games) {
    // Stable: games of one date keep their file and slot order. The year is not part of the
    // date, so January comes before October.
    std::stable_sort(games.begin(), games.end(), [](const TeamGame& a, const TeamGame& b) {
        if (a.month != b.month) return a.month < b.month;
        return a.day < b.day;
    });
}

void add_game_to_stats(TeamStats& stats, std::int16_t own_score, std::int16_t other_score) {
    const ResultFlags flags = classify_result(own_score, other_score);
    stats.won += flags.win;
    stats.lost += flags.loss;
    stats.drawn += flags.draw;
    // A run goes on while the games end the same way and falls to 0 at any other end.
    stats.win_run = (stats.win_run + flags.win) * flags.win;
    stats.loss_run = (stats.loss_run + flags.loss) * flags.loss;
    stats.draw_run = (stats.draw_run + flags.draw) * flags.draw;
    stats.own_points += own_score;
    stats.opponent_points += other_score;
}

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
    session.chosen_team = choose_team_or_last(session, session.chosen_team);
    const std::string& team = session.chosen_team;

    show_welcome(session);
    c.end_line();
    c.write_text("         Games for team...");
    c.write_text(team);
    c.end_line();

    // Every game of the team is kept, however many the season holds.
    std::vector<TeamGame> games;
    TeamNames names;
    open_results_for_listing(session, file);
    DayRecord record;
    while (!results_at_end(file)) {
        results_read_next(file, record);
        if (record.is_sentinel()) continue;
        for (const GameSlot& game : record.games) {
            if (!takes_game(game, filter, team)) continue;
            TeamGame entry;
            entry.slot.home = names.number_of(game.home.view());
            entry.slot.guest = names.number_of(game.guest.view());
            entry.slot.home_score = game.home_score;
            entry.slot.guest_score = game.guest_score;
            entry.slot.overtime = game.overtime;
            entry.day = record.day;
            entry.month = record.month;
            entry.team_home = team_is_home(game, filter, team);
            games.push_back(entry);
        }
    }
    sort_by_date(games);

    TeamStats stats;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::size_t number = i + 1;
        const TeamGame::Slot& game = games[i].slot;
        const bool home = games[i].team_home;
        const std::int16_t own = home ? game.home_score : game.guest_score;
        const std::int16_t other = home ? game.guest_score : game.home_score;
        add_game_to_stats(stats, own, other);
        const ResultFlags flags = classify_result(own, other);
        // The pause comes before the entry: eight lines on the first page, nine on the others.
        if (number % 9 == 0) {
            c.write_text("Press any key to continue");
            c.end_line();
            c.wait_for_enter();
        }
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
    results_close(file);
    c.wait_for_enter();
}

}  // namespace korvel
