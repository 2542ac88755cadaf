/*
 * Feeds typed input to a Console through string streams and checks both the values it returns and
 * the text it writes. RawConsole sends single keys, which the console echoes and edits itself,
 * while test::ScreenTest sends whole lines. The prompt tests write a prompt before they read,
 * because the prompt shown again after a refused answer or a stop is built from what was written
 * before the read. Comparisons through coloured() show colours as tags such as <g>, and those on
 * the output stream itself pin the exact bytes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>

#include "common/console.h"
#include "common/numbers.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::Screen;

// Holds a console in raw key mode together with its streams. The callback from with_stop() keeps a
// pointer to this object, so the object must stay in place and outlive any console built from
// those options.
struct RawConsole {
    explicit RawConsole(std::string keys) : in(std::move(keys)), console(in, out, options()) {}
    static Console::Options options() {
        Console::Options o;
        o.keys = Console::Keys::raw;
        return o;
    }
    // Options for a console of the test's own over the same streams, with a stop.
    Console::Options with_stop() {
        Console::Options o = options();
        // options_stop is looked up when the stop happens, not when the options are made. It must
        // be set by then, since calling an empty std::function throws.
        o.stop = [this] { options_stop(); };
        return o;
    }
    // Members are built in the order they are declared, so both streams must stand before the
    // console that takes them.
    std::istringstream in;
    std::ostringstream out;
    Console console;
    std::function<void()> options_stop;
};

// DEL and backspace erase one character, Ctrl-U (\x15) the whole line, and escape sequences and
// other control keys leave nothing behind. Erasing at the cap makes room again: 126 y, DEL and z
// give 125 y and z. The é goes with one DEL although it is two bytes.
TEST(ConsoleKeys, LineEditorHandlesBackspaceCtrlUArrowsAndTheCap) {
    struct Case {
        std::string keys;
        std::string line;
    };
    const std::string long_line(130, 'x');
    // Some literals are split because a hex escape takes every hex digit after it: "\x7fd" would
    // be one escape, not DEL and then d.
    for (const Case& c : {Case{"abc\x7f"
                               "d\r",
                               "abd"},
                          Case{"ab\bc\r", "ac"}, Case{"junk\x15ok\r", "ok"}, Case{"a\x1b[Ab\x1bOPc\x1b[15~d\r", "abcd"},
                          Case{long_line + "\r", std::string(126, 'x')},
                          Case{std::string(126, 'y') + "\x7fz\r", std::string(125, 'y') + "z"},
                          Case{"h\xc3\xa9\x7f"
                               "e\r",
                               "he"},
                          Case{"a\x01\x04"
                               "b\r\n",
                               "ab"}}) {
        RawConsole raw(c.keys);
        EXPECT_EQ(raw.console.read_text_line(), c.line) << c.keys;
    }
}

TEST(ConsoleKeys, EchoErasesOnTheScreenAndCtrlCInterrupts) {
    RawConsole raw("ab\x7f\r\x03");
    EXPECT_EQ(raw.console.read_text_line(), "a");
    // An erased character is wiped by stepping back, writing a space over it and stepping back
    // again.
    EXPECT_EQ(raw.out.str(), "ab\b \b\n");
    EXPECT_THROW(raw.console.read_key(), Interrupted);
}

// An Enter typed after a key goes with that key, so no '\r' comes between 1, 2 and 3. The line
// feed of "\r\n" does not turn up as a key of its own either.
TEST(ConsoleKeys, TypeAheadIsReadInOrderAndCrLfIsOneEnter) {
    RawConsole raw("1\r\n2\r3\n");
    EXPECT_EQ(raw.console.read_key(), '1');
    EXPECT_EQ(raw.console.read_key(), '2');
    EXPECT_EQ(raw.console.read_key(), '3');
    EXPECT_THROW(raw.console.read_key(), InputEnded);
}

TEST(ConsoleLines, NumbersFollowTheReadingRules) {
    test::ScreenTest t("\n  12  \n12 13\n$1F\n-0\n300\n");
    Console& c = t.console;
    EXPECT_EQ(c.read_whole_number(), 12);  // the empty line is skipped
    // Only the first word of "12 13" counts. The 13 is dropped with its line, so the next read
    // gets $1F, which is hexadecimal: 16 + 15 = 31.
    EXPECT_EQ(c.read_whole_number(), 12);
    EXPECT_EQ(c.read_whole_number(), 31);
    EXPECT_EQ(c.read_whole_number(), 0);
    EXPECT_EQ(c.read_whole_number(), 300);
    EXPECT_THROW(c.read_whole_number(), InputEnded);
}

TEST(ConsoleLines, BadWordIsNamedInRedAndTheSamePromptComesAgain) {
    test::ScreenTest t("12a\nx\n7\n");
    Console& c = t.console;
    c.set_colour(Colour::green);
    c.write_text("Enter day: ");
    EXPECT_EQ(c.read_whole_number(), 7);
    EXPECT_EQ(
        t.screen().coloured(),
        "<g>Enter day: 12a\n<r>Not a whole number: 12a\n<g>Enter day: x\n<r>Not a whole number: x\n<g>Enter day: 7\n");
}

// Both ends of the range are allowed, and the limit holds for hexadecimal too: $7fff is 32767 and
// passes, $8000 is 32768 and is refused. The message repeats the word as typed, not its value.
TEST(ConsoleLines, NumbersOutsideTheRangeAreRefusedAsTyped) {
    struct Case {
        const char* word;
        std::int32_t lowest;
        std::int32_t highest;
        bool refused;
    };
    for (const Case& c :
         {Case{"32767", -32768, 32767, false}, Case{"-32768", -32768, 32767, false},
          Case{"$7fff", -32768, 32767, false}, Case{"32768", -32768, 32767, true}, Case{"-32769", -32768, 32767, true},
          Case{"$8000", -32768, 32767, true}, Case{"+70000", -32768, 32767, true},
          Case{"2147483647", -32768, 32767, true}, Case{"127", -128, 127, false}, Case{"-128", -128, 127, false},
          Case{"128", -128, 127, true}, Case{"-129", -128, 127, true}}) {
        // The -1 is the second answer, read only when the word is refused. It lies inside both
        // ranges, and no accepted word has that value, so it shows which line was taken.
        test::ScreenTest t(std::string(c.word) + "\n-1\n");
        t.console.set_colour(Colour::green);
        t.console.write_text("Enter day: ");
        const std::int32_t value = t.console.read_whole_number(c.lowest, c.highest);
        const std::string typed = std::string("<g>Enter day: ") + c.word + "\n";
        if (c.refused) {
            EXPECT_EQ(value, -1) << c.word;
            EXPECT_EQ(t.screen().coloured(), typed + "<r>Out of range: " + c.word + "\n<g>Enter day: -1\n");
        } else {
            // The expected value comes from parse_whole_number, so an accepted word must mean the
            // same to the console as to the parser.
            EXPECT_EQ(std::to_string(value), std::to_string(*parse_whole_number(c.word))) << c.word;
            EXPECT_EQ(t.screen().coloured(), typed);
        }
    }
    test::ScreenTest t("40000\n7\n");
    EXPECT_EQ(t.console.read_whole_number(), 7) << "16 bits unless told otherwise";
}

TEST(ConsoleLines, CallersRefuseAnAnswerAndTheSamePromptComesAgain) {
    test::ScreenTest t("33\n5\n");
    Console& c = t.console;
    c.set_colour(Colour::white);
    c.write_text("Enter score of home team ");
    c.end_line();
    EXPECT_EQ(c.read_whole_number(), 33);
    // The prompt is still remembered after a number has been accepted. ask_again writes the reason
    // in red and then the prompt in its own colour, line end included, ready for another read.
    c.ask_again("No 33 here");
    EXPECT_EQ(c.read_whole_number(), 5);
    EXPECT_EQ(t.screen().coloured(),
              "<w>Enter score of home team \n33\n<r>No 33 here\n<w>Enter score of home team \n5\n");
}

TEST(ConsoleLines, PromptOfSeveralColoursComesAgainInItsColours) {
    test::ScreenTest t("x\n7\n");
    Console& c = t.console;
    c.set_colour(Colour::red);
    c.write_text("Enter ");
    // No text is written in this green, so it shows the first time but is left out when the prompt
    // is repeated.
    c.set_colour(Colour::green);
    c.set_colour(Colour::red);
    c.write_text("number 1-");
    c.set_colour(Colour::white);
    c.write_text("32: ");
    EXPECT_EQ(c.read_whole_number(), 7);
    // After the red message the colour in force, white, is set first, and then the prompt's own
    // colours follow. That is why <w> stands directly before <r>.
    EXPECT_EQ(t.screen().coloured(),
              "<r>Enter <g><r>number 1-<w>32: x\n<r>Not a whole number: x\n<w><r>Enter number 1-<w>32: 7\n");
}

// The 1 and its erasing stay in the output where they were typed, but the repeated prompt carries
// none of these keys.
TEST(ConsoleKeys, PromptComesAgainWithTheTypedLineNotItsErasedKeys) {
    RawConsole raw(
        "1\x7f"
        "ab\r5\r");
    Console& c = raw.console;
    c.write_text("Score: ");
    EXPECT_EQ(c.read_whole_number(), 5);
    EXPECT_EQ(Screen{raw.out.str()}.text(), "Score: 1\b \bab\nNot a whole number: ab\nScore: 5\n");
}

TEST(ConsoleKeys, CtrlZStopsAndThePromptComesBackWithTheTypedKeys) {
    // The stop stands for the terminal's: after it the terminal is in its own colours.
    for (const bool same_line : {true, false}) {
        RawConsole raw(
            "12\x1a"
            "3\r");
        int stops = 0;
        raw.options_stop = [&] { ++stops; };
        // This second console reads the same streams. It is needed because raw.console was built
        // without a stop.
        Console c(raw.in, raw.out, raw.with_stop());
        c.set_colour(Colour::red);
        c.write_text("Enter ");
        c.set_colour(Colour::green);
        c.write_text("day: ");
        if (!same_line) c.end_line();
        EXPECT_EQ(c.read_whole_number(), 123);
        EXPECT_EQ(stops, 1);
        const std::string prompt = same_line ? "<r>Enter <g>day: " : "<r>Enter <g>day: \n";
        // The keys typed before the stop are kept and shown again after the prompt, so 12, a stop
        // and 3 make the answer 123.
        EXPECT_EQ(Screen{raw.out.str()}.coloured(), prompt + "12" + prompt + "123\n");
    }
}

TEST(ConsoleKeys, StopAskedFromOutsideIsTakenAtTheNextKeyAndThenInOutput) {
    RawConsole raw("");
    volatile std::sig_atomic_t stop_asked = 0;
    // The stop clears the flag itself, so each setting to 1 below stands for one request.
    raw.options_stop = [&] { stop_asked = 0; };
    Console::Options options = raw.with_stop();
    // The console gets only a pointer to the flag, so the flag is declared before the console and
    // outlives it.
    options.stop_flag = &stop_asked;
    Console c(raw.in, raw.out, options);
    c.set_colour(Colour::white);
    c.write_text("Your ");
    stop_asked = 1;  // asked while writing: what came before goes out, the colour comes back after it
    c.write_text("name? ");
    c.flush();
    EXPECT_EQ(Screen{raw.out.str()}.coloured(), "<w>Your <w>name? ");
    stop_asked = 1;  // asked while waiting for a key: the prompt comes back, then input ends
    EXPECT_THROW(c.read_text_line(), InputEnded);
    EXPECT_EQ(Screen{raw.out.str()}.coloured(), "<w>Your <w>name? <w>Your name? ");
}

// The line end belongs to the prompt, so the answer after a bad word again starts on a line of its
// own.
TEST(ConsoleLines, PromptThatEndedItsLineIsRepeatedWhole) {
    test::ScreenTest t("abc\n5\n");
    Console& c = t.console;
    c.set_colour(Colour::white);
    c.write_text("Enter score of home team ");
    c.end_line();
    EXPECT_EQ(c.read_whole_number(), 5);
    EXPECT_EQ(t.screen().text(),
              "Enter score of home team \nabc\nNot a whole number: abc\nEnter score of home team \n5\n");
}

TEST(ConsoleLines, PromptComesAgainOnItsOwnLineAfterEmptyLinesInEitherMode) {
    // Empty lines are no answer; the prompt shown again after a bad word is still the
    // prompt with the answer typed after it, not the empty line before the word.
    test::ScreenTest t("\n\nx\n7\n");
    t.console.write_text("Enter day: ");
    EXPECT_EQ(t.console.read_whole_number(), 7);
    EXPECT_EQ(t.screen().text(), "Enter day: \n\nx\nNot a whole number: x\nEnter day: 7\n");
    RawConsole raw("\r\rx\r7\r");
    raw.console.write_text("Enter day: ");
    EXPECT_EQ(raw.console.read_whole_number(), 7);
    EXPECT_EQ(Screen{raw.out.str()}.text(), "Enter day: \n\nx\nNot a whole number: x\nEnter day: 7\n");
}

// Each read uses up a whole line. read_key gives the first character of "12" and drops the 2,
// gives '\r' for an empty line and does not skip a leading space. wait_for_enter then takes "some
// text", and the t cut from "last" is not left for the final wait.
TEST(ConsoleLines, KeysLinesAndPauses) {
    test::ScreenTest t("12\n\n yes\nsome text\nlast");
    Console& c = t.console;
    EXPECT_EQ(c.read_key(), '1');
    EXPECT_EQ(c.read_key(), '\r');
    EXPECT_EQ(c.read_key(), ' ');
    c.wait_for_enter();
    EXPECT_EQ(c.read_text_line(3), "las");  // a last line without a line end still counts
    EXPECT_THROW(c.wait_for_enter(), InputEnded);
}

TEST(ConsoleOutput, ColoursByNameClearsAndControlCharacters) {
    test::ScreenTest t;
    Console& c = t.console;
    c.clear_screen();
    c.set_colour(Colour::white);
    c.write_text("a\tb\x7f");
    // The literal is split so that the 2 is not read as part of the \x9b escape.
    c.write_text(
        "\xc2\x9b"
        "2J\xc2\xa0\xc2");  // a C1 control shows as "?"; other characters stay
    // White is already set, so this writes nothing; the expected bytes hold the white code once.
    c.set_colour(Colour::white);
    c.set_colour(Colour::green);
    c.write_whole_number(-12);
    c.set_colour(Colour::red);
    // 2/3 is rounded to 0.67 and filled with two spaces on the left to a width of 6.
    c.write_fixed(2.0 / 3.0, 6, 2);
    c.end_line();
    EXPECT_EQ(t.out.str(), "\x1b[2J\x1b[H\x1b[97ma?b??2J\xc2\xa0\xc2\x1b[32m-12\x1b[31m  0.67\n");
}

TEST(ConsoleOutput, ControlCharactersShowAsQuestionMarksWhereverTheyStand) {
    struct Case {
        const char* text;
        const char* shown;
    };
    // A control character of several bytes becomes one question mark, and a lead byte without its
    // partner stays. In "\xc2\xc2\x85" the first \xc2 is kept and the other two bytes form one
    // control; in "\xe2\x80" the character is unfinished, so \x80 counts as a raw C1 byte.
    for (const Case& k :
         {Case{"plain text", "plain text"}, Case{"\x01x\x1fy\x7f", "?x?y?"}, Case{"\xc2\xc2\x85", "\xc2?"},
          Case{"\xc2\x80\xc2\x9f", "??"}, Case{"\xc2\xa0\xc2\x7f", "\xc2\xa0\xc2?"}, Case{"a\xc2", "a\xc2"},
          Case{"\xc2\x85\tend", "??end"},
          // The bidirectional controls, which would turn round the line beside them.
          Case{"Tigers\xe2\x80\xae 7:1", "Tigers? 7:1"},
          Case{"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "????"},
          Case{"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "????"},
          Case{"\xd8\x9c\xe2\x80\x8e\xe2\x80\x8f", "???"},
          // Their neighbours, which are not controls, stay.
          Case{"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x8d",
               "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa\xe2\x80\x8d"},
          // Raw C1 bytes, no part of a UTF-8 character; other bytes above 127 stay.
          Case{"a\x80\x9b"
               "2J\x9f",
               "a??2J?"},
          Case{"\xe9t\xe9\xa0", "\xe9t\xe9\xa0"}, Case{"\xe2\x80", "\xe2?"}, Case{"\xe2\x80\xae\x85", "??"}}) {
        test::ScreenTest t;
        t.console.write_text(k.text);
        t.console.end_line();
        EXPECT_EQ(t.out.str(), std::string(k.shown) + "\n") << k.text;
    }
}

TEST(ConsoleLines, LongLinesAreCutAt126Characters) {
    std::string line;
    for (int i = 0; i < 130; ++i) line.append("\xc3\xa9");  // é, two bytes each
    test::ScreenTest t(line + "\n");
    // The limit counts characters, not bytes, and a larger argument does not raise it: 126 é of
    // two bytes are 252 bytes. The four é beyond it are dropped with the line, so the next read
    // finds no input.
    const std::string got = t.console.read_text_line(1000);
    EXPECT_EQ(got.size(), 252u);
    EXPECT_THROW(t.console.read_text_line(255), InputEnded) << "only one line was typed";
}

}  // namespace
}  // namespace korvel
