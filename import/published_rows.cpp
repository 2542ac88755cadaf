/*
 * Checks rows of published results and gathers them into days of games and fixtures in an
 * ImportPlan, counting faults as problems of the plan instead of throwing. A caller hands its rows
 * to take in file order and calls finish after the last. A row without scores goes to
 * take_fixture; the others pass the checks of date, names and scores and end in add_game. What
 * carries over from row to row is joinable_ and the last day of the plan, so the order of the rows
 * decides where days are cut.
 */
#include "import/published_rows.h"

#include <array>

#include "common/text.h"

namespace korvel {

namespace {

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, for it indexes the table without a test; checked makes sure of that
// before it calls here.
int days_of_month(int month, int year) {
    constexpr std::array<int, 12> DAYS = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && is_leap_year(year)) return 29;
    return DAYS[static_cast<std::size_t>(month - 1)];
}

// Digits only, one to `max_digits` of them.
std::optional<int> digits(std::string_view text, std::size_t min_digits, std::size_t max_digits) {
    // The bound on the length also keeps the sum below from overflowing: the callers ask for at
    // most 4 digits, so 9999 is the largest value.
    if (text.size() < min_digits || text.size() > max_digits) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The three parts of a date split at `mark`, or nothing when it has not exactly three.
std::optional<std::array<std::string_view, 3>> three_parts(std::string_view text, char mark) {
    std::array<std::string_view, 3> parts;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t at = text.find(mark);
        // The first two parts must end at a mark and the third must not: "1/2" fails at i = 1,
        // where no mark is left, and "1/2/3/4" fails at i = 2, where one still is.
        if ((at == std::string_view::npos) != (i == 2)) return std::nullopt;
        parts[i] = text.substr(0, at);
        text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    }
    return parts;
}

// Takes parts that may be empty, so callers can pass on what digits gave them. The month is tested
// before days_of_month uses it. 31.4 is refused, as is 29.2.2023.
std::optional<CalendarDate> checked(std::optional<int> day, std::optional<int> month, std::optional<int> year) {
    if (!day || !month || !year) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > days_of_month(*month, *year)) return std::nullopt;
    return CalendarDate{*day, *month, *year};
}

// 3/4/24 is 4 March 2024 with `month_first` and 3 April 2024 without. A year of one or three
// digits stays empty, and checked refuses the date.
std::optional<CalendarDate> slashed(std::string_view text, bool month_first) {
    const auto parts = three_parts(text, '/');
    if (!parts) return std::nullopt;
    std::optional<int> year = digits((*parts)[2], 4, 4);
    if (!year && (*parts)[2].size() == 2) {
        year = digits((*parts)[2], 2, 2);
        if (year) *year += 2000;
    }
    const std::optional<int> first = digits((*parts)[0], 1, 2);
    const std::optional<int> second = digits((*parts)[1], 1, 2);
    return month_first ? checked(second, first, year) : checked(first, second, year);
}

std::optional<CalendarDate> iso(std::string_view text) {
    const auto parts = three_parts(text, '-');
    if (!parts) return std::nullopt;
    return checked(digits((*parts)[2], 2, 2), digits((*parts)[1], 2, 2), digits((*parts)[0], 4, 4));
}

std::optional<CalendarDate> dotted(std::string_view text) {
    const auto parts = three_parts(text, '.');
    if (!parts) return std::nullopt;
    return checked(digits((*parts)[0], 1, 2), digits((*parts)[1], 1, 2), digits((*parts)[2], 4, 4));
}

// A name without the blanks around it: blanks, tabs and the no-break spaces (U+00A0) that
// pages copied into a spreadsheet leave.
std::string_view trimmed_name(std::string_view name) {
    constexpr std::string_view NO_BREAK_SPACE = "\xC2\xA0";
    // One pass is not enough when the kinds of blank are mixed: after blank, no-break space,
    // blank, the second blank comes to the front once the no-break space is gone. The loop goes on
    // just while the name gets shorter, so it ends, at the latest with an empty name.
    for (;;) {
        const std::size_t before = name.size();
        name = trim_blanks(name);
        if (name.starts_with(NO_BREAK_SPACE)) name.remove_prefix(NO_BREAK_SPACE.size());
        if (name.ends_with(NO_BREAK_SPACE)) name.remove_suffix(NO_BREAK_SPACE.size());
        if (name.size() == before) return name;
    }
}

}  // namespace

// The first mark found, in the order / - . and among those `forms` allows, settles the form; a
// text that fails in it is not tried in another.
std::optional<CalendarDate> parse_calendar_date(std::string_view text, DateForms forms, bool month_first) {
    text = trim_blanks(text);
    if (forms != DateForms::iso && text.find('/') != std::string_view::npos) return slashed(text, month_first);
    if (forms != DateForms::day_first && text.find('-') != std::string_view::npos) return iso(text);
    if (forms == DateForms::any && text.find('.') != std::string_view::npos) return dotted(text);
    return std::nullopt;
}

std::string date_forms_text(DateForms forms, bool month_first) {
    const std::string slashes = month_first ? "mm/dd/yyyy or mm/dd/yy" : "dd/mm/yyyy or dd/mm/yy";
    switch (forms) {
        case DateForms::day_first: return slashes;
        case DateForms::iso: return "yyyy-mm-dd";
        case DateForms::any: break;
    }
    return "yyyy-mm-dd, " + slashes + " or dd.mm.yyyy";
}

// The whole word must match once its blanks are off and A to Z are lowered: "postponed to May"
// counts as scheduled.
FixtureStatus published_status(std::string_view word) {
    std::string lower;
    for (const char c : trim_blanks(word)) lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    for (const char* postponed : {"postponed", "suspended", "abandoned", "delayed"})
        if (lower == postponed) return FixtureStatus::postponed;
    if (lower == "cancelled" || lower == "canceled") return FixtureStatus::cancelled;
    return FixtureStatus::scheduled;
}

PublishedDays::PublishedDays(std::uint32_t file, ImportPlan& plan, DateForms forms, bool month_first,
                             PublishedColumnNames names)
    : file_(file), plan_(plan), forms_(forms), month_first_(month_first), names_(std::move(names)) {}

void PublishedDays::take(const PublishedRow& row) {
    // Both scores must be blank for a fixture. A row with just one blank score goes on to the
    // checks of a played game.
    if (trim_blanks(row.home_score).empty() && trim_blanks(row.guest_score).empty()) {
        ++plan_.not_played;
        take_fixture(row);
        return;
    }
    const std::optional<CalendarDate> date = check_date(row.line, row.date);
    // Published files pad names with blanks now and then: "AFC Bournemouth " is AFC Bournemouth.
    const std::string_view home = trimmed_name(row.home);
    const std::string_view guest = trimmed_name(row.guest);
    // Both teams are checked, so that a row with two bad names tells both.
    const bool home_ok = check_team(row.line, names_.home, home);
    const bool guest_ok = check_team(row.line, names_.guest, guest);
    // plays_itself runs after both names have passed, so two equal bad names do not bring a third
    // problem.
    const bool teams_ok = home_ok && guest_ok && !plays_itself(row.line, home, guest);
    // The scores are checked even when the date or a name has failed, so that one row tells its
    // problems together.
    const std::optional<std::int16_t> home_score = check_score(row.line, names_.home_score, row.home_score, true);
    const std::optional<std::int16_t> guest_score = check_score(row.line, names_.guest_score, row.guest_score, false);
    if (!date || !teams_ok || !home_score || !guest_score) {
        joinable_ = false;
        return;
    }
    const GameCells cells{home, guest, *home_score, *guest_score, !trim_blanks(row.overtime).empty()};
    // The casts lose nothing: check_date lets through days up to 31 and months up to 12.
    const std::optional<ImportedGame> game = plan_.imported_game(file_, row.line, static_cast<std::int8_t>(date->day),
                                                                 static_cast<std::int8_t>(date->month), cells);
    if (!game) {
        joinable_ = false;
        return;
    }
    add_game(*date, *game);
}

void PublishedDays::take_fixture(const PublishedRow& row) {
    // Day 0 and month 0 stand for a date not known yet. A date that is given must still be right:
    // otherwise check_date leaves this empty and the fixture is not kept.
    std::optional<CalendarDate> date = CalendarDate{};
    if (!trim_blanks(row.date).empty()) date = check_date(row.line, row.date);
    const std::string_view home = trimmed_name(row.home);
    const std::string_view guest = trimmed_name(row.guest);
    const bool home_ok = check_team(row.line, names_.home, home);
    const bool guest_ok = check_team(row.line, names_.guest, guest);
    // joinable_ is left alone in this method, so a fixture standing between two played games of
    // one date does not split their day.
    if (!date || !home_ok || !guest_ok || plays_itself(row.line, home, guest)) return;
    const GameCells cells{home, guest, EMPTY_SCORE, EMPTY_SCORE, false};
    const std::optional<ImportedGame> game = plan_.imported_game(file_, row.line, static_cast<std::int8_t>(date->day),
                                                                 static_cast<std::int8_t>(date->month), cells);
    if (game) plan_.fixtures.push_back(PlannedFixture{*game, published_status(row.status)});
}

// Has to follow the last row, because a problem found there also costs the days gathered before
// it.
void PublishedDays::finish() { plan_.drop_days_if_bad(); }

// `name` comes trimmed, so the message shows it without its blanks; an empty name is left out of
// the message.
bool PublishedDays::check_team(std::uint64_t line, const std::string& column, std::string_view name) {
    const std::optional<std::string> problem = name_problem(name, true);
    if (!problem) return true;
    std::string message = column;
    message.push_back(' ');
    if (!name.empty()) message.append(shown_value(name)).push_back(' ');
    plan_.problem(file_, line, message.append(*problem));
    return false;
}

bool PublishedDays::plays_itself(std::uint64_t line, std::string_view home, std::string_view guest) {
    if (home != guest) return false;
    plan_.problem(
        file_, line,
        names_.home + " and " + names_.guest + " are both " + shown_value(home) + ": a team does not play itself");
    return true;
}

std::optional<std::int16_t> PublishedDays::check_score(std::uint64_t line, const std::string& column,
                                                       std::string_view text, bool home) {
    const std::optional<long long> score = parse_in_range(text, 0, 32767);
    if (!score) {
        plan_.problem(file_, line, column + " " + shown_value(text) + " is not a whole number from 0 to 32767");
        return std::nullopt;
    }
    const auto value = static_cast<std::int16_t>(*score);
    // Just the home score is held to this: a guest score of 33 passes.
    if (home && !may_store_home_score(value)) {
        plan_.problem(file_, line, column + " 33 would read as an empty slot");
        return std::nullopt;
    }
    return value;
}

std::optional<CalendarDate> PublishedDays::check_date(std::uint64_t line, std::string_view text) {
    const std::optional<CalendarDate> date = parse_calendar_date(text, forms_, month_first_);
    if (!date) {
        plan_.problem(file_, line,
                      names_.date + " " + shown_value(text) + " is not a date of the calendar written " +
                          date_forms_text(forms_, month_first_));
        return std::nullopt;
    }
    if (!may_store_date(static_cast<std::int8_t>(date->day), static_cast<std::int8_t>(date->month))) {
        plan_.problem(file_, line, "date 30.2 marks the first record of a fresh results.kln, not a day of games");
        return std::nullopt;
    }
    return date;
}

void PublishedDays::add_game(const CalendarDate& date, ImportedGame game) {
    const auto day = static_cast<std::int8_t>(date.day);
    const auto month = static_cast<std::int8_t>(date.month);
    // A game joins the last day when this reader added to that day before, the day and month are
    // the same and there is room. joinable_ starts false, so the first game of a file does not
    // slip into the day an earlier file left at the end of the plan. When a day is full, the next
    // game opens another of the same date.
    const bool joins = joinable_ && !plan_.days.empty() && plan_.days.back().day == day &&
                       plan_.days.back().month == month && plan_.days.back().games.size() < GAMES_PER_DAY;
    if (!joins) {
        ImportedDay& added = plan_.days.emplace_back();
        added.day = day;
        added.month = month;
    }
    game.year = static_cast<std::int16_t>(date.year);
    plan_.days.back().games.push_back(game);
    ++plan_.games;
    joinable_ = true;
}

}  // namespace korvel
