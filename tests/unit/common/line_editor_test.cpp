// The line editor alone: key bytes in, the echo and the typed line out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/line_editor.h"

namespace korvel {
namespace {

using Step = LineEditor::Step;

// Feeds keys until one ends the line or asks for something else; the rest stays untaken.
struct Typed {
    Step step = Step::typing;
    std::string line;  // the finished line after Enter, else the line so far
    std::string echo;
    std::size_t taken = 0;
};

Typed type(LineEditor& editor, const std::string& keys) {
    Typed typed;
    while (typed.taken < keys.size() && typed.step == Step::typing)
        typed.step = editor.take(static_cast<unsigned char>(keys[typed.taken++]), typed.echo);
    typed.line = typed.step == Step::enter ? editor.finish() : editor.line();
    return typed;
}

TEST(LineEditor, EditsALineAndEchoesWhatTheScreenShows) {
    struct Case {
        std::string keys;
        std::string line;
        std::string echo;
    };
    const std::string y125(125, 'y');
    for (const Case& c : {
             Case{"abc\x7f"
                  "d\r",
                  "abd", "abc\b \bd"},
             Case{"\x7f\bab\b\r", "a", "ab\b \b"},  // nothing to erase at first
             Case{"junk\x15ok\n", "ok", "junk\b \b\b \b\b \b\b \bok"},
             Case{"h\xc3\xa9\x7f"
                  "e\r",
                  "he", "h\xc3\xa9\b \be"},  // one erase for a character of two bytes
             Case{"a\x01\x04\tb\r", "ab", "ab"},
             // Arrows, function keys, the console's ESC [ [ A (its last byte is always dropped)
             // and Alt keys vanish whole.
             Case{"a\x1b[Ab\x1bOPc\x1b[15~d\x1b[1;5De\x1b[[\rf\x1bxg\r", "abcdefg", "abcdefg"},
             // A control key cuts a sequence short and counts as typed: Enter is never lost.
             Case{"a\x1b\r", "a", "a"},
             Case{"a\x1b[1\x7f\r", "", "a\b \b"},
             Case{"a\x1bO\r", "a", "a"},
             Case{"a\x1b\x1b[Bb\r", "ab", "ab"},
             Case{std::string(130, 'x') + "\r", std::string(126, 'x'), std::string(126, 'x')},
             // Past the cap a character of several bytes is dropped whole.
             Case{y125 + "\xc3\xa9\xc3\xa9z\r", y125 + "\xc3\xa9", y125 + "\xc3\xa9"},
             // Bytes that only looked like one character count one each.
             Case{y125 + "\xe0\x80q\r", y125 + "\xe0", y125 + "\xe0?"},
             // A control character of several bytes, or a raw C1 byte, is kept in the line and
             // echoed as "?", once whole; other letters as they are.
             Case{"Tigers\xe2\x80\xae\r", "Tigers\xe2\x80\xae", "Tigers?"},
             Case{"a\xc2\x9b"
                  "2J\x85\xc3\xa9\xe9\r",
                  "a\xc2\x9b"
                  "2J\x85\xc3\xa9\xe9",
                  "a?2J?\xc3\xa9\xe9"},
             Case{"a\xe2\x80\x7f\r", "a\xe2", "a\xe2?\b \b"},
         }) {
        LineEditor editor;
        const Typed typed = type(editor, c.keys);
        EXPECT_EQ(typed.step, Step::enter) << c.keys;
        EXPECT_EQ(typed.taken, c.keys.size()) << c.keys;
        EXPECT_EQ(typed.line, c.line) << c.keys;
        EXPECT_EQ(typed.echo, c.echo) << c.keys;
    }
}

TEST(LineEditor, CtrlCAndCtrlZAreHandedBackWithTheLineKept) {
    struct Case {
        std::string keys;
        Step step;
        std::string line;
    };
    for (const Case& c : {Case{"ab\x03", Step::interrupt, "ab"}, Case{"ab\x1a", Step::stop, "ab"},
                          Case{"a\x1b\x1a", Step::stop, "a"}, Case{"a\x1b[[\x1a\r", Step::enter, "a"}}) {
        LineEditor editor;
        const Typed typed = type(editor, c.keys);
        EXPECT_EQ(typed.step, c.step) << c.keys;
        EXPECT_EQ(typed.line, c.line) << c.keys;
    }
    LineEditor editor;
    type(editor, "ab\x1a");
    EXPECT_EQ(type(editor, "c\r").line, "abc") << "typing goes on after a stop";
}

TEST(LineEditor, CrLfIsOneEnterAndEachLineStartsEmpty) {
    LineEditor editor;
    const std::string keys = "1\r\n2\r3\n\n";
    std::vector<std::string> lines;
    std::string echo;
    for (char key : keys)
        if (editor.take(static_cast<unsigned char>(key), echo) == Step::enter) lines.push_back(editor.finish());
    EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "3", ""}));
    EXPECT_EQ(echo, "123");
}

}  // namespace
}  // namespace korvel
