// The season as its readers see it: the games of results.kln a filter takes, either
// streamed record by record where they lie in the read block, or kept in memory as
// numbers, twelve bytes a game, with their days, their names and their overtime marks.
// The listings, the page and the checks of what a season already holds read through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/results_file.h"
#include "season/calendar.h"
#include "season/name_table.h"
#include "season/season_order.h"

namespace korvel {

// The overtime fields met, as numbers. A field holds any 0 to 2 bytes; the usual ones have
// fixed numbers, so that telling an overtime or a blank mark needs no look-up.
class MarkTable {
public:
    static constexpr std::uint8_t NO_MARK = 0;     // ""
    static constexpr std::uint8_t BLANK = 1;       // " ", what adding writes without overtime
    static constexpr std::uint8_t TWO_BLANKS = 2;  // "  "
    static constexpr std::uint8_t OVERTIME = 3;    // "OT"
    static constexpr std::size_t MAX_MARKS = 256;

    MarkTable();
    // The mark's number; a mark not met before is added, unless MAX_MARKS are held.
    std::optional<std::uint8_t> number_of(std::string_view mark);
    std::string_view text(std::uint8_t number) const { return marks_[number].view(); }
    std::size_t size() const { return marks_.size(); }
    // Empty or blanks only: a mark that says nothing.
    static bool is_blank(std::uint8_t number) { return number <= TWO_BLANKS; }

private:
    std::vector<FixedText<OVERTIME_ROOM>> marks_;
};

// One kept game: both scores and its date as stored, the numbers of its two names (in the
// NameTable of the games it is kept with) and of its overtime mark (in their MarkTable),
// packed into twelve bytes.
class SeasonGame {
public:
    static constexpr std::uint32_t MAX_NAMES = std::uint32_t{1} << 20;

    SeasonGame() = default;
    // Names below MAX_NAMES.
    SeasonGame(std::uint32_t home, std::uint32_t guest, std::uint8_t mark, std::int16_t home_score_,
               std::int16_t guest_score_, std::int8_t day_, std::int8_t month_);

    std::uint32_t home() const { return low_ & NAME_BITS; }
    std::uint32_t guest() const { return low_ >> 20 | std::uint32_t{static_cast<std::uint8_t>(high_)} << 12; }
    std::uint8_t mark() const { return static_cast<std::uint8_t>(high_ >> 8); }
    bool is_overtime() const { return mark() == MarkTable::OVERTIME; }
    bool has_blank_mark() const { return MarkTable::is_blank(mark()); }

    std::int16_t home_score = EMPTY_SCORE;
    std::int16_t guest_score = EMPTY_SCORE;
    std::int8_t day = 0;
    std::int8_t month = 0;

private:
    static constexpr std::uint32_t NAME_BITS = MAX_NAMES - 1;
    std::uint16_t high_ = 0;  // the guest's upper 8 bits, then the mark
    std::uint32_t low_ = 0;   // the home name's 20 bits, then the guest's lower 12
};
static_assert(sizeof(SeasonGame) == 12, "a period of 100,000 days is kept within 16 MiB");

// A kept day: its date and its taken games, in slot order.
struct SeasonDay {
    std::uint32_t first_game = 0;  // in SeasonGames::games
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::uint8_t game_count = 0;
};

// A game as stored, with its date and its texts (views into what it was read from).
struct StoredGame {
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::string_view home;
    std::string_view guest;
    std::int16_t home_score = EMPTY_SCORE;
    std::int16_t guest_score = EMPTY_SCORE;
    std::string_view overtime;
};

enum class TeamSide { home, away, either };

// Which days of a season, and which of their slots, a reading takes. Without a period a
// reading takes every day but those dated 30.2 (the sentinel day); names are compared
// whole, byte for byte.
class GameFilter {
public:
    // The used slots (home score not 33).
    static GameFilter every_game();
    // The used slots in which `team` plays on the side given.
    static GameFilter team_games(std::string_view team, TeamSide side);
    // Every slot of the two names, whichever is at home; placeholder slots count like
    // any other, since they match by names alone.
    static GameFilter games_between(std::string_view first, std::string_view second);
    // Only the days of the dates the period walks, a day dated 30.2 included when walked.
    GameFilter& within(const Period& period);

    bool takes_day(const RecordView& record) const {
        return dates_ ? dates_->contains(record.day(), record.month()) : !record.is_sentinel();
    }
    // Whether slot i is taken; when it is, `slot` holds it.
    bool takes_slot(const RecordView& record, std::size_t i, RecordView::Slot& slot) const;
    // A day without a taken game is kept too (a day of no games) where every game or a
    // period is read: the page and the period listings show such days.
    bool keeps_empty_days() const { return slots_ == Slots::used || dates_.has_value(); }
    bool takes_every_game() const { return slots_ == Slots::used; }

private:
    enum class Slots { used, team, pair };
    GameFilter(Slots slots, TeamSide side, std::string_view first, std::string_view second)
        : slots_(slots), side_(side), first_(first), second_(second) {}
    Slots slots_;
    TeamSide side_;
    std::string first_;
    std::string second_;
    std::optional<PeriodDates> dates_;
};

// Calls visit(record, slot) for every slot the filter takes, in file and slot order, from
// the file's reading position to its end; nothing is kept. The slot's texts are views into
// the read block, valid during the call.
template <typename Visit>
void stream_games(ResultsFile& file, const GameFilter& filter, Visit&& visit) {
    RecordView::Slot slot;
    while (!file.at_end()) {
        const RecordView record = file.next_view();
        if (!filter.takes_day(record)) continue;
        for (std::size_t i = 0; i < GAMES_PER_DAY; ++i) {
            if (filter.takes_slot(record, i, slot)) visit(record, slot);
        }
    }
}

// The kept games of a reading. Every game's numbers are numbers in its names and marks.
struct SeasonGames {
    SeasonGames() = default;
    SeasonGames(SeasonGames&&) = default;
    SeasonGames& operator=(SeasonGames&&) = default;

    // From the month of the season's first day, the first record not dated 30.2, whether
    // the filter took it or not.
    SeasonOrder order;
    NameTable names;  // every name of a kept game, numbered in the order met
    MarkTable marks;
    std::vector<SeasonDay> days;    // in file order until put in season order
    std::vector<SeasonGame> games;  // day by day in file order

    std::span<const SeasonGame> games_of(const SeasonDay& day) const {
        return std::span<const SeasonGame>(games).subspan(day.first_game, day.game_count);
    }
    // Days of one date keep their file order; a day's games stay where they were read.
    void put_in_season_order() { sort_in_season_order(days, order); }

    // The whole of what is kept: visit(const StoredGame&) for every game, day by day as
    // the days stand.
    template <typename Visit>
    void for_each_game(Visit&& visit) const {
        for (const SeasonDay& day : days) {
            for (const SeasonGame& game : games_of(day)) {
                visit(StoredGame{day.day, day.month, names.name(game.home()), names.name(game.guest()), game.home_score,
                                 game.guest_score, marks.text(game.mark())});
            }
        }
    }
};

// The games `filter` takes, from the reading position of `file` to its end. Throws
// FileError, also when the kept games hold more than SeasonGame::MAX_NAMES different
// names or MarkTable::MAX_MARKS different marks (only a damaged or made-up file does).
SeasonGames read_season_games(ResultsFile& file, const GameFilter& filter);

// Every game of the season whose results.kln is `results`: GameFilter::every_game() over
// the whole file, in file order. For checks of what is already stored:
//   const SeasonGames season = read_whole_season(folder.results_path());
//   season.for_each_game([&](const StoredGame& game) { ... game.day, game.home ... });
SeasonGames read_whole_season(const std::filesystem::path& results);

}  // namespace korvel
