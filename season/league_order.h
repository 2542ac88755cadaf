// The order leagues give their tables, for the places of a table that korvel2 tallies:
// football by points, then goal difference, then goals scored; NHL by points, then wins,
// then goal difference; NBA by the share of games won (won / (won + lost + overtime lost),
// the share its % column shows), then wins; every kind then by name, byte by byte. korvel2's
// own tables keep their order (order_standings); the page shows this one.
#pragma once

#include <cstdint>
#include <vector>

#include "season/standings.h"

namespace korvel {

// Scored less conceded.
std::int64_t goal_difference(const TeamStanding& place);

// Whether `a` comes before `b` in the league's order.
bool league_before(TableKind kind, const TeamStanding& a, const TeamStanding& b);

// The places' numbers (from 0) in the league's order: entry i is the place at i.
std::vector<std::uint32_t> league_order(TableKind kind, const std::vector<TeamStanding>& places);

}  // namespace korvel
