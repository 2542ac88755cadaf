/*
 * Clears the screen and writes the banner with a blank line below, leaving the colour white.
 * Whatever must be read first needs a pause before this call.
 */
#include "common/program_args.h"
#include "manager/operations.h"

namespace korvel {

void show_welcome(Session& session) {
    Console& c = session.console;
    c.clear_screen();
    c.set_colour(Colour::white);
    c.write_text("      WELCOME TO KORVEL2 !!!");
    c.end_line();
    c.write_text("      Program for all NBA & NHL lovers!!!");
    c.end_line();
    c.write_text("      Written by the korvel2 developers, free to use and share");
    c.end_line();
    c.write_text("  ");
    c.write_text(WEB_SITE_TEXT);
    c.end_line();
    c.end_line();
}

}  // namespace korvel
