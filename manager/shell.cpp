/*
 * Runs the main menu: a key is read, turned into an operation and run, until 9 ends the loop. The
 * operations share one Session, so what one leaves in it is there for the next. A FileError leads
 * back to the menu, while other exceptions pass through.
 */
#include "common/file_error.h"
#include "common/menu.h"
#include "manager/operations.h"

namespace korvel {

namespace {

char main_menu_key(Session& session) {
    show_welcome(session);
    return ask_menu(
        session.console, Colour::white,
        {"  1. View results", "  2. Add results", "  3. View all results", "  4. View 1 team results & stats",
         "  5. View games between 2 teams", "  6. Edit results", "  7. View results during few days",
         "  8. Make table or schedule", "  9. Exit program", "  0. Options"},
        Colour::green, "  Choose 0-9   ");
}

using Operation = void (*)(Session&);

// Null stands for a key without an operation; run_shell then runs nothing and shows the menu
// again. The key 9 does not get here, as run_shell returns first.
Operation operation_for(char key) {
    switch (key) {
        case '1': return view_results;
        case '2': return add_results;
        case '3': return view_all_results;
        case '4': return view_team_results;
        case '5': return view_games_between;
        case '6': return edit_results;
        case '7': return view_period_results;
        case '8': return make_tables;
        case '0': return run_options;
        default: return nullptr;
    }
}

// A file that cannot be opened, read or written ends the operation, never the program:
// the clear message, a wait for Enter, and the main menu again.
void run_operation(Session& session, Operation operation) {
    try {
        operation(session);
    } catch (const FileError& error) {
        report_file_error(session.console, error);
        session.console.set_colour(Colour::white);
        session.console.wait_for_enter();
    }
}

}  // namespace

int run_shell(Session& session) {
    // Both switches are set once, before the loop, so a change made under Options lasts until the
    // shell returns.
    session.overtimes_enabled = true;
    session.schedule_file_enabled = true;
    for (;;) {
        const char key = main_menu_key(session);
        session.console.set_colour(Colour::white);
        if (key == '9') return 0;
        if (Operation operation = operation_for(key)) run_operation(session, operation);
    }
}

}  // namespace korvel
