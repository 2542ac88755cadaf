/*
 * Reads a season written as one JSON object and passes the entries of its "matches" array to
 * PublishedDays, which checks them and fills the plan. The text is walked once from front to back
 * without building a tree: read_match gathers one match, take_match hands it on, and then the next
 * is read. A syntax error is thrown as JsonError and ends the reading with one problem at its
 * line, while a bad date, name or score is counted and the reading goes on. Either way finish
 * comes last.
 */
#include "import/season_json.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/text.h"
#include "import/published_rows.h"

namespace korvel {

namespace {

constexpr int DEPTH_MAX = 64;  // nesting beyond any season file; deeper is refused, not recursed into

// Thrown by JsonReader::fail and caught in read_season_json, which turns it into a problem of the
// plan.
struct JsonError {
    std::uint64_t line;
    std::string what;
};

// What a match holds of what is read; the texts are decoded.
struct Match {
    std::uint64_t line = 0;
    std::string date;
    std::string team1;
    std::string team2;
    std::vector<std::string> ft;  // the numbers' texts
    bool has_ft = false;
    std::string status;  // "postponed", ... (a match not played)
};

// A reader of just what a season file needs; everything else is stepped over.
class JsonReader {
public:
    // Keeps a view, so the text must outlive the reader. A byte order mark at the front is stepped
    // over.
    explicit JsonReader(std::string_view text) : text_(text) { pos_ = byte_order_mark_length(text_); }

    std::uint64_t line() const { return line_; }
    [[noreturn]] void fail(const std::string& what) const { throw JsonError{line_, what}; }

    // The one place where line_ grows. That is enough, because string refuses a raw line break, so
    // no newline is passed over elsewhere.
    void blanks() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') ++line_;
            else if (c != ' ' && c != '\t' && c != '\r') return;
            ++pos_;
        }
    }
    char peek() {
        blanks();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }
    void expect(char c) {
        if (peek() != c) fail(std::string("expected '") + c + "'" + found_text());
        ++pos_;
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    bool at_end() {
        blanks();
        return pos_ >= text_.size();
    }

    std::string string() {
        expect('"');
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) fail("a string is not closed before the end of the file");
            const char c = text_[pos_++];
            if (c == '"') return out;
            // Without the cast, where char is signed, the bytes of UTF-8 letters such as 0xC3
            // would be negative and count as control characters.
            if (static_cast<unsigned char>(c) < 32) fail("a control character inside a string");
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            escape(out);
        }
    }

    // A number as its text; only whole numbers are asked for by the callers.
    std::string number() {
        // Gathers the characters a number may hold without checking their order: "2.5" or "-1"
        // comes through as text, and PublishedDays refuses it as a score.
        blanks();
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        while (pos_ < text_.size() &&
               (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.' || text_[pos_] == 'e' ||
                text_[pos_] == 'E' || text_[pos_] == '+' || text_[pos_] == '-'))
            ++pos_;
        // Nothing taken means that no value starts here. This is also what refuses the trailing
        // comma of [1,].
        if (pos_ == start) fail("expected a value" + found_text());
        return std::string(text_.substr(start, pos_ - start));
    }

    // `depth` is the level of the value itself: callers start at 1, 2 or 3 by how deep they stand,
    // and 64 is the last level taken. Strings are decoded even though they are dropped, so a bad
    // escape in a skipped value still fails.
    void skip_value(int depth) {
        if (depth > DEPTH_MAX) fail("values nested more than " + std::to_string(DEPTH_MAX) + " deep");
        const char c = peek();
        if (c == '"') {
            string();
        } else if (c == '{') {
            ++pos_;
            if (take('}')) return;
            do {
                string();
                expect(':');
                skip_value(depth + 1);
            } while (take(','));
            expect('}');
        } else if (c == '[') {
            ++pos_;
            if (take(']')) return;
            do skip_value(depth + 1);
            while (take(','));
            expect(']');
        } else if (!word("true") && !word("false") && !word("null")) {
            number();
        }
    }

private:
    bool word(std::string_view w) {
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        return true;
    }
    std::string found_text() const {
        if (pos_ >= text_.size()) return ", found the end of the file";
        std::string found = ", found '";
        // Takes a whole UTF-8 character, so that the message does not show half of one.
        append_shown(found, text_.substr(pos_, utf8_char_length(text_, pos_)));
        found.push_back('\'');
        return found;
    }
    unsigned hex4() {
        if (pos_ + 4 > text_.size()) fail("a \\u escape needs four hex digits");
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[pos_++];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') value |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= static_cast<unsigned>(c - 'A' + 10);
            else fail("a \\u escape needs four hex digits");
        }
        return value;
    }
    void escape(std::string& out) {
        if (pos_ >= text_.size()) fail("a string is not closed before the end of the file");
        const char e = text_[pos_++];
        switch (e) {
            case '"':
            case '\\':
            case '/': out.push_back(e); return;
            case 'b': out.push_back('\b'); return;
            case 'f': out.push_back('\f'); return;
            case 'n': out.push_back('\n'); return;
            case 'r': out.push_back('\r'); return;
            case 't': out.push_back('\t'); return;
            case 'u': break;
            default: fail(std::string("an unknown escape \\") + e);
        }
        unsigned code = hex4();
        if (code >= 0xD800 && code < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low >= 0xE000) fail("a \\u escape of half a character");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        } else if (code >= 0xD800 && code < 0xE000) {
            fail("a \\u escape of half a character");
        }
        append_utf8(out, code);
    }
    // Writes one to four bytes by the size of `code`: 0xE9 becomes 0xC3 0xA9. escape has already
    // refused the halves 0xD800 to 0xDFFF.
    static void append_utf8(std::string& out, unsigned code) {
        auto byte = [&](unsigned b) { out.push_back(static_cast<char>(b)); };
        if (code < 0x80) {
            byte(code);
        } else if (code < 0x800) {
            byte(0xC0 | (code >> 6));
            byte(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            byte(0xE0 | (code >> 12));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        } else {
            byte(0xF0 | (code >> 18));
            byte(0x80 | ((code >> 12) & 0x3F));
            byte(0x80 | ((code >> 6) & 0x3F));
            byte(0x80 | (code & 0x3F));
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::uint64_t line_ = 1;
};

void read_score(JsonReader& in, Match& match) {
    in.expect('{');
    if (in.take('}')) return;
    do {
        const std::string key = in.string();
        in.expect(':');
        // An "ft" that is no array, such as null, is stepped over and leaves has_ft false, so the
        // match counts as not played. An empty array does set has_ft, and take_match then reports
        // 0 scores.
        if (key != "ft" || in.peek() != '[') {
            in.skip_value(3);
            // In a do loop this goes to the condition, so the comma after the skipped value is
            // still taken.
            continue;
        }
        in.expect('[');
        match.has_ft = true;
        if (!in.take(']')) {
            do match.ft.push_back(in.number());
            while (in.take(','));
            in.expect(']');
        }
    } while (in.take(','));
    in.expect('}');
}

Match read_match(JsonReader& in) {
    Match match;
    // Passes the blanks first, so that the line noted is that of the match's opening brace and not
    // of the text before it.
    in.peek();
    match.line = in.line();
    in.expect('{');
    if (in.take('}')) return match;
    do {
        const std::string key = in.string();
        in.expect(':');
        // A value of another type than expected is skipped and its text stays empty: "date": null
        // in a match without scores gives a fixture whose date is not known.
        const char next = in.peek();
        if (key == "date" && next == '"') match.date = in.string();
        else if (key == "team1" && next == '"') match.team1 = in.string();
        else if (key == "team2" && next == '"') match.team2 = in.string();
        else if (key == "score" && next == '{') read_score(in, match);
        else if (key == "status" && next == '"') match.status = in.string();
        else in.skip_value(2);
    } while (in.take(','));
    in.expect('}');
    return match;
}

void take_match(const Match& match, PublishedDays& days, std::uint32_t file, ImportPlan& plan) {
    if (!match.has_ft) {
        // Not played yet: a fixture, with its status when the file gives one.
        days.take(PublishedRow{match.line, match.date, match.team1, match.team2, "", "", "", match.status});
        return;
    }
    if (match.ft.size() != 2) {
        plan.problem(file, match.line,
                     "\"ft\" holds " + number_text(static_cast<long long>(match.ft.size())) + " scores, not 2");
        return;
    }
    days.take(PublishedRow{match.line, match.date, match.team1, match.team2, match.ft[0], match.ft[1], "", ""});
}

}  // namespace

// Looks at one character, not at the syntax: a text whose first character after the blanks is [ is
// not taken for a season.
bool looks_like_json(std::string_view text) {
    text.remove_prefix(byte_order_mark_length(text));
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

void read_season_json(std::string_view text, std::uint32_t file, ImportPlan& plan) {
    PublishedDays days(file, plan, DateForms::iso, false, {"date", "team1", "team2", "ft", "ft"});
    JsonReader in(text);
    try {
        bool matches = false;
        in.expect('{');
        if (!in.take('}')) {
            do {
                const std::string key = in.string();
                in.expect(':');
                if (key != "matches") {
                    in.skip_value(1);
                    continue;
                }
                matches = true;
                in.expect('[');
                if (in.take(']')) continue;
                do take_match(read_match(in), days, file, plan);
                while (in.take(','));
                in.expect(']');
            } while (in.take(','));
            in.expect('}');
        }
        if (!in.at_end()) in.fail("text after the end of the season's object");
        if (!matches) plan.problem(file, 1, "the object has no \"matches\"");
    } catch (const JsonError& error) {
        plan.problem(file, error.line, error.what);
    }
    // Needed after an error too: matches read before it may have added days, and the problem
    // counted above makes finish drop them.
    days.finish();
}

}  // namespace korvel
