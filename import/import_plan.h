// The games read from files of results, gathered into the days they are added as, with
// the problems of their rows. Every reader of a shape fills one plan; the plan is added to
// results.kln as a whole or not at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixture_list.h"
#include "common/results_file.h"
#include "season/name_table.h"
#include "season/season_games.h"

namespace korvel {

constexpr std::size_t SHOWN_PROBLEMS = 20;  // problems listed on the screen; the rest are counted

// A game of a file: the season's kept game (its names numbered in ImportPlan::names, its
// mark MarkTable::OVERTIME or MarkTable::BLANK) and where it came from.
struct ImportedGame {
    SeasonGame game;
    std::uint64_t line = 0;  // where its row starts in its file, from 1
    std::uint32_t file = 0;  // number in ImportPlan::files
    int slot = 0;            // 1 to 16; 0 takes the first slot of its day left free
    std::int16_t year = 0;   // the year its row gives; 0 for korvelcsv's shape, which gives none
};

// What a row says of its game, checked.
struct GameCells {
    std::string_view home;
    std::string_view guest;
    std::int16_t home_score = 0;
    std::int16_t guest_score = 0;
    bool overtime = false;
};

// A row or match without a result: a game still to play, for fixtures.lst. Its game holds
// the names and the date (0.0 when the file gives none); its scores say nothing.
struct PlannedFixture {
    ImportedGame game;
    FixtureStatus status = FixtureStatus::scheduled;
};

struct ImportedDay {
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::uint8_t complete = 1;
    std::vector<ImportedGame> games;  // at most GAMES_PER_DAY, no slot taken twice
};

struct ImportPlan {
    ImportPlan() = default;
    ImportPlan(const ImportPlan&) = delete;
    ImportPlan& operator=(const ImportPlan&) = delete;
    ImportPlan(ImportPlan&&) = default;
    ImportPlan& operator=(ImportPlan&&) = default;

    std::vector<std::string> files;  // the files read, as the messages name them
    // By file: korvelcsv's shape, which numbers each game's record and slot, so that two of
    // its rows of one date, home and guest are two games (what korvel2 lets a user type).
    std::vector<bool> numbered;
    NameTable names;                // every team name of a game, in the order first met
    std::vector<ImportedDay> days;  // in the order they go into results.kln
    std::uint64_t games = 0;
    std::uint64_t not_played = 0;          // rows and matches without a result, left out
    std::uint64_t games_shared = 0;        // copies of games that other rows give already, taken once
    std::uint64_t disagreements = 0;       // games the files give with two scores (counted in problems)
    std::vector<PlannedFixture> fixtures;  // the rows and matches without a result, in file order
    std::vector<std::string> problems;     // the first SHOWN_PROBLEMS, each "[file ]line N: ..."
    std::uint64_t problem_count = 0;

    bool ok() const { return problem_count == 0; }
    // The game of a row dated day.month, its names numbered; nothing (and one problem) once
    // the files hold more names than a kept game can number.
    std::optional<ImportedGame> imported_game(std::uint32_t file, std::uint64_t line, std::int8_t day,
                                              std::int8_t month, const GameCells& cells);
    // Counts a problem of a row; `file` is the file's number in `files`. A plan of one file
    // with an empty name (korvelcsv's results.csv) says only "line N: ...".
    void problem(std::uint32_t file, std::uint64_t line, std::string_view message);
    // Counts a problem that two rows make together (told whole, with both lines).
    void row_conflict(std::string text);
    // The file as messages name it: korvelcsv's nameless one is results.csv.
    std::string file_name(std::uint32_t file) const;
    bool is_numbered(std::uint32_t file) const { return file < numbered.size() && numbered[file]; }
    // Drops the days once any row had a problem: nothing of a bad plan is added.
    void drop_days_if_bad();

private:
    bool too_many_names_ = false;
};

// The plan's fixtures as fixtures.lst holds them, one list a file that has any, in the
// order of the files.
std::vector<std::vector<Fixture>> fixture_lists(const ImportPlan& plan);

// The record of a day: its games in their slots, the games without a slot in the free
// slots from slot 1 up, in their order; the other slots hold the placeholder of adding
// results.
DayRecord imported_record(const ImportedDay& day, const NameTable& names);

// What keeps a team name of a file from going into teamlist.lst and results.kln as it is,
// as a message says it after the name ("is 300 bytes long, at most 255 fit"); nothing for
// a name that may be stored. With `plain`, as published files must name teams: not empty
// and without control characters either (is_plain_name).
std::optional<std::string> name_problem(std::string_view name, bool plain);

// A value as a message shows it: in single quotes, shown as on the terminal, a long value cut
// with "..." so that one problem stays on one or two lines of the screen.
std::string shown_value(std::string_view value);

// A whole number in decimal with an optional sign; blanks around it are allowed, since
// spreadsheets sometimes pad numbers. Nothing for anything else or outside low..high.
std::optional<long long> parse_in_range(std::string_view text, long long low, long long high);

std::string number_text(long long value);
std::string date_text(int day, int month);  // "26.12"

}  // namespace korvel
