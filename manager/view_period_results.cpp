#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/classify.h"
#include "manager/date_entry.h"
#include "manager/game_line.h"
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
    build(keys);
}

void DateIndex::build(std::span<const std::uint16_t> keys) {
    // Counting sort by date: positions stay in their order within each date.
    // Each date's count goes in starts_[k + 1]; after the sums starts_[k + 1] is where the
    // date's positions end, and filling them from the last one down leaves starts_[k] where
    // they begin.
    starts_.assign(65536 + 1, 0);
    for (const std::uint16_t k : keys) ++starts_[k + 1u];
    for (std::size_t k = 1; k < starts_.size(); ++k) starts_[k] += starts_[k - 1];
    for (std::size_t k = 0; k + 1 < starts_.size(); ++k) starts_[k] = starts_[k + 1];
    records_.assign(keys.size(), 0);
    for (std::size_t n = keys.size(); n-- > 0;) records_[--starts_[keys[n]]] = n;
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

// A game line is built in one buffer, long enough for two names of NAME_ROOM bytes, and
// written in one piece; the date at its start is made once for all games of a record.
class GameLine {
public:
    void start_record(int day, int month) {
        char* at = chars_;
        at = std::copy_n("        ", 8, at);
        at = std::to_chars(at, chars_ + sizeof chars_, day).ptr;
        *at++ = '.';
        at = std::to_chars(at, chars_ + sizeof chars_, month).ptr;
        *at++ = ' ';
        date_end_ = at;
    }

    void write(Console& c, std::string_view home, std::string_view guest, std::int16_t home_score,
               std::int16_t guest_score, std::string_view overtime) {
        char* const end = chars_ + sizeof chars_;
        char* at = std::copy(home.begin(), home.end(), date_end_);
        *at++ = '-';
        at = std::copy(guest.begin(), guest.end(), at);
        at = std::copy_n("   ", 3, at);
        at = std::to_chars(at, end, home_score).ptr;
        *at++ = ':';
        at = std::to_chars(at, end, guest_score).ptr;
        *at++ = ' ';
        at = std::copy(overtime.begin(), overtime.end(), at);
        c.write_text(std::string_view(chars_, static_cast<std::size_t>(at - chars_)));
        c.end_line();
    }

private:
    // "        -128.-128 " + name + "-" + name + "   -32768:-32768 " + two bytes of overtime
    char chars_[18 + 2 * NAME_ROOM + 1 + 3 + 14 + OVERTIME_ROOM];
    char* date_end_ = chars_;
};

// Distinct texts by number, up to a fixed count: a listing keeps the number of a team's
// name in place of the name, and a season has few names. A text is looked up by its first
// 32 bytes as four words (the bytes past its length cleared) and its length, compared a
// word at a time; only a longer text's rest is compared byte by byte.
class TextTable {
public:
    // Slots for twice the texts it takes, so that a probe ends soon.
    explicit TextTable(std::size_t max_texts) : max_texts_(max_texts) {
        std::size_t slots = 1;
        while (slots < 2 * max_texts) slots *= 2;
        slots_.assign(slots, 0);
        for (std::size_t length = 0; length <= HEAD; ++length) {
            unsigned char bytes[HEAD] = {};
            std::fill_n(bytes, length, static_cast<unsigned char>(0xFF));
            std::memcpy(head_masks_[length].data(), bytes, HEAD);
        }
    }

    static constexpr std::uint16_t FULL = 0xFFFF;

    // The number of the text, added if new; FULL when the table is full.
    template <std::size_t Room>
    std::uint16_t number_of(const FixedText<Room>& text) {
        const std::size_t length = std::min<std::size_t>(text.length, Room);
        Words head{};
        std::memcpy(head.data(), text.chars.data(), std::min(Room, HEAD));
        const Words& mask = head_masks_[std::min(length, HEAD)];
        std::uint64_t hash = length;
        for (std::size_t i = 0; i < WORDS; ++i) {
            head[i] &= mask[i];
            hash = (hash ^ head[i]) * 0x9E3779B97F4A7C15u;
        }
        const std::string_view rest = length > HEAD ? text.view().substr(HEAD) : std::string_view();
        for (const char c : rest) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
        const std::size_t mask_of_slots = slots_.size() - 1;
        std::size_t at = static_cast<std::size_t>(hash ^ (hash >> 31)) & mask_of_slots;
        for (; slots_[at] != 0; at = (at + 1) & mask_of_slots) {
            const std::uint16_t number = static_cast<std::uint16_t>(slots_[at] - 1u);
            const Key& key = keys_[number];
            if (same(key.head, head) && key.length == length &&
                (rest.empty() || std::string_view(texts_[number]).substr(HEAD) == rest))
                return number;
        }
        return add(text.view(), head, at);
    }
    std::string_view text(std::uint16_t number) const { return texts_[number]; }
    // What the table holds, its slots and each text's string, heap block and key counted.
    std::size_t bytes() const { return bytes_ + slots_.size() * sizeof(std::uint16_t); }

private:
    static constexpr std::size_t HEAD = 32;
    static constexpr std::size_t WORDS = HEAD / 8;
    static constexpr std::size_t TEXT_COST = 96;
    using Words = std::array<std::uint64_t, WORDS>;
    std::uint16_t add(std::string_view text, const Words& head, std::size_t at);
    static bool same(const Words& a, const Words& b) {
        std::uint64_t differ = 0;
        for (std::size_t i = 0; i < WORDS; ++i) differ |= a[i] ^ b[i];
        return differ == 0;
    }
    struct Key {
        Words head;
        std::size_t length;
    };
    std::size_t max_texts_;
    std::vector<std::string> texts_;
    std::vector<Key> keys_;               // by number, as texts_
    std::vector<std::uint16_t> slots_;    // a text's number + 1; 0 for a free slot
    std::array<Words, HEAD + 1> head_masks_{};  // the first n bytes set
    std::size_t bytes_ = 0;
};

// Adds a text that number_of did not find, at the free slot it stopped at.
std::uint16_t TextTable::add(std::string_view text, const Words& head, std::size_t at) {
    if (texts_.size() >= max_texts_) return FULL;
    texts_.emplace_back(text);
    keys_.push_back(Key{head, text.size()});
    bytes_ += text.size() + TEXT_COST;
    slots_[at] = static_cast<std::uint16_t>(texts_.size());
    return static_cast<std::uint16_t>(texts_.size() - 1);
}

// A shown game of a walked record, its texts by number: the home and guest names' numbers
// in the low 12 bits each, the overtime mark's in the high 8.
struct KeptGame {
    std::uint32_t texts;
    std::int16_t home_score;
    std::int16_t guest_score;
};
constexpr std::size_t MAX_NAMES = 4096;
constexpr std::size_t MAX_MARKS = 256;

// A record whose date the walk comes to, in file order: its shown games kept in memory, or
// where to read it again when they did not fit.
struct WalkedRecord {
    std::uint64_t where;  // the first of its games when kept, else its record number
    std::int8_t day;
    std::int8_t month;
    std::uint8_t games;   // shown games kept
    bool kept;
};

// The games of the walked records, from one pass over the file. Within the budget every
// byte held counts: the games, the tables of names and marks.
class PeriodGames {
public:
    PeriodGames(std::size_t budget, std::uint64_t record_count)
        : budget_(budget), names_(MAX_NAMES), marks_(MAX_MARKS) {
        // Room for every game that may come, reserved once: a reserved page costs no
        // memory until a game is written in it.
        games_.reserve(static_cast<std::size_t>(
            std::min<std::uint64_t>(budget / sizeof(KeptGame), record_count * GAMES_PER_DAY)));
    }

    // Keeps the shown games of the record; false (nothing kept) when they do not fit.
    template <typename Shown>
    bool keep(const DayRecord& record, const Shown& shown, WalkedRecord& walked) {
        const std::size_t first = games_.size();
        for (const GameSlot& game : record.games) {
            if (!shown(game)) continue;
            if (bytes() + sizeof(KeptGame) > budget_ || games_.size() == games_.capacity()) {
                games_.resize(first);
                return false;
            }
            const std::uint32_t home = names_.number_of(game.home);
            const std::uint32_t guest = names_.number_of(game.guest);
            const std::uint32_t mark = marks_.number_of(game.overtime);
            if (home == TextTable::FULL || guest == TextTable::FULL || mark == TextTable::FULL) {
                games_.resize(first);
                return false;
            }
            games_.push_back(KeptGame{home | (guest << 12) | (mark << 24),
                                      game.home_score, game.guest_score});
        }
        walked.where = first;
        walked.games = static_cast<std::uint8_t>(games_.size() - first);
        walked.kept = true;
        return true;
    }

    std::span<const KeptGame> games_of(const WalkedRecord& walked) const {
        return std::span<const KeptGame>(games_.data() + walked.where, walked.games);
    }
    std::string_view home(const KeptGame& game) const { return names_.text(game.texts & 0xFFFu); }
    std::string_view guest(const KeptGame& game) const { return names_.text((game.texts >> 12) & 0xFFFu); }
    std::string_view overtime(const KeptGame& game) const {
        return marks_.text(static_cast<std::uint16_t>(game.texts >> 24));
    }

private:
    std::size_t bytes() const { return games_.size() * sizeof(KeptGame) + names_.bytes() + marks_.bytes(); }

    std::size_t budget_;
    TextTable names_;
    TextTable marks_;
    std::vector<KeptGame> games_;
};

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

void list_period(Session& session, ResultsFile& file, const Period& period, Listing listing,
                 std::size_t memory_budget) {
    Console& c = session.console;
    double line_count = 1;
    show_welcome(session);
    c.set_colour(Colour::red);
    c.write_text("        Results from ");
    write_date(c, period.first_day, period.first_month);
    c.write_text(" to ");
    write_date(c, period.last_day, period.last_month);
    c.end_line();
    c.set_colour(Colour::white);

    const bool over = period.over_new_year();
    const TeamName team(session.chosen_team);
    auto shown = [&](const GameSlot& game) {
        return !game.is_empty() && (listing == Listing::all_games || game.home == team || game.guest == team);
    };

    // One pass over the file keeps the shown games of every record of a walked date, in
    // file order, as far as the budget goes; the records past it are read again below.
    // Records of other dates would add no line and leave the colour as the page check set
    // it, so skipping them changes nothing.
    std::vector<bool> walked_date(65536, false);
    walk_period(period, [&](int day, int month) {
        walked_date[DateIndex::key(static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month))] = true;
    });
    open_results_for_listing(session, file);
    PeriodGames games(memory_budget, file.record_count());
    std::vector<WalkedRecord> walked;
    std::vector<std::uint16_t> dates;
    std::vector<std::uint64_t> read_again;
    DayRecord record;
    while (!results_at_end(file)) {
        const std::uint64_t n = file.position();
        const std::uint8_t* bytes = results_next_bytes(file);
        const std::uint16_t date = DateIndex::key(bytes[DAY_OFFSET], bytes[MONTH_OFFSET]);
        if (!walked_date[date]) continue;
        decode_record(std::span<const std::uint8_t, RECORD_SIZE>(bytes, RECORD_SIZE), record);
        WalkedRecord r{n, record.day, record.month, 0, false};
        if (!games.keep(record, shown, r)) read_again.push_back(n);
        walked.push_back(r);
        dates.push_back(date);
    }
    DateIndex index;
    index.build(dates);
    // Told which records the walk reads again, the file reads them a block at a time.
    results_expect(file, read_again);

    GameLine line;
    walk_period(period, [&](int day, int month) {
        for (const std::uint64_t i : index.records_of(day, month)) {
            const WalkedRecord& r = walked[i];
            if (listing == Listing::all_games || over) c.end_line();
            line.start_record(r.day, r.month);
            if (r.kept) {
                for (const KeptGame& game : games.games_of(r)) {
                    line.write(c, games.home(game), games.guest(game), game.home_score, game.guest_score,
                               games.overtime(game));
                    ++line_count;
                }
            } else {
                results_read_at(file, r.where, record);
                for (const GameSlot& game : record.games) {
                    if (!shown(game)) continue;
                    line.write(c, game.home.view(), game.guest.view(), game.home_score, game.guest_score,
                               game.overtime.view());
                    ++line_count;
                }
            }
            page_check(c, line_count);
        }
    });
    c.wait_for_enter();
}

}  // namespace

void view_period_results(Session& session) { view_period_results(session, PERIOD_MEMORY_BUDGET); }

void view_period_results(Session& session, std::size_t memory_budget) {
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
            choose_team(session, session.chosen_team);
        }
        if (period.refused()) continue;
        list_period(session, file, period, *listing, memory_budget);
        break;
    }
    results_close(file);
}

}  // namespace korvel
