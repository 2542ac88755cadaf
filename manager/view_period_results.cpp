#include <cmath>
#include <optional>
#include <string>

#include "common/numbers.h"
#include "manager/classify.h"
#include "manager/operations.h"
#include "manager/period_results.h"

namespace korvel {

void walk_period(const Period& period, const std::function<void(int day, int month)>& visit) {
    const bool over = period.over_new_year();
    const int first_walked = period.first_month;
    const int last_walked = over ? period.last_month + 12 : period.last_month;
    for (int walked = first_walked; walked <= last_walked; ++walked) {
        const int month = over && walked > 12 ? walked - 12 : walked;
        const int from = walked == first_walked ? period.first_day : 1;
        const int to = walked == last_walked ? period.last_day : days_in_month(static_cast<std::int16_t>(month));
        for (int day = from; day <= to; ++day) visit(day, month);
    }
}

void DateIndex::build(ResultsFile& file) {
    std::vector<std::uint16_t> keys;
    keys.reserve(static_cast<std::size_t>(file.record_count()));
    while (!results_at_end(file)) {
        const std::uint8_t* bytes = results_next_bytes(file);
        keys.push_back(key(bytes[DAY_OFFSET], bytes[MONTH_OFFSET]));
    }
    // Counting sort by date: record numbers stay in file order within each date.
    starts_.assign(65536 + 1, 0);
    for (const std::uint16_t k : keys) ++starts_[k + 1u];
    for (std::size_t k = 1; k < starts_.size(); ++k) starts_[k] += starts_[k - 1];
    std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
    records_.assign(keys.size(), 0);
    for (std::size_t n = 0; n < keys.size(); ++n) records_[next[keys[n]]++] = n;
}

std::span<const std::uint64_t> DateIndex::records_of(int day, int month) const {
    if (starts_.empty() || day < INT8_MIN || day > INT8_MAX || month < INT8_MIN || month > INT8_MAX) return {};
    const std::uint16_t k = key(static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month));
    return std::span<const std::uint64_t>(records_.data() + starts_[k], starts_[k + 1u] - starts_[k]);
}

namespace {

enum class Listing { all_games, one_team };

// Returns the listing chosen at the period menu, or nothing for "Main menu".
std::optional<Listing> period_menu(Session& session) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
        c.set_colour(Colour::green);
        c.write_text("               View results");
        c.end_line();
        c.set_colour(Colour::white);
        c.end_line();
        for (const char* line : {"        1.During period:from date to date", "        2.During period & one team",
                                 "        3.Main menu"}) {
            c.write_text(line);
            c.end_line();
        }
        c.write_text("     Choose 1-3:  ");
        const char key = c.read_key();
        c.end_line();
        if (key == '1') return Listing::all_games;
        if (key == '2') return Listing::one_team;
        if (key == '3') return std::nullopt;
    }
}

void read_date(Console& c, std::int8_t& day, std::int8_t& month) {
    c.write_text("     Enter day: ");
    day = low8(c.read_whole_number());
    c.write_text("     Enter month: ");
    month = low8(c.read_whole_number());
}

// The line is built in `line` (kept by the caller, so a listing allocates it once) and
// written in one piece.
void write_game_line(Console& c, std::string& line, const DayRecord& record, const GameSlot& game) {
    line.assign("        ");
    append_whole_number(line, record.day);
    line.push_back('.');
    append_whole_number(line, record.month);
    line.push_back(' ');
    line.append(game.home.view());
    line.push_back('-');
    line.append(game.guest.view());
    line.append("   ");
    append_whole_number(line, game.home_score);
    line.push_back(':');
    append_whole_number(line, game.guest_score);
    line.push_back(' ');
    line.append(game.overtime.view());
    c.write_text(line);
    c.end_line();
}

// The line count holds whole values only; it is even when half of it has no fraction.
bool is_even(double line_count) {
    const double half = line_count / 2.0;
    return half - std::round(half) == 0.0;
}

// After each record: a pause once more than eleven game lines stand since the last one,
// then the colour of the next record from the count of lines before it.
void page_check(Console& c, double& line_count) {
    if (line_count > 11) {
        c.end_line();
        c.write_text("    Press any key to continue");
        c.end_line();
        c.wait_for_enter();
        line_count = 1;
    }
    c.set_colour(is_even(line_count) ? Colour::green : Colour::white);
}

void list_period(Session& session, ResultsFile& file, const Period& period, Listing listing) {
    Console& c = session.console;
    double line_count = 1;
    show_welcome(session);
    c.set_colour(Colour::red);
    c.write_text("        Results from ");
    c.write_whole_number(period.first_day);
    c.write_text(".");
    c.write_whole_number(period.first_month);
    c.write_text(" to ");
    c.write_whole_number(period.last_day);
    c.write_text(".");
    c.write_whole_number(period.last_month);
    c.end_line();
    c.set_colour(Colour::white);

    // One pass finds every date's records; the walk then reads only the records of each
    // walked day, in file order, one at a time. Records of other dates would add no line
    // and leave the colour as the page check set it, so skipping them changes nothing.
    open_results_for_listing(session, file);
    DateIndex index;
    index.build(file);
    // The walk reads each walked date's records once: told so, the file reads a block at a
    // time and keeps the neighbours that later dates will ask for.
    walk_period(period, [&](int day, int month) { results_expect(file, index.records_of(day, month)); });
    const bool over = period.over_new_year();
    const TeamName team(session.chosen_team);
    DayRecord record;
    std::string line;
    walk_period(period, [&](int day, int month) {
        for (const std::uint64_t n : index.records_of(day, month)) {
            results_read_at(file, n, record);
            if (listing == Listing::all_games) {
                c.end_line();
                for (const GameSlot& game : record.games) {
                    if (game.is_empty()) continue;
                    write_game_line(c, line, record, game);
                    ++line_count;
                }
            } else {
                if (over) c.end_line();
                for (const GameSlot& game : record.games) {
                    if (game.is_empty() || !(game.home == team || game.guest == team)) continue;
                    write_game_line(c, line, record, game);
                    ++line_count;
                }
            }
            page_check(c, line_count);
        }
    });
    c.wait_for_enter();
}

}  // namespace

void view_period_results(Session& session) {
    Console& c = session.console;
    ResultsFile file;
    results_open(file, session.results_path());
    for (;;) {
        const std::optional<Listing> listing = period_menu(session);
        if (!listing) break;
        Period period;
        c.write_text("       Enter 1st date of period");
        c.end_line();
        read_date(c, period.first_day, period.first_month);
        c.end_line();
        c.write_text("       Enter 2nd date - the end of period");
        c.end_line();
        read_date(c, period.last_day, period.last_month);
        if (*listing == Listing::one_team) {
            c.end_line();
            c.write_text("       Choose team for results");
            c.end_line();
            choose_team(session, session.chosen_team);
        }
        if (period.refused()) continue;
        list_period(session, file, period, *listing);
        break;
    }
    results_close(file);
}

}  // namespace korvel
