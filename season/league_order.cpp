#include "season/league_order.h"

#include "season/league_table.h"

namespace korvel {

std::vector<std::uint32_t> league_order(TableKind kind, const std::vector<TeamStanding>& places) {
    // The kinds' own orders read no game: no head-to-head step, no regulation wins.
    return rank_league(kind_rules(kind), places, {}, {}).order;
}

}  // namespace korvel
