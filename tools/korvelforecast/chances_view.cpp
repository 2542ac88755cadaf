/*
 * Shows a ChancesReport in three forms: a whole table, one team's page, and fields for a CSV row.
 * Names, points, ranges and chances are looked up by team number, while order and places are
 * walked by table row. Text counts places from 1 but chances.chance() counts them from 0, hence
 * the p - 1 in the loops. Simulated place chances are formatted together with a Proof taken from
 * the team's place range, so a figure shown depends on both.
 */
#include "tools/korvelforecast/chances_view.h"

#include <algorithm>

#include "common/numbers.h"
#include "common/text.h"
#include "season/chance_text.h"
#include "tools/korvelforecast/forecast_table.h"

namespace korvel {

namespace {

constexpr std::size_t SCREEN_COLUMNS = 80;
// The grid takes 3 columns a place. With 20 teams that is 60, and after the 3 of " # " it leaves
// 16 of 79 columns for the names, less one for each zone bar; 24 teams would leave 4.
constexpr std::size_t GRID_TEAMS = 20;
constexpr std::size_t NEXT_GAMES = 10;
constexpr std::size_t BAR_COLUMNS = 40;

std::uint32_t team_count(const ChancesReport& report) { return static_cast<std::uint32_t>(report.names.size()); }

void line(Console& c, const std::string& text) {
    c.write_text(text);
    c.end_line();
}

// The chance of finishing within the first `places` places.
double chance_within_places(const ChancesReport& report, std::uint32_t team, std::uint32_t places) {
    double sum = 0;
    // The second test lets a caller ask for more places than there are teams; the sum then covers
    // all of them.
    for (std::uint32_t p = 0; p < places && p < team_count(report); ++p) sum += report.chances.chance(team, p);
    // Adding many fractions can end a hair above 1, which is cut back here.
    return std::min(sum, 1.0);
}

std::string zone_heading(std::uint32_t line_place) {
    return line_place == 1 ? "First" : "Top " + std::to_string(line_place);
}

// Columns of text, right-aligned, each as wide as its widest cell.
struct TextColumns {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
    // Widths are worked out anew from the headings and all rows on each call, so rows must be
    // complete before the first line is written. Each row needs a cell for every heading, as both
    // are read by the same index.
    std::string line(const std::vector<std::string>& cells) const {
        std::string text;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Counted in columns, not bytes: "10–90" takes 5 columns but 7 bytes in UTF-8.
            std::size_t width = utf8_width(headings[i]);
            for (const auto& row : rows) width = std::max(width, utf8_width(row[i]));
            text.append("  ").append(padded_left(cells[i], width));
        }
        return text;
    }
};

TextColumns summary_columns(const ChancesReport& report) {
    TextColumns columns;
    columns.headings = {"Pts", "Expected", "10–90"};
    std::vector<std::uint32_t> lines = report.zone_lines;
    if (lines.empty() || lines.front() != 1) lines.insert(lines.begin(), 1);
    for (const std::uint32_t l : lines) columns.headings.push_back(zone_heading(l));
    columns.headings.push_back("Places");
    const std::uint32_t teams = team_count(report);
    for (const std::uint32_t team : report.order) {
        // The cells have to follow the order of the headings: three for points, one for each zone
        // line, then the range of places.
        std::vector<std::string> row{
            std::to_string(report.points[team]), format_fixed(report.chances.expected_points[team], 0, 1),
            std::to_string(report.chances.points_p10[team]) + "–" + std::to_string(report.chances.points_p90[team])};
        for (const std::uint32_t l : lines)
            row.push_back(
                percent_text(chance_within_places(report, team, l), within_proof(report.ranges[team], l, teams)));
        row.push_back(range_text(report.ranges[team]));
        columns.rows.push_back(row);
    }
    return columns;
}

// Gives the team names what the other columns leave, from 8 to 20, with the last screen column
// kept free. If 65 are used, 14 remain; if 50 are used, 29 would be free and 20 are taken.
std::size_t name_room(std::size_t used) { return std::clamp<std::size_t>(SCREEN_COLUMNS - 1 - used, 8, 20); }

void write_summary(Console& c, const ChancesReport& report) {
    const TextColumns columns = summary_columns(report);
    // The 3 stands for the " # " in front, which is as wide as a two-digit place and a space in
    // the rows.
    const std::size_t width = name_room(3 + utf8_width(columns.line(columns.headings)));
    line(c, " # " + padded_right("Team", width) + columns.line(columns.headings));
    for (std::size_t i = 0; i < report.order.size(); ++i)
        line(c, padded_left(std::to_string(report.places[i]), 2) + " " +
                    padded_right(fitted_name(report.names[report.order[i]], width), width) +
                    columns.line(columns.rows[i]));
}

// The last place never ends a zone here, as no place follows for a bar to set apart.
bool ends_zone(const ChancesReport& report, std::uint32_t place) {
    return place < team_count(report) &&
           std::find(report.zone_lines.begin(), report.zone_lines.end(), place) != report.zone_lines.end();
}

// Every place's chance, a zone's last place followed by a "|".
void write_grid(Console& c, const ChancesReport& report) {
    const std::uint32_t teams = team_count(report);
    std::string heading;
    // Heading and rows must add the same bars after the same places, or the columns below drift
    // out of line.
    for (std::uint32_t p = 1; p <= teams; ++p)
        heading.append(padded_left(std::to_string(p), 3)).append(ends_zone(report, p) ? "|" : "");
    const std::size_t width = std::min<std::size_t>(20, SCREEN_COLUMNS - 1 - 3 - utf8_width(heading));
    line(c, "Chance of each place in % (blank: proved impossible; ·: under 0.5 %)");
    line(c, " # " + padded_right("Team", width) + heading);
    for (std::size_t i = 0; i < report.order.size(); ++i) {
        const std::uint32_t team = report.order[i];
        std::string cells;
        for (std::uint32_t p = 1; p <= teams; ++p)
            cells
                .append(padded_left(
                    grid_cell(report.chances.chance(team, p - 1), place_proof(report.ranges[team], p, teams)), 3))
                .append(ends_zone(report, p) ? "|" : "");
        // Blank cells at the end of the row are cut off below, back to the last shown chance or
        // zone bar.
        std::string text = padded_left(std::to_string(report.places[i]), 2) + " " +
                           padded_right(fitted_name(report.names[team], width), width) + cells;
        while (!text.empty() && text.back() == ' ') text.pop_back();
        line(c, text);
    }
}

// The lowest place at or above which `share` of the runs end.
std::uint32_t place_at(const ChancesReport& report, std::uint32_t team, double share) {
    double sum = 0;
    for (std::uint32_t p = 0; p < team_count(report); ++p) {
        sum += report.chances.chance(team, p);
        // The small allowance catches a sum that equals the share but for rounding; without it the
        // answer could slip one place down.
        if (sum >= share - 1e-9) return p + 1;
    }
    // Reached when the chances add up to less than the share; the last place is then the answer.
    return team_count(report);
}

// Past the grid's size: each team's likeliest place and the middle 80 % of its places.
void write_place_summary(Console& c, const ChancesReport& report) {
    line(c, "Places: the likeliest, its chance, and the places of the middle 80 % of the runs");
    line(c, padded_left("#", 3) + " " + padded_right("Team", 30) + "  Likeliest   Chance  Middle 80 %");
    for (std::size_t i = 0; i < report.order.size(); ++i) {
        const std::uint32_t team = report.order[i];
        // Counted from 0, so 1 is added wherever it is shown. Only a greater chance replaces it,
        // so of equal chances the better place wins.
        std::uint32_t likeliest = 0;
        for (std::uint32_t p = 1; p < team_count(report); ++p)
            if (report.chances.chance(team, p) > report.chances.chance(team, likeliest)) likeliest = p;
        const Proof proof = place_proof(report.ranges[team], likeliest + 1, team_count(report));
        // The middle 80 % runs from the place where a tenth of the runs is reached to the place
        // where nine tenths are.
        line(c, padded_left(std::to_string(report.places[i]), 3) + " " +
                    padded_right(fitted_name(report.names[team], 30), 30) +
                    padded_left(std::to_string(likeliest + 1), 11) +
                    padded_left(percent_text(report.chances.chance(team, likeliest), proof), 9) + "  " +
                    std::to_string(place_at(report, team, 0.1)) + "–" + std::to_string(place_at(report, team, 0.9)));
    }
}

std::string model_line(const ChancesReport& report) {
    return "Chances from " + count_of(report.chances.runs, "simulated run-in", "simulated run-ins") + " (seed " +
           std::to_string(report.seed) + ") of the " + count_of(report.remaining.size(), "game", "games") +
           " left, by a model fitted to the " + count_of(report.games_played, "game", "games") + " played.";
}

// Words of a text in lines of at most 80 columns.
void write_wrapped(Console& c, const std::string& text) {
    std::string current;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        // The last word has no space after it and ends with the text. The start then moves past
        // the end, which stops the loop.
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        // The 1 is for the space between words. Lines hold at most 79 columns, except that a
        // single longer word is not split and gets a line of its own.
        if (!current.empty() && utf8_width(current) + 1 + utf8_width(word) > SCREEN_COLUMNS - 1) {
            line(c, current);
            current.clear();
        }
        current.append(current.empty() ? "" : " ").append(word);
        start = end + 1;
    }
    if (!current.empty()) line(c, current);
}

void write_model_lines(Console& c, const ChancesReport& report) {
    write_wrapped(c, model_line(report));
    // At least 1, so that a report without teams does not divide by zero.
    const std::size_t teams = std::max<std::size_t>(team_count(report), 1);
    // Each game counts for two teams, and the division rounds down: 40 games among 18 teams give
    // 80 / 18, so 4 a team.
    const std::size_t per_team = 2 * report.games_played / teams;
    if (per_team < FEW_GAMES_PER_TEAM)
        write_wrapped(c, "After " + std::to_string(per_team) + (per_team == 1 ? " game" : " games") +
                             " the model knows little: the chances stay close to even.");
    c.end_line();
}

}  // namespace

// Begins with a comma because it continues a header begun by the caller. chances_csv_fields must
// give the same columns in the same order: three for points and one for each place, so 21 for 18
// teams.
std::string chances_csv_header(std::uint32_t teams) {
    std::string header = ",expected_points,points_p10,points_p90";
    for (std::uint32_t p = 1; p <= teams; ++p) header.append(",p").append(std::to_string(p));
    return header;
}

std::string chances_csv_fields(const ChancesReport& report, std::uint32_t team) {
    const std::uint32_t teams = team_count(report);
    std::string fields(",");
    fields.append(format_fixed(report.chances.expected_points[team], 0, 2)).push_back(',');
    fields.append(std::to_string(report.chances.points_p10[team])).push_back(',');
    fields.append(std::to_string(report.chances.points_p90[team]));
    // Every place gets a field, even one proved impossible, so all rows have as many fields as the
    // header.
    for (std::uint32_t p = 1; p <= teams; ++p)
        fields.append(",").append(
            fraction_text(report.chances.chance(team, p - 1), place_proof(report.ranges[team], p, teams)));
    return fields;
}

void write_chances(Console& c, const ChancesReport& report) {
    write_model_lines(c, report);
    write_summary(c, report);
    c.end_line();
    // With more teams than the grid has room for, each team gets one line on its places in place
    // of a cell for each.
    if (team_count(report) <= GRID_TEAMS) write_grid(c, report);
    else write_place_summary(c, report);
    c.end_line();
    write_wrapped(c,
                  "Expected: the mean of the final points over the runs; 10–90: the points reached in the "
                  "middle 80 % of them. Places: proved best and worst. 0 % and 100 % are shown only where proved.");
}

namespace {

// A game's chances from one side: win, the middle result (a draw, an overtime loss), loss.
struct SideChances {
    double win = 0, middle = 0, loss = 0;
};

// An overtime loss counts as the middle result and an overtime win as a win. With home wins 0.40,
// home overtime wins 0.10, guest overtime wins 0.08, guest wins 0.42 and no draws, the home side
// gets 0.50, 0.08 and 0.42, and the guests 0.50, 0.10 and 0.40.
SideChances side_chances(const GameChances& game, bool home) {
    if (home) return {game.home_win + game.home_overtime_win, game.draw + game.guest_overtime_win, game.guest_win};
    return {game.guest_win + game.guest_overtime_win, game.draw + game.home_overtime_win, game.home_win};
}

// A shown chance of a game's result: a game still to play is never certain.
std::string game_percent(double chance) { return percent_text(chance, Proof::open); }

void write_next_games(Console& c, const ChancesReport& report, std::uint32_t team) {
    // An empty word means that this kind of table has no middle column. The heading and the rows
    // test it alike, so they stay in line.
    const std::string middle = report.kind == TableKind::football ? "Draw"
                               : report.kind == TableKind::nhl    ? "OT loss"
                                                                  : "";
    // Holds indexes and not the pairings, because the dates and the simulated chances are found by
    // the same index.
    std::vector<std::size_t> games;
    for (std::size_t i = 0; i < report.remaining.size(); ++i)
        if (report.remaining[i].home == team || report.remaining[i].guest == team) games.push_back(i);
    if (games.empty()) return line(c, "No games left.");
    // The 46 columns match the 6 for the date and 40 for the opponent in each row.
    line(c, padded_right("Next games", 46) + padded_left("Win", 9) + (middle.empty() ? "" : padded_left(middle, 9)) +
                padded_left("Loss", 9));
    // At most ten games are listed. With 13 left, ten rows are followed by "and 3 more".
    for (std::size_t k = 0; k < games.size() && k < NEXT_GAMES; ++k) {
        const Pairing game = report.remaining[games[k]];
        const bool home = game.home == team;
        const SideChances side = side_chances(report.chances.games[games[k]], home);
        const std::string against =
            (home ? "home to " : "away at ") + fitted_name(report.names[home ? game.guest : game.home], 30);
        // The index is checked, so a report with fewer dates than games shows a blank there.
        const std::string date = games[k] < report.dates.size() ? report.dates[games[k]] : "";
        line(c, padded_right(date, 6) + padded_right(against, 40) + padded_left(game_percent(side.win), 9) +
                    (middle.empty() ? "" : padded_left(game_percent(side.middle), 9)) +
                    padded_left(game_percent(side.loss), 9));
    }
    if (games.size() > NEXT_GAMES) line(c, "and " + std::to_string(games.size() - NEXT_GAMES) + " more");
}

// "places 1–3 not ruled out", or "place 1 proved" where one place is proved for the team.
std::string places_text(const PlaceRange& range) {
    // Equal places are not enough: both ends must be proved, or the text would claim a proof that
    // only one side has.
    if (range.best.proved && range.worst.proved && range.best.place == range.worst.place)
        return "place " + std::to_string(range.best.place) + " proved";
    return "places " + range_text(range) + " not ruled out";
}

}  // namespace

// The team number is used as an index without a check, so the caller must pass one below the
// number of teams.
void write_team_chances(Console& c, const ChancesReport& report, std::uint32_t team) {
    write_model_lines(c, report);
    const std::uint32_t teams = team_count(report);
    write_wrapped(c, shown_text(report.names[team]) + ": " + points_count(report.points[team]) + " now, " +
                         format_fixed(report.chances.expected_points[team], 0, 1) + " expected (" +
                         std::to_string(report.chances.points_p10[team]) + "–" +
                         std::to_string(report.chances.points_p90[team]) + " in the middle 80 % of the runs); " +
                         places_text(report.ranges[team]) + ".");
    c.end_line();
    line(c, "Place   Chance");
    for (std::uint32_t p = 1; p <= teams; ++p) {
        const Proof proof = place_proof(report.ranges[team], p, teams);
        // A place proved out of reach gets no line at all, so the places listed can start after 1
        // or stop before the last.
        if (proof == Proof::impossible) continue;
        const double chance = report.chances.chance(team, p - 1);
        // A full bar is 40 blocks, so one block stands for 2.5 %. A shown chance of 0.26 gives
        // 10.4 and so 10 blocks; below 1.25 % there is none.
        const auto bar = static_cast<std::size_t>(std::lround(shown_chance(chance, proof) * BAR_COLUMNS));
        std::string bar_text;
        for (std::size_t i = 0; i < bar; ++i) bar_text.append("█");
        std::string text = padded_left(std::to_string(p), 5) + padded_left(percent_text(chance, proof), 9);
        // Added only when there is a bar, so that lines without one do not end in spaces.
        if (!bar_text.empty()) text.append("  ").append(bar_text);
        line(c, text);
    }
    c.end_line();
    write_next_games(c, report, team);
}

}  // namespace korvel
