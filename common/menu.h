// A line in a colour, and the numbered menus the screens draw with such lines.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "common/console.h"

namespace korvel {

// The colour, the text and the end of the line.
void write_line(Console& c, Colour colour, std::string_view text);

// A numbered menu: each item on a line of its own in `colour` (an empty item is an empty
// line), then the prompt in `prompt_colour`, answered on the same line. Returns the key
// typed (Console::read_key).
char ask_menu(Console& c, Colour colour, std::initializer_list<std::string_view> items, Colour prompt_colour,
              std::string_view prompt);
// The same with the prompt in the colour of the items.
char ask_menu(Console& c, Colour colour, std::initializer_list<std::string_view> items, std::string_view prompt);
// The same over items made at run time.
char ask_menu(Console& c, Colour colour, std::span<const std::string> items, std::string_view prompt);

}  // namespace korvel
