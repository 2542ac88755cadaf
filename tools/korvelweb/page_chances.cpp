/*
 * Gathers what the page tells of the games still to play: today's order, the places proved and the
 * chances found by simulated run-ins. A group of places counts as one team, and its group number
 * is the index that ties the names, standings and adjustments together. With no games left there
 * is nothing to tell, and the result is empty.
 */
#include "tools/korvelweb/page_chances.h"

#include <algorithm>
#include <thread>

#include "season/match_model.h"
#include "season/table_kind.h"
#include "tools/korvelweb/page_parts.h"
#include "tools/korvelweb/page_rest.h"

namespace korvel::page {

namespace {

// Today's table of the teams, by the rules, from the ranked table of the places.
std::vector<std::uint32_t> today_order(const SeasonData& season, TableKind kind, const RestTeams& teams) {
    const LeagueTable table = ranked_table(season, kind, season.places, season.league_games.size());
    std::vector<std::uint32_t> order;
    std::vector<bool> seen(teams.groups.size(), false);
    for (const std::uint32_t place : table.order) {
        const std::uint32_t group = teams.groups.group_of_place(place);
        // A group stands where its best-ranked place does, and its later places are skipped:
        // places of groups 1, 0, 1 give the order 1, 0.
        if (!seen[group]) order.push_back(group);
        seen[group] = true;
    }
    return order;
}

// A `relegated` of 0 or less counts as 3, so 20 teams give 4 and 17. Other kinds and tables under
// 10 teams have no lines; the subtraction therefore starts from at least 10.
std::vector<std::uint32_t> zone_lines(const LeagueRules& rules, std::size_t teams) {
    if (rules.kind != TableKind::football || teams < 10) return {};
    const auto relegated = static_cast<std::size_t>(rules.relegated > 0 ? rules.relegated : 3);
    return {4, static_cast<std::uint32_t>(teams - relegated)};
}

}  // namespace

std::optional<PageChances> page_chances(const SeasonData& season) {
    const RestTeams teams = rest_teams(season);
    const std::vector<Pairing> games = games_to_play(season, teams.groups);
    if (games.empty()) return std::nullopt;
    const TableKind kind = season.league.rules->kind;
    const LeagueRules& rules = page_rules(season, kind);
    const std::vector<std::int64_t> place_adjustment = page_adjustments(season, kind);
    PageChances page;
    page.kind = kind;
    std::vector<TeamStanding> today;
    std::vector<std::int64_t> adjustments;
    for (std::uint32_t g = 0; g < teams.groups.size(); ++g) {
        const std::uint32_t place = teams.first_place[g];
        today.push_back(season.places[place]);
        page.names.push_back(season.places[place].name);
        // An empty list of adjustments means none for any place, so it must not be indexed.
        adjustments.push_back(place_adjustment.empty() ? 0 : place_adjustment[place]);
    }
    std::vector<LeagueGame> played = played_games(season, teams.groups);
    page.order = today_order(season, kind, teams);
    page.ranges = proved_ranges(season, kind, teams, games);
    page.zone_lines = zone_lines(rules, today.size());
    page.games_played = played.size();
    page.games_left = games.size();
    // hardware_concurrency may be 0 when the number is unknown; the clamp turns that into 1 and
    // stops at 8.
    page.options = {PAGE_RUNS, PAGE_SEED, std::clamp(std::thread::hardware_concurrency(), 1u, 8u), true};
    const MatchModel model(kind, today.size(), played);
    // The move gives `played` away, so its size and the model had to be taken from it first.
    const RunInSetup setup{today, adjustments, games, rank_by_rules(rules, adjustments, std::move(played))};
    page.chances = simulate_run_ins(model, setup, page.options);
    return page;
}

}  // namespace korvel::page
