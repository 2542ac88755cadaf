/*
 * Turns CSV text with a header into games of an ImportPlan. The header is read and trimmed, the
 * rules of the shape work out which column holds what, and the three readers then share read_rows,
 * which hands the rows to PublishedDays. Headers and rows that do not fit become problems of the
 * plan. The separator is worked out from the first line wherever a CsvReader is made, so header
 * and rows are split alike.
 */
#include "import/csv_shapes.h"

#include <array>
#include <vector>

#include "common/text.h"
#include "import/csv.h"
#include "import/published_rows.h"

namespace korvel {

namespace {

// Gives nothing for an empty text or a malformed first row (one of more than 1024 fields, for
// example), so no shape is recognised from such a header. Blanks around the names are dropped, but
// upper and lower case still count when they are compared.
std::optional<std::vector<std::string>> header_fields(std::string_view text) {
    CsvReader reader(text, header_separator(text));
    CsvRow row;
    if (!reader.next(row) || row.problem) return std::nullopt;
    for (std::string& field : row.fields) field = std::string(trim_blanks(field));
    return row.fields;
}

// The number of the first field that is one of `names` (tried in their order).
std::optional<std::size_t> find_field(const std::vector<std::string>& fields,
                                      std::initializer_list<std::string_view> names) {
    // The names are the outer loop, so an earlier name wins wherever it stands: for {"HomeTeam",
    // "Home"} the header Home,HomeTeam gives 1, not 0.
    for (std::string_view name : names)
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == name) return i;
    return std::nullopt;
}

// Holds for an empty line and also for a line of bare separators such as ;;;; in a semicolon file.
bool is_blank(const std::vector<std::string>& fields) {
    for (const std::string& field : fields)
        if (!trim_blanks(field).empty()) return false;
    return true;
}

// The five (or six) columns of a game in a row, by number; a file of fixtures has no
// score columns, and may have a status column.
struct GameColumns {
    std::array<std::size_t, 5> at{};  // date, home, guest, home score, guest score
    bool scores = true;
    std::optional<std::size_t> overtime;
    std::optional<std::size_t> status;
    PublishedColumnNames names;

    // The fewest fields a row must have for its used columns to be there: the highest column
    // number plus one. Games in columns 0 to 4 with overtime in column 6 need 7 fields. Without
    // scores the last two entries of `at` are not counted.
    std::size_t needed() const {
        std::size_t most = 0;
        for (std::size_t i = 0; i < (scores ? at.size() : 3); ++i) most = std::max(most, at[i] + 1);
        for (const auto& other : {overtime, status})
            if (other) most = std::max(most, *other + 1);
        return most;
    }
};

void read_rows(std::string_view text, std::uint32_t file, ImportPlan& plan, const GameColumns& columns, DateForms forms,
               bool month_first) {
    PublishedDays days(file, plan, forms, month_first, columns.names);
    CsvReader reader(text, header_separator(text));
    CsvRow row;
    // header_fields has read this row from a reader of its own; it is read again to bring this
    // reader to the first row of games.
    reader.next(row);  // the header
    const std::size_t needed = columns.needed();
    while (reader.next(row)) {
        // A bad row costs just itself: reading goes on, so one pass gathers the problems of the
        // whole file.
        if (row.problem) {
            plan.problem(file, row.line, *row.problem);
            continue;
        }
        // Tested before the field count, because an empty line is one empty field and would be
        // reported as too short.
        if (is_blank(row.fields)) continue;
        if (row.fields.size() < needed) {
            plan.problem(file, row.line,
                         number_text(static_cast<long long>(row.fields.size())) +
                             (row.fields.size() == 1 ? " field" : " fields") + ", expected at least " +
                             number_text(static_cast<long long>(needed)));
            continue;
        }
        const auto& f = row.fields;
        // The views point into row.fields, which the next call of reader.next clears, so they hold
        // for this round of the loop. A column that was not chosen gives an empty view; a chosen
        // one lies within the row, as the count against `needed` has shown.
        auto cell = [&f](std::optional<std::size_t> at) { return at ? std::string_view(f[*at]) : std::string_view(); };
        const auto score = [&](std::size_t i) { return columns.scores ? cell(columns.at[i]) : std::string_view(); };
        days.take(PublishedRow{row.line, f[columns.at[0]], f[columns.at[1]], f[columns.at[2]], score(3), score(4),
                               cell(columns.overtime), cell(columns.status)});
    }
    days.finish();
}

// A chosen column: its number, when it is one from 1 within the header, or the one field
// of the header with that name.
std::optional<std::size_t> chosen_column(const std::vector<std::string>& header, const std::string& choice,
                                         std::uint32_t file, ImportPlan& plan) {
    // A choice taken as a number is not tried as a name afterwards, so a header field named 2024
    // has to be chosen by its position.
    const std::optional<long long> number = parse_in_range(choice, 1, 1'000'000);
    if (number && choice.find_first_not_of("0123456789") == std::string::npos) {
        if (static_cast<std::size_t>(*number) <= header.size()) return static_cast<std::size_t>(*number - 1);
        plan.problem(file, 1,
                     "column " + choice + " is past the " + number_text(static_cast<long long>(header.size())) +
                         " columns of the header");
        return std::nullopt;
    }
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header[i] != choice) continue;
        // find_field takes the first match, but a chosen name that stands twice is refused, since
        // either column could be meant.
        if (found) {
            plan.problem(file, 1,
                         "column " + shown_value(choice) + " is in the header twice (columns " +
                             number_text(static_cast<long long>(*found) + 1) + " and " +
                             number_text(static_cast<long long>(i) + 1) + "): choose it by its number");
            return std::nullopt;
        }
        found = i;
    }
    if (!found) plan.problem(file, 1, "column " + shown_value(choice) + " is not in the header");
    return found;
}

// The columns of a file of fixtures: a date, a home and a guest column, and no scores.
std::optional<GameColumns> fixture_columns(const std::vector<std::string>& fields) {
    const auto date = find_field(fields, {"Date", "date"});
    const auto home = find_field(fields, {"HomeTeam", "Home", "home"});
    const auto guest = find_field(fields, {"AwayTeam", "Away", "Guest", "guest", "away"});
    // One score column is enough to refuse the header, so a header with FTHG and no FTAG is
    // neither fixtures nor football, and no header passes both tests.
    if (!date || !home || !guest || find_field(fields, {"FTHG", "HG", "FTAG", "AG"})) return std::nullopt;
    GameColumns columns;
    // The two zeros only fill the array: with `scores` false, needed() and read_rows pass over
    // them.
    columns.at = {*date, *home, *guest, 0, 0};
    columns.scores = false;
    columns.status = find_field(fields, {"Status", "status"});
    columns.names.date = fields[*date];
    columns.names.home = fields[*home];
    columns.names.guest = fields[*guest];
    return columns;
}

}  // namespace

// Looks at the first line alone. Date;Home;Away has two semicolons and no comma, so it gives the
// semicolon; a tie, or a line with neither, gives the comma.
char header_separator(std::string_view text) {
    text.remove_prefix(byte_order_mark_length(text));
    std::size_t commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote inside a quoted name flips this twice and so leaves it as it was.
        if (c == '"') quoted = !quoted;
        else if (!quoted && (c == '\r' || c == '\n')) break;
        else if (!quoted && c == ',') ++commas;
        else if (!quoted && c == ';') ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

bool has_football_header(std::string_view text) {
    const auto fields = header_fields(text);
    return fields && find_field(*fields, {"Date"}) && find_field(*fields, {"HomeTeam", "Home"}) &&
           find_field(*fields, {"AwayTeam", "Away"}) && find_field(*fields, {"FTHG", "HG"}) &&
           find_field(*fields, {"FTAG", "AG"});
}

bool has_fixtures_header(std::string_view text) {
    const auto fields = header_fields(text);
    return fields && fixture_columns(*fields);
}

void read_fixtures_csv(std::string_view text, std::uint32_t file, ImportPlan& plan, bool month_first) {
    const auto fields = header_fields(text);
    const std::optional<GameColumns> columns = fields ? fixture_columns(*fields) : std::nullopt;
    if (!columns) {
        plan.problem(file, 1, "expected a header with Date, HomeTeam and AwayTeam and no score columns");
        return;
    }
    read_rows(text, file, plan, *columns, DateForms::any, month_first);
}

void read_football_csv(std::string_view text, std::uint32_t file, ImportPlan& plan, bool month_first) {
    const auto fields = header_fields(text);
    if (!fields || !has_football_header(text)) {
        plan.problem(file, 1, "expected a header with Date, HomeTeam, AwayTeam, FTHG and FTAG");
        return;
    }
    // Overtime and status stay unset, so read_rows passes empty cells for them even when the
    // header has such columns.
    GameColumns columns;
    // has_football_header has looked for the same lists of names, so each of these optionals holds
    // a value.
    columns.at = {*find_field(*fields, {"Date"}), *find_field(*fields, {"HomeTeam", "Home"}),
                  *find_field(*fields, {"AwayTeam", "Away"}), *find_field(*fields, {"FTHG", "HG"}),
                  *find_field(*fields, {"FTAG", "AG"})};
    columns.names = {(*fields)[columns.at[0]], (*fields)[columns.at[1]], (*fields)[columns.at[2]],
                     (*fields)[columns.at[3]], (*fields)[columns.at[4]]};
    read_rows(text, file, plan, columns, DateForms::day_first, month_first);
}

// Splits at each comma and then at the item's first '='. A header name with a comma in it
// therefore has to be chosen by number, while one with '=' can be given by name. A key given twice
// keeps its last value.
std::optional<ColumnChoice> parse_column_choice(std::string_view text, std::string& error) {
    ColumnChoice choice;
    // Each key is tied to the field of `choice` it fills, so one table serves to store the values
    // and, further down, to find the columns that are missing.
    const std::array<std::pair<std::string_view, std::string*>, 7> keys = {{{"date", &choice.date},
                                                                            {"home", &choice.home},
                                                                            {"guest", &choice.guest},
                                                                            {"home_score", &choice.home_score},
                                                                            {"guest_score", &choice.guest_score},
                                                                            {"overtime", &choice.overtime},
                                                                            {"status", &choice.status}}};
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t equals = item.find('=');
        const std::string_view key = item.substr(0, equals);
        std::string* value = nullptr;
        for (const auto& [name, field] : keys)
            if (name == key) value = field;
        // An empty value is refused, so that an empty field of ColumnChoice can mean "not chosen".
        // In "overtime=" the sign is at 8 and the item has 9 characters, so 8 + 1 == 9 ends the
        // parse.
        if (value == nullptr || equals == std::string_view::npos || equals + 1 == item.size()) {
            error.assign(1, '\'').append(item).append(
                "' is not one of date=, home=, guest=, home_score=, guest_score=, overtime=, status=");
            return std::nullopt;
        }
        *value = std::string(item.substr(equals + 1));
    }
    // Without both score columns, a file of fixtures.
    const bool fixtures = choice.home_score.empty() && choice.guest_score.empty();
    // Giving one score column makes the other required: with date, home, guest and home_score
    // alone, the error is "no guest_score= column".
    for (const auto& [name, field] : keys) {
        const bool optional = name == "overtime" || name == "status" || (fixtures && name.ends_with("_score"));
        if (field->empty() && !optional) {
            error.assign("no ").append(name).append("= column");
            return std::nullopt;
        }
    }
    return choice;
}

void read_columns_csv(std::string_view text, std::uint32_t file, ImportPlan& plan, const ColumnChoice& choice,
                      bool month_first) {
    const auto header = header_fields(text);
    if (!header) {
        plan.problem(file, 1, "expected a header line");
        return;
    }
    GameColumns columns;
    // Testing home_score is enough for a choice made by parse_column_choice, which lets through
    // both score columns or neither.
    columns.scores = !choice.home_score.empty();
    const std::array<const std::string*, 5> chosen = {&choice.date, &choice.home, &choice.guest, &choice.home_score,
                                                      &choice.guest_score};
    // The loops do not stop at a column that fails, so each wrong choice gets its own problem
    // before the return below.
    bool found = true;
    for (std::size_t i = 0; i < (columns.scores ? chosen.size() : 3); ++i) {
        const auto at = chosen_column(*header, *chosen[i], file, plan);
        if (at) columns.at[i] = *at;
        found = found && at.has_value();
    }
    for (const auto& [name, at] :
         {std::pair{&choice.overtime, &columns.overtime}, std::pair{&choice.status, &columns.status}}) {
        if (name->empty()) continue;
        *at = chosen_column(*header, *name, file, plan);
        found = found && at->has_value();
    }
    if (!found) return;
    // For fixtures at[3] and at[4] are still 0, which is a valid index because a row has at least
    // one field.
    columns.names = {(*header)[columns.at[0]], (*header)[columns.at[1]], (*header)[columns.at[2]],
                     (*header)[columns.at[3]], (*header)[columns.at[4]]};
    read_rows(text, file, plan, columns, DateForms::any, month_first);
}

}  // namespace korvel
