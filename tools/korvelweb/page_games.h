// A game as the results and the team sections show it: "home-guest", the score in bold and
// the overtime mark as stored (a blank mark is left out).
//
// The page shows every game three times (its day and its two teams), some 2.6 million lines
// at 100,000 days: a line is written into a room asked for its longest form (PageRoom), not
// piece by piece through PageWriter::add, and the small figures of a game by hand, which
// keeps korvelweb within its speed target (bench/README.md has the figures). The line is
// made each time from the names escaped once: copying it from one text of all games
// instead reads that text out of cache order for every team.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season/team_results.h"
#include "tools/korvelweb/html_text.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"

namespace korvel::page {

// The names of a season escaped and isolated once each (html_name), by name number.
class ShownNames {
public:
    explicit ShownNames(const NameTable& names);
    std::string_view operator[](std::uint32_t number) const { return shown_[number]; }

private:
    std::vector<std::string> shown_;
};

// The room a game's text takes at most: its two names, two numbers and some 40 bytes of
// markup and overtime mark (two characters, ten bytes escaped), with the room a line's
// start takes besides.
inline std::size_t game_room(const ShownNames& names, const SeasonGame& game) {
    return names[game.home()].size() + names[game.guest()].size() + 2 * NUMBER_ROOM + 64;
}

inline void put_score(PageRoom& line, const MarkTable& marks, const SeasonGame& game) {
    line.put("<b>");
    line.put_number(game.home_score);
    line.put(':');
    line.put_number(game.guest_score);
    line.put("</b>");
    if (game.is_overtime()) {
        line.put(" OT");
    } else if (!game.has_blank_mark()) {
        line.put(' ');
        line.put(html_text(marks.text(game.mark())));
    }
}

inline void put_game(PageRoom& line, const ShownNames& names, const MarkTable& marks, const SeasonGame& game) {
    line.put(names[game.home()]);
    line.put('-');
    line.put(names[game.guest()]);
    put_score(line, marks, game);
}

// A game of the results: its winner's name in an i, which the style sheet makes green
// against the line's red, or for a draw a line of class d, grey.
inline void put_result_line(PageRoom& line, const ShownNames& names, const MarkTable& marks, const SeasonGame& game) {
    if (game.home_score > game.guest_score) {
        line.put("<li><i>");
        line.put(names[game.home()]);
        line.put("</i>-");
        line.put(names[game.guest()]);
    } else if (game.home_score < game.guest_score) {
        line.put("<li>");
        line.put(names[game.home()]);
        line.put("-<i>");
        line.put(names[game.guest()]);
        line.put("</i>");
    } else {
        line.put("<li class=d>");
        put_game(line, names, marks, game);
        return;
    }
    put_score(line, marks, game);
}

}  // namespace korvel::page
