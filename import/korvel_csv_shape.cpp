/*
 * Reads season results from korvel's own CSV columns into an import plan, and supplies the header
 * and the name marking that go with those columns. After the header is accepted, each row is
 * checked field by field, joined to a day by its record value or by its date, and turned into a
 * game of that day. Days stay inside the reader until the last row, because later rows may still
 * join them or take slots in them. Only when the plan has no problem are the free slots given out
 * and the days put in order and moved to the plan. One reader serves one text.
 */
#include "import/korvel_csv_shape.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "import/csv.h"

namespace korvel {

namespace {

constexpr std::array<std::string_view, 10> COLUMNS = {"record", "day",        "month",       "slot",     "home",
                                                      "guest",  "home_score", "guest_score", "overtime", "complete"};
// Indexes both COLUMNS and the fields of a row, so the two lists must keep the same order.
enum Column { RECORD, DAY, MONTH, SLOT, HOME, GUEST, HOME_SCORE, GUEST_SCORE, OVERTIME, COMPLETE };

bool is_header(const std::vector<std::string>& fields) {
    // The count, the spelling and the order must all match; a header with the right columns in
    // another order is refused.
    if (fields.size() != COLUMNS.size()) return false;
    for (std::size_t i = 0; i < COLUMNS.size(); ++i)
        if (fields[i] != COLUMNS[i]) return false;
    return true;
}

std::string header_text() {
    std::string text = season_csv_header();
    // Drops the row's two closing characters, so that the header can stand inside a message.
    text.resize(text.size() - 2);
    return text;
}

// A day being gathered, with what its later rows are checked against.
struct DayUnderWay {
    ImportedDay day;
    std::optional<long long> record;  // the rows' record value; nothing when grouped by date
    std::size_t first_line = 0;
    // Stays 0 until a row gives a valid complete value; only then do later rows have something to
    // disagree with.
    std::size_t complete_line = 0;
    // Counts the rows that joined, including those whose game is refused for another reason.
    int rows = 0;
    std::array<std::size_t, GAMES_PER_DAY> slot_line{};  // line that took the slot, 0 when free
};

// The fields of one row, each checked on its own; a field that failed its check holds
// nothing or is marked not ok, and its problem is counted.
struct RowValues {
    std::optional<long long> record;  // nothing when the field is empty
    bool record_ok = true;
    std::optional<long long> day;
    std::optional<long long> month;
    bool date_ok = false;
    // Three states: 0 asks for a free slot, 1 and up names one, and nothing means the field was
    // bad, which makes game_ok() false.
    std::optional<long long> slot = 0;  // 0 when the field is empty: the next free slot
    bool home_ok = false;
    bool guest_ok = false;
    std::optional<long long> home_score;
    bool home_score_ok = false;
    std::optional<long long> guest_score;
    bool overtime_ok = false;
    std::optional<std::uint8_t> complete;

    // Leaves out record, date and complete: take_row turns away a bad record or date earlier, and
    // notices a bad complete value by the plan's problem count.
    bool game_ok() const { return slot && home_ok && guest_ok && home_score_ok && guest_score && overtime_ok; }
};

class KorvelCsvReader {
public:
    KorvelCsvReader(std::uint32_t file, ImportPlan& plan, const std::unordered_set<std::string>* teams)
        : file_(file), plan_(plan), teams_(teams) {}

    void run(std::string_view text) {
        CsvReader reader(text);
        CsvRow row;
        if (!reader.next(row)) {
            problem(1, "expected the header " + header_text());
            return;
        }
        if (row.problem || !is_header(row.fields)) {
            problem(row.line, "expected the header " + header_text());
            return;
        }
        while (reader.next(row)) take_row(row);
        finish();
    }

private:
    void problem(std::size_t line, const std::string& message) { plan_.problem(file_, line, message); }

    std::optional<long long> number(std::size_t line, Column column, const std::string& value, long long low,
                                    long long high) {
        std::optional<long long> parsed = parse_in_range(value, low, high);
        if (!parsed) {
            problem(line, std::string(COLUMNS[column]) + " " + shown_value(value) + " is not a whole number from " +
                              number_text(low) + " to " + number_text(high));
        }
        return parsed;
    }

    bool team(std::size_t line, Column column, const std::string& name) {
        // The shape takes back whatever korvel2 stores, empty names and control characters
        // included, but no name that teamlist.lst would give back as other names.
        if (const std::optional<std::string> fault = name_problem(name, false)) {
            problem(line, std::string(COLUMNS[column]) + " " + shown_value(name) + " " + *fault);
            return false;
        }
        // Without a team list any name that may be stored is accepted; with one, the match is
        // exact, byte for byte.
        if (teams_ != nullptr && teams_->count(name) == 0) {
            problem(line, std::string(COLUMNS[column]) + " " + shown_value(name) + " is not in teamlist.lst");
            return false;
        }
        return true;
    }

    static bool is_blank(const std::vector<std::string>& fields) {
        for (const std::string& field : fields)
            if (!field.empty()) return false;
        return true;
    }

    bool has_every_column(const CsvRow& row) {
        if (row.fields.size() == COLUMNS.size()) return true;
        problem(row.line, number_text(static_cast<long long>(row.fields.size())) +
                              (row.fields.size() == 1 ? " field, expected " : " fields, expected ") +
                              number_text(COLUMNS.size()));
        return false;
    }

    void take_row(CsvRow& row) {
        const std::size_t line = row.line;
        if (row.problem) {
            problem(line, *row.problem);
            // An unreadable row ends the run of rows that share a date, since its own date is
            // unknown. The next row without a record value starts a new day.
            open_.reset();
            return;
        }
        // Comes before the column count, so that an empty line is no problem, and leaves open_
        // alone: rows of one date on both sides of it still make one day.
        if (is_blank(row.fields)) return;  // an empty line, or a row of commas only, holds nothing
        if (!has_every_column(row)) {
            open_.reset();
            return;
        }
        // The names as teamlist.lst holds them: without the ' the export put before some.
        for (const Column column : {HOME, GUEST}) {
            std::string& cell = row.fields[column];
            // Erases as many bytes from the front as name_of_cell leaves off, at most one: the 4
            // bytes 'Ost keep 3. Done before the checks, so that length and team list are tested
            // on the real name.
            cell.erase(0, cell.size() - name_of_cell(cell).size());
        }
        // Remembered so that the test further down catches any problem this row raises, in its
        // fields or on joining its day.
        const std::uint64_t problems_before = plan_.problem_count;
        const RowValues values = check_fields(line, row.fields);
        // Without a sound record value and date the row cannot be placed in a day.
        if (!values.record_ok || !values.date_ok) {
            open_.reset();
            return;
        }
        DayUnderWay& day = join_day(line, values);
        // The row is counted and its slot taken even when its other fields are bad, so that one
        // reading also reports later rows that clash with it.
        if (!count_game_of_day(day, line) || !take_slot(day, line, values.slot)) return;
        if (plan_.problem_count != problems_before || !values.game_ok()) return;
        std::optional<ImportedGame> game =
            plan_.imported_game(file_, line, day.day.day, day.day.month, game_cells(row.fields, values));
        if (!game) return;
        game->slot = static_cast<int>(values.slot.value_or(0));
        day.day.games.push_back(*game);
    }

    RowValues check_fields(std::size_t line, const std::vector<std::string>& f) {
        RowValues v;
        if (!f[RECORD].empty()) {
            v.record = parse_in_range(f[RECORD], 1, 1'000'000'000'000LL);
            if (!v.record) {
                problem(line, "record " + shown_value(f[RECORD]) + " is not empty or a whole number from 1 up");
                v.record_ok = false;
            }
        }
        v.day = number(line, DAY, f[DAY], -128, 127);
        v.month = number(line, MONTH, f[MONTH], -128, 127);
        v.date_ok = v.day && v.month;
        // Both values lie within -128 to 127 here, so the narrowing casts lose nothing.
        if (v.date_ok && !may_store_date(static_cast<std::int8_t>(*v.day), static_cast<std::int8_t>(*v.month))) {
            problem(line, "date 30.2 marks the first record of a fresh results.kln, not a day of games");
            v.date_ok = false;
        }
        if (!f[SLOT].empty()) v.slot = number(line, SLOT, f[SLOT], 1, GAMES_PER_DAY);
        v.home_ok = team(line, HOME, f[HOME]);
        v.guest_ok = team(line, GUEST, f[GUEST]);
        v.home_score = number(line, HOME_SCORE, f[HOME_SCORE], -32768, 32767);
        // The presence test must come first, as the cast reads the value. A score that is missing
        // altogether was already reported by number().
        v.home_score_ok = v.home_score.has_value() && may_store_home_score(static_cast<std::int16_t>(*v.home_score));
        if (v.home_score && !v.home_score_ok) problem(line, "home_score 33 would read as an empty slot");
        v.guest_score = number(line, GUEST_SCORE, f[GUEST_SCORE], -32768, 32767);
        v.overtime_ok = f[OVERTIME].empty() || f[OVERTIME] == OVERTIME_MARK;
        if (!v.overtime_ok) problem(line, "overtime " + shown_value(f[OVERTIME]) + " is not OT or empty");
        // An empty field counts as 1, not as unknown, so in a day of one record value it disagrees
        // with a row that says 0. Only a bad value leaves complete unset.
        if (f[COMPLETE].empty() || f[COMPLETE] == "1") v.complete = 1;
        else if (f[COMPLETE] == "0") v.complete = 0;
        else problem(line, "complete " + shown_value(f[COMPLETE]) + " is not 0, 1 or empty");
        return v;
    }

    DayUnderWay& new_day(std::size_t line, const RowValues& v) {
        // The reference returned points into days_ and holds only until the next day is added,
        // which may move them all. What must last longer is kept as an index.
        DayUnderWay& day = days_.emplace_back();
        day.record = v.record;
        day.first_line = line;
        day.day.day = static_cast<std::int8_t>(*v.day);
        day.day.month = static_cast<std::int8_t>(*v.month);
        if (v.complete) {
            day.day.complete = *v.complete;
            day.complete_line = line;
        }
        return day;
    }

    // Rows of one record value make one day wherever they stand; rows without one make a
    // day of consecutive rows of one date.
    DayUnderWay& join_day(std::size_t line, const RowValues& v) {
        const auto day8 = static_cast<std::int8_t>(*v.day);
        const auto month8 = static_cast<std::int8_t>(*v.month);
        if (!v.record) {
            if (open_ && days_[*open_].day.day == day8 && days_[*open_].day.month == month8) return days_[*open_];
            // Taken before new_day appends, so it is the index the new day will get.
            open_ = days_.size();
            return new_day(line, v);
        }
        // A row with a record value ends the run by date: rows dated 26.12 without a record, then
        // one with record 5, then 26.12 without a record again make three days.
        open_.reset();
        // One lookup both finds a known record value and enters a new one, with the index that
        // new_day fills right after.
        const auto [found, added] = by_record_.try_emplace(*v.record, days_.size());
        if (added) return new_day(line, v);
        DayUnderWay& day = days_[found->second];
        // The row still joins the day after this problem, so that its slot and complete value are
        // checked too. The day keeps the date of its first row.
        if (day.day.day != day8 || day.day.month != month8) {
            problem(line, "record " + number_text(*v.record) + " is dated " + date_text(day.day.day, day.day.month) +
                              " on line " + number_text(static_cast<long long>(day.first_line)) + ", not " +
                              date_text(day8, month8));
        }
        // Reached when the earlier rows of the day all had a bad complete value; this row then
        // sets it.
        if (v.complete && day.complete_line == 0) {
            day.day.complete = *v.complete;
            day.complete_line = line;
        } else if (v.complete && *v.complete != day.day.complete) {
            problem(line, "complete is " + number_text(day.day.complete) + " for this day on line " +
                              number_text(static_cast<long long>(day.complete_line)) + ", not " +
                              number_text(*v.complete));
        }
        return day;
    }

    bool count_game_of_day(DayUnderWay& day, std::size_t line) {
        ++day.rows;
        if (day.rows <= GAMES_PER_DAY) return true;
        problem(line, "game " + number_text(day.rows) + " of the day that starts on line " +
                          number_text(static_cast<long long>(day.first_line)) + ": at most " +
                          number_text(GAMES_PER_DAY) + " games a day");
        return false;
    }

    bool take_slot(DayUnderWay& day, std::size_t line, const std::optional<long long>& slot) {
        // A bad slot has been reported already, and a row without one waits for place_games.
        if (!slot || *slot == 0) return true;
        // Line numbers start at 1, which leaves 0 to mean free.
        std::size_t& taken = day.slot_line[static_cast<std::size_t>(*slot - 1)];
        if (taken != 0) {
            problem(line, "slot " + number_text(*slot) + " is taken twice in one day (first on line " +
                              number_text(static_cast<long long>(taken)) + ")");
            return false;
        }
        taken = line;
        return true;
    }

    static GameCells game_cells(const std::vector<std::string>& f, const RowValues& v) {
        // The fallback zeros do not reach a game, since take_row stops earlier when a score is
        // missing. The names are views into the row's fields, which must outlive the result.
        return GameCells{f[HOME], f[GUEST], static_cast<std::int16_t>(v.home_score.value_or(0)),
                         static_cast<std::int16_t>(v.guest_score.value_or(0)), f[OVERTIME] == OVERTIME_MARK};
    }

    // Rows without a slot take the free slots of their day from slot 1 up, in row order,
    // after the rows with a slot have taken theirs.
    static void place_games(DayUnderWay& day) {
        // The search needs no bound: at most GAMES_PER_DAY rows get past count_game_of_day, so a
        // game without a slot always finds one free. Slots 2, none, none become 2, 1, 3.
        std::size_t next_free = 0;
        for (ImportedGame& game : day.day.games) {
            if (game.slot != 0) continue;
            while (day.slot_line[next_free] != 0) ++next_free;
            day.slot_line[next_free] = game.line;
            game.slot = static_cast<int>(next_free) + 1;
        }
    }

    // The days of record values keep the places in the file that such days hold, taken in
    // the order of their values: an export sorted by any column comes back in its order.
    void finish() {
        // Also stops for problems that an earlier file left in the same plan. Past this point each
        // counted row has its game, which place_games relies on.
        if (!plan_.ok()) return;
        std::vector<std::size_t> numbered;
        for (std::size_t i = 0; i < days_.size(); ++i)
            if (days_[i].record) numbered.push_back(i);
        std::vector<std::size_t> by_value = numbered;
        std::stable_sort(by_value.begin(), by_value.end(),
                         [&](std::size_t a, std::size_t b) { return *days_[a].record < *days_[b].record; });
        std::vector<std::size_t> order(days_.size());
        for (std::size_t i = 0; i < days_.size(); ++i) order[i] = i;
        // Only the places of numbered days are dealt out anew; days by date stay put. With record
        // 7, a day by date and record 3, numbered is 0, 2 and by_value is 2, 0, so the order
        // becomes 2, 1, 0: record 3, the day by date, record 7.
        for (std::size_t k = 0; k < numbered.size(); ++k) order[numbered[k]] = by_value[k];
        for (std::size_t i : order) {
            DayUnderWay& day = days_[i];
            if (day.day.games.empty()) continue;
            place_games(day);
            plan_.games += day.day.games.size();
            // Moves the games out, so their number is added to the plan first and days_ is not to
            // be read afterwards.
            plan_.days.push_back(std::move(day.day));
        }
    }

    std::uint32_t file_;
    ImportPlan& plan_;
    const std::unordered_set<std::string>* teams_;
    std::vector<DayUnderWay> days_;
    // From record value to index in days_; an index stays right when days_ grows.
    std::unordered_map<long long, std::size_t> by_record_;
    std::optional<std::size_t> open_;  // the day of dates alone that the next row may join
};

}  // namespace

std::string season_csv_header() {
    std::vector<std::string_view> fields(COLUMNS.begin(), COLUMNS.end());
    return csv_row(fields);
}

std::string_view name_cell(std::string_view name, std::string& marked) {
    // An unmarked name comes back as a view of the caller's own text and marked stays untouched.
    // Otherwise the view is into marked, which must then live, unchanged, as long as the result is
    // used.
    if (name.empty() || MARKED_NAME_STARTS.find(name.front()) == std::string_view::npos) return name;
    marked.assign(1, NAME_MARK).append(name);
    return marked;
}

std::string_view name_of_cell(std::string_view cell) {
    // Takes off a single mark, so a cell that starts with two keeps the second as part of the
    // name.
    if (!cell.empty() && cell.front() == NAME_MARK) cell.remove_prefix(1);
    return cell;
}

bool has_korvel_csv_header(std::string_view text) {
    CsvReader reader(text);
    CsvRow row;
    // Looks at the first row only; a text that passes may still have bad rows.
    return reader.next(row) && !row.problem && is_header(row.fields);
}

void read_korvel_csv(std::string_view text, std::uint32_t file, ImportPlan& plan,
                     const std::unordered_set<std::string>* teams) {
    // Files can be numbered in the plan before this one without being of this shape; the places
    // added for them are false.
    if (plan.numbered.size() <= file) plan.numbered.resize(file + 1);
    plan.numbered[file] = true;
    KorvelCsvReader(file, plan, teams).run(text);
    // Clears the days of the whole plan, those of files read before included, and not just this
    // file's.
    plan.drop_days_if_bad();
}

}  // namespace korvel
