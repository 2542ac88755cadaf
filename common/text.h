// Text values: UTF-8 aware widths and cuts, and the fixed-capacity texts of the data files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvel {

// The UTF-8 byte order mark some programs put at the start of a text file.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
// Its length where `text` starts with it, else 0.
inline std::size_t byte_order_mark_length(std::string_view text) {
    return text.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
}

// Length in bytes of the UTF-8 character that starts at text[pos]; a byte that does not
// start a valid sequence counts as a character of one byte.
std::size_t utf8_char_length(std::string_view text, std::size_t pos);

// Number of characters (what the text's width is on the screen).
std::size_t utf8_width(std::string_view text);

// The longest prefix holding at most max_chars characters.
std::string_view utf8_prefix_chars(std::string_view text, std::size_t max_chars);

// The longest prefix of at most max_bytes bytes that does not split a character.
std::string_view utf8_prefix_bytes(std::string_view text, std::size_t max_bytes);

// Byte offset where the last character of the text starts (0 for an empty text).
std::size_t utf8_last_char_start(std::string_view text);

// A byte that continues a UTF-8 character (10xxxxxx).
inline bool utf8_is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many continuation bytes a valid character started by this byte has (0 for any
// byte that starts no longer character).
std::size_t utf8_continuations(unsigned char lead);

// Where a text is shown, which decides what of it the display must not get as it is.
enum class Display {
    // Each control character as "?": below 32, 127, the C1 controls (U+0080 to U+009F,
    // and the bytes 0x80 to 0x9F that are no part of a UTF-8 character: some terminals
    // take either as the start of an escape) and the bidirectional controls (U+061C,
    // U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which would turn round what
    // stands beside the text on the line.
    terminal,
    // The same control characters, but the bidirectional controls kept (the page isolates
    // every name, so that they act within it alone), and every byte that starts no valid
    // UTF-8 character as "?" too: the page is UTF-8 whatever the data holds.
    page,
};

// `text` appended to `out` as `display` shows it: the one place where a character the
// display must not get becomes "?".
void append_shown(std::string& out, std::string_view text, Display display = Display::terminal);
std::string shown_text(std::string_view text, Display display = Display::terminal);

// A byte below 32 or 127 in the text: what a line of teamlist.lst cannot hold (a carriage
// return ends its line, byte 26 ends the whole text).
bool has_control_byte(std::string_view text);

// The text without the blanks and tabs around it.
std::string_view trim_blanks(std::string_view text);

// "1 day", "2 days": a count and the word for it.
std::string count_of(std::uint64_t n, const char* one, const char* many);

// A text stored as a length and a fixed room, as in the record files.
template <std::size_t Capacity>
struct FixedText {
    static_assert(Capacity <= 255, "the length is one byte");
    std::uint8_t length = 0;
    std::array<char, Capacity> chars{};

    FixedText() = default;
    FixedText(std::string_view text) { assign(text); }  // NOLINT: texts convert freely

    // Keeps the first characters that fit, never splitting a character.
    void assign(std::string_view text) {
        std::string_view kept = utf8_prefix_bytes(text, Capacity);
        chars.fill(0);
        for (std::size_t i = 0; i < kept.size(); ++i) chars[i] = kept[i];
        length = static_cast<std::uint8_t>(kept.size());
    }
    std::string_view view() const { return std::string_view(chars.data(), length); }
    std::string str() const { return std::string(view()); }
    friend bool operator==(const FixedText& a, const FixedText& b) { return a.view() == b.view(); }
    friend bool operator==(const FixedText& a, std::string_view b) { return a.view() == b; }
};

}  // namespace korvel
