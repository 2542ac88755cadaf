// Number reading and printing over any bytes: parse_whole_number accepts exactly what it
// prints back, format_fixed stays within half a unit of its last decimal, and the console
// reads numbers, keys and lines from any typed bytes without ever failing but by the end
// of input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/numbers.h"
#include "common/text.h"
#include "fuzz/fuzz_support.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

// Takes turns among the console's readers, so each starts wherever the one before stopped in the
// typed bytes.
void read_everything(std::string_view typed, Console::Keys keys) {
    // The braces keep this from being parsed as a function declaration.
    std::istringstream in{std::string(typed)};
    std::ostringstream out;
    Console::Options options;
    options.keys = keys;
    Console console(in, out, options);
    try {
        // The loop has no exit of its own: it runs until the console throws InputEnded or
        // Interrupted. Another exception would leave the function and fail the run.
        for (std::size_t turn = 0;; ++turn) {
            switch (turn % 4) {
                case 0: (void)console.read_whole_number(); break;
                case 1: (void)console.read_key(); break;
                case 2: {
                    const std::string line = console.read_text_line(25);
                    check(line.size() <= 25, "line within the capacity");
                    check(utf8_width(line) <= Console::LINE_MAX_CHARS, "at most 126 characters");
                    break;
                }
                default: {
                    const std::string line = console.read_text_line();
                    check(utf8_width(line) <= Console::LINE_MAX_CHARS, "at most 126 characters");
                    console.wait_for_enter();
                    break;
                }
            }
        }
    } catch (const InputEnded&) {
    } catch (const Interrupted&) {  // Ctrl-C among the keys
        check(keys == Console::Keys::raw, "Ctrl-C only from keys");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view word(reinterpret_cast<const char*>(data), size);
    if (const auto value = parse_whole_number(word)) {
        // Compares values, not texts, so a number spelled otherwise than to_string prints it still
        // passes.
        check(parse_whole_number(std::to_string(*value)) == value, "a number reads back as printed");
        (void)low16(*value);
        (void)low8(*value);
    }

    // Eight bytes for the double, one for a width of 0 to 63 and one for 0 to 23 decimals.
    if (size >= 10) {
        double value = 0;
        // Copies the raw bits, so NaN, infinities and denormals come up too; those that are not
        // finite are checked for width only.
        std::memcpy(&value, data, sizeof value);
        const int width = data[8] % 64;
        const int decimals = data[9] % 24;
        const std::string text = format_fixed(value, width, decimals);
        check(text.size() >= static_cast<std::size_t>(width), "padded to the width");
        if (std::isfinite(value)) {
            const double back = std::strtod(text.c_str(), nullptr);
            const double unit = std::pow(10.0, -decimals);
            // With 2 decimals the unit is 0.01, so 0.005 is allowed. The relative term covers the
            // limited precision of a double: at 1e15 it adds about 1.
            check(std::fabs(back - value) <= 0.5 * unit + std::fabs(value) * 1e-15 + 1e-300, "rounded to the decimals");
            // The equality binds before the ||, so only zero is exempt: -0.001 at 2 decimals must
            // still show its minus sign.
            check((text.find('-') != std::string::npos) == std::signbit(value) || value == 0, "sign");
        }
    }

    // The same bytes go through both key modes, each on a new console.
    read_everything(word, Console::Keys::lines);
    read_everything(word, Console::Keys::raw);
    return 0;
}
