#include "support/browser.h"

#include "support/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <utility>

namespace korvel::test {

std::string chromium_path() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser", "/snap/bin/chromium"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return {};
}

// One headless Chromium run with its own profile, so that runs in parallel do not meet.
ProgramRun chromium(const Scratch& folder, std::vector<std::string> arguments) {
    std::vector<std::string> all = {"--headless=new",       "--no-sandbox",
                                    "--disable-gpu",        "--no-first-run",
                                    "--disable-extensions", "--user-data-dir=" + (folder / "profile").string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run_program(chromium_path(), folder.path(), "", all, 120);
}

std::string url_of(const std::filesystem::path& file) { return "file://" + file.string(); }

std::string dump_dom(const Scratch& folder, const std::string& url, std::vector<std::string> extra) {
    extra.push_back("--dump-dom");
    extra.push_back(url);
    const ProgramRun run = chromium(folder, extra);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_NE(run.out.find("</html>"), std::string::npos) << run.err;
    return run.out;
}

std::string unescape(std::string text) {
    static const std::vector<std::pair<std::string, std::string>> entities = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", "\xc2\xa0"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + character.size()))
            text.replace(at, entity.size(), character);
    }
    return text;
}

std::string strip_tags(const std::string& html) {
    std::string text;
    bool in_tag = false;
    for (char c : html) {
        if (c == '<') in_tag = true;
        else if (c == '>') in_tag = false;
        else if (!in_tag) text.push_back(c);
    }
    return unescape(text);
}

// The part of the DOM from the element that opens with `open` to the first `close` after it.
std::string element(const std::string& dom, const std::string& open, const std::string& close) {
    const std::size_t from = dom.find(open);
    if (from == std::string::npos) return {};
    const std::size_t to = dom.find(close, from);
    return dom.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// The texts of every element opened by `open` (up to its `close`) in order.
std::vector<std::string> all_texts(const std::string& html, const std::string& open, const std::string& close) {
    std::vector<std::string> texts;
    for (std::size_t at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        const std::size_t start = html.find('>', at) + 1;
        texts.push_back(strip_tags(html.substr(start, html.find(close, start) - start)));
    }
    return texts;
}

std::string without_blanks(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// Loads the page in a frame `width` CSS pixels wide and runs `script`, the body of a
// function of the frame's document d and window w, in the page that holds the frame: the
// season's page itself runs no script and forbids any. What the function returns, as text.
std::string measure(const Scratch& folder, const std::filesystem::path& page, int width, const std::string& script) {
    const std::filesystem::path frame = folder / "measure.html";
    write_file(frame, "<!DOCTYPE html><html><body style=\"margin:0\"><iframe id=\"f\" src=\"" + url_of(page) +
                          "\" style=\"border:0;width:" + std::to_string(width) +
                          "px;height:900px\"></iframe><script>addEventListener('load',function(){"
                          "var d=document.getElementById('f').contentDocument,w=d.defaultView;"
                          "var r=(function(d,w){" +
                          script +
                          "})(d,w);var p=document.createElement('pre');"
                          "p.id='out';p.textContent=String(r);document.body.appendChild(p);});"
                          "</script></body></html>");
    const std::string dom = dump_dom(folder, url_of(frame), {"--allow-file-access-from-files"});
    const std::string out = element(dom, "<pre id=\"out\">", "</pre>");
    EXPECT_FALSE(out.empty()) << dom.substr(0, 600);
    return out.empty() ? std::string() : strip_tags(out + "</pre>");
}

std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, at)) parts.push_back(part);
    return parts;
}

}  // namespace korvel::test
