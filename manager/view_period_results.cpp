#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/menu.h"
#include "manager/date_entry.h"
#include "manager/game_line.h"
#include "manager/operations.h"
#include "season/calendar.h"
#include "season/season_games.h"

namespace korvel {
namespace {

enum class Listing { all_games, one_team };

// Returns the listing chosen at the period menu, or nothing for "Main menu".
std::optional<Listing> period_menu(Session& session) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
        write_line(c, Colour::green, "               View results");
        const char key = ask_menu(c, Colour::white,
                                  {"", "        1.During period:from date to date",
                                   "        2.During period & one team", "        3.Main menu"},
                                  "     Choose 1-3:  ");
        c.end_line();
        if (key == '1') return Listing::all_games;
        if (key == '2') return Listing::one_team;
        if (key == '3') return std::nullopt;
    }
}

// A record's game lines are made in `line` and written whole: the record's date, made once
// for all of them, then the teams and the score.
void start_game_lines(std::string& line, std::int8_t day, std::int8_t month) {
    line.assign(8, ' ');
    append_date(line, day, month);
    line.push_back(' ');
}

void write_game_line(Console& c, std::string& line, std::size_t date_end, std::string_view home, std::string_view guest,
                     std::int16_t home_score, std::int16_t guest_score, std::string_view overtime) {
    line.resize(date_end);
    append_teams(line, home, guest, "   ");
    append_score(line, home_score, guest_score);
    line.push_back(' ');
    line.append(overtime);
    c.write_text(line);
    c.end_line();
}

// After each record: a pause once more than eleven game lines stand since the last one,
// then the colour of the next record from the count of lines before it.
void page_check(Console& c, int& line_count) {
    if (line_count > 11) {
        c.end_line();
        c.write_text("    Press any key to continue");
        c.end_line();
        c.wait_for_enter();
        line_count = 1;
    }
    c.set_colour(line_count % 2 == 0 ? Colour::green : Colour::white);
}

void write_heading(Session& session, const Period& period) {
    Console& c = session.console;
    show_welcome(session);
    c.set_colour(Colour::red);
    c.write_text("        Results from ");
    write_date(c, period.first_day, period.first_month);
    c.write_text(" to ");
    write_date(c, period.last_day, period.last_month);
    c.end_line();
    c.set_colour(Colour::white);
}

// The walked days come from one pass over the file, each with its shown games; the walk
// finds the days of each date through an index and writes them from memory.
void list_period(Session& session, ResultsFile& file, const Period& period, Listing listing) {
    Console& c = session.console;
    write_heading(session, period);
    const TeamName team(session.chosen_team);
    GameFilter filter = listing == Listing::all_games ? GameFilter::every_game()
                                                      : GameFilter::team_games(team.view(), TeamSide::either);
    open_results_for_listing(session, file);
    const SeasonGames walked = read_season_games(file, filter.within(period));
    DateIndex index;
    for (std::size_t i = 0; i < walked.days.size(); ++i) index.add(walked.days[i].day, walked.days[i].month, i);

    int line_count = 1;
    std::string line;
    auto write_day = [&](const SeasonDay& day) {
        if (listing == Listing::all_games || period.over_new_year()) c.end_line();
        start_game_lines(line, day.day, day.month);
        const std::size_t date_end = line.size();
        for (const SeasonGame& game : walked.games_of(day)) {
            write_game_line(c, line, date_end, walked.names.name(game.home()), walked.names.name(game.guest()),
                            game.home_score, game.guest_score, walked.marks.text(game.mark()));
            ++line_count;
        }
        page_check(c, line_count);
    };
    // Days of other dates are not kept: they would add no line and leave the colour as the
    // page check set it.
    walk_period(period, [&](int day, int month) {
        for (const std::uint32_t i : index.records_of(day, month)) write_day(walked.days[i]);
    });
    c.wait_for_enter();
}

}  // namespace

void view_period_results(Session& session) {
    Console& c = session.console;
    ResultsFile file;
    file.open(session.results_path());
    for (;;) {
        const std::optional<Listing> listing = period_menu(session);
        if (!listing) break;
        Period period;
        c.write_text("       Enter 1st date of period");
        c.end_line();
        read_date(c, "     ", period.first_day, period.first_month);
        c.end_line();
        c.write_text("       Enter 2nd date - the end of period");
        c.end_line();
        read_date(c, "     ", period.last_day, period.last_month);
        if (*listing == Listing::one_team) {
            c.end_line();
            c.write_text("       Choose team for results");
            c.end_line();
            session.chosen_team = choose_team_or_last(session, session.chosen_team);
        }
        if (period.refused()) continue;
        list_period(session, file, period, *listing);
        break;
    }
    file.close();
}

}  // namespace korvel
