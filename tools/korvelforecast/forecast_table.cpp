/*
 * Turns a season into one row per team, in table order, and writes those rows as an aligned screen
 * table or as CSV. forecast_rows asks for the table, the games left and the proved places once;
 * both writers then work from its rows and go back to the season by the row's team number for
 * names and figures. The screen table takes two passes: figure_columns first makes every cell as
 * text and measures the widths, then each line is padded to them. The proved mark is made in that
 * first pass as the last cell of a row, and the writer takes the line's colour from it.
 */
#include "tools/korvelforecast/forecast_table.h"

#include <algorithm>

#include "common/text.h"
#include "season/chance_text.h"
#include "season/league_order.h"

namespace korvel {

// Two numberings meet here: `table.order` and `table.place` go by position in the table, while
// `rest.points`, `left` and `ranges` go by team number. Only `team`, read from the order, may
// index the latter three.
std::vector<ForecastRow> forecast_rows(const ForecastSeason& season, const ProofLimits& limits) {
    const SeasonRest rest = season_rest(season);
    const std::vector<std::uint32_t> left = games_left_of(season);
    const std::vector<PlaceRange> ranges = place_bounds(rest, limits);
    std::vector<ForecastRow> rows;
    const LeagueTable table = forecast_table(season);
    for (std::size_t i = 0; i < table.order.size(); ++i) {
        const std::uint32_t team = table.order[i];
        ForecastRow row;
        row.team = team;
        // `table.place` counts from 0, the row from 1.
        row.place = table.place[i] + 1;
        row.points = rest.points[team];
        row.left = left[team];
        // Takes every game left as won: 70 points with 4 games left at 3 a win make 70 + 3 * 4 =
        // 82. The points already hold the league's adjustment.
        row.most_points = row.points + rest.rule.win * row.left;
        row.range = ranges[team];
        rows.push_back(row);
    }
    return rows;
}

// The first test that holds gives the mark, so a champion is never shown as merely "clinched". A
// place counts only when its `proved` flag is set; the number beside an unproved one is not used.
std::string proved_mark(const ForecastRow& row, const Zones& zones, std::uint32_t teams) {
    const ProvedPlace& worst = row.range.worst;
    const ProvedPlace& best = row.range.best;
    if (worst.proved && worst.place == 1) return "champions";
    const std::vector<std::uint32_t>& lines = zones.last_places;
    // The last zone of two or more that reaches past the middle of the table is the line
    // of the places that stay up: a team that cannot reach it is relegated.
    const bool safety_line = lines.size() >= 2 && lines.back() * 2 > teams && lines.back() < teams;
    // With 20 teams and zones 1,4,17 the safety line is 17 (34 > 20 and 17 < 20), so a proved best
    // place of 18 is relegation. Zones 1,4 give no such line, as 8 is not past 20, and nobody is
    // marked relegated.
    if (safety_line && best.proved && best.place > lines.back()) return "relegated";
    for (const std::uint32_t line : lines) {
        if (line > 1 && line < teams && worst.proved && worst.place <= line) return "clinched " + std::to_string(line);
    }
    return "";
}

namespace {

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a "b" becomes "a ""b""". Other text goes out unchanged.
std::string csv_field(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char ch : text) {
        if (ch == '"') quoted.push_back('"');
        quoted.push_back(ch);
    }
    quoted.push_back('"');
    return quoted;
}

// An unproved place becomes an empty field rather than a number, so a script cannot take it for a
// result.
std::string place_text(const ProvedPlace& place) { return place.proved ? std::to_string(place.place) : ""; }

// Zero stays without a sign; a negative number brings its own minus from to_string.
std::string signed_number(std::int64_t value) {
    std::string text = value > 0 ? "+" : "";
    text.append(std::to_string(value));
    return text;
}

}  // namespace

std::string points_count(std::int64_t points) { return std::to_string(points) + (points == 1 ? " point" : " points"); }

// Widths are counted in shown columns, not bytes, or names with accents would push the later
// columns out of line. A text already at or over the width is returned whole, which also keeps the
// unsigned subtraction from wrapping.
std::string padded_left(const std::string& text, std::size_t width) {
    const std::size_t shown = utf8_width(text);
    return shown >= width ? text : std::string(width - shown, ' ') + text;
}

std::string padded_right(const std::string& text, std::size_t width) {
    const std::size_t shown = utf8_width(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

std::string seconds_text(std::chrono::milliseconds time) {
    const auto ms = time.count();
    std::string text = std::to_string(ms / 1000);
    if (ms % 1000 != 0) {
        // Adding 1000 and dropping the first digit keeps the leading zeros: 50 ms gives 1050, then
        // "050", then "05", so "0.05 s". The loop that trims zeros stops in time because the
        // remainder is not 0 and so has another digit.
        std::string fraction = std::to_string(1000 + ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text.append(".").append(fraction);
    }
    return text + " s";
}

// One column of the width is kept for the "…", so `width` must be at least 1; write_forecast_table
// passes 8 or more. The name is measured after shown_text, since that is the form printed.
std::string fitted_name(const std::string& name, std::size_t width) {
    const std::string shown = shown_text(name);
    if (utf8_width(shown) <= width) return shown;
    std::string cut(utf8_prefix_chars(shown, width - 1));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();  // "Brighton &…", not "Brighton & …"
    cut.append("…");
    return cut;
}

void write_forecast_csv(Console& c, const ForecastSeason& season, const std::vector<ForecastRow>& rows,
                        const MoreCsvColumns& more) {
    c.write_text(std::string(FORECAST_CSV_HEADER) + more.header);
    c.end_line();
    for (const ForecastRow& row : rows) {
        const TeamStanding& team = season.teams[row.team];
        // These 16 fields must stay in the order of FORECAST_CSV_HEADER; nothing checks one
        // against the other. Draws and overtime losses have a field each whatever the table's
        // kind, unlike the screen's single middle column.
        const std::vector<std::string> fields{std::to_string(row.place),
                                              csv_field(team.name),
                                              std::to_string(all_games(team)),
                                              std::to_string(team.won),
                                              std::to_string(team.drawn),
                                              std::to_string(team.overtime_lost),
                                              std::to_string(team.lost),
                                              std::to_string(team.own_points),
                                              std::to_string(team.opponent_points),
                                              std::to_string(goal_difference(team)),
                                              std::to_string(season.adjustment(row.team)),
                                              std::to_string(row.points),
                                              std::to_string(row.left),
                                              std::to_string(row.most_points),
                                              place_text(row.range.best),
                                              place_text(row.range.worst)};
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i != 0) line.push_back(',');
            line.append(fields[i]);
        }
        // An empty std::function throws when called, and the default MoreCsvColumns has one, hence
        // the test. The text is appended as it comes, so it must begin with its own comma.
        if (more.fields) line.append(more.fields(row.team));
        c.write_text(line);
        c.end_line();
    }
}

namespace {

constexpr std::size_t NAME_COLUMNS = 20;
constexpr std::size_t SCREEN_COLUMNS = 80;

// The middle column: draws in football, overtime losses in the NHL and the NBA (where a
// draw, which only an old season holds, is worth what an overtime loss is).
std::int64_t middle_count(TableKind kind, const TeamStanding& team) {
    return kind == TableKind::football ? team.drawn : team.overtime_lost + team.drawn;
}

// The points, marked "*" where the league adjusted them (the note under the table says by
// how much).
std::string points_text(const ForecastSeason& season, const ForecastRow& row) {
    return std::to_string(row.points) + (season.adjustment(row.team) != 0 ? "*" : "");
}

// The table's cells after the name, each column as wide as its widest cell.
struct FigureColumns {
    std::vector<std::string> headings;
    // Each row needs a cell for every heading, as figure_columns indexes the cells by heading
    // number when it measures.
    std::vector<std::vector<std::string>> cells;  // by row
    std::vector<std::size_t> widths;
    // Counts one blank with every column, so widths 2 and 4 give 8. The second blank that
    // figures_line puts before the places is not in the sum.
    std::size_t width() const {
        std::size_t sum = 0;
        for (const std::size_t w : widths) sum += w + 1;
        return sum;
    }
};

FigureColumns figure_columns(const ForecastSeason& season, const std::vector<ForecastRow>& rows, const Zones& zones) {
    FigureColumns columns;
    // Headings and cells are matched by position, so a new column must be added to both. The
    // places and the nameless mark have to stay the last two: figures_line finds them by counting
    // from the end, and write_forecast_table reads the mark with back().
    columns.headings = {
        "P",      "W", season.kind == TableKind::football ? "D" : "OL", "L", "F", "A", "GD", "Pts", "Left", "Most",
        "Places", ""};
    // A season with no game played and none left proves no place: its order is only the tie-break.
    const bool marked = !season.played.empty() || !season.games.empty();
    for (const ForecastRow& row : rows) {
        const TeamStanding& team = season.teams[row.team];
        columns.cells.push_back({std::to_string(all_games(team)), std::to_string(team.won),
                                 std::to_string(middle_count(season.kind, team)), std::to_string(team.lost),
                                 std::to_string(team.own_points), std::to_string(team.opponent_points),
                                 signed_number(goal_difference(team)), points_text(season, row),
                                 std::to_string(row.left), std::to_string(row.most_points), range_text(row.range),
                                 marked ? proved_mark(row, zones, static_cast<std::uint32_t>(rows.size())) : ""});
    }
    // Starts from the heading's width, so a heading fits even over short cells or with no rows at
    // all.
    for (std::size_t i = 0; i < columns.headings.size(); ++i) {
        std::size_t width = utf8_width(columns.headings[i]);
        for (const auto& cells : columns.cells) width = std::max(width, utf8_width(cells[i]));
        columns.widths.push_back(width);
    }
    return columns;
}

// The figures right-aligned, the places and the mark left-aligned.
std::string figures_line(const FigureColumns& columns, const std::vector<std::string>& cells) {
    std::string line;
    // With the 12 headings this is 10, the index of "Places"; from there on the cells are
    // left-aligned.
    const std::size_t places = columns.headings.size() - 2;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line.push_back(' ');
        if (i == places) line.push_back(' ');
        line.append(i >= places ? padded_right(cells[i], columns.widths[i]) : padded_left(cells[i], columns.widths[i]));
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // The blanks that pad an empty mark are gone by now, so lines have no blanks at their end.
    return line;
}

// "* Points adjusted by the league: Everton FC -8, Nottingham Forest FC -4."
void write_adjustments(Console& c, const ForecastSeason& season, const std::vector<ForecastRow>& rows) {
    // The empty line doubles as the sign that no adjusted team has come yet: the first one brings
    // the opening words, later ones a comma. Teams come in table order, and the test is the one
    // that puts the "*" in points_text, so each star has its entry in the note.
    std::string line;
    for (const ForecastRow& row : rows) {
        if (season.adjustment(row.team) == 0) continue;
        line.append(line.empty() ? "* Points adjusted by the league: " : ", ");
        line.append(shown_text(season.teams[row.team].name)).push_back(' ');
        line.append(signed_number(season.adjustment(row.team)));
    }
    if (line.empty()) return;
    c.write_text(line + ".");
    c.end_line();
}

void write_notes(Console& c, const ForecastSeason& season, const std::vector<ForecastRow>& rows,
                 const ProofLimits& limits) {
    c.end_line();
    write_adjustments(c, season, rows);
    for (const char* line : {"Places: the best and worst final place not ruled out. Every place outside",
                             "the range is proved impossible; a place inside it is only not ruled out.",
                             "A level tie counts for a team at its best and against it at its worst while",
                             "goals can still decide it."}) {
        c.write_text(line);
        c.end_line();
    }
    // One unproved end of one team's range is enough for the note.
    const bool unproved = std::any_of(rows.begin(), rows.end(), [](const ForecastRow& row) {
        return !row.range.best.proved || !row.range.worst.proved;
    });
    if (unproved) {
        c.write_text("A place left empty was not proved within " + seconds_text(limits.per_question) +
                     " a question: not proved.");
        c.end_line();
    }
}

}  // namespace

void write_forecast_table(Console& c, const ForecastSeason& season, const std::vector<ForecastRow>& rows,
                          const Zones& zones, const ProofLimits& limits) {
    const FigureColumns columns = figure_columns(season, rows, zones);
    // At least 2 columns, so tables of up to 99 teams look alike; 100 rows make it 3.
    const std::size_t place_width = std::max<std::size_t>(2, std::to_string(rows.size()).size());
    const std::size_t room = SCREEN_COLUMNS - 1 - place_width - 1 - columns.width();
    const std::size_t name_width = std::max<std::size_t>(8, std::min(NAME_COLUMNS, room));
    c.write_text(padded_left("#", place_width) + " " + padded_right("Team", name_width) +
                 figures_line(columns, columns.headings));
    c.end_line();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ForecastRow& row = rows[i];
        const std::string mark = columns.cells[i].back();
        // The colour hangs on the text of the mark: "relegated" is red, no mark is white, and any
        // other mark is green. Rewording "relegated" in proved_mark means changing it here too.
        c.set_colour(mark == "relegated" ? Colour::red : mark.empty() ? Colour::white : Colour::green);
        c.write_text(padded_left(std::to_string(row.place), place_width) + " " +
                     padded_right(fitted_name(season.teams[row.team].name, name_width), name_width) +
                     figures_line(columns, columns.cells[i]));
        c.end_line();
    }
    // Without this the notes would take the colour of the table's last row, often the red of a
    // relegated team.
    c.set_colour(Colour::white);
    write_notes(c, season, rows, limits);
}

}  // namespace korvel
