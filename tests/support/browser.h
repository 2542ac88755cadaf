// Headless Chromium for the page's tests: a run with its own profile, the DOM after
// layout, a measure taken by a script in a frame around the page (the page itself runs
// none), and small readers of the DOM's text.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/scratch.h"

namespace korvel::test {

// Chromium's path, or empty where it is not installed.
std::string chromium_path();

// Skips where Chromium is truly missing, but never on CI, which installs it.
#define NEED_CHROMIUM()                                                              \
    do {                                                                             \
        if (korvel::test::chromium_path().empty()) {                                 \
            if (std::getenv("CI") != nullptr) FAIL() << "chromium is missing on CI"; \
            GTEST_SKIP() << "chromium is not installed";                             \
        }                                                                            \
    } while (false)

// One headless Chromium run with its own profile, so that runs in parallel do not meet.
ProgramRun chromium(const Scratch& folder, std::vector<std::string> arguments);
std::string url_of(const std::filesystem::path& file);
// The DOM after layout of the page at `url`.
std::string dump_dom(const Scratch& folder, const std::string& url, std::vector<std::string> extra = {});
std::string unescape(std::string text);
std::string strip_tags(const std::string& html);
// The part of the DOM from the element that opens with `open` to the first `close` after it.
std::string element(const std::string& dom, const std::string& open, const std::string& close);
// The texts of every element opened by `open` (up to its `close`) in order.
std::vector<std::string> all_texts(const std::string& html, const std::string& open, const std::string& close);
std::string without_blanks(std::string text);
// Loads the page in a frame `width` CSS pixels wide and runs `script`, the body of a
// function of the frame's document d and window w, in the page that holds the frame: the
// season's page itself runs no script and forbids any. What the function returns, as text.
std::string measure(const Scratch& folder, const std::filesystem::path& page, int width, const std::string& script);
std::vector<std::string> split(const std::string& text, char at);

}  // namespace korvel::test
