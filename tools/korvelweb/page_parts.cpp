/*
 * Writes the dates, names and result badges that the sections share, and ranks their tables. A
 * ranking joins the rules and adjustments of the table's kind with the first games of the season,
 * so one path serves the whole season and any earlier point of a race.
 */
#include "tools/korvelweb/page_parts.h"

#include <algorithm>

#include "season/classify.h"

namespace korvel::page {

// Neither number is padded: day 3 of month 9 gives "3.9".
std::string date_text(std::int8_t day, std::int8_t month) {
    std::string text = std::to_string(static_cast<int>(day));
    text.push_back('.');
    text.append(std::to_string(static_cast<int>(month)));
    return text;
}

void add_date(PageWriter& out, std::int8_t day, std::int8_t month) {
    out.number(day);
    out.add(".");
    out.number(month);
}

void add_name(PageWriter& out, std::string_view name) { out.add(html_name(name)); }

const LeagueRules& page_rules(const SeasonData& season, TableKind kind) { return table_rules(season.league, kind); }

std::vector<std::int64_t> page_adjustments(const SeasonData& season, TableKind kind) {
    return place_adjustments(season.facts, season.league, kind, season.places);
}

LeagueTable ranked_table(const SeasonData& season, TableKind kind, const std::vector<TeamStanding>& places,
                         std::size_t games) {
    // A view of the first games, not a copy. A count beyond the list is cut to its length, and 0
    // gives an empty view.
    const std::span<const LeagueGame> played(season.league_games.data(), std::min(games, season.league_games.size()));
    return rank_league(page_rules(season, kind), places, page_adjustments(season, kind), played);
}

// Takes a place counted from 0 and writes it from 1.
void add_place_number(PageWriter& out, std::size_t place) { out.add(std::to_string(place + 1)); }

namespace {

// Neither a win nor a loss counts as a draw. The letter below tests in the same order, so colour
// and letter agree.
const char* result_class(const ResultFlags& flags) { return flags.win != 0 ? "w" : flags.loss != 0 ? "l" : "d"; }
const char* result_letter(const ResultFlags& flags) { return flags.win != 0 ? "W" : flags.loss != 0 ? "L" : "D"; }

void result_badge(PageWriter& out, const TeamSeason& team, const SeasonGame& game) {
    const ResultFlags flags = classify_result(team.own_score(game), team.other_score(game));
    out.add("<span class=\"r ");
    out.add(result_class(flags));
    out.add("\">");
    out.add(result_letter(flags));
    if (game.is_overtime()) out.add("<sup>OT</sup>");
    out.add("</span>");
}

}  // namespace

void add_last_results(PageWriter& out, const SeasonData& season, const TeamSeason& team, std::size_t count) {
    // The comparison keeps the unsigned subtraction from wrapping: 12 games and a count of 5 start
    // at index 7, while 3 games start at 0 and show all three.
    const std::size_t first = team.games.size() > count ? team.games.size() - count : 0;
    for (std::size_t i = first; i < team.games.size(); ++i) result_badge(out, team, season.games[team.games[i]]);
}

void add_result_legend(PageWriter& out) {
    out.add(
        "<span class=\"legend\"><span class=\"r w\">W</span> won, <span class=\"r d\">D</span> drawn, "
        "<span class=\"r l\">L</span> lost, by the score; <span class=\"r l\">L<sup>OT</sup></span> a game "
        "decided in overtime.</span>");
}

}  // namespace korvel::page
