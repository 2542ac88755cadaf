#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/replace_file.h"
#include "manager/operations.h"
#include "manager/standing_row.h"
#include "season/standings.h"

namespace korvel {

namespace {

constexpr const char* TABLES_HEADING = "           Making tables and schedules!";
constexpr int TABLE_ROWS_PER_PAGE = 18;  // a pause after each page of rows

// The menu of teams. Gives the places with their names, or nothing for "3". teamlist.lst
// stays open from its first line until the menu is answered.
std::optional<std::vector<TeamStanding>> choose_places(Session& session) {
    Console& c = session.console;
    auto list = std::make_unique<TeamListPlaces>(session.team_list_path());
    const std::int16_t n = list->count();

    write_line(c, Colour::green, TABLES_HEADING);
    for (;;) {
        const char key = ask_menu(
            c, Colour::white,
            {"", "     1. Table for all teams", "     2. Table for several teams", "     3. Return to main menu"},
            "  Choose 1-3 ");
        if (key == '1') return list->places();
        if (key == '2') {
            list.reset();
            c.set_colour(Colour::green);
            c.write_text("  How many team you want table for? Choose 1-");
            c.write_whole_number(n);
            c.write_text("  ");
            const std::int16_t count = low16(c.read_whole_number());
            c.write_text("     Choose ");
            c.write_whole_number(count);
            c.write_text(" teams!");
            c.end_line();
            c.set_colour(Colour::white);
            std::vector<TeamStanding> places(count > 0 ? static_cast<std::size_t>(count) : 0);
            for (TeamStanding& place : places) {
                // The confirmation shows the name cut as the table shows it; the place
                // keeps the whole name so that its games are found. A list in a bad
                // format hands back nothing, and the place stays without a name.
                place.name = choose_team(session, TABLE_NAME_SHOWN).value_or(std::string());
            }
            return places;
        }
        if (key == '3') return std::nullopt;
        // Written in the colour in force, which is white by now.
        c.write_text(TABLES_HEADING);
        c.end_line();
    }
}

// The kind menu, a line per kind and the way back; nothing for the way back.
std::optional<TableKind> choose_kind(Session& session) {
    Console& c = session.console;
    const std::vector<TableKindInfo>& kinds = table_kinds();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        lines.push_back("    " + std::to_string(i + 1) + ". " + kinds[i].menu_title);
    }
    lines.push_back("    " + std::to_string(kinds.size() + 1) + ". Return to main menu");
    const std::string prompt = "  Choose 1-" + std::to_string(kinds.size() + 1) + " ";
    for (;;) {
        show_welcome(session);
        write_line(c, Colour::green, "       Choose type of table   ");
        const char key = ask_menu(c, Colour::white, lines, prompt);
        const std::size_t chosen = static_cast<std::size_t>(key - '1');
        if (chosen < kinds.size()) return kinds[chosen].kind;
        if (chosen == kinds.size()) return std::nullopt;
    }
}

void show_table(Session& session, TableKind kind, const std::vector<TeamStanding>& places) {
    Console& c = session.console;
    const TableKindInfo& info = table_kind(kind);
    show_welcome(session);
    c.set_colour(Colour::red);
    c.write_text(info.screen_title);
    c.end_line();
    c.write_text(info.screen_heads);
    c.end_line();
    c.set_colour(Colour::white);

    // schedule.tbl is written beside and renamed into place after the last row, so an
    // interrupted table leaves the older file whole. A file that cannot be written is
    // reported once the rows are on the screen; the table is shown all the same.
    std::unique_ptr<ReplacedFile> schedule;
    std::optional<FileError> schedule_error;
    auto write_schedule = [&](auto&& action) {
        if (!schedule) return;
        try {
            action();
        } catch (const FileError& error) {
            schedule_error = error;
            schedule.reset();
        }
    };
    if (session.schedule_file_enabled) {
        try {
            // A schedule.tbl that leads to a file of the season would replace it with text.
            session.season.refuse_writing_through(session.file(SCHEDULE_FILE), SCHEDULE_FILE);
            schedule = std::make_unique<ReplacedFile>(session.file(SCHEDULE_FILE));
        } catch (const FileError& error) {
            schedule_error = error;
        }
    }

    std::size_t number = 0;
    for (const TeamStanding& place : places) {
        const std::string row = format_standing_row(kind, place);
        c.write_text(row);
        c.end_line();
        write_schedule([&] {
            schedule->write(row);
            schedule->write("\r\n");
        });
        ++number;
        if (number % TABLE_ROWS_PER_PAGE == 0) c.wait_for_enter();
    }
    write_schedule([&] {
        const WriteLock held(session.season_lock, &c);
        schedule->commit(held);
        schedule.reset();
    });
    if (schedule_error) report_file_error(c, *schedule_error);
    c.wait_for_enter();
    c.end_line();
}

}  // namespace

bool tally_season_results(Session& session, std::vector<TeamStanding>& places) {
    if (places.empty()) return false;
    ResultsFile file;
    const bool stray = open_results_for_listing(session, file);
    tally_standings(file, places);
    file.close();
    return stray;
}

void make_tables(Session& session) {
    show_welcome(session);
    std::optional<std::vector<TeamStanding>> places = choose_places(session);
    if (!places) return;
    // A results file with stray bytes at its end has been warned about; the warning
    // stays until Enter, since the kind menu clears the screen.
    if (tally_season_results(session, *places)) session.console.wait_for_enter();
    const std::optional<TableKind> kind = choose_kind(session);
    if (!kind) return;
    order_standings(*kind, *places);
    show_table(session, *kind, *places);
}

}  // namespace korvel
