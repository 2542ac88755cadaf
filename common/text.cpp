#include "common/text.h"

namespace korvel {

std::size_t utf8_char_length(std::string_view text, std::size_t pos) {
    const auto c = static_cast<unsigned char>(text[pos]);
    std::size_t need = 0;
    unsigned min_value = 0;
    unsigned value = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        value = c & 0x1F;
        min_value = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        value = c & 0x0F;
        min_value = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        value = c & 0x07;
        min_value = 0x10000;
    } else return 1;
    if (pos + need >= text.size()) return 1;
    for (std::size_t i = 1; i <= need; ++i) {
        const auto d = static_cast<unsigned char>(text[pos + i]);
        if (!utf8_is_continuation(d)) return 1;
        value = (value << 6) | (d & 0x3F);
    }
    if (value < min_value || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 1;
    return need + 1;
}

std::size_t utf8_continuations(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}

std::size_t utf8_width(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += utf8_char_length(text, pos)) ++count;
    return count;
}

std::string_view utf8_prefix_chars(std::string_view text, std::size_t max_chars) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < max_chars && pos < text.size(); ++n) pos += utf8_char_length(text, pos);
    return text.substr(0, pos);
}

std::string_view utf8_prefix_bytes(std::string_view text, std::size_t max_bytes) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t len = utf8_char_length(text, pos);
        // A two-byte character with one byte of room left is dropped whole.
        if (pos + len > max_bytes) break;
        pos += len;
    }
    return text.substr(0, pos);
}

std::size_t utf8_last_char_start(std::string_view text) {
    std::size_t pos = 0;
    std::size_t last = 0;
    while (pos < text.size()) {
        last = pos;
        pos += utf8_char_length(text, pos);
    }
    return last;
}

namespace {

// U+061C, U+200E, U+200F, U+202A to U+202E and U+2066 to U+2069, as UTF-8.
bool is_bidi_control(const unsigned char* c, std::size_t length) {
    if (length == 2) return c[0] == 0xD8 && c[1] == 0x9C;
    if (length != 3 || c[0] != 0xE2) return false;
    if (c[1] == 0x80) return c[2] == 0x8E || c[2] == 0x8F || (c[2] >= 0xAA && c[2] <= 0xAE);
    return c[1] == 0x81 && c[2] >= 0xA6 && c[2] <= 0xA9;
}

// Whether the character of `length` bytes at `c` (not one below 128) is shown as "?".
bool hidden_above_ascii(const unsigned char* c, std::size_t length, Display display) {
    if (length == 1) return display == Display::page || c[0] <= 0x9F;  // a byte no part of UTF-8
    if (length == 2 && c[0] == 0xC2 && c[1] <= 0x9F) return true;      // a C1 control
    return display == Display::terminal && is_bidi_control(c, length);
}

}  // namespace

// The listings write a million lines, so the common case is an append and one loop the
// compiler does in wide steps (its stores are unconditional, and it notes whether any
// byte is above 127); only a text that holds such a byte is looked at again, a character
// at a time, and shortened in place where a character of several bytes becomes "?".
void append_shown(std::string& out, std::string_view text, Display display) {
    const std::size_t start = out.size();
    out.append(text);
    char* const begin = out.data() + start;
    char* const end = out.data() + out.size();
    unsigned char high = 0;
    for (char* p = begin; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        high |= c;
        *p = c < 32 || c == 127 ? '?' : *p;
    }
    if ((high & 0x80) == 0) return;
    const std::string_view appended(begin, static_cast<std::size_t>(end - begin));
    std::size_t kept = start;
    for (std::size_t pos = 0; pos < appended.size();) {
        const auto* c = reinterpret_cast<const unsigned char*>(appended.data() + pos);
        if (c[0] < 0x80) {
            out[kept++] = appended[pos++];
            continue;
        }
        const std::size_t length = utf8_char_length(appended, pos);
        if (hidden_above_ascii(c, length, display)) {
            out[kept++] = '?';
        } else {
            for (std::size_t i = 0; i < length; ++i) out[kept++] = appended[pos + i];
        }
        pos += length;
    }
    out.resize(kept);
}

std::string shown_text(std::string_view text, Display display) {
    std::string shown;
    append_shown(shown, text, display);
    return shown;
}

bool has_control_byte(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) return true;
    }
    return false;
}

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::string count_of(std::uint64_t n, const char* one, const char* many) {
    std::string text = std::to_string(n);
    text.push_back(' ');
    text.append(n == 1 ? one : many);
    return text;
}

}  // namespace korvel
