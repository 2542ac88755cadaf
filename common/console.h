// The console every screen speaks through: colours by name, texts, numbers and typed lines.
// It sits over an input and an output stream, so a test can type lines in and read the
// rendered screen out; the real programs put it over the terminal (common/terminal.h).
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

enum class Colour : int { green = 2, red = 4, white = 15 };

// Standard input ended while the program waited for a line: exit code 1.
struct InputEnded : std::exception {
    const char* what() const noexcept override { return "end of input"; }
};
// The screen cannot be written any more (its pipe or terminal is gone): going on would
// act on answers nobody sees, so the program ends, exit code 1.
struct OutputLost : std::exception {
    const char* what() const noexcept override { return "standard output cannot be written"; }
};
// Ctrl-C (or SIGINT): "^C", then exit code 255.
struct Interrupted : std::exception {
    const char* what() const noexcept override { return "interrupted"; }
};

class Console {
public:
    enum class Keys {
        lines,  // whole lines from a file or a pipe, echoed after the prompt
        raw,    // keystrokes of a terminal in raw mode, edited here
    };
    struct Options {
        Keys keys = Keys::lines;
        bool ansi = true;  // write colours and screen clears as escape sequences
        const volatile std::sig_atomic_t* interrupt_flag = nullptr;  // set by a SIGINT handler
    };
    static constexpr std::size_t LINE_MAX_CHARS = 126;

    Console(std::istream& in, std::ostream& out);
    Console(std::istream& in, std::ostream& out, Options options);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    ~Console();

    void clear_screen();
    void set_colour(Colour colour);
    // The colour in force; white until a screen first sets one.
    Colour colour() const { return colour_.value_or(Colour::white); }

    void write_text(std::string_view text);
    void end_line();
    void write_whole_number(long long value);
    void write_fixed(double value, int width, int decimals);

    char read_key();                 // first character of the typed line; '\r' for an empty line
    std::int32_t read_whole_number(); // asks again after a word that is not a whole number
    std::string read_text_line(std::size_t capacity = 255);  // capacity in bytes
    void wait_for_enter();

    // A red line with the message, then the colour in force before.
    void show_error(std::string_view message);
    // Turns down the answer just read as a bad word is turned down: the message in red,
    // then the prompt of that read again in its colours. The caller then reads again.
    void refuse_answer(std::string_view message);
    // Hands everything written so far to the output stream and flushes it.
    void flush();
    // Throws Interrupted when Ctrl-C has been pressed.
    void check_interrupt() const;

private:
    // A screen line as it was written: its bytes (colour changes included as the escape
    // sequences the console writes), the colour in force where it began, and whether any
    // text went into it. A prompt is shown again from this after a bad answer.
    struct Line {
        std::string bytes;
        std::optional<Colour> colour;
        bool written = false;
    };
    // keep_prompt: a read again after an empty line; the prompt is still the one before it.
    std::string read_line(bool keep_prompt = false);
    std::string read_line_from_lines();
    std::string read_line_from_keys();
    void emit_colour(std::optional<Colour> colour);
    // Output is gathered in pending_ and handed to the stream at each line end, before every
    // read and at flush(): one stream write a line instead of one a piece. The line being
    // written is the part of pending_ from line_begin_, after what carry_ holds of it
    // when it was handed over before its end.
    void put(std::string_view bytes) { pending_.append(bytes); }
    void put(char byte) { pending_.push_back(byte); }
    void write_out();
    void hand_over();
    void start_line();
    void current_line(Line& line) const;
    void reprint_prompt();
    [[noreturn]] void input_ended() const;

    std::istream& in_;
    std::ostream& out_;
    Options options_;
    std::optional<Colour> colour_;
    std::string pending_;      // bytes not yet handed to out_
    std::size_t line_begin_ = 0;  // where the current line starts in pending_
    std::string carry_;        // the current line's bytes already handed over
    std::optional<Colour> line_colour_;  // the colour in force when the current line began
    bool line_written_ = false;
    Line previous_line_;
    Line prompt_;
    bool prompt_ended_line_ = false;
    bool last_was_cr_ = false;
};

}  // namespace korvel
