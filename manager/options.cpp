/*
 * Switches off the overtime question of enter_game or the schedule file of show_table for this
 * session; neither can be switched on again from this menu.
 */
#include "common/menu.h"
#include "manager/operations.h"

namespace korvel {

void run_options(Session& session) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
        write_line(c, Colour::green, "       Options");
        switch (ask_menu(
            c, Colour::white,
            {"   1. Cancel overtimes", "   2. Cancel writing schedules in external files", "   3. Return to main menu"},
            "    Choose 1-3 ")) {
            // Returning leaves the loop too, whereas the default's break leaves only the switch.
            case '1': session.overtimes_enabled = false; return;
            case '2': session.schedule_file_enabled = false; return;
            case '3': return;
            default: break;  // any other key: the menu again
        }
    }
}

}  // namespace korvel
