// A game as the results and the team sections show it: "home-guest", the score in bold and
// the overtime mark as stored (a blank mark is left out). The page shows every game three
// times (its day and its two teams); the line is made each time from the names escaped
// once: copying it from one text of all games instead reads that text out of cache order
// for every team.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season/team_results.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"
#include "tools/korvelweb/season_page.h"

namespace korvel::page {

// The names of a season escaped once each, back to back, each followed by room enough
// that a name of up to SHORT bytes is copied by one fixed-size move.
class ShownNames {
public:
    static constexpr std::size_t SHORT = 32;

    explicit ShownNames(const TeamNames& names);

    std::size_t length(std::uint32_t number) const { return spans_[number].length; }
    // Writes the name; one of up to SHORT bytes with the SHORT bytes of its room.
    void put(PageRoom& room, std::uint32_t number) const {
        const Span span = spans_[number];
        const char* from = text_.data() + span.at;
        if (span.length <= SHORT) room.put_fixed<SHORT>(from, span.length);
        else room.put(std::string_view(from, span.length));
    }

private:
    struct Span {
        std::uint32_t at;
        std::uint32_t length;
    };
    std::string text_;
    std::vector<Span> spans_;
};

// The room a game's text takes at most.
inline std::size_t game_room(const ShownNames& names, const SeasonGame& game) {
    constexpr std::size_t MARKUP_ROOM = 2 * ShownNames::SHORT + 2 * NUMBER_ROOM + 64;
    return names.length(game.home) + names.length(game.guest) + MARKUP_ROOM;
}

inline void put_game(PageRoom& line, const ShownNames& names, const SeasonGame& game) {
    names.put(line, game.home);
    line.put('-');
    names.put(line, game.guest);
    line.put("<b>");
    line.put_number(game.home_score);
    line.put(':');
    line.put_number(game.guest_score);
    line.put("</b>");
    if (game.mark == SeasonGame::Mark::overtime) {
        line.put(" OT");
    } else if (game.mark == SeasonGame::Mark::other) {
        line.put(' ');
        line.put(html_text(game.overtime.view()));  // two characters, twelve bytes at most
    }
}

}  // namespace korvel::page
