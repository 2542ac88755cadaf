// A table kind as data: one description per kind holds its word, its titles and column
// heads, the figures of a row and where korvel2's row writes them, korvel2's ordering key,
// the page's order where no league is named (season/league_rules.h reads it), the page's
// home and away records and the race's figure. korvel2's tables and schedule.tbl, the
// page's standings and its race all read the description; none asks which kind it has.
//
// A new kind, or a kind's own order changed, is one entry in table_kind.cpp, as long as
// the tally's counters (TeamStanding) hold what it needs: wins, draws, losses, overtime
// losses and the scores. A rule that counts overtime wins apart from regulation wins, a
// shootout apart from overtime, a loss by forfeit or points for a win by a margin needs a
// counter of its own first (regulation wins are counted apart, from the games, by the
// league table: season/league_table.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "season/team_standing.h"

namespace korvel {

// One step of a league's order, best first. The head-to-head steps count only the games
// among the teams still level at that step (a mini-league, of two teams or more).
enum class TieStep {
    points,           // the table's points, adjustments included; the NBA's share of wins
    goal_difference,  // scored less conceded, over every game
    goals_scored,
    away_goals,  // scored as the guest
    wins,
    regulation_wins,  // wins without an overtime mark
    h2h_points,       // the table's points (the NBA: the share of wins) in the mini-league
    h2h_goal_difference,
    h2h_goals_scored,
    h2h_away_goals,
};

// What a figure of a row shows of a place.
enum class Figure {
    won,
    drawn,
    overtime_lost,
    lost,
    scored,           // own_points: the place's scores, not table points
    conceded,         // opponent_points
    points,           // the table's points (TableKindInfo::points)
    win_percent,      // 100 × won over the games the share is shown over, in hundredths
    scored_per_game,  // over the same games, in hundredths
    conceded_per_game,
};

// Where korvel2's row writes a figure: blanks up to column `at` (counted from 0; 0 for
// right after what stands), then `before`, the figure and `after`.
struct ScreenCell {
    std::size_t at = 0;
    const char* before = "";
    const char* after = "  ";
};

struct KindColumn {
    const char* head;  // the page's head of the column: "W", "%", "Points"
    Figure figure;
    ScreenCell screen;
};

// What a result is worth in the table's points.
struct PointValues {
    int win = 0;
    int draw = 0;
    int overtime_loss = 0;
};

// What korvel2's table is ordered by.
enum class OrderKey {
    win_share,  // won over ShareGames of TableKindInfo::order_share_over
    points,
};

// The games a share of wins (and a figure per game) is taken over.
enum class ShareGames {
    all,            // every game, draws included
    without_draws,  // won + lost + overtime lost
};

// How the line under the page's table names the kind's own steps ("Ordered by points;
// equal points by goal difference (GD = F - A), ...").
struct TieWords {
    const char* key;           // "points"
    const char* equal;         // "; equal points by "
    const char* difference;    // "goal difference (GD = F - A)"
    const char* head_to_head;  // the key among the teams level
};

struct TableKindInfo {
    TableKind kind;
    const char* word;                 // "nba": korvelweb's --tables and the page's ids
    const char* name;                 // "NBA": the race's title of the kind
    const char* title;                // the page's title of the table
    const char* menu_title;           // korvel2's kind menu, as the designed screen has it
    const char* screen_title;         // korvel2's heading and schedule.tbl's, blanks included
    const char* screen_heads;         // the column heads under it
    std::vector<KindColumn> columns;  // the figures of a row after the name, in order
    const char* difference_head;      // the page's F - A column before the last figure; nullptr: none
    std::vector<Figure> record;       // the page's home and away records, W-D-L or as the kind has them
    PointValues points;
    // Whether a game still to play may end level, as a draw. Where it may not (the NHL,
    // the NBA), a level game goes on to overtime and ends with a winner, so the proofs and
    // the chances never give both sides a point; a level game already stored is counted
    // as the table has it.
    bool games_end_level;
    OrderKey order_key;
    // The win share has two denominators, on purpose: korvel2's table is ordered by won
    // over every game (a draw counts against, as its designed order has it), while the
    // % column, the page's order and the race show won over the games without draws
    // (what the % printed beside the name says). The two differ only where a kind that
    // has no draws is given one.
    ShareGames order_share_over;
    ShareGames shown_share_over;
    // The page's order where no league is named: after the key (points, or the share
    // shown), these steps, then the name.
    std::vector<TieStep> own_order;
    TieWords tie_words;
    const char* race_head;     // the race's figure chart: its tab and axis
    const char* race_caption;  // the figure chart's caption, before its common end
};

// Every kind, in korvel2's menu order (key 8's 1, 2, 3).
const std::vector<TableKindInfo>& table_kinds();
const TableKindInfo& table_kind(TableKind kind);
std::vector<TableKind> every_table_kind();  // the kinds of table_kinds(), in its order

std::int64_t share_games(ShareGames over, const TeamStanding& place);
// The table's points by the kind's PointValues (the NBA's: its wins).
std::int64_t table_points(TableKind kind, const TeamStanding& place);
inline std::int64_t nhl_points(const TeamStanding& place) { return table_points(TableKind::nhl, place); }
inline std::int64_t football_points(const TeamStanding& place) { return table_points(TableKind::football, place); }

// n / d rounded to hundredths, halves away from zero, worked in whole numbers so that no
// half is lost to binary fractions; "0.00" when d is 0.
std::string format_hundredths(std::int64_t n, std::int64_t d);
// A figure as the row writes it: a whole number, or hundredths.
std::string figure_text(const TableKindInfo& info, Figure figure, const TeamStanding& place);

// Passes of korvel2's ordering; enough for 83 places, and more are made for longer tables.
constexpr int TABLE_SORT_PASSES = 82;

// korvel2's ordering key of a place: its share of wins or its points; 0 for a place
// without games.
double standing_key(TableKind kind, const TeamStanding& place);

// Neighbours change places unless the first key is strictly greater, over and over:
// TABLE_SORT_PASSES passes, or one fewer than the places when that is more. Equal keys
// therefore rotate: with all keys equal the list turns left by the number of passes.
void order_standings(TableKind kind, std::vector<TeamStanding>& places);
// The same order as numbers of the places (counted from 0): entry i is the number of the
// place that order_standings puts at i.
std::vector<std::uint32_t> standings_order(TableKind kind, const std::vector<TeamStanding>& places);

// The figures of a row after the name, in the row's order and as the row writes them
// (the percentage without its " %").
std::vector<std::string> standing_figures(TableKind kind, const TeamStanding& place);

// A home or away record in the kind's record columns: "3-1-2".
std::string record_text(TableKind kind, const TeamStanding& side);

// The race's figure of a place: its points, or its % column unrounded; and the same as
// the table writes it.
double race_figure(TableKind kind, const TeamStanding& place);
std::string race_figure_text(TableKind kind, const TeamStanding& place);

}  // namespace korvel
