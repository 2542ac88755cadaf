/*
 * Puts a plan's days in the order of their files' first dates and finds the games whose dates the
 * season cannot hold. The check turns what is known of the season's start into a Window, then
 * tests the dated games against it in plan order. When the run itself begins the season, the
 * window starts at the plan's first day, so order_files_by_first_date has to come before
 * games_out_of_season.
 */
#include "import/season_span.h"

#include <algorithm>
#include <numeric>

#include "common/season_facts.h"

namespace korvel {

namespace {

using std::chrono::year_month_day;

// The year comes from the game, so callers pass only games whose year is not 0.
year_month_day date_of(const ImportedDay& day, const ImportedGame& game) {
    return year_month_day{std::chrono::year(game.year), std::chrono::month(static_cast<unsigned>(day.month)),
                          std::chrono::day(static_cast<unsigned>(day.day))};
}

const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

std::string month_text(const year_month_day& date) {
    return std::string(MONTH_NAMES[static_cast<unsigned>(date.month()) - 1]) + " " +
           std::to_string(static_cast<int>(date.year()));
}

// The days the season may hold: from `low` up to (not with) `high`, and what to call them.
struct Window {
    year_month_day low;
    year_month_day high;
    std::string before;  // "before the season's first day, 2019-08-09 (kept in season.cfg)"
    std::string after;
};

// A kept day wins over made_by_run, and that over the month of results.kln. Without a window no
// game is refused.
std::optional<Window> window_of(const ImportPlan& plan, const SeasonStart& start) {
    using std::chrono::years;
    if (start.kept_day) {
        // The window ends on the 1st of the starting month a year on: 2019-08-09 gives 2020-08-01,
        // so 2020-08-05 is already out. Day 1 exists in every month, where 29 February a year on
        // would not.
        const year_month_day next{start.kept_day->year() + years(1), start.kept_day->month(), std::chrono::day(1)};
        const std::string day = iso_date_text(*start.kept_day);
        return Window{*start.kept_day, next, "before the season's first day, " + day + " (kept in season.cfg)",
                      "in " + month_text(next) + " or later, a year or more after the season's first day, " + day +
                          " (kept in season.cfg): a season holds no month twice"};
    }
    if (start.made_by_run) {
        const std::optional<year_month_day> first = first_dated_day(plan);
        if (!first) return std::nullopt;
        const year_month_day next{first->year() + years(1), first->month(), std::chrono::day(1)};
        return Window{*first, next, "before the run's first day, " + iso_date_text(*first),
                      "in " + month_text(next) + " or later, a year or more after the run's first day, " +
                          iso_date_text(*first) + ": a season holds no month twice"};
    }
    if (!start.first_month) return std::nullopt;
    // The earliest game of the run in the month results.kln begins with tells its year.
    std::optional<year_month_day> anchor;
    // If results.kln begins in August and the run has games on 2020-08-02 and 2019-08-10, the
    // anchor is 2019-08-10 and the window runs from 2019-08-01 up to 2020-08-01.
    for (const ImportedDay& day : plan.days)
        for (const ImportedGame& game : day.games)
            if (game.year != 0 && day.month == *start.first_month && (!anchor || date_of(day, game) < *anchor))
                anchor = date_of(day, game);
    if (!anchor) return std::nullopt;
    const year_month_day low{anchor->year(), anchor->month(), std::chrono::day(1)};
    const year_month_day next{anchor->year() + years(1), anchor->month(), std::chrono::day(1)};
    return Window{low, next, "before " + month_text(low) + ", the month results.kln begins with",
                  "in " + month_text(next) + " or later, while results.kln begins in " + month_text(low) +
                      ": a season holds no month twice"};
}

std::string dates_text(const std::vector<year_month_day>& dates) {
    constexpr std::size_t SHOWN_DATES = 5;
    std::string text;
    for (std::size_t i = 0; i < dates.size() && i < SHOWN_DATES; ++i) {
        if (i > 0) text.append(", ");
        text.append(iso_date_text(dates[i]));
    }
    if (dates.size() > SHOWN_DATES)
        text.append(" and ").append(count_of(dates.size() - SHOWN_DATES, "more date", "more dates"));
    return text;
}

}  // namespace

void order_files_by_first_date(ImportPlan& plan) {
    const std::uint32_t files = static_cast<std::uint32_t>(plan.files.size());
    std::vector<std::optional<year_month_day>> first(files);
    for (const ImportedDay& day : plan.days) {
        // A day belongs to the file of its first game, so every day must hold at least one game.
        const ImportedGame& game = day.games.front();
        // The first dated day in plan order counts, not the file's earliest date, so rows a year
        // off further down do not move the file.
        if (game.file < files && !first[game.file] && game.year != 0) first[game.file] = date_of(day, game);
    }
    // The places of the dated files, given to them in the order of their first dates.
    std::vector<std::uint32_t> dated;
    for (std::uint32_t f = 0; f < files; ++f)
        if (first[f]) dated.push_back(f);
    std::vector<std::uint32_t> sorted = dated;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&first](std::uint32_t a, std::uint32_t b) { return *first[a] < *first[b]; });
    std::vector<std::uint32_t> rank(files);
    std::iota(rank.begin(), rank.end(), 0u);
    // If files 0 and 2 begin on 2020-01-04 and 2019-08-10 and file 1 has no years, dated is {0, 2}
    // and sorted is {2, 0}. File 2 gets rank 0 and file 0 gets rank 2, while file 1 keeps its 1
    // from iota.
    for (std::size_t i = 0; i < dated.size(); ++i) rank[sorted[i]] = dated[i];
    // Days of one file compare equal, so the sort must be stable to keep their order.
    std::stable_sort(plan.days.begin(), plan.days.end(), [&rank, files](const ImportedDay& a, const ImportedDay& b) {
        const std::uint32_t fa = a.games.front().file;
        const std::uint32_t fb = b.games.front().file;
        return (fa < files ? rank[fa] : fa) < (fb < files ? rank[fb] : fb);
    });
}

std::optional<year_month_day> first_dated_day(const ImportPlan& plan) {
    if (plan.days.empty() || plan.days.front().games.front().year == 0) return std::nullopt;
    return date_of(plan.days.front(), plan.days.front().games.front());
}

OutOfSeason games_out_of_season(const ImportPlan& plan, const SeasonStart& start) {
    OutOfSeason out;
    const std::optional<Window> window = window_of(plan, start);
    if (!window) return out;
    const std::size_t files = plan.files.size();
    std::vector<bool> reached(files);  // a row of the file lay within the season
    std::vector<std::vector<year_month_day>> before(files), after(files);
    for (const ImportedDay& day : plan.days) {
        for (const ImportedGame& game : day.games) {
            if (game.year == 0 || game.file >= files) continue;
            const year_month_day date = date_of(day, game);
            // With a window from 2019-08-09, a file's rows 2019-08-10 and then 2019-01-05 both
            // pass; in the opposite order the January row is refused. The upper bound holds even
            // after the file has reached the season.
            std::vector<year_month_day>* bad = nullptr;
            // Once a file is within the season, a row dated before it is the file being a year
            // off for part of the season, as published files can be; its own order holds.
            if (date < window->low && !reached[game.file]) bad = &before[game.file];
            else if (date >= window->high) bad = &after[game.file];
            else if (date >= window->low) reached[game.file] = true;
            if (!bad) continue;
            ++out.games;
            // Ten refused games of one date add 10 to the count but one date to the list.
            if (std::find(bad->begin(), bad->end(), date) == bad->end()) bad->push_back(date);
        }
    }
    for (std::size_t f = 0; f < files; ++f) {
        const std::string name = plan.file_name(static_cast<std::uint32_t>(f));
        if (!before[f].empty())
            out.lines.push_back(name + " has games dated " + window->before + ": " + dates_text(before[f]));
        if (!after[f].empty())
            out.lines.push_back(name + " has games dated " + window->after + ": " + dates_text(after[f]));
    }
    return out;
}

}  // namespace korvel
