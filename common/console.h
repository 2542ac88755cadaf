// The console every screen speaks through: colours by name, texts, numbers and typed lines.
// It sits over an input and an output stream, so a test can type lines in and read the
// rendered screen out; the real programs put it over the terminal (common/terminal.h).
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/line_editor.h"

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
        // Job control: the flag a SIGTSTP handler sets, and the stop itself, which puts the
        // terminal back, stops the program and returns once it is continued, the terminal
        // in raw mode again and in its own colours. Without a stop, Ctrl-Z does nothing.
        const volatile std::sig_atomic_t* stop_flag = nullptr;
        std::function<void()> stop = {};
    };
    static constexpr std::size_t LINE_MAX_CHARS = LineEditor::LINE_MAX_CHARS;
    static constexpr std::int32_t WHOLE_NUMBER_MIN = -32768;
    static constexpr std::int32_t WHOLE_NUMBER_MAX = 32767;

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

    char read_key();  // first character of the typed line; '\r' for an empty line
    // Asks again after a word that is not a whole number or lies outside lowest..highest.
    std::int32_t read_whole_number(std::int32_t lowest = WHOLE_NUMBER_MIN, std::int32_t highest = WHOLE_NUMBER_MAX);
    std::string read_text_line(std::size_t capacity = 255);  // capacity in bytes
    void wait_for_enter();

    // A red line with the message, then the colour in force before.
    void show_error(std::string_view message);
    // An answer refused: the message as show_error shows it, then the prompt of the last
    // read again, in its colours, for the next read to take the answer after it.
    void ask_again(std::string_view message);
    // Hands everything written so far to the output stream and flushes it.
    void flush();
    // Throws Interrupted when Ctrl-C has been pressed.
    void check_interrupt() const;

private:
    // A screen line as it was written: its text and the colours it was written in, so
    // that a prompt can be shown again.
    struct ScreenLine {
        struct Mark {
            std::size_t at;  // where in text the colour starts
            std::optional<Colour> colour;
        };
        std::string text;
        std::vector<Mark> marks;  // the first at 0: the colour where the line began
        bool written = false;     // write_text went into it (if only with an empty text)

        void start(std::optional<Colour> colour);
        void set_colour(std::optional<Colour> colour);
        void append(const ScreenLine& other);  // its text in its colours
    };
    // keep_prompt: a read again after an empty line; the prompt is still the one before it.
    std::string read_line(bool keep_prompt = false);
    std::string read_line_from_lines();
    std::string read_line_from_keys();
    // Writes the colour's escape sequence when it changes; emit_colour also marks it in
    // the line being written.
    void show_colour(std::optional<Colour> colour);
    void emit_colour(std::optional<Colour> colour);
    void show_line(const ScreenLine& line);
    void put(std::string_view bytes) { pending_.append(bytes); }
    void put(char byte) { pending_.push_back(byte); }
    void write_out();
    bool stop_asked() const;
    std::optional<Colour> stop();
    void stop_in_output();
    void stop_at_prompt();
    void check_signals();
    [[noreturn]] void input_ended() const;

    std::istream& in_;
    std::ostream& out_;
    Options options_;
    std::optional<Colour> colour_;
    // Output is gathered here and handed to the stream at each line end, before every
    // read and at flush(): one stream write a line instead of one a piece.
    std::string pending_;
    ScreenLine line_;           // the line being written
    ScreenLine previous_line_;  // the last line ended
    ScreenLine prompt_;         // what the last read answers
    bool prompt_ended_line_ = false;
    LineEditor editor_;
};

}  // namespace korvel
