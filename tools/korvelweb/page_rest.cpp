/*
 * Works out what the rest of a season can still change: games left, most points and provable final
 * places. Places are folded into groups by PlaceGroups and the calculations run by group;
 * kind_rest spreads the results back over the places. Played and open games both leave out teams
 * without a group. proved_ranges brings today's points, the open games and the table's rules
 * together for place_bounds, and proved_mark turns a range into a word.
 */
#include "tools/korvelweb/page_rest.h"

#include <algorithm>

#include "season/league_proofs.h"
#include "season/table_kind.h"
#include "tools/korvelweb/page_parts.h"

namespace korvel::page {

RestTeams rest_teams(const SeasonData& season) {
    RestTeams teams{PlaceGroups(season.places), {}};
    teams.first_place.assign(teams.groups.size(), 0);
    // Runs from the last place to the first, so the lowest index is written last and stays: places
    // 2 and 7 in one group leave 2.
    for (std::size_t i = season.places.size(); i-- > 0;)
        teams.first_place[teams.groups.group_of_place(i)] = static_cast<std::uint32_t>(i);
    return teams;
}

std::vector<LeagueGame> played_games(const SeasonData& season, const PlaceGroups& groups) {
    // Groups are looked up once for each name, so the loop over the games only indexes by name
    // number.
    std::vector<std::uint32_t> group_of_name(season.names.size());
    for (std::uint32_t n = 0; n < season.names.size(); ++n) group_of_name[n] = groups.group_of(season.names.name(n));
    std::vector<LeagueGame> played;
    for (const SeasonDay& day : season.days)
        for (const SeasonGame& game : season.games_of(day)) {
            const std::uint32_t home = group_of_name[game.home()], guest = group_of_name[game.guest()];
            if (home == PlaceGroups::NONE || guest == PlaceGroups::NONE || home == guest) continue;
            played.push_back({home, guest, game.home_score, game.guest_score, game.is_overtime()});
        }
    return played;
}

std::vector<Pairing> games_to_play(const SeasonData& season, const PlaceGroups& groups) {
    std::vector<Pairing> games;
    for (const Fixture& fixture : season.fixtures) {
        const std::uint32_t home = groups.group_of(fixture.home), guest = groups.group_of(fixture.guest);
        // Only cancelled fixtures drop out by status; a postponed one still counts as a game to
        // play.
        if (fixture.status == FixtureStatus::cancelled || home == PlaceGroups::NONE || guest == PlaceGroups::NONE ||
            home == guest)
            continue;
        games.push_back({home, guest});
    }
    return games;
}

namespace {

// The teams' points today in the table of `kind`, adjustments included, by group.
std::vector<std::int64_t> team_points(const SeasonData& season, TableKind kind, const RestTeams& teams,
                                      std::vector<std::int64_t>* adjustments = nullptr) {
    const std::vector<std::int64_t> by_place = page_adjustments(season, kind);
    std::vector<std::int64_t> points;
    for (const std::uint32_t place : teams.first_place) {
        const std::int64_t adjustment = by_place.empty() ? 0 : by_place[place];
        if (adjustments != nullptr) adjustments->push_back(adjustment);
        points.push_back(table_points(kind, season.places[place]) + adjustment);
    }
    return points;
}

}  // namespace

std::vector<PlaceRange> proved_ranges(const SeasonData& season, TableKind kind, const RestTeams& teams,
                                      const std::vector<Pairing>& games) {
    std::vector<TeamStanding> today;
    for (const std::uint32_t place : teams.first_place) today.push_back(season.places[place]);
    std::vector<std::int64_t> adjustments;
    SeasonRest rest;
    // Fills adjustments as well, so it must run before league_level_order reads them; today,
    // points and adjustments all follow the group number.
    rest.points = team_points(season, kind, teams, &adjustments);
    for (const Pairing& game : games) rest.games.push_back({game.home, game.guest});
    rest.rule = points_rule(kind);
    rest.level_order = league_level_order(page_rules(season, kind), today, adjustments,
                                          played_games(season, teams.groups), rest.games);
    return place_bounds(rest);
}

KindRest kind_rest(const SeasonData& season, TableKind kind) {
    const RestTeams teams = rest_teams(season);
    const std::vector<Pairing> games = games_to_play(season, teams.groups);
    const std::vector<PlaceRange> ranges = proved_ranges(season, kind, teams, games);
    const std::vector<std::int64_t> points = team_points(season, kind, teams);
    std::vector<std::uint32_t> left(teams.groups.size(), 0);
    for (const Pairing& game : games) {
        ++left[game.home];
        ++left[game.guest];
    }
    const std::int64_t win = points_rule(kind).win;
    KindRest rest;
    // Places of one group each get that group's figures.
    for (std::size_t i = 0; i < season.places.size(); ++i) {
        const std::uint32_t group = teams.groups.group_of_place(i);
        rest.left.push_back(left[group]);
        // With 40 points, 3 for a win and 5 games left this gives 55.
        rest.most.push_back(points[group] + win * left[group]);
        rest.range.push_back(ranges[group]);
    }
    return rest;
}

const char* proved_mark(const PlaceRange& range, const LeagueRules& rules, std::size_t teams) {
    // Tested first, because a worst place of 1 could also pass as clinched below.
    if (range.worst.proved && range.worst.place == 1) return "champions";
    const auto relegated = static_cast<std::size_t>(std::max(rules.relegated, 0));
    // Keeps teams - relegated above zero; the unsigned subtraction could otherwise wrap.
    if (relegated == 0 || relegated >= teams) return "";
    // With 20 teams and 3 relegated the line is 17: a best place of 18 is relegated, a worst place
    // of 17 clinched.
    if (range.best.proved && range.best.place > teams - relegated) return "relegated";
    if (range.worst.proved && range.worst.place <= teams - relegated) return "clinched";
    return "";
}

std::string season_progress(const SeasonData& season) {
    if (season.fixtures.empty()) return {};
    const RestTeams teams = rest_teams(season);
    const std::size_t played = played_games(season, teams.groups).size();
    const std::size_t left = games_to_play(season, teams.groups).size();
    // The total is a sum, so cancelled fixtures are not in it: 291 played and 89 left give 380.
    return "after " + std::to_string(played) + " of " + std::to_string(played + left) + " games";
}

}  // namespace korvel::page
