#include <algorithm>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/menu.h"
#include "manager/date_entry.h"
#include "manager/game_line.h"
#include "manager/operations.h"
#include "manager/period_results.h"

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
                                  {"", "        1.During period:from date to date", "        2.During period & one team",
                                   "        3.Main menu"},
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

void write_game_line(Console& c, std::string& line, std::size_t date_end, std::string_view home,
                     std::string_view guest, std::int16_t home_score, std::int16_t guest_score,
                     std::string_view overtime) {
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

// The records of the walked dates, from one pass over the file, found by date through an
// index. So that the walk need not read the file a second time, each keeps its shown games
// in memory within a budget: a game is its scores and the numbers of its names and of its
// overtime mark in tables of the distinct ones, ten bytes (a year of a 100,000-day season
// is some 850,000 games). A record that does not fit is read again where it is stored.
class WalkedRecords {
public:
    struct Game {
        std::uint16_t home;
        std::uint16_t guest;
        std::int16_t home_score;
        std::int16_t guest_score;
        std::uint8_t overtime;
    };
    struct Record {
        std::uint64_t n;      // its number in the file
        std::uint32_t first;  // its games in games_, when kept
        std::uint8_t count;
        std::int8_t day;
        std::int8_t month;
        bool kept;
    };

    // Games past this many bytes, names past MAX_NAMES or marks past MAX_MARKS are not kept.
    static constexpr std::size_t BUDGET = std::size_t{9} << 20;
    static constexpr std::size_t MAX_NAMES = 4096;
    static constexpr std::size_t MAX_MARKS = 256;

    // Records of other dates are passed over: they would add no line and leave the colour
    // as the page check set it.
    template <typename Shown>
    WalkedRecords(ResultsFile& file, const Period& period, const Shown& shown) {
        std::vector<bool> walked_date(std::size_t{1} << 16, false);
        walk_period(period, [&](int day, int month) { walked_date[date_key(day, month)] = true; });
        // Reserved once: a reserved page costs no memory until something is written in it.
        records_.reserve(static_cast<std::size_t>(file.record_count()));
        games_.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(BUDGET / sizeof(Game), file.record_count() * GAMES_PER_DAY)));
        DayRecord record;
        while (!results_at_end(file)) {
            const std::uint64_t n = file.position();
            const std::uint8_t* bytes = results_next_bytes(file);
            if (!walked_date[date_key(static_cast<std::int8_t>(bytes[DAY_OFFSET]),
                                      static_cast<std::int8_t>(bytes[MONTH_OFFSET]))])
                continue;
            decode_record(std::span<const std::uint8_t, RECORD_SIZE>(bytes, RECORD_SIZE), record);
            index_.add(record.day, record.month, records_.size());
            records_.push_back(keep(n, record, shown));
        }
    }

    // The walked records dated day.month, in file order.
    template <typename Visit>
    void for_each_of(int day, int month, const Visit& visit) const {
        for (const std::size_t i : index_.records_of(day, month)) visit(records_[i]);
    }
    std::span<const Game> games_of(const Record& record) const {
        return std::span<const Game>(games_).subspan(record.first, record.count);
    }
    std::string_view name(std::uint16_t number) const { return names_[number]; }
    std::string_view mark(std::uint8_t number) const { return marks_[number].view(); }

private:
    static std::size_t date_key(int day, int month) {
        return std::size_t{static_cast<std::uint8_t>(day)} << 8 | static_cast<std::uint8_t>(month);
    }

    template <typename Shown>
    Record keep(std::uint64_t n, const DayRecord& record, const Shown& shown) {
        Record kept{n, static_cast<std::uint32_t>(games_.size()), 0, record.day, record.month, true};
        for (const GameSlot& game : record.games) {
            if (!shown(game)) continue;
            const auto home = name_number(game.home.view());
            const auto guest = name_number(game.guest.view());
            const auto overtime = mark_number(game.overtime);
            if (!home || !guest || !overtime || games_.size() == games_.capacity()) {
                games_.resize(kept.first);
                kept.kept = false;
                return kept;
            }
            games_.push_back(Game{*home, *guest, game.home_score, game.guest_score, *overtime});
        }
        kept.count = static_cast<std::uint8_t>(games_.size() - kept.first);
        return kept;
    }

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::optional<std::uint16_t> name_number(std::string_view name) {
        const auto found = numbers_.find(name);
        if (found != numbers_.end()) return found->second;
        if (names_.size() == MAX_NAMES) return std::nullopt;
        const auto number = static_cast<std::uint16_t>(names_.size());
        names_.push_back(numbers_.emplace(std::string(name), number).first->first);
        return number;
    }
    // A season has a mark or two ("OT" and " "): they are looked for one by one.
    std::optional<std::uint8_t> mark_number(const FixedText<OVERTIME_ROOM>& mark) {
        for (std::size_t i = 0; i < marks_.size(); ++i)
            if (marks_[i] == mark) return static_cast<std::uint8_t>(i);
        if (marks_.size() == MAX_MARKS) return std::nullopt;
        marks_.push_back(mark);
        return static_cast<std::uint8_t>(marks_.size() - 1);
    }

    std::vector<Record> records_;
    DateIndex index_;
    std::vector<Game> games_;
    std::unordered_map<std::string, std::uint16_t, Hash, std::equal_to<>> numbers_;
    std::vector<std::string_view> names_;  // the keys of numbers_, by number
    std::vector<FixedText<OVERTIME_ROOM>> marks_;
};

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

void list_period(Session& session, ResultsFile& file, const Period& period, Listing listing) {
    Console& c = session.console;
    write_heading(session, period);
    const TeamName team(session.chosen_team);
    auto shown = [&](const GameSlot& game) {
        return !game.is_empty() && (listing == Listing::all_games || game.home == team || game.guest == team);
    };
    open_results_for_listing(session, file);
    const WalkedRecords walked(file, period, shown);

    int line_count = 1;
    std::string line;
    DayRecord stored;
    auto write_record = [&](const WalkedRecords::Record& r) {
        if (listing == Listing::all_games || period.over_new_year()) c.end_line();
        start_game_lines(line, r.day, r.month);
        const std::size_t date_end = line.size();
        if (r.kept) {
            for (const WalkedRecords::Game& game : walked.games_of(r)) {
                write_game_line(c, line, date_end, walked.name(game.home), walked.name(game.guest), game.home_score,
                                game.guest_score, walked.mark(game.overtime));
                ++line_count;
            }
        } else {
            results_read_at(file, r.n, stored);
            for (const GameSlot& game : stored.games) {
                if (!shown(game)) continue;
                write_game_line(c, line, date_end, game.home.view(), game.guest.view(), game.home_score,
                                game.guest_score, game.overtime.view());
                ++line_count;
            }
        }
        page_check(c, line_count);
    };
    walk_period(period, [&](int day, int month) { walked.for_each_of(day, month, write_record); });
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
    results_close(file);
}

}  // namespace korvel
