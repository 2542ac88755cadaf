/*
 * Holds the description of each table kind and works out from it the figures, ordering key and
 * order of a table. Callers pass a TableKind, table_kind finds its entry, and the counters of a
 * TeamStanding are turned into points, shares or text by that entry's fields. The descriptions are
 * built once and then only read. Ordering works on keys and place numbers first, and
 * order_standings moves the places themselves afterwards.
 */
#include "season/table_kind.h"

#include <algorithm>
#include <utility>

namespace korvel {

namespace {

using enum Figure;

constexpr const char* POINTS_HEAD_TO_HEAD = "points in the games among the teams level (head-to-head)";

// The designated initializers here and in the other kinds have to follow the order of
// TableKindInfo's fields, or the code does not compile. Overtime losses have no column of their
// own in this kind, but they do count in the games its shares are taken over.
TableKindInfo nba_table() {
    return {
        .kind = TableKind::nba,
        .word = "nba",
        .name = "NBA",
        .title = "NBA (percentage of wins)",
        .menu_title = "NBA (percentage of wins)",
        .screen_title = "               -----NBA-----        ",
        .screen_heads = "    TEAM      W   L        %         F      A",
        .columns = {{"W", won, {14}},
                    {"L", lost, {18}},
                    {"%", win_percent, {22, "  ", " %"}},
                    {"F", scored_per_game, {32, "  ", ""}},
                    {"A", conceded_per_game, {40, "  ", ""}}},
        .difference_head = nullptr,
        .record = {won, lost},
        .points = {.win = 1},  // no points column: a win counts one, for what counts a table's points
        .games_end_level = false,
        .order_key = OrderKey::win_share,
        .order_share_over = ShareGames::all,
        .shown_share_over = ShareGames::without_draws,
        .own_order = {TieStep::wins},
        .tie_words = {"% (won / (won + lost + OT lost))", "; equal shares by ", "point difference (F - A)",
                      "the share of wins in the games among the teams level (head-to-head)"},
        .race_head = "% won",
        .race_caption = "% of games won (won / (won + lost + OT lost)) after each game day",
    };
}

// The four counters stay apart in the columns and the record, so a loss in overtime shows under OL
// and not under L, and earns its one point through PointValues.
TableKindInfo nhl_table() {
    return {
        .kind = TableKind::nhl,
        .word = "nhl",
        .name = "NHL",
        .title = "NHL (win - 2 points, draw and OT lose - 1 point)",
        .menu_title = "NHL (win - 2 points, draw and OT lose - 1 point)",
        .screen_title = "              -----NHL-----        ",
        .screen_heads = "    TEAM      W   D   OL  L   F    A   Points",
        .columns = {{"W", won, {14}},
                    {"D", drawn, {18}},
                    {"OL", overtime_lost, {22}},
                    {"L", lost, {26}},
                    {"F", scored, {}},  // right after the losses, however wide they are
                    {"A", conceded, {34}},
                    {"Points", points, {40}}},
        .difference_head = "Diff",
        .record = {won, drawn, overtime_lost, lost},
        .points = {.win = 2, .draw = 1, .overtime_loss = 1},
        .games_end_level = false,
        .order_key = OrderKey::points,
        .order_share_over = ShareGames::all,
        .shown_share_over = ShareGames::without_draws,
        .own_order = {TieStep::wins, TieStep::goal_difference},
        .tie_words = {"points", "; equal points by ", "goal difference (Diff = F - A)", POINTS_HEAD_TO_HEAD},
        .race_head = "Points",
        .race_caption = "Points after each game day",
    };
}

// An overtime loss is worth 0 points here, the same as any other loss.
TableKindInfo football_table() {
    return {
        .kind = TableKind::football,
        .word = "football",
        .name = "European football",
        .title = "European football (win - 3 points, draw - 1 point)",
        .menu_title = "European football (win - 3 points,draw -1 point)",
        .screen_title = "          -European football-        ",
        .screen_heads = "    TEAM      W   D   L    F    A   Points",
        .columns = {{"W", won, {14}},
                    {"D", drawn, {18}},
                    {"L", lost, {22}},
                    {"F", scored, {26}},
                    {"A", conceded, {31}},
                    {"Points", points, {37}}},
        .difference_head = "GD",
        .record = {won, drawn, lost},
        .points = {.win = 3, .draw = 1, .overtime_loss = 0},
        .games_end_level = true,
        .order_key = OrderKey::points,
        .order_share_over = ShareGames::all,
        .shown_share_over = ShareGames::without_draws,
        .own_order = {TieStep::goal_difference, TieStep::goals_scored},
        .tie_words = {"points", "; equal points by ", "goal difference (GD = F - A)", POINTS_HEAD_TO_HEAD},
        .race_head = "Points",
        .race_caption = "Points after each game day",
    };
}

// The order matters: it is the menu order, and the first entry is also what table_kind falls back
// to.
std::vector<TableKindInfo> describe_kinds() { return {nba_table(), nhl_table(), football_table()}; }

// Covers only the figures that are plain counters. Points, the percentage and the per-game figures
// need the kind's rules, so figure_text handles them before it comes here; they would give 0.
std::int64_t counter(Figure figure, const TeamStanding& place) {
    switch (figure) {
        case won: return place.won;
        case drawn: return place.drawn;
        case overtime_lost: return place.overtime_lost;
        case lost: return place.lost;
        case scored: return place.own_points;
        case conceded: return place.opponent_points;
        default: return 0;
    }
}

}  // namespace

// Long division on magnitudes, with the sign put back at the end. For 200 / 3: whole 66, rest 2,
// then digits 6 and 6 with rest 2 again, which rounds up to "66.67".
std::string format_hundredths(std::int64_t n, std::int64_t d) {
    if (d == 0) return "0.00";
    const bool negative = (n < 0) != (d < 0) && n != 0;
    // Negated in unsigned arithmetic, because the most negative int64 has no positive counterpart
    // and negating it as signed would overflow.
    const std::uint64_t num = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::uint64_t den = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    std::uint64_t whole = num / den;
    std::uint64_t rest = num % den;
    std::uint64_t hundredths = 0;
    for (int digit = 0; digit < 2; ++digit) {
        rest *= 10;
        hundredths = hundredths * 10 + rest / den;
        rest %= den;
    }
    // Compared with den - rest instead of doubling rest, which could overflow.
    if (rest >= den - rest) {  // the remainder is half of den or more: halves go up
        // A carry out of the hundredths goes into the whole part: 1999 / 1000 gives 1 and 99, and
        // rounding up makes it "2.00", not "1.100".
        if (++hundredths == 100) {
            hundredths = 0;
            ++whole;
        }
    }
    std::string text;
    if (negative) text.push_back('-');
    text.append(std::to_string(whole));
    text.push_back('.');
    text.push_back(static_cast<char>('0' + hundredths / 10));
    text.push_back(static_cast<char>('0' + hundredths % 10));
    return text;
}

const std::vector<TableKindInfo>& table_kinds() {
    // Built on the first call and kept until the program ends, so the references that table_kind
    // hands out stay valid.
    static const std::vector<TableKindInfo> kinds = describe_kinds();
    return kinds;
}

const TableKindInfo& table_kind(TableKind kind) {
    for (const TableKindInfo& info : table_kinds()) {
        if (info.kind == kind) return info;
    }
    // A kind without an entry gets the first description, the NBA's, so the reference returned
    // refers to a real entry as long as the list is not empty.
    return table_kinds().front();
}

std::vector<TableKind> every_table_kind() {
    std::vector<TableKind> kinds;
    for (const TableKindInfo& info : table_kinds()) kinds.push_back(info.kind);
    return kinds;
}

// Overtime losses count in both; only draws make the difference.
std::int64_t share_games(ShareGames over, const TeamStanding& place) {
    return over == ShareGames::all ? all_games(place) : games_without_draws(place);
}

// Ordinary losses add nothing. An NHL place with 10 wins, 2 draws and 3 overtime losses has 20 + 2
// + 3 = 25 points.
std::int64_t table_points(TableKind kind, const TeamStanding& place) {
    const PointValues& values = table_kind(kind).points;
    return values.win * place.won + values.draw * place.drawn + values.overtime_loss * place.overtime_lost;
}

// Works out the games once for the three ratio figures, which all use the share the kind shows,
// not the one it is ordered by. A place without such games gets "0.00" from format_hundredths.
std::string figure_text(const TableKindInfo& info, Figure figure, const TeamStanding& place) {
    const std::int64_t games = share_games(info.shown_share_over, place);
    switch (figure) {
        case points: return std::to_string(table_points(info.kind, place));
        // Multiplied by 100 before the division, so the two decimals belong to the percentage: 3
        // wins in 4 games is 300 / 4, "75.00".
        case win_percent: return format_hundredths(100 * place.won, games);
        case scored_per_game: return format_hundredths(place.own_points, games);
        case conceded_per_game: return format_hundredths(place.opponent_points, games);
        default: return std::to_string(counter(figure, place));
    }
}

// For the NBA, 6 wins, 3 losses and 1 draw give 6 / 10 = 0.6 here, while race_figure shows 6 / 9,
// about 66.67, for the same place.
double standing_key(TableKind kind, const TeamStanding& place) {
    const TableKindInfo& info = table_kind(kind);
    if (all_games(place) == 0) return 0.0;
    if (info.order_key == OrderKey::points) return static_cast<double>(table_points(kind, place));
    const std::int64_t games = share_games(info.order_share_over, place);
    return games == 0 ? 0.0 : static_cast<double>(place.won) / static_cast<double>(games);
}

// Bubble passes, largest key first, that swap equal keys as well. Three places a, b, c with equal
// keys become b, c, a in one pass; 82 passes turn the list 82 times, and as 82 = 3 × 27 + 1 it
// also ends as b, c, a. A stable sort, or stopping early once the keys are in order, would change
// the order of ties.
std::vector<std::uint32_t> standings_order(TableKind kind, const std::vector<TeamStanding>& places) {
    const std::size_t n = places.size();
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    // Must come before the pass count: with no places, n - 1 would wrap round to the largest
    // size_t.
    if (n <= 1) return order;
    std::vector<double> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = standing_key(kind, places[i]);
    // Ties move too, because a pair swaps unless its first key is strictly greater; the
    // order among equal keys is what these passes leave, and is kept on purpose. The
    // passes move keys and place numbers only, so that a list of thousands of teams is
    // ordered in seconds, not minutes.
    const std::size_t passes = std::max(static_cast<std::size_t>(TABLE_SORT_PASSES), n - 1);
    // Both arrays are swapped together, so key[i] remains the key of the place numbered place[i].
    double* key = keys.data();
    std::uint32_t* place = order.data();
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (!(key[i] > key[i + 1])) {
                std::swap(key[i], key[i + 1]);
                std::swap(place[i], place[i + 1]);
            }
        }
    }
    return order;
}

// Each number occurs once in the order, so every place is moved from exactly once before the new
// list replaces the old.
void order_standings(TableKind kind, std::vector<TeamStanding>& places) {
    if (places.size() <= 1) return;
    const std::vector<std::uint32_t> order = standings_order(kind, places);
    std::vector<TeamStanding> ordered;
    ordered.reserve(places.size());
    for (std::uint32_t i : order) ordered.push_back(std::move(places[i]));
    places = std::move(ordered);
}

std::vector<std::string> standing_figures(TableKind kind, const TeamStanding& place) {
    const TableKindInfo& info = table_kind(kind);
    std::vector<std::string> figures;
    figures.reserve(info.columns.size());
    for (const KindColumn& column : info.columns) figures.push_back(figure_text(info, column.figure, place));
    return figures;
}

// The record's figures must be plain counters, since they go to counter directly and not through
// figure_text. An NHL side with 10 wins, 2 draws, 3 overtime losses and 5 losses gives "10-2-3-5".
std::string record_text(TableKind kind, const TeamStanding& side) {
    std::string text;
    for (const Figure figure : table_kind(kind).record) {
        if (!text.empty()) text.push_back('-');
        text.append(std::to_string(counter(figure, side)));
    }
    return text;
}

// Uses the share the table shows, as a percentage, so that the chart agrees with the % column;
// standing_key gives a fraction over the ordering share instead.
double race_figure(TableKind kind, const TeamStanding& place) {
    const TableKindInfo& info = table_kind(kind);
    if (info.order_key == OrderKey::points) return static_cast<double>(table_points(kind, place));
    const std::int64_t games = share_games(info.shown_share_over, place);
    return games == 0 ? 0.0 : 100.0 * static_cast<double>(place.won) / static_cast<double>(games);
}

// Makes the same choice between points and share as race_figure, so the text is that number as the
// table prints it.
std::string race_figure_text(TableKind kind, const TeamStanding& place) {
    const TableKindInfo& info = table_kind(kind);
    return figure_text(info, info.order_key == OrderKey::points ? points : win_percent, place);
}

}  // namespace korvel
