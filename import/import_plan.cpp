/*
 * Keeps the shared plan that readers of result files fill, and turns its days and fixtures into
 * what gets stored. Readers report bad rows through the problem methods and get their games from
 * imported_game, which numbers team names in the plan's single name table. A counted problem makes
 * the plan not ok, and drop_days_if_bad then empties it. Games carry only name numbers, so
 * imported_record and fixture_lists need the same name table to turn them back into text.
 */
#include "import/import_plan.h"

#include "common/season_folder.h"
#include "common/text.h"

namespace korvel {

void ImportPlan::problem(std::uint32_t file, std::uint64_t line, std::string_view message) {
    // Counted before the cap is tested, so ok() turns false even for a problem whose text is not
    // kept.
    ++problem_count;
    if (problems.size() >= SHOWN_PROBLEMS) return;
    std::string text;
    if (file < files.size() && !files[file].empty()) text.append(files[file]).push_back(' ');
    text.append("line ").append(std::to_string(line)).append(": ").append(message);
    problems.push_back(std::move(text));
}

void ImportPlan::row_conflict(std::string text) {
    ++problem_count;
    // A conflict raises both counters, so disagreements is a part of problem_count and not an
    // addition to it.
    ++disagreements;
    if (problems.size() < SHOWN_PROBLEMS) problems.push_back(std::move(text));
}

std::string ImportPlan::file_name(std::uint32_t file) const {
    if (file < files.size() && !files[file].empty()) return files[file];
    return CSV_FILE;
}

std::optional<ImportedGame> ImportPlan::imported_game(std::uint32_t file, std::uint64_t line, std::int8_t day,
                                                      std::int8_t month, const GameCells& cells) {
    const std::uint32_t home = names.number_of(cells.home);
    const std::uint32_t guest = names.number_of(cells.guest);
    // Tested after both names are numbered, since these two may be the ones that pass the limit.
    // The flag lets only the first such row count a problem; later rows return nothing silently,
    // and the plan is already not ok.
    if (names.size() > SeasonGame::MAX_NAMES) {
        if (!too_many_names_)
            problem(file, line,
                    "the files hold more than " + number_text(SeasonGame::MAX_NAMES) + " different team names");
        too_many_names_ = true;
        return std::nullopt;
    }
    const std::uint8_t mark = cells.overtime ? MarkTable::OVERTIME : MarkTable::BLANK;
    ImportedGame game;
    game.game = SeasonGame(home, guest, mark, cells.home_score, cells.guest_score, day, month);
    game.line = line;
    game.file = file;
    return game;
}

void ImportPlan::drop_days_if_bad() {
    if (ok()) return;
    days.clear();
    games = 0;
    fixtures.clear();
}

std::vector<std::vector<Fixture>> fixture_lists(const ImportPlan& plan) {
    std::vector<std::vector<Fixture>> lists(plan.files.size());
    for (const PlannedFixture& planned : plan.fixtures) {
        const SeasonGame& game = planned.game.game;
        // A file number beyond the plan's files still gets a list, so the index below stays in
        // range.
        if (planned.game.file >= lists.size()) lists.resize(planned.game.file + 1);
        lists[planned.game.file].push_back(Fixture{game.day, game.month, std::string(plan.names.name(game.home())),
                                                   std::string(plan.names.name(game.guest())), planned.status});
    }
    // From here on a list's position is no longer its file number: with fixtures in files 0 and 2
    // only, file 2's list ends up at index 1.
    std::erase_if(lists, [](const std::vector<Fixture>& list) { return list.empty(); });
    return lists;
}

DayRecord imported_record(const ImportedDay& day, const NameTable& names) {
    DayRecord record;
    record.complete = day.complete;
    record.day = day.day;
    record.month = day.month;
    for (GameSlot& slot : record.games) slot = placeholder_slot();
    // The fixed slots are marked in a pass of their own, so that a game without a slot cannot land
    // on one that a later game names. Slots 0, 1, 0 become 2, 1, 3. A slot must lie within 1 to
    // GAMES_PER_DAY, as it is used as an index unchecked.
    std::array<bool, GAMES_PER_DAY> taken{};
    for (const ImportedGame& game : day.games)
        if (game.slot > 0) taken[static_cast<std::size_t>(game.slot - 1)] = true;
    std::size_t next_free = 0;
    for (const ImportedGame& imported : day.games) {
        const SeasonGame& game = imported.game;
        std::size_t at = 0;
        if (imported.slot > 0) {
            at = static_cast<std::size_t>(imported.slot - 1);
        } else {
            while (next_free < taken.size() && taken[next_free]) ++next_free;
            if (next_free == taken.size()) break;  // a day holds GAMES_PER_DAY games at most
            at = next_free;
            taken[at] = true;
        }
        GameSlot& slot = record.games[at];
        slot.home.assign(names.name(game.home()));
        slot.guest.assign(names.name(game.guest()));
        slot.home_score = game.home_score;
        slot.guest_score = game.guest_score;
        slot.overtime.assign(game.is_overtime() ? OVERTIME_MARK : NO_OVERTIME_MARK);
    }
    return record;
}

std::optional<std::string> name_problem(std::string_view name, bool plain) {
    if (plain ? is_plain_name(name) : may_store_name(name)) return std::nullopt;
    // The rules decided; what follows only words the reason.
    if (name.empty()) return std::string("is empty: a game needs both teams");
    if (name.size() > NAME_ROOM) {
        return "is " + number_text(static_cast<long long>(name.size())) + " bytes long, at most " +
               number_text(NAME_ROOM) + " fit";
    }
    // A name that may be stored gets here only when the plain check refused it, and the empty case
    // is gone by now.
    if (may_store_name(name)) return std::string("holds a control character");
    if (name.find_first_of("\r\n") != std::string_view::npos)
        return std::string("holds a line break, which would split it in two in teamlist.lst");
    return std::string("holds byte 26, which would end teamlist.lst there");
}

std::string shown_value(std::string_view value) {
    constexpr std::size_t SHOWN_CHARS = 60;
    // Cut by characters and not bytes, so that a UTF-8 sequence is not split before the dots.
    const std::string_view kept = utf8_prefix_chars(value, SHOWN_CHARS);
    std::string text = "'";
    append_shown(text, kept);
    if (kept.size() < value.size()) text.append("...");
    text.push_back('\'');
    return text;
}

std::optional<long long> parse_in_range(std::string_view text, long long low, long long high) {
    text = trim_blanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign alone, like an empty or blank text, is no number.
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so value is at most 10^12 before the next one and value * 10
        // stays far from overflowing. Leading zeros do no harm: "007" gives 7.
        if (value > 1'000'000'000'000LL) return std::nullopt;  // far beyond every range here
    }
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::string number_text(long long value) { return std::to_string(value); }

std::string date_text(int day, int month) {
    std::string text = number_text(day);
    text.push_back('.');
    text.append(number_text(month));
    return text;
}

}  // namespace korvel
