/*
 * Turns the records of a results file into a SeasonGames held in memory. read_season_games walks
 * them once from the reading position; the filter picks days, then slots, and the Keeper appends
 * what is taken, with names and marks as numbers in the tables kept beside the games. A day finds
 * its games by index and count, so its games must be appended together, before the next day
 * begins.
 */
#include "season/season_games.h"

#include <cassert>

#include "common/file_error.h"

namespace korvel {

MarkTable::MarkTable() {
    // The order gives the numbers 0 to 3 that NO_MARK, BLANK, TWO_BLANKS and OVERTIME name;
    // is_blank also needs the three blank ones first.
    for (const std::string_view mark : {std::string_view(), NO_OVERTIME_MARK, std::string_view("  "), OVERTIME_MARK}) {
        marks_.emplace_back(mark);
    }
}

std::optional<std::uint8_t> MarkTable::number_of(std::string_view mark) {
    // A season has a mark or two, and the usual ones come first.
    for (std::size_t i = 0; i < marks_.size(); ++i) {
        if (marks_[i].view() == mark) return static_cast<std::uint8_t>(i);
    }
    // Tested after the search, so a full table still finds the marks it holds. With 256 marks the
    // last number is 255, the highest a byte carries.
    if (marks_.size() == MAX_MARKS) return std::nullopt;
    FixedText<OVERTIME_ROOM>& added = marks_.emplace_back();
    // As stored: the bytes of the field, whether or not they are whole characters.
    added.length = static_cast<std::uint8_t>(mark.size());
    for (std::size_t i = 0; i < mark.size(); ++i) added.chars[i] = mark[i];
    return static_cast<std::uint8_t>(marks_.size() - 1);
}

// The guest's 20 bits are split: the upper 8 go below the mark, the lower 12 above the home
// number. Home 7, guest 5000 (0x1388) and mark 3 give high_ 0x0301 and low_ 0x38800007, from which
// guest() joins 0x388 and 0x1000 again.
SeasonGame::SeasonGame(std::uint32_t home, std::uint32_t guest, std::uint8_t mark, std::int16_t home_score_,
                       std::int16_t guest_score_, std::int8_t day_, std::int8_t month_)
    : home_score(home_score_),
      guest_score(guest_score_),
      day(day_),
      month(month_),
      high_(static_cast<std::uint16_t>(guest >> 12 | std::uint32_t{mark} << 8)),
      low_(home | (guest & 0xFFF) << 20) {
    // A home number of 21 bits would run into the guest's. Keeper::name_number throws before that;
    // with NDEBUG this check is gone.
    assert(home < MAX_NAMES && guest < MAX_NAMES);
}

GameFilter GameFilter::every_game() { return GameFilter(Slots::used, TeamSide::either, {}, {}); }

GameFilter GameFilter::team_games(std::string_view team, TeamSide side) {
    return GameFilter(Slots::team, side, team, {});
}

GameFilter GameFilter::games_between(std::string_view first, std::string_view second) {
    return GameFilter(Slots::pair, TeamSide::either, first, second);
}

// A second call replaces the period. The result refers to this filter, so a chain begun on a
// temporary must be copied within the same expression.
GameFilter& GameFilter::within(const Period& period) {
    dates_.emplace(period);
    return *this;
}

bool GameFilter::takes_slot(const RecordView& record, std::size_t i, RecordView::Slot& slot) const {
    if (slots_ != Slots::pair && record.home_score(i) == EMPTY_SCORE) return false;
    // Filled in even when the answer is then false, so a caller may use the slot only after true.
    slot = record.slot(i);
    switch (slots_) {
        case Slots::used: return true;
        case Slots::team:
            switch (side_) {
                case TeamSide::home: return slot.home == first_;
                case TeamSide::away: return slot.guest == first_;
                case TeamSide::either: return slot.home == first_ || slot.guest == first_;
            }
            return false;
        case Slots::pair:
            return (slot.home == first_ && slot.guest == second_) || (slot.home == second_ && slot.guest == first_);
    }
    return false;
}

namespace {

// What a reading keeps of each day and game it takes.
class Keeper {
public:
    Keeper(SeasonGames& season, const ResultsFile& file) : season_(season), file_name_(file.path().filename()) {}

    void keep_day(const RecordView& record, const GameFilter& filter) {
        SeasonDay day;
        day.day = record.day();
        day.month = record.month();
        // Taken before any game is added: with 40 games kept so far and 3 taken from this day,
        // first_game is 40 and game_count 3.
        day.first_game = static_cast<std::uint32_t>(season_.games.size());
        RecordView::Slot slot;
        for (std::size_t i = 0; i < GAMES_PER_DAY; ++i) {
            if (filter.takes_slot(record, i, slot)) keep_game(slot, day);
        }
        day.game_count = static_cast<std::uint8_t>(season_.games.size() - day.first_game);
        if (day.game_count != 0 || filter.keeps_empty_days()) season_.days.push_back(day);
    }

private:
    void keep_game(const RecordView::Slot& slot, const SeasonDay& day) {
        const std::uint32_t home = name_number(slot.home);
        const std::uint32_t guest = name_number(slot.guest);
        const std::optional<std::uint8_t> mark = season_.marks.number_of(slot.overtime);
        if (!mark) throw too_many("overtime marks", MarkTable::MAX_MARKS);
        season_.games.emplace_back(home, guest, *mark, slot.home_score, slot.guest_score, day.day, day.month);
    }
    std::uint32_t name_number(std::string_view name) {
        const std::uint32_t number = season_.names.number_of(name);
        // MAX_NAMES, 1048576, is the first number that needs a 21st bit.
        if (number >= SeasonGame::MAX_NAMES) throw too_many("team names", SeasonGame::MAX_NAMES);
        return number;
    }
    FileError too_many(const char* what, std::size_t limit) const {
        return FileError(file_name_.string(), "read",
                         std::string("its games hold more than ") + std::to_string(limit) + " different " + what +
                             ", more than one reading keeps");
    }

    SeasonGames& season_;
    std::filesystem::path file_name_;
};

}  // namespace

SeasonGames read_season_games(ResultsFile& file, const GameFilter& filter) {
    SeasonGames season;
    if (filter.keeps_empty_days()) {
        // Reserved once: a reserved page costs no memory until something is written in it,
        // and a vector that grows by copying would hold its old and new room at once.
        const auto records = static_cast<std::size_t>(file.record_count() - file.position());
        season.days.reserve(records);
        if (filter.takes_every_game()) season.games.reserve(records * GAMES_PER_DAY);
    }
    Keeper keeper(season, file);
    std::optional<std::int8_t> first_month;
    while (!file.at_end()) {
        const RecordView record = file.next_view();
        // Looked at before the filter, so a reading of January alone still gets the order of a
        // season begun in August. This needs a reading position at the start of the file.
        if (!first_month && !record.is_sentinel()) first_month = record.month();
        if (filter.takes_day(record)) keeper.keep_day(record, filter);
    }
    season.order = SeasonOrder(first_month);
    return season;
}

SeasonGames read_whole_season(const std::filesystem::path& results) {
    ResultsFile file;
    file.open(results);
    return read_season_games(file, GameFilter::every_game());
}

}  // namespace korvel
