#include "season/place_search.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "season/ending_walk.h"
#include "season/max_flow.h"

namespace korvel {

bool Deadline::passed() {
    if (passed_) return true;
    if (++steps_ % 256 == 0) passed_ = std::chrono::steady_clock::now() >= end_;
    return passed_;
}

namespace {

// Which way a team's points had better go: down for a team bounded only from above, up for
// one bounded only from below, to the point for one bounded both ways; a free team takes
// whatever comes.
enum class Pull { free, down, up, exact };

Pull pull_of(const PointsBounds& bounds) {
    const bool low = bounds.low != NO_LOW_BOUND, high = bounds.high != NO_HIGH_BOUND;
    if (low && high) return Pull::exact;
    if (high) return Pull::down;
    return low ? Pull::up : Pull::free;
}

// Whether `x` points serve a side of this pull at least as well as `y` (strictly: better).
bool no_worse(Pull pull, std::int64_t x, std::int64_t y) {
    switch (pull) {
        case Pull::down: return x <= y;
        case Pull::up: return x >= y;
        case Pull::exact: return x == y;
        case Pull::free: return true;
    }
    return false;
}
bool better(Pull pull, std::int64_t x, std::int64_t y) {
    return (pull == Pull::down && x < y) || (pull == Pull::up && x > y);
}

// The outcomes worth searching: one that another serves both sides at least as well as
// is left out (of equal ones the first is kept).
std::vector<GameOutcome> useful_outcomes(const std::vector<GameOutcome>& all, Pull home, Pull guest) {
    std::vector<GameOutcome> kept;
    for (std::size_t i = 0; i < all.size(); ++i) {
        bool dominated = false;
        for (std::size_t j = 0; j < all.size() && !dominated; ++j) {
            if (j == i) continue;
            const GameOutcome& a = all[j];
            const GameOutcome& b = all[i];
            if (!no_worse(home, a.home, b.home) || !no_worse(guest, a.guest, b.guest)) continue;
            dominated = better(home, a.home, b.home) || better(guest, a.guest, b.guest) || j < i;
        }
        if (!dominated) kept.push_back(all[i]);
    }
    return kept;
}

// What the games of one pair of teams can give, seen from its first team (the lower number).
struct PairFacts {
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::int64_t fewest = 0;  // the fewest points a game gives both sides together
    std::int64_t most = 0;    // the most
    std::int64_t first_most = 0;
    std::int64_t second_most = 0;
    std::int64_t unit = 0;  // every side's points are a multiple of it
};

PairFacts pair_facts(std::uint32_t home, std::uint32_t guest, const std::vector<GameOutcome>& outcomes) {
    PairFacts facts{std::min(home, guest), std::max(home, guest), NO_HIGH_BOUND, 0, 0, 0, 0};
    for (const GameOutcome& o : outcomes) {
        const std::int64_t first = home < guest ? o.home : o.guest, second = home < guest ? o.guest : o.home;
        facts.fewest = std::min(facts.fewest, first + second);
        facts.most = std::max(facts.most, first + second);
        facts.first_most = std::max(facts.first_most, first);
        facts.second_most = std::max(facts.second_most, second);
        facts.unit = std::gcd(facts.unit, std::gcd(first, second));
    }
    return facts;
}

// The flow network's node of each team, numbered as they are first used.
class TeamNodes {
public:
    TeamNodes(std::size_t teams, std::uint32_t first) : node_(teams, 0), next_(first) {}
    // The node, and whether it was new.
    std::pair<std::uint32_t, bool> of(std::uint32_t team) {
        if (node_[team] != 0) return {node_[team], false};
        node_[team] = next_++;
        return {node_[team], true};
    }

private:
    std::vector<std::uint32_t> node_;
    std::uint32_t next_;
};

struct SearchGame {
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
    std::uint32_t pair = 0;                              // games of one pair of teams share a number
    const std::vector<GameOutcome>* outcomes = nullptr;  // the useful ones for its sides' pulls
    std::int64_t home_most = 0;
    std::int64_t guest_most = 0;
};

class EndingSearch {
public:
    // Ordered for the search, or left in their order for the relaxations alone.
    EndingSearch(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                 const std::vector<PointsBounds>& bounds, const PointsRule& rule, bool ordered);
    EndingSearch(const EndingSearch&) = delete;
    EndingSearch& operator=(const EndingSearch&) = delete;
    bool relaxed_ok(std::size_t from) const {
        return upper_shortfall(from, false).missing == 0 && lower_shortfall(from, false).missing == 0;
    }
    Shortfall upper_shortfall(std::size_t from, bool shares) const;
    Shortfall lower_shortfall(std::size_t from, bool shares) const;
    bool all_fit() const;
    Found search(Deadline& deadline) {
        if (!all_fit() || !relaxed_ok(0)) return Found::no;
        if (walk_finds()) return Found::yes;
        return step(0, deadline);
    }

private:
    bool fits(std::uint32_t team) const {
        return current_[team] <= bounds_[team].high && current_[team] + room_[team] >= bounds_[team].low;
    }
    std::int64_t slack(std::uint32_t team) const;
    void order_games();
    std::vector<GameOutcome> tries(const SearchGame& game) const;
    std::vector<std::int64_t> remaining_of_pairs(std::size_t from) const;
    Found step(std::size_t at, Deadline& deadline);
    void choose_game(std::size_t at);
    bool walk_finds() const;

    const std::vector<PointsBounds>& bounds_;
    std::array<std::vector<GameOutcome>, 16> useful_;  // by the pulls of home and guest
    std::vector<Pull> pulls_;
    std::vector<std::int64_t> current_;
    std::vector<std::int64_t> room_;  // the most points each team can still get from the games searched
    std::vector<SearchGame> games_;
    std::vector<PairFacts> pairs_;
};

EndingSearch::EndingSearch(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                           const std::vector<PointsBounds>& bounds, const PointsRule& rule, bool ordered)
    : bounds_(bounds), current_(points), room_(points.size(), 0) {
    const std::vector<GameOutcome> all = game_outcomes(rule);
    for (std::size_t home = 0; home < 4; ++home) {
        for (std::size_t guest = 0; guest < 4; ++guest) {
            useful_[home * 4 + guest] = useful_outcomes(all, static_cast<Pull>(home), static_cast<Pull>(guest));
        }
    }
    for (const PointsBounds& b : bounds) pulls_.push_back(pull_of(b));
    std::vector<std::pair<std::uint64_t, std::size_t>> keyed;
    for (const RemainingGame& game : games) {
        if (game.home == game.guest) continue;
        const Pull home = pulls_[game.home], guest = pulls_[game.guest];
        if (home == Pull::free && guest == Pull::free) continue;
        SearchGame g{game.home, game.guest,
                     0,         &useful_[static_cast<std::size_t>(home) * 4 + static_cast<std::size_t>(guest)],
                     0,         0};
        if (g.outcomes->size() == 1) {
            current_[game.home] += g.outcomes->front().home;
            current_[game.guest] += g.outcomes->front().guest;
            continue;
        }
        for (const GameOutcome& o : *g.outcomes) {
            g.home_most = std::max(g.home_most, o.home);
            g.guest_most = std::max(g.guest_most, o.guest);
        }
        room_[g.home] += g.home_most;
        room_[g.guest] += g.guest_most;
        const std::uint64_t key = (std::uint64_t{std::min(g.home, g.guest)} << 32) | std::max(g.home, g.guest);
        keyed.emplace_back(key, games_.size());
        games_.push_back(std::move(g));
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        if (i == 0 || keyed[i].first != keyed[i - 1].first) {
            const SearchGame& g = games_[keyed[i].second];
            pairs_.push_back(pair_facts(g.home, g.guest, *g.outcomes));
        }
        games_[keyed[i].second].pair = static_cast<std::uint32_t>(pairs_.size() - 1);
    }
    if (ordered) order_games();
}

bool EndingSearch::all_fit() const {
    for (std::uint32_t t = 0; t < current_.size(); ++t) {
        if (!fits(t)) return false;
    }
    return true;
}

// How far a team is from breaking its bounds, as things stand.
std::int64_t EndingSearch::slack(std::uint32_t team) const {
    const PointsBounds& b = bounds_[team];
    return std::min(b.high - current_[team], current_[team] + room_[team] - b.low);
}

// The games of the tightest teams first: their results are the ones that matter.
void EndingSearch::order_games() {
    std::vector<std::int64_t> key(games_.size());
    for (std::size_t i = 0; i < games_.size(); ++i) key[i] = std::min(slack(games_[i].home), slack(games_[i].guest));
    std::vector<std::size_t> order(games_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&key](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    std::vector<SearchGame> ordered;
    ordered.reserve(games_.size());
    for (const std::size_t i : order) ordered.push_back(std::move(games_[i]));
    games_ = std::move(ordered);
}

// The game's outcomes, the one that leaves its tighter side the most slack first.
std::vector<GameOutcome> EndingSearch::tries(const SearchGame& game) const {
    std::vector<std::pair<std::int64_t, std::size_t>> scored;
    for (std::size_t i = 0; i < game.outcomes->size(); ++i) {
        const GameOutcome& o = (*game.outcomes)[i];
        const PointsBounds& h = bounds_[game.home];
        const PointsBounds& g = bounds_[game.guest];
        const std::int64_t home = current_[game.home] + o.home, guest = current_[game.guest] + o.guest;
        const std::int64_t score = std::min(
            {h.high - home, home + room_[game.home] - h.low, g.high - guest, guest + room_[game.guest] - g.low});
        scored.emplace_back(-score, i);
    }
    std::sort(scored.begin(), scored.end());
    std::vector<GameOutcome> ordered;
    for (const auto& s : scored) ordered.push_back((*game.outcomes)[s.second]);
    return ordered;
}

std::vector<std::int64_t> EndingSearch::remaining_of_pairs(std::size_t from) const {
    std::vector<std::int64_t> count(pairs_.size(), 0);
    for (std::size_t i = from; i < games_.size(); ++i) ++count[games_[i].pair];
    return count;
}

// Before the search a short walk over the results, which finds most endings there are
// sooner than the search would.
bool EndingSearch::walk_finds() const {
    std::vector<WalkGame> walk;
    for (const SearchGame& game : games_) walk.push_back({game.home, game.guest, game.outcomes});
    std::vector<std::int64_t> low, high;
    for (const PointsBounds& b : bounds_) {
        low.push_back(b.low);
        high.push_back(b.high);
    }
    return walk_to_ending(current_, walk, low, high, 2000 + 40 * static_cast<std::uint64_t>(games_.size()));
}

// The game of the tightest team as things stand goes next (to `at`): its result is the
// one most likely to break a bound, so the search learns soonest.
void EndingSearch::choose_game(std::size_t at) {
    std::size_t chosen = at;
    std::int64_t tightest = NO_HIGH_BOUND;
    for (std::size_t i = at; i < games_.size(); ++i) {
        const std::int64_t key = std::min(slack(games_[i].home), slack(games_[i].guest));
        if (key < tightest) {
            tightest = key;
            chosen = i;
        }
    }
    std::swap(games_[at], games_[chosen]);
}

Found EndingSearch::step(std::size_t at, Deadline& deadline) {
    if (deadline.passed()) return Found::unknown;
    if (at == games_.size()) return Found::yes;
    choose_game(at);
    const SearchGame& game = games_[at];
    room_[game.home] -= game.home_most;
    room_[game.guest] -= game.guest_most;
    Found found = Found::no;
    for (const GameOutcome& o : tries(game)) {
        current_[game.home] += o.home;
        current_[game.guest] += o.guest;
        if (fits(game.home) && fits(game.guest) && relaxed_ok(at + 1)) found = step(at + 1, deadline);
        current_[game.home] -= o.home;
        current_[game.guest] -= o.guest;
        if (found != Found::no) break;
    }
    room_[game.home] += game.home_most;
    room_[game.guest] += game.guest_most;
    return found;
}

// Teams bounded from above take at least the fewest points their games with each other
// give: a flow of those points into the room below each team's bound must carry them all.
// With a win and a loss the only results worth trying, in steps of the points of a win,
// this is exact; with draws it is only a bound.
Shortfall EndingSearch::upper_shortfall(std::size_t from, bool shares) const {
    Shortfall shortfall;
    if (shares) shortfall.share.assign(current_.size(), 0);
    const std::vector<std::int64_t> count = remaining_of_pairs(from);
    const auto bounded = [this](std::uint32_t team) { return bounds_[team].high != NO_HIGH_BOUND; };
    std::vector<std::uint32_t> used;
    std::int64_t unit = 0;
    for (std::uint32_t p = 0; p < pairs_.size(); ++p) {
        if (count[p] == 0 || !bounded(pairs_[p].first) || !bounded(pairs_[p].second)) continue;
        used.push_back(p);
        unit = std::gcd(unit, pairs_[p].unit);
    }
    if (used.empty() || unit == 0) return shortfall;
    TeamNodes nodes(current_.size(), static_cast<std::uint32_t>(2 + used.size()));
    FlowNetwork network(static_cast<std::uint32_t>(2 + used.size() + current_.size()));
    std::int64_t supply = 0;
    for (std::uint32_t i = 0; i < used.size(); ++i) {
        const PairFacts& pair = pairs_[used[i]];
        const std::int64_t games = count[used[i]];
        supply += games * pair.fewest / unit;
        network.add_edge(0, 2 + i, games * pair.fewest / unit);
        if (shares) {
            shortfall.share[pair.first] += games * pair.fewest / unit;
            shortfall.share[pair.second] += games * pair.fewest / unit;
        }
        for (const auto& [team, most] :
             {std::pair{pair.first, pair.first_most}, std::pair{pair.second, pair.second_most}}) {
            const auto [node, fresh] = nodes.of(team);
            network.add_edge(2 + i, node, games * most / unit);
            if (fresh) network.add_edge(node, 1, std::max<std::int64_t>(0, bounds_[team].high - current_[team]) / unit);
        }
    }
    shortfall.missing = supply - network.max_flow(0, 1);
    return shortfall;
}

// Teams bounded from below get at most the most points their games give: a flow of those
// points must fill what each of them still lacks.
Shortfall EndingSearch::lower_shortfall(std::size_t from, bool shares) const {
    Shortfall shortfall;
    if (shares) shortfall.share.assign(current_.size(), 0);
    const std::vector<std::int64_t> count = remaining_of_pairs(from);
    const auto bounded = [this](std::uint32_t team) { return bounds_[team].low != NO_LOW_BOUND; };
    std::vector<std::uint32_t> used;
    for (std::uint32_t p = 0; p < pairs_.size(); ++p) {
        if (count[p] != 0 && (bounded(pairs_[p].first) || bounded(pairs_[p].second))) used.push_back(p);
    }
    TeamNodes nodes(current_.size(), static_cast<std::uint32_t>(2 + used.size()));
    FlowNetwork network(static_cast<std::uint32_t>(2 + used.size() + current_.size()));
    std::int64_t lacking = 0;
    for (std::uint32_t t = 0; t < current_.size(); ++t) {
        if (!bounded(t) || current_[t] >= bounds_[t].low) continue;
        lacking += bounds_[t].low - current_[t];
        network.add_edge(nodes.of(t).first, 1, bounds_[t].low - current_[t]);
        if (shares) shortfall.share[t] = bounds_[t].low - current_[t];
    }
    if (lacking == 0) return shortfall;
    for (std::uint32_t i = 0; i < used.size(); ++i) {
        const PairFacts& pair = pairs_[used[i]];
        const std::int64_t games = count[used[i]];
        const bool first = bounded(pair.first), second = bounded(pair.second);
        const std::int64_t most = first && second ? pair.most : first ? pair.first_most : pair.second_most;
        network.add_edge(0, 2 + i, games * most);
        if (first) network.add_edge(2 + i, nodes.of(pair.first).first, games * pair.first_most);
        if (second) network.add_edge(2 + i, nodes.of(pair.second).first, games * pair.second_most);
    }
    shortfall.missing = lacking - network.max_flow(0, 1);
    return shortfall;
}

}  // namespace

Found ending_within(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                    const std::vector<PointsBounds>& bounds, const PointsRule& rule, Deadline& deadline) {
    EndingSearch search(points, games, bounds, rule, true);
    return search.search(deadline);
}

bool relaxation_allows(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                       const std::vector<PointsBounds>& bounds, const PointsRule& rule) {
    const EndingSearch search(points, games, bounds, rule, false);
    return search.all_fit() && search.relaxed_ok(0);
}

Shortfall relaxation_shortfall(const std::vector<std::int64_t>& points, const std::vector<RemainingGame>& games,
                               const std::vector<PointsBounds>& bounds, const PointsRule& rule, bool upper) {
    const EndingSearch search(points, games, bounds, rule, false);
    return upper ? search.upper_shortfall(0, true) : search.lower_shortfall(0, true);
}

}  // namespace korvel
