/*
 * Draws coloured lines through the Console; a menu is such lines and then a prompt without
 * end_line, so the key is read beside it.
 */
#include "common/menu.h"

namespace korvel {

void write_line(Console& c, Colour colour, std::string_view text) {
    c.set_colour(colour);
    c.write_text(text);
    c.end_line();
}

char ask_menu(Console& c, Colour colour, std::initializer_list<std::string_view> items, Colour prompt_colour,
              std::string_view prompt) {
    for (const std::string_view item : items) write_line(c, colour, item);
    // Set even after the items, since items may be empty.
    c.set_colour(prompt_colour);
    c.write_text(prompt);
    return c.read_key();
}

char ask_menu(Console& c, Colour colour, std::initializer_list<std::string_view> items, std::string_view prompt) {
    return ask_menu(c, colour, items, colour, prompt);
}

}  // namespace korvel
