// The order of a table kind where no league is named (season/league_rules.h, kind_rules):
// football by points, then goal difference, then goals scored; NHL by points, then wins,
// then goal difference; NBA by the share of games won (won / (won + lost + overtime lost),
// the share its % column shows), then wins; every kind then by name, byte by byte. korvel2's
// own tables keep their order (order_standings); the page shows this one, or its league's.
#pragma once

#include <cstdint>
#include <vector>

#include "season/standings.h"

namespace korvel {

// The places' numbers (from 0) in the kind's order: entry i is the place at i.
std::vector<std::uint32_t> league_order(TableKind kind, const std::vector<TeamStanding>& places);

}  // namespace korvel
