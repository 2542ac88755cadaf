#include "common/line_editor.h"

#include <utility>

#include "common/text.h"

namespace korvel {

namespace {
bool is_control(unsigned char key) { return key < 0x20 || key == 127; }
}  // namespace

LineEditor::Step LineEditor::take(unsigned char key, std::string& echo) {
    if (escape_ == Escape::none) return take_typed(key, echo);
    return take_escape(key, echo);
}

// An arrow, a function key or an Alt key is dropped whole. A control key inside a
// sequence cuts it short and counts as typed, so a stray Escape never swallows the
// Enter after it.
LineEditor::Step LineEditor::take_escape(unsigned char key, std::string& echo) {
    const Escape escape = std::exchange(escape_, Escape::none);
    switch (escape) {
        case Escape::started:
            if (key == '[') escape_ = Escape::csi_start;
            else if (key == 'O') escape_ = Escape::ss3;
            else if (is_control(key)) return take_typed(key, echo);
            return Step::typing;
        case Escape::csi_start:
            if (key == '[') {
                escape_ = Escape::console_key;  // ESC [ [ A to ESC [ [ E
                return Step::typing;
            }
            [[fallthrough]];
        case Escape::csi:
            if (key >= 0x20 && key <= 0x3F) {
                escape_ = Escape::csi;
                return Step::typing;
            }
            if (key >= 0x40 && key <= 0x7E) return Step::typing;
            return take_typed(key, echo);
        case Escape::ss3:
            if (is_control(key)) return take_typed(key, echo);
            return Step::typing;
        case Escape::console_key:
        case Escape::none: return Step::typing;
    }
    return Step::typing;
}

LineEditor::Step LineEditor::take_typed(unsigned char key, std::string& echo) {
    const bool after_cr = std::exchange(after_cr_, false);
    const bool continues = continuations_ > 0 && utf8_is_continuation(key);
    if (!continues) echo_character(echo);  // a character cut short shows as what it is
    if (key == 3) return Step::interrupt;
    if (key == '\r') {
        after_cr_ = true;
        return Step::enter;
    }
    if (key == '\n') return after_cr ? Step::typing : Step::enter;  // CR LF is one Enter
    if (continues) {
        --continuations_;
        if (!dropping_) add(key, echo);
        return Step::typing;
    }
    continuations_ = 0;
    dropping_ = false;
    switch (key) {
        case 8:
        case 127: erase_last(echo); return Step::typing;
        case 21:  // Ctrl-U erases the typed line
            while (!line_.empty()) erase_last(echo);
            return Step::typing;
        case 26: return Step::stop;
        case 27: escape_ = Escape::started; return Step::typing;
        default: break;
    }
    if (key < 32) return Step::typing;  // other control keys do nothing
    continuations_ = utf8_continuations(key);
    if (utf8_width(line_) >= LINE_MAX_CHARS) {
        dropping_ = true;
        return Step::typing;
    }
    add(key, echo);
    return Step::typing;
}

void LineEditor::add(unsigned char byte, std::string& echo) {
    line_.push_back(static_cast<char>(byte));
    if (byte < 0x80) {
        echo.push_back(static_cast<char>(byte));
        return;
    }
    character_.push_back(static_cast<char>(byte));
    if (continuations_ == 0) echo_character(echo);
}

void LineEditor::echo_character(std::string& echo) {
    if (character_.empty()) return;
    append_shown(echo, character_, Display::terminal);
    character_.clear();
}

void LineEditor::erase_last(std::string& echo) {
    if (line_.empty()) return;
    line_.resize(utf8_last_char_start(line_));
    echo.append("\b \b");
}

// Bytes that looked like one character while typed but are not valid UTF-8 count one
// each: the line never holds more than its limit.
std::string LineEditor::finish() {
    std::string line = std::move(line_);
    line_.clear();
    line.resize(utf8_prefix_chars(line, LINE_MAX_CHARS).size());
    continuations_ = 0;
    dropping_ = false;
    character_.clear();
    return line;
}

}  // namespace korvel
