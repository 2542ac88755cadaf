#include "manager/operations.h"

namespace korvel {

void run_options(Session& session) {
    Console& c = session.console;
    for (;;) {
        show_welcome(session);
        c.set_colour(Colour::green);
        c.write_text("       Options");
        c.end_line();
        c.set_colour(Colour::white);
        c.write_text("   1. Cancel overtimes");
        c.end_line();
        c.write_text("   2. Cancel writing schedules in external files");
        c.end_line();
        c.write_text("   3. Return to main menu");
        c.end_line();
        c.write_text("    Choose 1-3 ");
        switch (c.read_key()) {
            case '1': session.overtimes_enabled = false; return;
            case '2': session.schedule_file_enabled = false; return;
            case '3': return;
            default: break;  // any other key: the menu again
        }
    }
}

}  // namespace korvel
