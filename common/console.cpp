#include "common/console.h"

#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>

#include "common/numbers.h"
#include "common/text.h"

namespace korvel {

namespace {
const char* sgr_for(std::optional<Colour> colour) {
    if (!colour) return "\x1b[39m";
    switch (*colour) {
        case Colour::green: return "\x1b[32m";
        case Colour::red: return "\x1b[31m";
        case Colour::white: return "\x1b[97m";
    }
    return "\x1b[39m";
}

// The colour an escape sequence of sgr_for sets, from the number between "[" and "m".
std::optional<Colour> colour_of_sgr(std::string_view code) {
    if (code == "32") return Colour::green;
    if (code == "31") return Colour::red;
    if (code == "97") return Colour::white;
    return std::nullopt;
}

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t expected_continuations(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 2;
    if (lead >= 0xF0 && lead <= 0xF4) return 3;
    return 0;
}
}  // namespace

Console::Console(std::istream& in, std::ostream& out) : Console(in, out, Options{}) {}

Console::Console(std::istream& in, std::ostream& out, Options options) : in_(in), out_(out), options_(options) {}

Console::~Console() { hand_over(); }

// Straight into the stream's buffer: the stream's own write would set up a sentry for
// every line. A buffer that takes less than it is given marks the stream bad, as a write
// would.
void Console::write_out() {
    const auto size = static_cast<std::streamsize>(pending_.size());
    if (size > 0 && out_.rdbuf()->sputn(pending_.data(), size) != size) out_.setstate(std::ios::badbit);
    pending_.clear();
}

void Console::hand_over() {
    if (pending_.empty()) return;
    carry_.append(pending_, line_begin_);
    write_out();
    line_begin_ = 0;
}

void Console::start_line() {
    line_begin_ = pending_.size();
    carry_.clear();
    line_colour_ = colour_;
    line_written_ = false;
}

void Console::current_line(Line& line) const {
    line.bytes.assign(carry_);
    line.bytes.append(pending_, line_begin_);
    line.colour = line_colour_;
    line.written = line_written_;
}

void Console::check_interrupt() const {
    if (options_.interrupt_flag != nullptr && *options_.interrupt_flag != 0) throw Interrupted{};
}

void Console::clear_screen() {
    check_interrupt();
    if (options_.ansi) put("\x1b[2J\x1b[H");
    start_line();
    previous_line_ = Line{};
}

void Console::emit_colour(std::optional<Colour> colour) {
    if (colour == colour_) return;
    colour_ = colour;
    if (options_.ansi) put(sgr_for(colour));
}

void Console::set_colour(Colour colour) {
    check_interrupt();
    emit_colour(colour);
}

void Console::write_text(std::string_view text) {
    check_interrupt();
    line_written_ = true;
    const std::size_t start = pending_.size();
    put(text);
    // Control characters never reach the terminal as they are: each shows as "?". The
    // store is unconditional, so the compiler does the whole text in wide steps.
    char* const end = pending_.data() + pending_.size();
    for (char* p = pending_.data() + start; p != end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        *p = (c < 32 || c == 127) ? '?' : *p;
    }
    // The C1 controls (U+0080 to U+009F, bytes C2 80 to C2 9F) can act as escapes on some
    // terminals too; they are rare, so they get a pass of their own.
    if (std::memchr(pending_.data() + start, 0xC2, pending_.size() - start) != nullptr) {
        std::size_t out = start;
        for (std::size_t in = start; in < pending_.size(); ++in) {
            const auto c = static_cast<unsigned char>(pending_[in]);
            const auto next = in + 1 < pending_.size() ? static_cast<unsigned char>(pending_[in + 1]) : 0;
            if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
                pending_[out++] = '?';
                ++in;
            } else {
                pending_[out++] = pending_[in];
            }
        }
        pending_.resize(out);
    }
    if (pending_.size() >= (1 << 16)) hand_over();  // a very long line goes out in parts
}

void Console::end_line() {
    check_interrupt();
    current_line(previous_line_);
    put('\n');
    write_out();
    start_line();
}

void Console::write_whole_number(long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    write_text(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void Console::write_fixed(double value, int width, int decimals) { write_text(format_fixed(value, width, decimals)); }

void Console::flush() {
    hand_over();
    out_.flush();
}

void Console::show_error(std::string_view message) {
    const std::optional<Colour> before = colour_;
    if (line_written_) end_line();
    emit_colour(Colour::red);
    write_text(message);
    end_line();
    emit_colour(before);
}

void Console::refuse_answer(std::string_view message) {
    show_error(message);
    reprint_prompt();
}

void Console::input_ended() const {
    check_interrupt();
    throw InputEnded{};
}

std::string Console::read_line_from_lines() {
    // Enough bytes for the line's limit in characters however they are written; the
    // rest of a longer line is read and dropped.
    constexpr std::size_t KEEP_BYTES = 4 * LINE_MAX_CHARS + 1;
    std::string line;
    bool got_any = false;
    bool ends_with_cr = false;
    std::size_t length = 0;
    for (;;) {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) {
            in_.clear();
            if (!got_any) input_ended();
            break;
        }
        got_any = true;
        if (c == '\n') break;
        ++length;
        ends_with_cr = c == '\r';
        if (line.size() < KEEP_BYTES) line.push_back(static_cast<char>(c));
    }
    if (ends_with_cr && line.size() == length) line.pop_back();
    // Cut where the screen would: characters as they are counted everywhere, a byte
    // that is not part of valid UTF-8 counting as one.
    line.resize(utf8_prefix_chars(line, LINE_MAX_CHARS).size());
    // Echo what was kept, so the output reads as the screen would.
    write_text(line);
    end_line();
    return line;
}

std::string Console::read_line_from_keys() {
    // The typed line is remembered as typed, without the erased keys' echo.
    const std::size_t echo_from = carry_.size() + (pending_.size() - line_begin_);
    std::string line;
    std::size_t pending = 0;
    bool ignoring_char = false;
    auto erase_last = [&]() {
        if (line.empty()) return;
        line.resize(utf8_last_char_start(line));
        put("\b \b");
    };
    int held = -1;  // a key read to end an escape sequence, to be taken as typed
    auto next_key = [&]() {
        if (held >= 0) {
            const int c = held;
            held = -1;
            return c;
        }
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) {
            in_.clear();
            input_ended();
        }
        return c;
    };
    for (;;) {
        flush();
        const auto byte = static_cast<unsigned char>(next_key());
        const bool after_cr = last_was_cr_;
        last_was_cr_ = false;
        if (byte == 3) throw Interrupted{};
        if (byte == '\r') {
            last_was_cr_ = true;
            break;
        }
        if (byte == '\n') {
            if (after_cr) continue;  // CR LF is one Enter
            break;
        }
        if (pending > 0 && is_continuation(byte)) {
            --pending;
            if (!ignoring_char) {
                line.push_back(static_cast<char>(byte));
                put(static_cast<char>(byte));
            }
            continue;
        }
        pending = 0;
        ignoring_char = false;
        if (byte == 8 || byte == 127) {
            erase_last();
            continue;
        }
        if (byte == 21) {  // Ctrl-U erases the typed line
            while (!line.empty()) erase_last();
            continue;
        }
        if (byte == 27) {
            // An arrow, a function key or an Alt key: the whole sequence is ignored. A
            // control key inside a sequence cuts it short and counts as typed, so a
            // stray Escape never swallows the Enter after it.
            const int next = next_key();
            if (next == '[') {
                int c = next_key();
                if (c == '[') {
                    next_key();  // the console's function keys: ESC [ [ A to ESC [ [ E
                    continue;
                }
                while (c >= 0x20 && c <= 0x3F) c = next_key();
                if (!(c >= 0x40 && c <= 0x7E)) held = c;
            } else if (next == 'O') {
                const int c = next_key();
                if (c < 0x20 || c == 127) held = c;
            } else if (next < 0x20 || next == 127) {
                held = next;
            }
            continue;
        }
        if (byte < 32) continue;  // other control keys do nothing
        pending = expected_continuations(byte);
        if (utf8_width(line) >= LINE_MAX_CHARS) {
            ignoring_char = true;
            continue;
        }
        line.push_back(static_cast<char>(byte));
        put(static_cast<char>(byte));
    }
    // Bytes that looked like one character while typed but are not valid UTF-8 count one
    // each: the line never holds more than its limit.
    line.resize(utf8_prefix_chars(line, LINE_MAX_CHARS).size());
    hand_over();
    carry_.resize(echo_from);
    carry_.append(line);
    line_written_ = true;
    end_line();
    return line;
}

std::string Console::read_line(bool keep_prompt) {
    check_interrupt();
    // After an empty line the prompt stays the one before it: the empty line's echo is
    // no prompt to show again after a bad word.
    if (!keep_prompt && line_written_) {
        current_line(prompt_);
        prompt_ended_line_ = false;
    } else if (!keep_prompt) {
        prompt_ = previous_line_;
        prompt_ended_line_ = true;
    }
    flush();
    // Output that could not be written ends the program before another answer is taken.
    if (out_.bad()) throw OutputLost{};
    if (options_.keys == Keys::lines) return read_line_from_lines();  // the echo goes out with what follows
    std::string line = read_line_from_keys();
    flush();
    return line;
}

// The prompt's text in its colours, read back from its bytes: texts never hold an escape
// character, since write_text shows control characters as "?".
void Console::reprint_prompt() {
    const std::optional<Colour> before = colour_;
    const std::string& bytes = prompt_.bytes;
    std::optional<Colour> colour = prompt_.colour;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (bytes[i] == '\x1b') {
            const std::size_t end = bytes.find('m', i);
            if (end == std::string::npos) break;
            if (end > i + 2) colour = colour_of_sgr(std::string_view(bytes).substr(i + 2, end - i - 2));
            i = end + 1;
            continue;
        }
        std::size_t end = bytes.find('\x1b', i);
        if (end == std::string::npos) end = bytes.size();
        emit_colour(colour);
        put(std::string_view(bytes).substr(i, end - i));
        i = end;
    }
    if (prompt_.written) line_written_ = true;
    emit_colour(before);
    if (prompt_ended_line_) end_line();
}

char Console::read_key() {
    const std::string line = read_line();
    return line.empty() ? '\r' : line[0];
}

std::int32_t Console::read_whole_number() {
    bool keep_prompt = false;
    for (;;) {
        const std::string line = read_line(keep_prompt);
        keep_prompt = false;
        std::size_t start = 0;
        while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
        if (start == line.size()) {  // nothing typed yet: keep waiting
            keep_prompt = true;
            continue;
        }
        std::size_t end = start;
        while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
        const std::string_view word = std::string_view(line).substr(start, end - start);
        if (const auto value = parse_whole_number(word)) return *value;
        std::string message = "Not a whole number: ";
        message.append(word);
        refuse_answer(message);
    }
}

std::string Console::read_text_line(std::size_t capacity) {
    const std::string line = read_line();
    return std::string(utf8_prefix_bytes(line, capacity));
}

void Console::wait_for_enter() { read_line(); }

}  // namespace korvel
