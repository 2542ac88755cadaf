// What a league's rules settle, for the proofs of the rest of a season: how two teams that
// end level on points stand, where nothing still to play can change it. Sound for ties of
// any number of teams: a head-to-head counts only where a team stays ahead of the other in
// every mini-league the two could end in, whatever the games still to play give.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "season/league_table.h"
#include "season/remaining_games.h"
#include "season/team_standing.h"

namespace korvel {

// For SeasonRest::level_order: 1 when a is ahead of b should they end level on points,
// -1 when b is, 0 when results still to play could decide it either way.
//   - Steps of a team's own figures (goal difference, goals, wins, regulation wins, away
//     goals) decide a pair only once neither team has a game left.
//   - A head-to-head in points decides for a when a's lead over b in their meetings, the
//     meetings left counted as b's wins, stays above what every third team's meetings could
//     take off it (b winning each of its meetings left with that team, a none): so a leads
//     b in any mini-league of both. In football every meeting must be played by the end.
//   - The name, where the rules end with it, once every step before it is level and final.
//   - Ties a play-off settles are open; with no game left at all, the table decides.
std::function<int(std::uint32_t, std::uint32_t)> league_level_order(const LeagueRules& rules,
                                                                    const std::vector<TeamStanding>& teams,
                                                                    const std::vector<std::int64_t>& adjustments,
                                                                    const std::vector<LeagueGame>& played,
                                                                    const std::vector<RemainingGame>& remaining);

}  // namespace korvel
