/*
 * Draws a console menu in a loop and runs one screen for each choice, handing the season folder to
 * export_season or import_season. What comes back, a summary or an exception, becomes coloured
 * lines and a wait for a key. A FileError ends only the screen it came from, while Interrupted is
 * reported and thrown on, which leaves the menu loop as well. An interrupt still pending after a
 * normal return is reported with what was done, because the file work is finished by then.
 */
#include "tools/korvelcsv/csv_menu.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/file_error.h"
#include "common/menu.h"
#include "common/messages.h"
#include "common/program_args.h"
#include "tools/korvelcsv/season_csv.h"

namespace korvel {

namespace {

// The screen is cleared on each call, so whatever the last screen wrote is gone when the menu
// returns. Both screens therefore have to end in pause(), or their summary would vanish unread.
char menu_key(Console& c) {
    c.clear_screen();
    std::string web_site("  ");
    web_site.append(WEB_SITE_TEXT);
    return ask_menu(
        c, Colour::white,
        {"      KORVEL2 SEASON TO AND FROM CSV !!!", "      Program for taking results to spreadsheets and back!",
         web_site, "", "  1. Write results.csv from results.kln", "  2. Add days from results.csv to results.kln",
         "  3. Exit program"},
        Colour::green, "  Choose 1-3   ");
}

void heading(Console& c, const char* text) {
    c.clear_screen();
    write_line(c, Colour::green, text);
    c.end_line();
}

void pause(Console& c) {
    write_line(c, Colour::white, "Press any key to continue");
    c.wait_for_enter();
}

}  // namespace

void write_csv_screen(Console& c, const std::filesystem::path& folder) {
    heading(c, "      Writing results.csv from results.kln");
    // With an error code, exists() does not throw. A check that fails counts as no file: the
    // question is skipped and the export goes ahead.
    std::error_code ignored;
    if (std::filesystem::exists(folder / std::string(CSV_NAME), ignored)) {
        // A results.csv made ready for adding must not be lost to a key pressed by mistake.
        c.set_colour(Colour::red);
        c.write_text("results.csv is there already. Write over it? y/n ");
        const char key = c.read_key();
        // Only y or Y goes on; every other key keeps the file and goes back to the menu.
        if (key != 'y' && key != 'Y') {
            write_line(c, Colour::red, "results.csv was left as it was");
            pause(c);
            return;
        }
    }
    // Declared outside the try block so that it can be read after it. Both handlers leave the
    // function, so past them it holds a value.
    std::optional<ExportSummary> written;
    try {
        written = export_season(folder, &c);
    } catch (const FileError& error) {
        report_file_error(c, error);
        write_line(c, Colour::red, "results.csv was not written");
        pause(c);
        return;
    } catch (const Interrupted&) {
        // The interrupt was seen before the rename, so an older results.csv is still there.
        // Throwing on is what ends the program's menu; returning would show it again.
        c.say_after_interrupt(Colour::red, "results.csv was not written");
        throw;
    }
    const ExportSummary& summary = *written;
    const std::string wrote = "Wrote " + count_of(summary.days, "day", "days") + ", " +
                              count_of(summary.games, "game", "games") + " to results.csv";
    // A Ctrl-C at the rename comes after it: the file is in place.
    if (c.interrupt_pending()) c.say_after_interrupt(Colour::white, wrote);
    // These notes appear only for counts other than zero and come before the green line, which
    // stays last on the screen.
    if (summary.stray_bytes != 0) write_line(c, Colour::red, stray_bytes_warning(summary.stray_bytes));
    if (summary.empty_days != 0)
        write_line(c, Colour::white, count_of(summary.empty_days, "day", "days") + " without games left out");
    if (summary.sentinel_days != 0)
        write_line(c, Colour::white,
                   count_of(summary.sentinel_days, "day", "days") + " dated 30.2 left out, as in every season listing");
    write_line(c, Colour::green, wrote);
    pause(c);
}

namespace {

// Green is kept for the added outcome; the four others end in a red line that starts with "Nothing
// added".
void show_import(Console& c, const ImportResult& result) {
    switch (result.outcome) {
        case ImportResult::Outcome::added: {
            // This outcome also covers an import in which results.kln held every game already. The
            // two added counts are then 0, and games_left_out accounts for the rows.
            if (result.stray_bytes != 0) write_line(c, Colour::red, stray_bytes_warning(result.stray_bytes));
            std::string summary = "Added " + count_of(result.days_added, "day", "days") + ", " +
                                  count_of(result.games_added, "game", "games") + " from results.csv";
            if (result.games_left_out != 0) summary.append("; ").append(left_out_text(result.games_left_out));
            write_line(c, Colour::green, summary);
            break;
        }
        case ImportResult::Outcome::bad_rows:
            write_listing(c, result.plan.problems, result.plan.problem_count, "more problem", "more problems");
            write_line(
                c, Colour::red,
                "Nothing added: " + count_of(result.plan.problem_count, "problem", "problems") + " in results.csv");
            break;
        // The verb is chosen apart from the noun: 1 conflict gives "is", 2 give "are".
        case ImportResult::Outcome::conflicts:
            write_listing(c, result.conflict_lines, result.conflicts, "more conflict", "more conflicts");
            write_line(c, Colour::red,
                       "Nothing added: " + count_of(result.conflicts, "game", "games") +
                           (result.conflicts == 1 ? " is" : " are") +
                           " in results.kln with other scores. Correct results.csv, or take its "
                           "scores with korvelimport --update results.csv");
            break;
        case ImportResult::Outcome::no_games:
            write_line(c, Colour::red, "Nothing added: results.csv holds no games");
            break;
        case ImportResult::Outcome::bad_team_list:
            write_line(c, Colour::red, "Nothing added: line 1 of teamlist.lst is not the number of teams");
            break;
    }
}

}  // namespace

// Asks nothing beforehand, unlike the export: the import adds days after the old records and
// replaces none of them.
void add_csv_screen(Console& c, const std::filesystem::path& folder) {
    heading(c, "      Adding days from results.csv to results.kln");
    std::optional<ImportResult> result;
    try {
        // Here too the result is set only if the call returns, and both handlers leave, so the
        // uses below may dereference it.
        result = import_season(folder, &c);
    } catch (const FileError& error) {
        report_file_error(c, error);
        write_line(c, Colour::red, "Nothing added from results.csv");
        pause(c);
        return;
    } catch (const Interrupted&) {
        // Ctrl-C comes before the rename (the wait for another window included), or after it.
        c.say_after_interrupt(Colour::red, "Nothing added from results.csv");
        throw;
    }
    // A Ctrl-C at the rename comes after it: the days are in place.
    if (c.interrupt_pending())
        c.say_after_interrupt(Colour::white,
                              result->games_added != 0
                                  ? count_of(result->games_added, "game was", "games were") + " added to results.kln"
                                  : std::string("Nothing added from results.csv"));
    show_import(c, *result);
    pause(c);
}

// The loop has two ways out: key 3, or an exception from a screen, which is not caught here. A key
// that matches no branch just draws the menu again.
int run_korvelcsv(Console& c, const std::filesystem::path& folder) {
    for (;;) {
        const char key = menu_key(c);
        // The menu's prompt is green. White is set before the test for 3, so leaving the program
        // resets the colour too.
        c.set_colour(Colour::white);
        if (key == '3') return 0;
        if (key == '1') write_csv_screen(c, folder);
        else if (key == '2') add_csv_screen(c, folder);
    }
}

}  // namespace korvel
