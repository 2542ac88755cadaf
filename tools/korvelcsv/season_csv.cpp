#include "tools/korvelcsv/season_csv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <optional>
#include <unordered_set>
#include <utility>

#include "common/data_file.h"
#include "common/replace_file.h"
#include "common/season_folder.h"
#include "common/season_lock.h"
#include "common/file_error.h"
#include "common/team_list.h"
#include "common/text.h"
#include "tools/korvelcsv/csv.h"

namespace korvel {

namespace {

constexpr std::array<std::string_view, 10> COLUMNS = {"record", "day",        "month",       "slot",     "home",
                                                      "guest",  "home_score", "guest_score", "overtime", "complete"};
enum Column { RECORD, DAY, MONTH, SLOT, HOME, GUEST, HOME_SCORE, GUEST_SCORE, OVERTIME, COMPLETE };

std::string number_text(long long value) { return std::to_string(value); }

std::string date_text(int day, int month) {
    std::string text = number_text(day);
    text.push_back('.');
    text.append(number_text(month));
    return text;
}

// A value as a message shows it: in single quotes, control bytes as "?", a long value cut
// with "..." so that one problem stays on one or two lines of the screen.
std::string shown_value(std::string_view value) {
    constexpr std::size_t SHOWN_CHARS = 60;
    const std::string_view kept = utf8_prefix_chars(value, SHOWN_CHARS);
    std::string text = "'";
    for (char c : kept) {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(byte < 32 || byte == 127 ? '?' : c);
    }
    if (kept.size() < value.size()) text.append("...");
    text.push_back('\'');
    return text;
}

// A whole number in decimal with an optional sign; blanks around it are allowed, since
// spreadsheets sometimes pad numbers. Nothing for anything else or outside low..high.
std::optional<long long> parse_in_range(std::string_view text, long long low, long long high) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > 1'000'000'000'000LL) return std::nullopt;  // far beyond every range here
    }
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// One day being gathered from consecutive rows.
struct OpenDay {
    bool active = false;
    std::optional<long long> record;  // the rows' record value; nothing when grouped by date
    std::size_t first_line = 0;
    std::size_t complete_line = 0;
    ImportedDay day;
    int rows = 0;
    std::array<std::size_t, GAMES_PER_DAY> slot_line{};  // line that took the slot, 0 when free
};

class Planner {
public:
    explicit Planner(const std::vector<std::string>& team_names) : teams_(team_names.begin(), team_names.end()) {}

    ImportPlan run(std::string_view text) {
        CsvReader reader(text);
        CsvRow row;
        if (!reader.next(row)) {
            problem(1, "expected the header " + header_text());
            return finish();
        }
        if (row.problem || !is_header(row.fields)) {
            problem(row.line, "expected the header " + header_text());
            return finish();
        }
        while (reader.next(row)) take_row(row);
        close_day();
        return finish();
    }

private:
    static std::string header_text() {
        std::string text = season_csv_header();
        text.resize(text.size() - 2);
        return text;
    }
    static bool is_header(const std::vector<std::string>& fields) {
        if (fields.size() != COLUMNS.size()) return false;
        for (std::size_t i = 0; i < COLUMNS.size(); ++i)
            if (fields[i] != COLUMNS[i]) return false;
        return true;
    }

    void problem(std::size_t line, const std::string& message) {
        ++plan_.problem_count;
        if (plan_.problems.size() < SHOWN_PROBLEMS) {
            std::string text = "line ";
            text.append(number_text(static_cast<long long>(line))).append(": ").append(message);
            plan_.problems.push_back(std::move(text));
        }
    }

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
        if (name.size() > NAME_ROOM) {
            problem(line, std::string(COLUMNS[column]) + " " + shown_value(name) + " is " +
                              number_text(static_cast<long long>(name.size())) + " bytes long, at most " +
                              number_text(NAME_ROOM) + " fit");
            return false;
        }
        if (teams_.count(name) == 0) {
            problem(line, std::string(COLUMNS[column]) + " " + shown_value(name) + " is not in teamlist.lst");
            return false;
        }
        return true;
    }

    // The fields of one row, each checked on its own; a field that failed its check holds
    // nothing or is marked not ok, and its problem is counted.
    struct RowValues {
        std::optional<long long> record;  // nothing when the field is empty
        bool record_ok = true;
        std::optional<long long> day;
        std::optional<long long> month;
        bool date_ok = false;
        std::optional<long long> slot = 0;  // 0 when the field is empty: the next free slot
        bool home_ok = false;
        bool guest_ok = false;
        std::optional<long long> home_score;
        bool home_score_ok = false;
        std::optional<long long> guest_score;
        bool overtime_ok = false;
        std::optional<std::uint8_t> complete;

        bool game_ok() const { return slot && home_ok && guest_ok && home_score_ok && guest_score && overtime_ok; }
    };

    void take_row(CsvRow& row) {
        const std::size_t line = row.line;
        if (row.problem) {
            problem(line, *row.problem);
            close_day();
            return;
        }
        if (is_blank(row.fields)) return;  // an empty line, or a row of commas only, holds nothing
        if (!has_every_column(row)) {
            close_day();
            return;
        }
        // The names as teamlist.lst holds them: without the ' the export put before some.
        for (const Column column : {HOME, GUEST}) {
            std::string& cell = row.fields[column];
            cell.erase(0, cell.size() - name_of_cell(cell).size());
        }
        const std::uint64_t problems_before = plan_.problem_count;
        const RowValues values = check_fields(line, row.fields);
        // Without a sound record value and date the row cannot be placed in a day.
        if (!values.record_ok || !values.date_ok) {
            close_day();
            return;
        }
        join_day(line, values);
        if (!count_game_of_day(line) || !take_slot(line, values.slot)) return;
        if (plan_.problem_count != problems_before || !values.game_ok()) return;
        open_.day.games.push_back(imported_game(line, row.fields, values));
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
        if (v.date_ok && *v.day == SENTINEL_DAY && *v.month == SENTINEL_MONTH) {
            problem(line, "date 30.2 marks the first record of a fresh results.kln, not a day of games");
            v.date_ok = false;
        }
        if (!f[SLOT].empty()) v.slot = number(line, SLOT, f[SLOT], 1, GAMES_PER_DAY);
        v.home_ok = team(line, HOME, f[HOME]);
        v.guest_ok = team(line, GUEST, f[GUEST]);
        v.home_score = number(line, HOME_SCORE, f[HOME_SCORE], -32768, 32767);
        v.home_score_ok = v.home_score.has_value() && *v.home_score != EMPTY_SCORE;
        if (v.home_score && !v.home_score_ok) problem(line, "home_score 33 would read as an empty slot");
        v.guest_score = number(line, GUEST_SCORE, f[GUEST_SCORE], -32768, 32767);
        v.overtime_ok = f[OVERTIME].empty() || f[OVERTIME] == "OT";
        if (!v.overtime_ok) problem(line, "overtime " + shown_value(f[OVERTIME]) + " is not OT or empty");
        if (f[COMPLETE].empty() || f[COMPLETE] == "1") v.complete = 1;
        else if (f[COMPLETE] == "0") v.complete = 0;
        else problem(line, "complete " + shown_value(f[COMPLETE]) + " is not 0, 1 or empty");
        return v;
    }

    // Rows of one record value, or without one rows of one date in a row, make one day.
    void join_day(std::size_t line, const RowValues& v) {
        const auto day8 = static_cast<std::int8_t>(*v.day);
        const auto month8 = static_cast<std::int8_t>(*v.month);
        const bool same_day =
            open_.active && (v.record ? open_.record == v.record
                                      : !open_.record && open_.day.day == day8 && open_.day.month == month8);
        if (!same_day) {
            close_day();
            open_ = OpenDay{};
            open_.active = true;
            open_.record = v.record;
            open_.first_line = line;
            open_.day.day = day8;
            open_.day.month = month8;
            if (v.complete) {
                open_.day.complete = *v.complete;
                open_.complete_line = line;
            }
            return;
        }
        if (open_.day.day != day8 || open_.day.month != month8) {
            problem(line, "record " + number_text(*v.record) + " is dated " +
                              date_text(open_.day.day, open_.day.month) + " on line " +
                              number_text(static_cast<long long>(open_.first_line)) + ", not " +
                              date_text(day8, month8));
        }
        if (v.complete && open_.complete_line == 0) {
            open_.day.complete = *v.complete;
            open_.complete_line = line;
        } else if (v.complete && *v.complete != open_.day.complete) {
            problem(line, "complete is " + number_text(open_.day.complete) + " for this day on line " +
                              number_text(static_cast<long long>(open_.complete_line)) + ", not " +
                              number_text(*v.complete));
        }
    }

    bool count_game_of_day(std::size_t line) {
        ++open_.rows;
        if (open_.rows <= GAMES_PER_DAY) return true;
        problem(line, "game " + number_text(open_.rows) + " of the day that starts on line " +
                          number_text(static_cast<long long>(open_.first_line)) + ": at most " +
                          number_text(GAMES_PER_DAY) + " games a day");
        return false;
    }

    bool take_slot(std::size_t line, const std::optional<long long>& slot) {
        if (!slot || *slot == 0) return true;
        std::size_t& taken = open_.slot_line[static_cast<std::size_t>(*slot - 1)];
        if (taken != 0) {
            problem(line, "slot " + number_text(*slot) + " is taken twice in one day (first on line " +
                              number_text(static_cast<long long>(taken)) + ")");
            return false;
        }
        taken = line;
        return true;
    }

    static ImportedGame imported_game(std::size_t line, const std::vector<std::string>& f, const RowValues& v) {
        ImportedGame game;
        game.line = line;
        game.slot = static_cast<int>(v.slot.value_or(0));
        game.home = f[HOME];
        game.guest = f[GUEST];
        game.home_score = static_cast<std::int16_t>(v.home_score.value_or(0));
        game.guest_score = static_cast<std::int16_t>(v.guest_score.value_or(0));
        game.overtime = f[OVERTIME] == "OT";
        return game;
    }

    // Rows without a slot take the free slots of their day from slot 1 up, in row order,
    // after the rows with a slot have taken theirs.
    void close_day() {
        if (!open_.active) return;
        open_.active = false;
        if (plan_.problem_count > 0 || open_.day.games.empty()) return;
        std::size_t next_free = 0;
        for (ImportedGame& game : open_.day.games) {
            if (game.slot != 0) continue;
            while (open_.slot_line[next_free] != 0) ++next_free;
            open_.slot_line[next_free] = game.line;
            game.slot = static_cast<int>(next_free) + 1;
        }
        plan_.games += open_.day.games.size();
        plan_.days.push_back(std::move(open_.day));
    }

    ImportPlan finish() {
        if (plan_.problem_count > 0) {
            plan_.days.clear();
            plan_.games = 0;
        }
        return std::move(plan_);
    }

    std::unordered_set<std::string> teams_;
    ImportPlan plan_;
    OpenDay open_;
};

// results.csv whole, as bytes. Only a regular file is read: a pipe or a device under the
// name must not hold the program.
std::string read_csv_file(const std::filesystem::path& path) {
    const std::string name(CSV_NAME);
    const int fd = open_data_file(path, O_RDONLY, name, "open");
    std::string bytes;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            throw FileError(name, "read", error);
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

bool has_games(const DayRecord& record) {
    for (const GameSlot& slot : record.games)
        if (!slot.is_empty()) return true;
    return false;
}

// Which days of the plan results.kln holds already, found while its records are copied.
// Only the records of a date that the plan has are decoded.
class StoredDays {
public:
    explicit StoredDays(const std::vector<ImportedDay>& days) : days_(days), stored_(days.size(), false) {
        for (std::size_t i = 0; i < days.size(); ++i) by_date_[{days[i].day, days[i].month}].push_back(i);
    }

    // The record `file` read last, dated `date`.
    void look_at(const ResultsFile& file, RecordDate date) {
        const auto found = by_date_.find({date.day, date.month});
        if (found == by_date_.end()) return;
        file.decode_last(record_);
        for (std::size_t i : found->second)
            if (!stored_[i] && is_same_day(record_, days_[i])) stored_[i] = true;
    }
    bool stored(std::size_t i) const { return stored_[i]; }

private:
    const std::vector<ImportedDay>& days_;
    std::vector<bool> stored_;
    std::map<std::pair<std::int8_t, std::int8_t>, std::vector<std::size_t>> by_date_;
    DayRecord record_;
};

}  // namespace

bool is_same_day(const DayRecord& stored, const ImportedDay& day) {
    if (stored.day != day.day || stored.month != day.month) return false;
    std::vector<const ImportedGame*> games;
    for (const ImportedGame& game : day.games) games.push_back(&game);
    std::sort(games.begin(), games.end(), [](const ImportedGame* a, const ImportedGame* b) { return a->slot < b->slot; });
    std::size_t next = 0;
    for (const GameSlot& slot : stored.games) {
        if (slot.is_empty()) continue;
        if (next == games.size()) return false;
        const ImportedGame& game = *games[next++];
        if (slot.home != game.home || slot.guest != game.guest || slot.home_score != game.home_score ||
            slot.guest_score != game.guest_score || slot.is_overtime() != game.overtime)
            return false;
    }
    return next == games.size();
}

std::string_view name_cell(std::string_view name, std::string& marked) {
    if (name.empty() || MARKED_NAME_STARTS.find(name.front()) == std::string_view::npos) return name;
    marked.assign(1, NAME_MARK).append(name);
    return marked;
}

std::string_view name_of_cell(std::string_view cell) {
    if (!cell.empty() && cell.front() == NAME_MARK) cell.remove_prefix(1);
    return cell;
}

std::string season_csv_header() {
    std::vector<std::string_view> fields(COLUMNS.begin(), COLUMNS.end());
    return csv_row(fields);
}

int append_day_rows(std::string& out, std::uint64_t record_number, const DayRecord& record) {
    const std::string number = std::to_string(record_number);
    const std::string day = std::to_string(record.day);
    const std::string month = std::to_string(record.month);
    const std::string_view complete = record.complete != 0 ? "1" : "0";
    int rows = 0;
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const GameSlot& game = record.games[static_cast<std::size_t>(i)];
        if (game.is_empty()) continue;
        const std::string slot = std::to_string(i + 1);
        const std::string home_score = std::to_string(game.home_score);
        const std::string guest_score = std::to_string(game.guest_score);
        std::string marked_home, marked_guest;
        out.append(csv_row({number, day, month, slot, name_cell(game.home.view(), marked_home),
                            name_cell(game.guest.view(), marked_guest), home_score, guest_score,
                            game.is_overtime() ? "OT" : "", complete}));
        ++rows;
    }
    return rows;
}

ExportSummary export_season(const std::filesystem::path& folder, Console* console) {
    ExportSummary summary;
    ResultsFile file;
    file.open(folder / "results.kln");
    summary.stray_bytes = file.stray_bytes();
    SeasonFolder season(folder);
    // A results.csv that leads to a file of the season would replace it with text.
    season.refuse_writing_through(season.file(CSV_NAME), std::string(CSV_NAME));
    ReplacedFile csv(season.file(CSV_NAME));
    std::string text = season_csv_header();
    DayRecord record;
    while (!file.at_end()) {
        const std::uint64_t number = file.position() + 1;
        file.read_next(record);
        if (record.is_sentinel()) {
            // As in every season listing, a record dated 30.2 is not a day of the season.
            if (has_games(record)) ++summary.sentinel_days;
            continue;
        }
        const int rows = append_day_rows(text, number, record);
        if (rows == 0) {
            ++summary.empty_days;
            continue;
        }
        ++summary.days;
        summary.games += static_cast<std::uint64_t>(rows);
        if (text.size() >= (1u << 16)) {
            csv.write(text);
            text.clear();
        }
    }
    file.close();
    csv.write(text);
    const WriteLock held(season.lock(), console);
    csv.commit(held, [console] {
        if (console) console->check_interrupt();  // the temporary file goes with csv
    });
    return summary;
}

DayRecord ImportedDay::to_record() const {
    DayRecord record;
    record.complete = complete;
    record.day = day;
    record.month = month;
    for (GameSlot& slot : record.games) slot = placeholder_slot();
    for (const ImportedGame& game : games) {
        GameSlot& slot = record.games[static_cast<std::size_t>(game.slot - 1)];
        slot.home.assign(game.home);
        slot.guest.assign(game.guest);
        slot.home_score = game.home_score;
        slot.guest_score = game.guest_score;
        slot.overtime.assign(game.overtime ? "OT" : " ");
    }
    return record;
}

ImportPlan plan_import(std::string_view csv_text, const std::vector<std::string>& team_names) {
    return Planner(team_names).run(csv_text);
}

ImportResult import_season(const std::filesystem::path& folder, Console* console) {
    ImportResult result;
    const std::filesystem::path results_path = folder / "results.kln";
    {
        // Told first, as before: a missing results.kln is the first thing to mend.
        ResultsFile probe;
        probe.open(results_path);
    }
    const TeamList teams = read_team_list(folder / "teamlist.lst");
    if (!teams.count) {
        result.outcome = ImportResult::Outcome::bad_team_list;
        return result;
    }
    result.plan = plan_import(read_csv_file(folder / std::string(CSV_NAME)), teams.names);
    if (!result.plan.ok()) {
        result.outcome = ImportResult::Outcome::bad_rows;
        return result;
    }
    if (result.plan.games == 0) {
        result.outcome = ImportResult::Outcome::no_games;
        return result;
    }

    // The stored days are copied and the new ones added under the write lock, so no day
    // appended meanwhile is lost by the rename; an edit under way copies these days too.
    SeasonFolder season(folder);
    season.refuse_writing_through(results_path, RESULTS_FILE, SeasonFiles::kept, RESULTS_FILE);
    const WriteLock held(season.lock(), console);
    ResultsFile old_file;
    old_file.open(results_path);
    // Bytes of a cut last record are dropped, as every appending window does.
    result.stray_bytes = old_file.stray_bytes();
    ReplacedFile new_file(results_path);
    new_file.replace_only(old_file.identity());
    ResultsWriter records(new_file);
    StoredDays stored(result.plan.days);
    while (!old_file.at_end()) {
        stored.look_at(old_file, old_file.next_date());
        records.copy_last_read(old_file);
    }
    for (std::size_t i = 0; i < result.plan.days.size(); ++i) {
        const ImportedDay& day = result.plan.days[i];
        if (stored.stored(i)) {
            ++result.days_left_out;
            continue;
        }
        ++result.days_added;
        result.games_added += day.games.size();
        records.write(day.to_record());
    }
    old_file.close();
    // Every day is there already: results.kln stays as it is (its temporary file goes).
    if (result.days_added == 0) return result;
    // Ctrl-C during a long copy means "do not add": an import that went on to the end
    // unseen would be made twice by a user who thought it stopped.
    new_file.commit(held, [console] {
        if (console) console->check_interrupt();
    });
    result.outcome = ImportResult::Outcome::added;
    return result;
}

}  // namespace korvel
