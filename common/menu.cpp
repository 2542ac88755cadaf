#include "common/menu.h"

namespace korvel {

namespace {
template <typename Items>
char ask_over(Console& c, Colour colour, const Items& items, Colour prompt_colour, std::string_view prompt) {
    for (const std::string_view item : items) write_line(c, colour, item);
    c.set_colour(prompt_colour);
    c.write_text(prompt);
    return c.read_key();
}
}  // namespace

void write_line(Console& c, Colour colour, std::string_view text) {
    c.set_colour(colour);
    c.write_text(text);
    c.end_line();
}

char ask_menu(Console& c, Colour colour, std::initializer_list<std::string_view> items, Colour prompt_colour,
              std::string_view prompt) {
    return ask_over(c, colour, items, prompt_colour, prompt);
}

char ask_menu(Console& c, Colour colour, std::initializer_list<std::string_view> items, std::string_view prompt) {
    return ask_over(c, colour, items, colour, prompt);
}

char ask_menu(Console& c, Colour colour, std::span<const std::string> items, std::string_view prompt) {
    return ask_over(c, colour, items, colour, prompt);
}

}  // namespace korvel
