/*
 * Shows the numbered team list in two columns and turns a typed number into a team name. One loop
 * reads the file, draws the rows and takes the answer, so a refused number starts again from the
 * file. A second function wraps this for callers that need some name in every case: it falls back
 * on the name passed in when the list has no count.
 */
#include <vector>

#include "common/numbers.h"
#include "common/team_list.h"
#include "common/text.h"
#include "manager/operations.h"

namespace korvel {

namespace {

// Blanks between a left entry and the right one: the right column starts in column 26
// while names are short and numbers have one digit.
std::size_t column_gap(int left_number, const std::string& left_name) {
    const std::size_t width = utf8_width(left_name);
    // With number 1 and a name 10 wide, "1.", the name, six fixed blanks and a gap of 7 fill 25
    // columns; number 10 takes one more digit and gets a gap of 6. A name wider than 16 pushes the
    // right column on.
    std::size_t gap = width <= 16 ? 17 - width : 1;
    if (left_number >= 10 && gap > 0) --gap;
    return gap;
}

void show_rows(Console& c, const std::vector<std::string>& names, int n) {
    // i is the number shown, so the left name sits at i - 1 and the right one at i; names must
    // hold at least n entries.
    for (int i = 1; i <= n; i += 2) {
        c.set_colour(i % 3 == 0 ? Colour::green : Colour::white);
        const std::string& left = names[static_cast<std::size_t>(i - 1)];
        c.write_whole_number(i);
        c.write_text(".");
        c.write_text(left);
        c.write_text("      ");
        c.write_text(std::string(column_gap(i, left), ' '));
        if (i + 1 <= n) {
            c.write_whole_number(i + 1);
            c.write_text(".");
            c.write_text(names[static_cast<std::size_t>(i)]);
        }
        c.end_line();
    }
}

}  // namespace

std::optional<std::string> choose_team(Session& session, std::size_t capacity) {
    Console& c = session.console;
    for (;;) {
        const TeamList list = read_team_list(session.team_list_path());
        if (!list.count) {
            c.write_text("Bad file format");
            c.end_line();
            c.wait_for_enter();
            return std::nullopt;
        }
        const int n = *list.count;
        c.write_text("     Choose team");
        c.end_line();
        show_rows(c, list.names, n);
        c.end_line();
        c.write_text("Enter number 1-");
        c.write_whole_number(n);
        c.write_text(": ");
        const std::int16_t k = low16(c.read_whole_number());
        if (k < 1 || k > n) {
            c.write_text(" Irregular number!!!");
            c.end_line();
            c.wait_for_enter();
            continue;
        }
        const std::string& whole = list.names[static_cast<std::size_t>(k - 1)];
        c.set_colour(Colour::red);
        c.write_text("You choose........ ");
        // Only the screen gets the cut name; the return copies the uncut one out of the list.
        c.write_text(utf8_prefix_bytes(whole, capacity));
        c.end_line();
        c.set_colour(Colour::white);
        return whole;
    }
}

std::string choose_team_or_last(Session& session, const std::string& last) {
    constexpr std::size_t NAME_CAPACITY = 255;
    const std::optional<std::string> chosen = choose_team(session, NAME_CAPACITY);
    if (!chosen) return last;
    return std::string(utf8_prefix_bytes(*chosen, NAME_CAPACITY));
}

}  // namespace korvel
