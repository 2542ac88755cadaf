// Inputs the fuzzers found, kept as tests of the pieces they broke.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/console.h"
#include "common/text.h"

namespace korvel {
namespace {

std::string read_one_line(const std::string& typed, Console::Keys keys) {
    std::istringstream in(typed);
    std::ostringstream out;
    Console::Options options;
    options.keys = keys;
    Console console(in, out, options);
    return console.read_text_line();
}

// Bytes that start like a character but are not valid UTF-8 (an overlong form, a
// surrogate, a value past U+10FFFF) count one each, so they must not carry a line past
// 126 characters, neither from a file of answers nor from the keyboard.
TEST(FuzzRegressions, InvalidUtf8NeverCarriesALinePastTheLimit) {
    const std::string start(125, 'a');
    struct Case {
        std::string typed;
        std::string line;
    };
    for (const Case& c : {Case{start + "\xe0\x80\x80"
                                       "b",
                               start + "\xe0"},
                          Case{start + "\xed\xb2\x80"
                                       "b",
                               start + "\xed"},
                          Case{start + "\xf4\x90\x80\x80", start + "\xf4"},
                          Case{start + "\xc3\xa9"
                                       "b",
                               start + "\xc3\xa9"},
                          Case{std::string(200, '\xb2'), std::string(126, '\xb2')}}) {
        for (Console::Keys keys : {Console::Keys::lines, Console::Keys::raw}) {
            const std::string line = read_one_line(c.typed + (keys == Console::Keys::raw ? "\r" : "\n"), keys);
            EXPECT_LE(utf8_width(line), Console::LINE_MAX_CHARS);
            EXPECT_EQ(line, c.line) << (keys == Console::Keys::raw ? "keys" : "lines");
        }
    }
}

}  // namespace
}  // namespace korvel
