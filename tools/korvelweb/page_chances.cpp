#include "tools/korvelweb/page_chances.h"

#include <algorithm>
#include <thread>

#include "season/match_model.h"
#include "season/table_kind.h"
#include "tools/korvelweb/page_parts.h"

namespace korvel::page {

namespace {

// One team a name of the list: its first place's figures.
struct ChanceTeams {
    PlaceGroups groups;
    std::vector<std::uint32_t> first_place;  // by group
};

ChanceTeams chance_teams(const SeasonData& season) {
    ChanceTeams teams{PlaceGroups(season.places), {}};
    teams.first_place.assign(teams.groups.size(), 0);
    for (std::size_t i = season.places.size(); i-- > 0;)
        teams.first_place[teams.groups.group_of_place(i)] = static_cast<std::uint32_t>(i);
    return teams;
}

std::vector<LeagueGame> played_games(const SeasonData& season, const PlaceGroups& groups) {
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
        if (fixture.status == FixtureStatus::cancelled || home == PlaceGroups::NONE || guest == PlaceGroups::NONE ||
            home == guest)
            continue;
        games.push_back({home, guest});
    }
    return games;
}

PointsRule points_rule(TableKind kind) {
    const PointValues values = table_kind(kind).points;
    if (kind == TableKind::nba) return {1, false, 0, false, 0};
    return {values.win, values.draw > 0, values.draw, kind == TableKind::nhl, values.overtime_loss};
}

// Today's table of the teams, by the rules, from the ranked table of the places.
std::vector<std::uint32_t> today_order(const SeasonData& season, TableKind kind, const ChanceTeams& teams) {
    const LeagueTable table = ranked_table(season, kind, season.places, season.league_games.size());
    std::vector<std::uint32_t> order;
    std::vector<bool> seen(teams.groups.size(), false);
    for (const std::uint32_t place : table.order) {
        const std::uint32_t group = teams.groups.group_of_place(place);
        if (!seen[group]) order.push_back(group);
        seen[group] = true;
    }
    return order;
}

std::vector<PlaceRange> proved_ranges(const std::vector<std::int64_t>& points, const std::vector<Pairing>& games,
                                      TableKind kind, const std::vector<std::uint32_t>& order) {
    SeasonRest rest;
    rest.points = points;
    for (const Pairing& game : games) rest.games.push_back({game.home, game.guest});
    rest.rule = points_rule(kind);
    rest.level_order = level_order_from_today(rest, order);
    return place_bounds(rest);
}

std::vector<std::uint32_t> zone_lines(const LeagueRules& rules, std::size_t teams) {
    if (rules.kind != TableKind::football || teams < 10) return {};
    const auto relegated = static_cast<std::size_t>(rules.relegated > 0 ? rules.relegated : 3);
    return {4, static_cast<std::uint32_t>(teams - relegated)};
}

}  // namespace

std::optional<PageChances> page_chances(const SeasonData& season) {
    const ChanceTeams teams = chance_teams(season);
    const std::vector<Pairing> games = games_to_play(season, teams.groups);
    if (games.empty()) return std::nullopt;
    const TableKind kind = season.league.rules->kind;
    const LeagueRules& rules = page_rules(season, kind);
    const std::vector<std::int64_t> place_adjustment = page_adjustments(season, kind);
    PageChances page;
    page.kind = kind;
    std::vector<TeamStanding> today;
    std::vector<std::int64_t> adjustments, points;
    for (std::uint32_t g = 0; g < teams.groups.size(); ++g) {
        const std::uint32_t place = teams.first_place[g];
        today.push_back(season.places[place]);
        page.names.push_back(season.places[place].name);
        adjustments.push_back(place_adjustment.empty() ? 0 : place_adjustment[place]);
        points.push_back(table_points(kind, today.back()) + adjustments.back());
    }
    std::vector<LeagueGame> played = played_games(season, teams.groups);
    page.order = today_order(season, kind, teams);
    page.ranges = proved_ranges(points, games, kind, page.order);
    page.zone_lines = zone_lines(rules, today.size());
    page.games_played = played.size();
    page.games_left = games.size();
    page.options = {PAGE_RUNS, PAGE_SEED, std::clamp(std::thread::hardware_concurrency(), 1u, 8u), true};
    const MatchModel model(kind, today.size(), played);
    const RunInSetup setup{today, adjustments, games, rank_by_rules(rules, adjustments, std::move(played))};
    page.chances = simulate_run_ins(model, setup, page.options);
    return page;
}

}  // namespace korvel::page
