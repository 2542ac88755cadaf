/*
 * Carries the take-offs of a write through the fixture file in two halves. The constructor settles
 * what an earlier run left pending and records each new game that has a fixture with its copy
 * count; finish then removes those fixtures and merges an import's lists. The list, the take-offs
 * and the season order found by the first half are the state the second works from. Both halves
 * keep a FileError in problem_ instead of letting it out, and settled_fixtures does the same
 * settling for readers.
 */
#include "season/fixture_takeoff.h"

#include <filesystem>
#include <map>
#include <tuple>
#include <utility>

#include "season/season_games.h"

namespace korvel {

namespace {

using GameKey = std::tuple<std::int8_t, std::int8_t, std::string, std::string>;

GameKey key_of(std::int8_t day, std::int8_t month, std::string_view home, std::string_view guest) {
    return {day, month, std::string(home), std::string(guest)};
}

// How many copies of each wanted game results.kln holds, and its season order.
struct StoredCopies {
    SeasonOrder order;
    // Only wanted games get a key, so a game nobody asked about counts as 0 even if the file holds
    // it.
    std::map<GameKey, std::uint32_t> copies;
    std::uint32_t of(std::int8_t day, std::int8_t month, std::string_view home, std::string_view guest) const {
        const auto found = copies.find(key_of(day, month, home, guest));
        return found == copies.end() ? 0 : found->second;
    }
};

// A season not made yet holds nothing; its order starts at the month of `first_month`.
StoredCopies count_stored(const SeasonFolder& season, std::map<GameKey, std::uint32_t> wanted,
                          std::optional<std::int8_t> first_month) {
    StoredCopies stored;
    stored.order = SeasonOrder(first_month);
    stored.copies = std::move(wanted);
    std::error_code error;
    if (!std::filesystem::exists(season.results_path(), error)) return stored;
    const SeasonGames games = read_whole_season(season.results_path());
    // A file without days keeps the order made from first_month.
    if (!games.days.empty()) stored.order = games.order;
    games.for_each_game([&](const StoredGame& game) {
        const auto found = stored.copies.find(key_of(game.day, game.month, game.home, game.guest));
        if (found != stored.copies.end()) ++found->second;
    });
    return stored;
}

StoredCopies count_stored(const SeasonFolder& season, const std::vector<PendingTakeOff>& pending,
                          const std::vector<GameIdentity>& games) {
    std::map<GameKey, std::uint32_t> wanted;
    for (const PendingTakeOff& p : pending) wanted.emplace(key_of(p.day, p.month, p.home, p.guest), 0);
    for (const GameIdentity& g : games) wanted.emplace(key_of(g.day, g.month, g.home, g.guest), 0);
    std::optional<std::int8_t> first_month;
    if (!games.empty()) first_month = games.front().month;
    return count_stored(season, std::move(wanted), first_month);
}

GameIdentity game_of(const PendingTakeOff& pending) {
    return GameIdentity{pending.day, pending.month, pending.home, pending.guest};
}

// The list with each pending take-off whose game is stored applied.
std::vector<Fixture> settle(std::vector<Fixture> fixtures, const std::vector<PendingTakeOff>& pending,
                            const StoredCopies& stored) {
    for (const PendingTakeOff& p : pending) {
        // With one copy before, one copy now means the write never got there and the entry is
        // dropped, while two take a fixture off. Two entries for the same game carry 1 and 2, so
        // if two copies are held only the first applies.
        if (stored.of(p.day, p.month, p.home, p.guest) > p.copies_before)
            take_off_fixture(fixtures, game_of(p), stored.order);
    }
    return fixtures;
}

}  // namespace

FixtureTakeOff::FixtureTakeOff(SeasonFolder& season, std::vector<GameIdentity> games, const WriteLock& held)
    : season_(season) {
    try {
        start(games, held);
    } catch (const FileError& error) {
        problem_ = error;
        // start sets readable_ right after reading the list, so a failed read leaves it false and
        // finish then keeps its hands off the file.
        started_ = false;
    }
}

void FixtureTakeOff::start(const std::vector<GameIdentity>& games, const WriteLock& held) {
    const std::filesystem::path path = season_.file(FIXTURE_FILE);
    if (!fixture_list_exists(path)) {
        readable_ = true;
        return;
    }
    FixtureFileContents contents = read_fixture_file(path);
    readable_ = true;
    // Set before the early return below, because merged and finish need the list even when this
    // write takes nothing off.
    fixtures_ = contents.fixtures;
    bool any = !contents.pending.empty();
    for (const GameIdentity& game : games) any = any || has_fixture_of_pair(contents.fixtures, game);
    if (!any) return;
    const StoredCopies stored = count_stored(season_, contents.pending, games);
    order_ = stored.order;
    fixtures_ = settle(std::move(contents.fixtures), contents.pending, stored);
    // The n-th copy of one game in this write is stored once results.kln holds n more.
    std::map<GameKey, std::uint32_t> before;
    for (const GameIdentity& game : games) {
        const GameKey key = key_of(game.day, game.month, game.home, game.guest);
        // The stored count goes in for the first copy and rises by one for each further copy: with
        // one stored and the game twice in this write, the entries get 1 and 2.
        auto [at, fresh] = before.emplace(key, stored.of(game.day, game.month, game.home, game.guest));
        if (!fresh) ++at->second;
        if (has_fixture_of_pair(fixtures_, game))
            pending_.push_back(PendingTakeOff{game.day, game.month, game.home, game.guest, at->second});
    }
    // Replaces the old pending entries, whose effect is already in fixtures_, so they are not
    // applied a second time. If writing throws, started_ is still false and no take-off counts as
    // begun.
    write_fixture_file(season_, FixtureFileContents{fixtures_, pending_, false}, held);
    started_ = !pending_.empty();
}

std::vector<Fixture> FixtureTakeOff::after_take_offs(std::size_t& taken) const {
    std::vector<Fixture> fixtures = fixtures_;
    taken = 0;
    if (!started_) return fixtures;
    for (const PendingTakeOff& p : pending_) {
        // Counts only games that found a fixture: two games of a pair with one fixture left give
        // 1.
        if (take_off_fixture(fixtures, game_of(p), order_)) ++taken;
    }
    return fixtures;
}

MergedFixtures FixtureTakeOff::merged(const std::vector<std::vector<Fixture>>& newer) const {
    std::size_t taken = 0;
    MergedFixtures merged{after_take_offs(taken), 0};
    if (newer.empty()) return merged;
    std::vector<GameIdentity> stored;
    std::error_code error;
    if (std::filesystem::exists(season_.results_path(), error)) {
        // Read afresh at each call, so in finish the games just written count as stored and an
        // import's fixture for one of them is left out.
        read_whole_season(season_.results_path()).for_each_game([&](const StoredGame& game) {
            stored.push_back(GameIdentity{game.day, game.month, std::string(game.home), std::string(game.guest)});
        });
    }
    return with_newer_fixtures(std::move(merged.fixtures), newer, stored);
}

void FixtureTakeOff::finish(const WriteLock& held, const std::vector<std::vector<Fixture>>& newer) {
    if (!readable_ || (!started_ && newer.empty())) return;
    try {
        const MergedFixtures list = merged(newer);
        // Once take-offs were started the write is needed even for an equal list, since the
        // pending entries must leave the file. Otherwise an unchanged list that exists is not
        // touched.
        if (started_ || list.fixtures != fixtures_ || !fixture_list_exists(season_.file(FIXTURE_FILE)))
            write_fixture_list(season_, list.fixtures, held);
        (void)after_take_offs(taken_off_);
        kept_from_newer_ = list.from_newer;
    } catch (const FileError& error) {
        problem_ = error;
    }
    // A second finish without newer lists then does nothing.
    started_ = false;
}

std::vector<Fixture> settled_fixtures(const SeasonFolder& season) {
    FixtureFileContents contents = read_fixture_file(season.file(FIXTURE_FILE));
    // With nothing pending the results are not read at all.
    if (contents.pending.empty()) return std::move(contents.fixtures);
    return settle(std::move(contents.fixtures), contents.pending, count_stored(season, contents.pending, {}));
}

}  // namespace korvel
