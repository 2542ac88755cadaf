// Standings tables: the places of a table, their counters tallied from results.kln, the
// ordering by kind and the text of one row. Every program that shows a table runs them in
// turn, so its figures, order and rows are the ones korvel2's tables show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/results_file.h"
#include "season/classify.h"

namespace korvel {

// Passes of the ordering; enough for 83 places, and more are made for longer tables.
constexpr int TABLE_SORT_PASSES = 82;
constexpr int TABLE_ROWS_PER_PAGE = 18;
// Characters of a name shown in a row (the tally compares the whole name).
constexpr std::size_t TABLE_NAME_SHOWN = 25;

enum class TableKind { nba, nhl, football };

// One place of a table. The counters are 64-bit so that a long season never wraps them.
struct TeamStanding {
    std::string name;  // whole, as listed; rows show its first TABLE_NAME_SHOWN bytes
    std::int64_t won = 0;
    std::int64_t lost = 0;            // lost, not in overtime
    std::int64_t drawn = 0;           // equal scores, not in overtime
    std::int64_t own_points = 0;
    std::int64_t opponent_points = 0;
    std::int64_t overtime_lost = 0;   // overtime games not won, ties in overtime included
};

std::int64_t all_games(const TeamStanding& place);
std::int64_t shown_games(const TeamStanding& place);  // draws left out
std::int64_t nhl_points(const TeamStanding& place);
std::int64_t football_points(const TeamStanding& place);

// Counts one stored game into the place whose side it is on. A name on both sides counts
// once, as the home side. An empty slot (home score 33) counts for nobody.
void tally_game(const GameSlot& slot, bool place_is_home, TeamStanding& place);
// Counts one result seen from the place's side: a win, else an overtime loss when the game
// went to overtime, else a loss or a draw. Inline: the page tallies every game of a season.
inline void count_result(std::int16_t own, std::int16_t other, bool overtime, TeamStanding& place) {
    // Without branches: the results of a season come in no order a branch could learn.
    const ResultFlags result = classify_result(own, other);
    const int in_overtime = overtime ? 1 : 0;
    place.won += result.win;
    place.overtime_lost += (1 - result.win) & in_overtime;
    place.lost += result.loss & (1 - in_overtime);
    place.drawn += result.draw & (1 - in_overtime);
    place.own_points += own;
    place.opponent_points += other;
}

// Counts days into the places of a table: each game goes to every place that carries the
// home name, or else every place that carries the guest name. The sentinel day is skipped.
// The places must outlive the tally and keep their names while it counts.
class StandingsTally {
public:
    explicit StandingsTally(std::vector<TeamStanding>& places);
    void count_day(const DayRecord& record);

private:
    std::vector<TeamStanding>& places_;
    // Places that carry the same name share one entry, so every one of them gets the game.
    std::unordered_map<std::string_view, std::vector<std::size_t>> by_name_;
};

// Fills the counters of every place from the records of an open file, from its reading
// position to its end.
void tally_standings(ResultsFile& file, std::vector<TeamStanding>& places);

// The ordering key of a place: won / all games for nba, the points for nhl and football,
// 0 for a place without games.
double standing_key(TableKind kind, const TeamStanding& place);

// Neighbours change places unless the first key is strictly greater, over and over:
// TABLE_SORT_PASSES passes, or one fewer than the places when that is more. Equal keys
// therefore rotate: with all keys equal the list turns left by the number of passes.
void order_standings(TableKind kind, std::vector<TeamStanding>& places);
// The same order as numbers of the places (counted from 0): entry i is the number of the
// place that order_standings puts at i.
std::vector<std::uint32_t> standings_order(TableKind kind, const std::vector<TeamStanding>& places);

// n / d rounded to hundredths, halves away from zero, worked in whole numbers so that no
// half is lost to binary fractions; "0.00" when d is 0.
std::string format_hundredths(std::int64_t n, std::int64_t d);

// The figures of a row after the name, in the row's order and as the row writes them:
// W L % F A for nba (the percentage without its " %"), W D OL L F A Points for nhl,
// W D L F A Points for football.
std::vector<std::string> standing_figures(TableKind kind, const TeamStanding& place);

// The row of one place, as shown on the screen and written to schedule.tbl.
std::string format_standing_row(TableKind kind, const TeamStanding& place);

}  // namespace korvel
