// The games still to play, as the stored ones change them: which fixture a stored game
// takes off, which fixtures are overdue, which games a change of the stored ones newly
// stores, and the rest of a double round robin where no list is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/fixture_list.h"
#include "common/results_file.h"
#include "season/season_order.h"

namespace korvel {

// A game as the identity rule knows it: its date, its home team and its guest team. Two
// games of one date, home and guest are one game.
struct GameIdentity {
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::string home;
    std::string guest;
    bool operator==(const GameIdentity&) const = default;
};

// The games of a day record (its used slots), in slot order.
std::vector<GameIdentity> games_of_day(const DayRecord& record);

// Takes off one fixture of the game's pair (same home, same guest): the one nearest the
// game's date in season order, among the fixtures still to play before the cancelled
// ones and, among those, the dated ones before those of unknown date; of two as near, the
// earlier. False when the pair has no fixture.
bool take_off_fixture(std::vector<Fixture>& fixtures, const GameIdentity& game, const SeasonOrder& order);

// Whether a game of this pair would take off a fixture.
bool has_fixture_of_pair(std::span<const Fixture> fixtures, const GameIdentity& game);

// A cancelled game is not to play.
inline bool is_to_play(const Fixture& fixture) { return fixture.status != FixtureStatus::cancelled; }

// A fixture still to play dated before the last day a game was played on.
bool is_overdue(const Fixture& fixture, RecordDate last_played, const SeasonOrder& order);

// What a change of stored games newly stores: the games of `after` beyond the copies of
// the same game in `before` (copies counted). A game of a pair that left one date and came
// on another within the change is that game re-dated, not a new one: it stores nothing,
// so that a second meeting of the pair keeps its fixture.
std::vector<GameIdentity> newly_stored(const std::vector<GameIdentity>& before, const std::vector<GameIdentity>& after);

// The list an import leaves.
struct MergedFixtures {
    std::vector<Fixture> fixtures;
    std::size_t from_newer = 0;  // how many of them the newer lists gave
};
// `kept` (the list as it was, the fixtures of the games the import newly stores taken
// off) with each pair (home, guest) that a newer list names given that list's fixtures of
// it in place of the old ones: a re-dated fixture moves, and none is kept twice. The newer
// lists count in their order, a later one over an earlier one. A fixture of a game that
// `stored` holds (same date, home and guest) has been played: it is left out, old or new,
// and so is a second copy of a dated fixture within one list.
MergedFixtures with_newer_fixtures(std::vector<Fixture> kept, const std::vector<std::vector<Fixture>>& newer,
                                   std::span<const GameIdentity> stored);

// The rest of a double round robin among `teams`: every pair meets once at each ground, so
// each ordered pair of two teams that `stored` holds no game of is one fixture, date
// unknown, in the teams' order (home by home, then guest by guest). Stored games of names
// outside `teams` are left aside.
std::vector<Fixture> double_round_robin_rest(std::span<const std::string> teams, std::span<const GameIdentity> stored);

}  // namespace korvel
