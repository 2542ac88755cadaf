// Rows of results as leagues publish them (a date with its year, two team names, two
// scores, maybe an overtime mark), checked and gathered into days: consecutive rows of one
// date make one day, and a date of more than GAMES_PER_DAY games goes on in further days
// of the same date. The year is dropped.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/import_plan.h"

namespace korvel {

// Which ways of writing a date a file may use.
enum class DateForms {
    day_first,  // dd/mm/yy and dd/mm/yyyy
    iso,        // yyyy-mm-dd
    any,        // those, and dd.mm.yyyy
};

struct CalendarDate {
    int day = 0;
    int month = 0;
    int year = 0;
};

// The date a text names, when it is one of `forms` and a day of the calendar (29.2 only in
// a leap year; a two-digit year is of the 2000s). With `month_first`, a date with slashes
// reads mm/dd/yyyy (or mm/dd/yy) instead.
std::optional<CalendarDate> parse_calendar_date(std::string_view text, DateForms forms, bool month_first = false);
// What the forms are, for a message: "dd/mm/yyyy or dd/mm/yy".
std::string date_forms_text(DateForms forms, bool month_first);

// One row as its file gives it: the texts of its cells (a score of a JSON match is its
// number's text; a missing score is empty).
struct PublishedRow {
    std::uint64_t line = 0;
    std::string_view date;
    std::string_view home;
    std::string_view guest;
    std::string_view home_score;
    std::string_view guest_score;
    std::string_view overtime;  // any text but blanks marks overtime
    std::string_view status;    // of a game without a result: "postponed", "cancelled", ...
};

// The status a file gives a game without a result: "postponed" (and "suspended",
// "abandoned", "delayed"), "cancelled" (or "canceled"), in any case; any other word or
// none is a game scheduled.
FixtureStatus published_status(std::string_view word);

// What the file calls each cell, for the messages ("FTHG '-1' is not ...").
struct PublishedColumnNames {
    std::string date = "date";
    std::string home = "home";
    std::string guest = "guest";
    std::string home_score = "home_score";
    std::string guest_score = "guest_score";
};

class PublishedDays {
public:
    PublishedDays(std::uint32_t file, ImportPlan& plan, DateForms forms, bool month_first,
                  PublishedColumnNames names = {});
    // Checks one row and adds its game to the plan, or counts its problems. A row whose
    // two scores are both empty was not played: it is counted and kept as a fixture (its
    // date may be empty: not known yet). The names are taken without the blanks around them
    // (tabs and no-break spaces too).
    void take(const PublishedRow& row);
    // Ends the reading: a plan with problems keeps no days.
    void finish();

private:
    bool check_team(std::uint64_t line, const std::string& column, std::string_view name);
    bool plays_itself(std::uint64_t line, std::string_view home, std::string_view guest);
    std::optional<std::int16_t> check_score(std::uint64_t line, const std::string& column, std::string_view text,
                                            bool home);
    std::optional<CalendarDate> check_date(std::uint64_t line, std::string_view text);
    void add_game(const CalendarDate& date, ImportedGame game);
    void take_fixture(const PublishedRow& row);

    std::uint32_t file_;
    ImportPlan& plan_;
    DateForms forms_;
    bool month_first_;
    PublishedColumnNames names_;
    bool joinable_ = false;  // the last day of the plan is this file's, and the next row may join it
};

}  // namespace korvel
