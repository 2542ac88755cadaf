#include <gtest/gtest.h>

#include <string>

#include "common/text.h"

namespace korvel {
namespace {

// The page keeps the bidirectional controls (it isolates each name) and shows every byte
// that is not UTF-8 as "?"; the terminal shows the controls as "?" and keeps other bytes.
TEST(ShownText, ThePageAndTheTerminalEachHideWhatTheyMustNotGet) {
    struct Case {
        const char* text;
        const char* terminal;
        const char* page;
    };
    for (const Case& k : {Case{"Lions", "Lions", "Lions"}, Case{"a\tb\x7f", "a?b?", "a?b?"},
                          Case{"Tigers\xe2\x80\xae", "Tigers?", "Tigers\xe2\x80\xae"},
                          Case{"\xc2\x9b"
                               "2J",
                               "?2J", "?2J"},
                          Case{"\x9b"
                               "2J",
                               "?2J", "?2J"},
                          Case{"\xe9t\xc3\xa9", "\xe9t\xc3\xa9", "?t\xc3\xa9"}}) {
        EXPECT_EQ(shown_text(k.text), k.terminal) << k.text;
        EXPECT_EQ(shown_text(k.text, Display::page), k.page) << k.text;
        std::string appended = "before ";
        append_shown(appended, k.text, Display::terminal);
        EXPECT_EQ(appended, std::string("before ") + k.terminal) << k.text;
    }
}

}  // namespace
}  // namespace korvel
