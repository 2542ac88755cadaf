// The typing of one line from the keys of a terminal in raw mode: each key's echo for the
// screen, Backspace and Ctrl-U, the cap of 126 characters, and the escape sequences of
// arrows and function keys dropped whole. Bytes in, echo out; nothing else is touched.
// A character of several bytes is echoed once it is whole, as the screen shows text
// (append_shown): a typed C1 or bidirectional control shows as "?", as it will be shown.
#pragma once

#include <cstddef>
#include <string>

namespace korvel {

class LineEditor {
public:
    static constexpr std::size_t LINE_MAX_CHARS = 126;

    enum class Step {
        typing,     // the line goes on
        enter,      // Enter ended the line: take it with finish()
        interrupt,  // Ctrl-C
        stop,       // Ctrl-Z
    };

    // Takes one key byte; what the screen shows for it is appended to echo.
    Step take(unsigned char key, std::string& echo);
    // The line as typed so far, erased keys gone.
    const std::string& line() const { return line_; }
    // The line that Enter ended, never more than 126 characters; the next line starts empty.
    std::string finish();

private:
    enum class Escape {
        none,
        started,      // ESC
        csi_start,    // ESC [
        csi,          // ESC [ and parameter bytes
        console_key,  // ESC [ [: the console's function keys, one byte more
        ss3,          // ESC O
    };
    Step take_escape(unsigned char key, std::string& echo);
    Step take_typed(unsigned char key, std::string& echo);
    void add(unsigned char byte, std::string& echo);
    void echo_character(std::string& echo);
    void erase_last(std::string& echo);

    std::string line_;
    std::string character_;  // the bytes so far of the character being typed, not yet echoed
    Escape escape_ = Escape::none;
    std::size_t continuations_ = 0;  // bytes still to come of the character being typed
    bool dropping_ = false;          // the character being typed is past the cap
    bool after_cr_ = false;          // the last key was a carriage return: a line feed now is the same Enter
};

}  // namespace korvel
