// The results: every day in season order, a folding section a month, each game a line
// with its winner's name in green and its loser's in red (a draw's both grey).
#include <array>
#include <cstdint>

#include "tools/korvelweb/page_parts.h"

namespace korvel::page {

namespace {

const std::array<const char*, 12> MONTH_NAMES = {"January", "February", "March",     "April",   "May",      "June",
                                                 "July",    "August",   "September", "October", "November", "December"};

void month_heading(PageWriter& out, std::int8_t month) {
    if (month >= 1 && month <= 12) {
        out.add(MONTH_NAMES[static_cast<std::size_t>(month - 1)]);
    } else {
        out.add("Month ");
        out.number(month);
    }
}

void day_results(PageWriter& out, const SeasonData& season, const ShownNames& names, const SeasonDay& day) {
    out.add("<div class=day><h4>");
    add_date(out, day.day, day.month);
    out.add("</h4>");
    if (day.game_count == 0) {
        out.add("<p>No games</p></div>\n");
        return;
    }
    out.add("<ul class=games>");
    // An li ends where the next begins: the end tags are left out of a long list.
    for (const SeasonGame& game : season.games_of(day)) {
        PageRoom line = out.room(game_room(names, game));
        put_result_line(line, names, season.marks, game);
        out.end(line);
    }
    out.add("</ul></div>\n");
}

}  // namespace

void write_results(PageWriter& out, const SeasonData& season, const ShownNames& names) {
    out.add(
        "<section id=\"results\">\n<h2>Results</h2>\n<p class=\"note legend\">The winner's name in "
        "<span class=\"won\">green</span>, the loser's in <span class=\"lost\">red</span>, both of a draw in "
        "<span class=\"drawn\">grey</span>.</p>\n");
    bool open = false;
    int month_rank = -1;
    for (const SeasonDay& day : season.days) {
        const int rank = season.order.month_rank(day.month);
        if (!open || rank != month_rank) {
            if (open) out.add("</details>\n");
            out.add("<details open><summary>");
            month_heading(out, day.month);
            out.add("</summary>\n");
            open = true;
            month_rank = rank;
        }
        day_results(out, season, names, day);
    }
    if (open) out.add("</details>\n");
    if (season.days.empty()) out.add("<p>No days yet.</p>\n");
    out.add("</section>\n");
}

}  // namespace korvel::page
