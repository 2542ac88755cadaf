/*
 * Converts between text and numbers without keeping any state. Reading gathers the digits in 64
 * bits and checks the range before narrowing to 32. Printing takes 18 significant digits from
 * snprintf and then rounds, carries and places the point on the digit string itself, so no binary
 * arithmetic disturbs the decimal result.
 */
#include "common/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korvel {

std::optional<std::int32_t> parse_whole_number(std::string_view word) {
    std::size_t pos = 0;
    bool negative = false;
    // The sign comes before the "$": "-$10" is -16, while "$-10" gives nothing.
    if (pos < word.size() && (word[pos] == '+' || word[pos] == '-')) {
        negative = word[pos] == '-';
        ++pos;
    }
    int base = 10;
    if (pos < word.size() && word[pos] == '$') {
        base = 16;
        ++pos;
    }
    // An empty word, a lone sign or a lone "$" has no digits.
    if (pos >= word.size()) return std::nullopt;
    std::int64_t value = 0;
    for (; pos < word.size(); ++pos) {
        const char c = word[pos];
        int digit = 0;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * base + digit;
        // One more than the positive limit passes here, because "-2147483648" needs it; without a
        // minus it fails the check after the loop. Stopping early also keeps a long word from
        // overflowing the 64 bits.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > 2147483647LL || value < -2147483648LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string format_fixed(double value, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    std::string text;
    if (std::isnan(value)) {
        text = "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        const bool negative = value < 0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
        // buffer: d.ddddddddddddddddde[+-]xx, 18 significant digits
        std::string digits;
        const char* p = buffer;
        for (; *p != 'e'; ++p)
            if (*p != '.') digits.push_back(*p);
        const int exponent = std::atoi(p + 1);
        long point = exponent + 1;  // digits before the decimal point
        // Zeros in front bring the point to after the first digit: 0.05 has exponent -2, so point
        // is -1, two zeros go in and the digits read 005.
        if (point < 1) {
            digits.insert(0, static_cast<std::size_t>(1 - point), '0');
            point = 1;
        }
        const std::size_t keep = static_cast<std::size_t>(point + decimals);
        // digits[keep] decides the rounding and must exist: 1e20 with two decimals needs 24 digits
        // and has 18.
        if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
        const bool round_up = digits[keep] >= '5';
        digits.resize(keep);
        if (round_up) {
            std::size_t i = keep;
            bool carry = true;
            while (carry && i > 0) {
                --i;
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    carry = false;
                }
            }
            // The carry ran past the first digit: 9.96 with one decimal keeps 99, turns to 00 and
            // becomes 100 with point 2, giving "10.0".
            if (carry) {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        std::string integer = digits.substr(0, static_cast<std::size_t>(point));
        const std::size_t first = integer.find_first_not_of('0');
        integer = first == std::string::npos ? "0" : integer.substr(first);
        // The sign is that of the value before rounding, so -0.04 with one decimal gives "-0.0".
        if (negative) text.push_back('-');
        text.append(integer);
        if (decimals > 0) {
            text.push_back('.');
            text.append(digits, static_cast<std::size_t>(point), static_cast<std::size_t>(decimals));
        }
    }
    // The test for a positive width also keeps a negative one from becoming a huge unsigned size.
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace korvel
