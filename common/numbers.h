// Number reading and printing rules shared by every program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvel {

// One word as a whole number: an optional sign, then decimal digits or "$" and hexadecimal
// digits, the value within the 32-bit signed range. Anything else gives nothing.
std::optional<std::int32_t> parse_whole_number(std::string_view word);

// A typed value kept in a 16-bit or an 8-bit field: the low bits, read back signed.
inline std::int16_t low16(std::int64_t value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); }
inline std::int8_t low8(std::int64_t value) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(value)); }

// A real number in fixed notation: rounded in decimal (halves up) on 18 significant
// digits, d decimals, padded with blanks on the left to the width, never cut.
std::string format_fixed(double value, int width, int decimals);

}  // namespace korvel
