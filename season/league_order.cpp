#include "season/league_order.h"

#include <algorithm>
#include <numeric>

namespace korvel {

namespace {

// -1, 0 or 1 as a is below, equal to or above b.
int compare(std::int64_t a, std::int64_t b) { return (a > b) - (a < b); }

// won / shown of a against b, as whole numbers: no share is lost to rounding. A place
// without games shows 0.
int compare_shares(const TeamStanding& a, const TeamStanding& b) {
    const std::int64_t shown_a = shown_games(a), shown_b = shown_games(b);
    const std::int64_t won_a = shown_a == 0 ? 0 : a.won, won_b = shown_b == 0 ? 0 : b.won;
    // Counts of one season stay far below 2^31, so the products fit.
    return compare(won_a * std::max<std::int64_t>(shown_b, 1), won_b * std::max<std::int64_t>(shown_a, 1));
}

// The league's keys of a against b, before the names.
int compare_keys(TableKind kind, const TeamStanding& a, const TeamStanding& b) {
    switch (kind) {
        case TableKind::football:
            if (const int c = compare(football_points(a), football_points(b))) return c;
            if (const int c = compare(goal_difference(a), goal_difference(b))) return c;
            return compare(a.own_points, b.own_points);
        case TableKind::nhl:
            if (const int c = compare(nhl_points(a), nhl_points(b))) return c;
            if (const int c = compare(a.won, b.won)) return c;
            return compare(goal_difference(a), goal_difference(b));
        case TableKind::nba:
            if (const int c = compare_shares(a, b)) return c;
            return compare(a.won, b.won);
    }
    return 0;
}

}  // namespace

std::int64_t goal_difference(const TeamStanding& place) { return place.own_points - place.opponent_points; }

bool league_before(TableKind kind, const TeamStanding& a, const TeamStanding& b) {
    const int keys = compare_keys(kind, a, b);
    if (keys != 0) return keys > 0;
    return a.name < b.name;
}

std::vector<std::uint32_t> league_order(TableKind kind, const std::vector<TeamStanding>& places) {
    std::vector<std::uint32_t> order(places.size());
    std::iota(order.begin(), order.end(), 0u);
    // Stable: places of one name and equal figures keep their list order.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return league_before(kind, places[a], places[b]);
    });
    return order;
}

}  // namespace korvel
