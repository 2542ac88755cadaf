#include "common/console.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <utility>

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

// The word of a typed line that a number is read from: past blanks and other characters
// up to 32, to the next of them. Empty when the line holds nothing else.
std::string_view first_word(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
    std::size_t end = start;
    while (end < line.size() && static_cast<unsigned char>(line[end]) > 32) ++end;
    return line.substr(start, end - start);
}
}  // namespace

void Console::ScreenLine::start(std::optional<Colour> colour) {
    text.clear();
    marks.assign(1, Mark{0, colour});
    written = false;
}

void Console::ScreenLine::set_colour(std::optional<Colour> colour) {
    if (marks.back().colour == colour) return;
    if (marks.back().at == text.size()) marks.back().colour = colour;
    else marks.push_back(Mark{text.size(), colour});
}

void Console::ScreenLine::append(const ScreenLine& other) {
    for (std::size_t i = 0; i < other.marks.size(); ++i) {
        const std::size_t end = i + 1 < other.marks.size() ? other.marks[i + 1].at : other.text.size();
        set_colour(other.marks[i].colour);
        text.append(other.text, other.marks[i].at, end - other.marks[i].at);
    }
}

Console::Console(std::istream& in, std::ostream& out) : Console(in, out, Options{}) {}

Console::Console(std::istream& in, std::ostream& out, Options options)
    : in_(in), out_(out), options_(std::move(options)) {
    line_.start(colour_);
    previous_line_.start(colour_);
    prompt_.start(colour_);
}

Console::~Console() { write_out(); }

// Straight into the stream's buffer: the stream's own write would set up a sentry for
// every line. A buffer that takes less than it is given marks the stream bad, as a write
// would.
void Console::write_out() {
    const auto size = static_cast<std::streamsize>(pending_.size());
    if (size > 0 && out_.rdbuf()->sputn(pending_.data(), size) != size) out_.setstate(std::ios::badbit);
    pending_.clear();
}

void Console::check_interrupt() const {
    if (!saying_after_interrupt_ && interrupt_pending()) throw Interrupted{};
}

void Console::say_after_interrupt(Colour colour, std::string_view message) {
    saying_after_interrupt_ = true;
    const std::optional<Colour> before = colour_;
    if (line_.written) end_line();
    emit_colour(colour);
    write_text(message);
    end_line();
    emit_colour(before);
    flush();
    saying_after_interrupt_ = false;
}

bool Console::stop_asked() const { return options_.stop && options_.stop_flag != nullptr && *options_.stop_flag != 0; }

// Gives the colour in force before the stop: the terminal is in its own colours after it.
std::optional<Colour> Console::stop() {
    flush();
    const std::optional<Colour> colour = colour_;
    options_.stop();
    colour_ = std::nullopt;
    return colour;
}

void Console::stop_in_output() { show_colour(stop()); }

// Shows the prompt again with what was typed after it so far.
void Console::stop_at_prompt() {
    const std::optional<Colour> colour = stop();
    show_line(prompt_);
    if (prompt_ended_line_) put('\n');
    show_colour(colour);
    append_shown(pending_, editor_.line(), Display::terminal);
}

void Console::check_signals() {
    check_interrupt();
    if (stop_asked()) stop_in_output();
}

void Console::clear_screen() {
    check_signals();
    if (options_.ansi) put("\x1b[2J\x1b[H");
    line_.start(colour_);
    previous_line_.start(std::nullopt);
}

void Console::show_colour(std::optional<Colour> colour) {
    if (colour == colour_) return;
    colour_ = colour;
    if (options_.ansi) put(sgr_for(colour));
}

void Console::emit_colour(std::optional<Colour> colour) {
    show_colour(colour);
    line_.set_colour(colour);
}

void Console::set_colour(Colour colour) {
    check_signals();
    emit_colour(colour);
}

void Console::write_text(std::string_view text) {
    check_signals();
    line_.written = true;
    const std::size_t start = pending_.size();
    append_shown(pending_, text, Display::terminal);
    line_.text.append(pending_, start);
    if (pending_.size() >= (1 << 16)) write_out();  // a very long line goes out in parts
}

void Console::end_line() {
    check_signals();
    std::swap(previous_line_, line_);
    put('\n');
    write_out();
    line_.start(colour_);
}

void Console::write_whole_number(long long value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    write_text(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

void Console::write_fixed(double value, int width, int decimals) { write_text(format_fixed(value, width, decimals)); }

void Console::flush() {
    write_out();
    out_.flush();
}

void Console::show_error(std::string_view message) {
    const std::optional<Colour> before = colour_;
    if (line_.written) end_line();
    emit_colour(Colour::red);
    write_text(message);
    end_line();
    emit_colour(before);
}

// Each stretch of the line's text in its colour, on the screen only.
void Console::show_line(const ScreenLine& line) {
    for (std::size_t i = 0; i < line.marks.size(); ++i) {
        const std::size_t end = i + 1 < line.marks.size() ? line.marks[i + 1].at : line.text.size();
        if (end == line.marks[i].at) continue;
        show_colour(line.marks[i].colour);
        put(std::string_view(line.text).substr(line.marks[i].at, end - line.marks[i].at));
    }
}

void Console::ask_again(std::string_view message) {
    show_error(message);
    const std::optional<Colour> before = colour_;
    show_line(prompt_);
    line_.append(prompt_);
    if (prompt_.written) line_.written = true;
    emit_colour(before);
    if (prompt_ended_line_) end_line();
}

void Console::input_ended() const {
    check_interrupt();
    throw InputEnded{};
}

std::string Console::read_line_from_lines() {
    // Enough bytes for the line's limit in characters however they are written; the
    // rest of a longer line is read and dropped.
    constexpr std::size_t KEEP_BYTES = 4 * LINE_MAX_CHARS + 1;
    if (stop_asked()) stop_in_output();
    std::string line;
    bool got_any = false;
    bool ends_with_cr = false;
    std::size_t length = 0;
    for (;;) {
        const int c = in_.get();
        if (c == std::char_traits<char>::eof()) {
            in_.clear();
            check_interrupt();
            if (stop_asked()) {
                stop_in_output();
                continue;
            }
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

// The echo goes to the screen key by key; the line remembers the typed line itself,
// without the erased keys.
std::string Console::read_line_from_keys() {
    for (;;) {
        if (stop_asked()) stop_at_prompt();
        flush();
        const int key = in_.get();
        if (key == std::char_traits<char>::eof()) {
            in_.clear();
            check_interrupt();
            if (stop_asked()) continue;
            throw InputEnded{};
        }
        switch (editor_.take(static_cast<unsigned char>(key), pending_)) {
            case LineEditor::Step::typing: break;
            case LineEditor::Step::interrupt: throw Interrupted{};
            case LineEditor::Step::stop:
                if (options_.stop) stop_at_prompt();
                break;
            case LineEditor::Step::enter: {
                std::string line = editor_.finish();
                line_.text.append(line);
                line_.written = true;
                end_line();
                return line;
            }
        }
    }
}

std::string Console::read_line(bool keep_prompt) {
    check_interrupt();
    // After an empty line the prompt stays the one before it: the empty line's echo is
    // no prompt to show again after a bad word.
    if (!keep_prompt) {
        prompt_ended_line_ = !line_.written;
        prompt_ = prompt_ended_line_ ? previous_line_ : line_;
    }
    flush();
    // Output that could not be written ends the program before another answer is taken.
    if (out_.bad()) throw OutputLost{};
    if (options_.keys == Keys::lines) return read_line_from_lines();  // the echo goes out with what follows
    std::string line = read_line_from_keys();
    flush();
    return line;
}

char Console::read_key() {
    const std::string line = read_line();
    return line.empty() ? '\r' : line[0];
}

std::int32_t Console::read_whole_number(std::int32_t lowest, std::int32_t highest) {
    bool keep_prompt = false;
    for (;;) {
        const std::string line = read_line(keep_prompt);
        const std::string_view word = first_word(line);
        keep_prompt = word.empty();  // nothing typed yet: keep waiting
        if (keep_prompt) continue;
        const std::optional<std::int32_t> value = parse_whole_number(word);
        if (value && *value >= lowest && *value <= highest) return *value;
        std::string message = value ? "Out of range: " : "Not a whole number: ";
        message.append(word);
        ask_again(message);
    }
}

std::string Console::read_text_line(std::size_t capacity) {
    const std::string line = read_line();
    return std::string(utf8_prefix_bytes(line, capacity));
}

void Console::wait_for_enter() { read_line(); }

}  // namespace korvel
