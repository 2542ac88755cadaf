/*
 * Matches stored games with fixtures by exact home and guest names, where the same teams with
 * sides swapped are another pair. One part takes a single fixture off for a game, another tells
 * new games from moved ones, and the rest builds lists, either by merging imported ones or from
 * the pairs that have not met. Nothing is kept between calls; callers pass in the lists and the
 * season order.
 */
#include "season/fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace korvel {

namespace {

int season_position(std::int8_t day, std::int8_t month, const SeasonOrder& order) {
    // The factor 32 is above any day of a month, so the month's rank decides first. Ranks 3 and 4
    // with days 30 and 2 give 126 and 130, which makes them 4 apart.
    return order.month_rank(month) * 32 + day;
}

bool same_pair(const Fixture& fixture, const GameIdentity& game) {
    return fixture.home == game.home && fixture.guest == game.guest;
}

using Pair = std::pair<std::string, std::string>;

}  // namespace

std::vector<GameIdentity> games_of_day(const DayRecord& record) {
    std::vector<GameIdentity> games;
    for (const GameSlot& slot : record.games) {
        if (!slot.is_empty())
            games.push_back(GameIdentity{record.day, record.month, slot.home.str(), slot.guest.str()});
    }
    return games;
}

bool has_fixture_of_pair(std::span<const Fixture> fixtures, const GameIdentity& game) {
    return std::any_of(fixtures.begin(), fixtures.end(), [&](const Fixture& f) { return same_pair(f, game); });
}

bool take_off_fixture(std::vector<Fixture>& fixtures, const GameIdentity& game, const SeasonOrder& order) {
    const int played = season_position(game.day, game.month, order);
    // Smaller is nearer: still to play, dated, nearest, earlier.
    auto rank = [&](const Fixture& f) {
        const int at = f.date_known() ? season_position(f.day, f.month, order) : 0;
        // Tuples compare from the left and false sorts before true, hence the negated flags. For a
        // game on day 10, a fixture on day 8 beats one on day 13, and of days 8 and 12 the earlier
        // wins. An undated fixture, or one no longer to play, is still taken if the pair has
        // nothing better.
        return std::make_tuple(!is_to_play(f), !f.date_known(), f.date_known() ? std::abs(at - played) : 0, at);
    };
    auto nearest = fixtures.end();
    for (auto f = fixtures.begin(); f != fixtures.end(); ++f) {
        // The strict comparison keeps the first listed of two equal fixtures.
        if (same_pair(*f, game) && (nearest == fixtures.end() || rank(*f) < rank(*nearest))) nearest = f;
    }
    if (nearest == fixtures.end()) return false;
    fixtures.erase(nearest);
    return true;
}

bool is_overdue(const Fixture& fixture, RecordDate last_played, const SeasonOrder& order) {
    return is_to_play(fixture) && fixture.date_known() &&
           order.before(fixture.day, fixture.month, last_played.day, last_played.month);
}

std::vector<GameIdentity> newly_stored(const std::vector<GameIdentity>& before,
                                       const std::vector<GameIdentity>& after) {
    // Copies of one game in `before` match copies in `after` one to one.
    std::vector<GameIdentity> left = before;
    std::vector<GameIdentity> came;
    for (const GameIdentity& game : after) {
        const auto found = std::find(left.begin(), left.end(), game);
        if (found != left.end()) left.erase(found);
        else came.push_back(game);
    }
    // What left a pair is what came of it on another date.
    std::map<Pair, int> redated;
    // If a pair had one game on 3.9. and now has games on 10.9. and 2.4. instead, one is left over
    // here. The first of the two in `after` uses it up as a moved game, and the second is returned
    // as new.
    for (const GameIdentity& game : left) ++redated[{game.home, game.guest}];
    std::vector<GameIdentity> stored;
    for (GameIdentity& game : came) {
        int& moved = redated[{game.home, game.guest}];
        if (moved > 0) --moved;
        else stored.push_back(std::move(game));
    }
    return stored;
}

MergedFixtures with_newer_fixtures(std::vector<Fixture> kept, const std::vector<std::vector<Fixture>>& newer,
                                   std::span<const GameIdentity> stored) {
    std::set<std::tuple<std::int8_t, std::int8_t, std::string, std::string>> played;
    for (const GameIdentity& game : stored) played.emplace(game.day, game.month, game.home, game.guest);
    // Each pair's fixtures come from the last list that names the pair.
    std::map<Pair, std::size_t> last_list;
    for (std::size_t i = 0; i < newer.size(); ++i) {
        // A later list overwrites the index: a pair named in lists 0 and 2 ends at 2, and its
        // fixtures in list 0 are passed over below.
        for (const Fixture& f : newer[i]) last_list[{f.home, f.guest}] = i;
    }
    auto is_played = [&played](const Fixture& f) {
        return f.date_known() && played.count(std::make_tuple(f.day, f.month, f.home, f.guest)) != 0;
    };
    MergedFixtures merged;
    for (Fixture& f : kept) {
        // Naming a pair is enough to drop its old fixtures, even if the newer ones turn out to be
        // played and are dropped too.
        if (last_list.count({f.home, f.guest}) == 0 && !is_played(f)) merged.fixtures.push_back(std::move(f));
    }
    const std::size_t old_count = merged.fixtures.size();
    for (std::size_t i = 0; i < newer.size(); ++i) {
        std::set<std::tuple<std::int8_t, std::int8_t, std::string, std::string>> listed;
        for (const Fixture& f : newer[i]) {
            if (last_list[{f.home, f.guest}] != i) continue;
            // `listed` starts empty for each list and stops a dated fixture from going in twice.
            // Undated ones are not compared, so two of the same pair both stay.
            if (is_played(f) || (f.date_known() && !listed.emplace(f.day, f.month, f.home, f.guest).second)) continue;
            merged.fixtures.push_back(f);
        }
    }
    merged.from_newer = merged.fixtures.size() - old_count;
    return merged;
}

std::vector<Fixture> double_round_robin_rest(std::span<const std::string> teams, std::span<const GameIdentity> stored) {
    std::set<Pair> played;
    for (const GameIdentity& game : stored) played.emplace(game.home, game.guest);
    // A name listed twice is one team.
    std::vector<std::string> distinct;
    for (const std::string& team : teams) {
        if (std::find(distinct.begin(), distinct.end(), team) == distinct.end()) distinct.push_back(team);
    }
    std::vector<Fixture> rest;
    for (const std::string& home : distinct) {
        for (const std::string& guest : distinct) {
            // Three teams make six ordered pairs; with A at home to B stored, five fixtures
            // remain, B at home to A among them. One stored game settles its pair whatever its
            // date.
            if (home != guest && played.count({home, guest}) == 0) rest.push_back(Fixture{0, 0, home, guest});
        }
    }
    return rest;
}

}  // namespace korvel
