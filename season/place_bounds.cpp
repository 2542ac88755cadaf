#include "season/place_bounds.h"

#include <algorithm>
#include <set>

#include "season/place_search.h"

namespace korvel {

namespace {

std::vector<std::uint32_t> games_left(const SeasonRest& rest) {
    return games_left_of_teams(rest.points.size(), rest.games);
}

// Which other teams a final total `total` of `team` leaves above it, and which it can still
// leave below, when the team is asked about at its best (a level tie for it) or its worst
// (a level tie against it).
enum class Side { best, worst };

// The lowest total at which `other` is above the team at `total`.
std::int64_t above_from(const SeasonRest& rest, Side side, std::uint32_t team, std::uint32_t other,
                        std::int64_t total) {
    const int level = rest.level_order ? rest.level_order(other, team) : 0;
    if (level > 0) return total;
    if (level < 0) return total + 1;
    return side == Side::best ? total + 1 : total;
}

// One question about one team finishing at a given total: the fewest teams that can be
// above it (its best) or the most (its worst), by a search over which teams end above it,
// each choice checked by the relaxations and each full choice by the exact search.
class AboveSearch {
public:
    AboveSearch(const SeasonRest& rest, std::uint32_t team, std::int64_t total, Side side, Deadline& deadline);
    struct Answer {
        std::optional<std::uint32_t> above;  // empty: no ending found
        bool proved = true;                  // false: the time ran out first
    };
    // The fewest teams above (best) or the most (worst).
    Answer optimise();
    // An ending with at most (best) or at least (worst) `count` teams above, if any.
    Answer decide(std::uint32_t count);
    std::uint32_t sure() const { return sure_; }
    std::uint32_t open() const { return static_cast<std::uint32_t>(open_.size()); }

private:
    void fix_the_teams_games(std::uint32_t team, std::int64_t total);
    std::uint32_t more_needed(std::size_t at);
    Answer search();
    void fewest(std::size_t at, std::uint32_t above);
    void most(std::size_t at, std::uint32_t above);
    void leaf(std::uint32_t above);

    const SeasonRest& rest_;
    Side side_;
    Deadline& deadline_;
    std::vector<std::int64_t> points_;
    std::vector<RemainingGame> games_;
    std::vector<PointsBounds> bounds_;
    std::vector<std::int64_t> line_;   // each team's total at which it is above the team
    std::vector<std::uint32_t> open_;  // the teams whose side is still to choose
    std::uint32_t sure_ = 0;           // teams above whatever happens
    std::optional<std::uint32_t> best_;
    std::uint32_t enough_ = 0;  // a count as good as this ends the search
    std::uint32_t cutoff_ = 0;  // a count worse than this is not looked for
    bool timed_out_ = false;
};

AboveSearch::AboveSearch(const SeasonRest& rest, std::uint32_t team, std::int64_t total, Side side, Deadline& deadline)
    : rest_(rest),
      side_(side),
      deadline_(deadline),
      points_(rest.points),
      games_(rest.games),
      bounds_(rest.points.size()),
      line_(rest.points.size(), 0) {
    fix_the_teams_games(team, total);
    bounds_[team] = {total, total};
    std::vector<std::int64_t> most(points_);
    for (const RemainingGame& game : games_) {
        most[game.home] += rest.rule.win;
        most[game.guest] += rest.rule.win;
    }
    std::vector<std::pair<std::int64_t, std::uint32_t>> order;
    for (std::uint32_t other = 0; other < points_.size(); ++other) {
        if (other == team) continue;
        line_[other] = above_from(rest, side, team, other, total);
        if (points_[other] >= line_[other]) ++sure_;
        else if (most[other] >= line_[other]) order.emplace_back(line_[other] - points_[other], other);
    }
    // Best: the teams with most room below their line are kept below first. Worst: the
    // teams nearest their line are put above first.
    std::sort(order.begin(), order.end());
    if (side == Side::best) std::reverse(order.begin(), order.end());
    for (const auto& entry : order) open_.push_back(entry.second);
}

// A team that must win every game to end at the total wins them all; one that must lose
// every game loses them all: the search then has fewer games to try.
void AboveSearch::fix_the_teams_games(std::uint32_t team, std::int64_t total) {
    std::int64_t most = points_[team];
    for (const RemainingGame& game : games_) {
        if (game.home == team || game.guest == team) most += rest_.rule.win;
    }
    if (total != most && total != points_[team]) return;
    const bool wins = total == most;
    // What a side gets from a game whose other side wins it: nothing at best, an overtime
    // loss's points at worst where the sport has them.
    std::int64_t beaten = 0;
    if (side_ == Side::worst && rest_.rule.overtime) beaten = rest_.rule.overtime_loss;
    std::vector<RemainingGame> others;
    for (const RemainingGame& game : games_) {
        if (game.home != team && game.guest != team) {
            others.push_back(game);
            continue;
        }
        const std::uint32_t other = game.home == team ? game.guest : game.home;
        if (wins) {
            points_[team] += rest_.rule.win;
            points_[other] += beaten;
        } else {
            points_[other] += rest_.rule.win;
        }
    }
    games_ = std::move(others);
}

AboveSearch::Answer AboveSearch::optimise() {
    const auto open = static_cast<std::uint32_t>(open_.size());
    enough_ = side_ == Side::best ? sure_ : sure_ + open;
    cutoff_ = side_ == Side::best ? sure_ + open : sure_;
    return search();
}

AboveSearch::Answer AboveSearch::decide(std::uint32_t count) {
    enough_ = count;
    cutoff_ = count;
    return search();
}

AboveSearch::Answer AboveSearch::search() {
    if (side_ == Side::best) fewest(0, sure_);
    else most(0, sure_);
    return {best_, !timed_out_};
}

bool reached(Side side, std::optional<std::uint32_t> best, std::uint32_t enough) {
    return best && (side == Side::best ? *best <= enough : *best >= enough);
}

void AboveSearch::leaf(std::uint32_t above) {
    switch (ending_within(points_, games_, bounds_, rest_.rule, deadline_)) {
        case Found::yes: best_ = above; break;
        case Found::no: break;
        case Found::unknown: timed_out_ = true; break;
    }
}

// The fewest open teams from `at` on that must change sides: above the team (best) or
// below it (worst), for the relaxation of all the rest to hold. More than are open when
// even that is not enough.
std::uint32_t AboveSearch::more_needed(std::size_t at) {
    const bool best = side_ == Side::best;
    for (std::size_t i = at; i < open_.size(); ++i) {
        PointsBounds& bounds = bounds_[open_[i]];
        if (best) bounds.high = line_[open_[i]] - 1;
        else bounds.low = line_[open_[i]];
    }
    const Shortfall shortfall = relaxation_shortfall(points_, games_, bounds_, rest_.rule, best);
    for (std::size_t i = at; i < open_.size(); ++i) bounds_[open_[i]] = PointsBounds{};
    std::int64_t missing = shortfall.missing;
    if (missing <= 0) return 0;
    std::vector<std::int64_t> shares;
    for (std::size_t i = at; i < open_.size(); ++i) shares.push_back(shortfall.share[open_[i]]);
    std::sort(shares.rbegin(), shares.rend());
    std::uint32_t needed = 0;
    for (const std::int64_t share : shares) {
        if (missing <= 0) break;
        missing -= share;
        ++needed;
    }
    return missing > 0 ? static_cast<std::uint32_t>(open_.size() - at + 1) : needed;
}

void AboveSearch::fewest(std::size_t at, std::uint32_t above) {
    if (above > cutoff_ || reached(side_, best_, enough_) || (best_ && above >= *best_)) return;
    if (deadline_.passed()) timed_out_ = true;
    if (timed_out_) return;
    const std::uint32_t needed = more_needed(at);
    if (above + needed > cutoff_ || (best_ && above + needed >= *best_)) return;
    if (at == open_.size()) return leaf(above);
    const std::uint32_t other = open_[at];
    bounds_[other].high = line_[other] - 1;
    fewest(at + 1, above);
    bounds_[other].high = NO_HIGH_BOUND;
    fewest(at + 1, above + 1);
}

void AboveSearch::most(std::size_t at, std::uint32_t above) {
    const auto open = static_cast<std::uint32_t>(open_.size() - at);
    if (above + open < cutoff_ || reached(side_, best_, enough_) || (best_ && above + open <= *best_)) return;
    if (deadline_.passed()) timed_out_ = true;
    if (timed_out_) return;
    const std::uint32_t needed = more_needed(at);
    if (needed > open) return;
    const std::uint32_t could = above + open - needed;
    if (could < cutoff_ || (best_ && could <= *best_)) return;
    if (at == open_.size()) return leaf(above);
    const std::uint32_t other = open_[at];
    bounds_[other].low = line_[other];
    most(at + 1, above + 1);
    bounds_[other].low = NO_LOW_BOUND;
    most(at + 1, above);
}

}  // namespace

std::function<int(std::uint32_t, std::uint32_t)> level_order_from_today(const SeasonRest& rest,
                                                                        const std::vector<std::uint32_t>& today) {
    std::vector<std::uint32_t> rank(rest.points.size(), 0);
    for (std::uint32_t i = 0; i < today.size(); ++i) rank[today[i]] = i;
    return [rank, left = games_left(rest)](std::uint32_t a, std::uint32_t b) {
        if (left[a] != 0 || left[b] != 0) return 0;
        return rank[a] < rank[b] ? 1 : -1;
    };
}

std::vector<std::int64_t> reachable_totals(const SeasonRest& rest, std::uint32_t team) {
    std::set<std::int64_t> side{0, rest.rule.win};
    if (rest.rule.draws) side.insert(rest.rule.draw);
    if (rest.rule.overtime) side.insert(rest.rule.overtime_loss);
    std::set<std::int64_t> totals{rest.points[team]};
    for (std::uint32_t g = 0; g < games_left(rest)[team]; ++g) {
        std::set<std::int64_t> next;
        for (const std::int64_t total : totals) {
            for (const std::int64_t points : side) next.insert(total + points);
        }
        totals = std::move(next);
    }
    return {totals.begin(), totals.end()};
}

PlaceRange team_place_bounds(const SeasonRest& rest, std::uint32_t team, const ProofLimits& limits) {
    const std::vector<std::int64_t> totals = reachable_totals(rest, team);
    PlaceRange range;
    {
        Deadline deadline(limits.per_question);
        AboveSearch search(rest, team, totals.back(), Side::best, deadline);
        const AboveSearch::Answer answer = search.optimise();
        range.best.proved = answer.proved && answer.above;
        range.best.place = range.best.proved ? 1 + *answer.above : 0;
        range.best.safe = range.best.proved ? range.best.place : 1 + search.sure();
    }
    {
        Deadline deadline(limits.per_question);
        AboveSearch search(rest, team, totals.front(), Side::worst, deadline);
        const AboveSearch::Answer answer = search.optimise();
        range.worst.proved = answer.proved && answer.above;
        range.worst.place = range.worst.proved ? 1 + *answer.above : 0;
        range.worst.safe = range.worst.proved ? range.worst.place : 1 + search.sure() + search.open();
    }
    return range;
}

std::vector<PlaceRange> place_bounds(const SeasonRest& rest, const ProofLimits& limits) {
    const auto end = std::chrono::steady_clock::now() + limits.whole_table;
    std::vector<PlaceRange> ranges;
    for (std::uint32_t team = 0; team < rest.points.size(); ++team) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        ProofLimits question = limits;
        question.per_question = std::clamp(left / 2, std::chrono::milliseconds{0}, limits.per_question);
        ranges.push_back(team_place_bounds(rest, team, question));
    }
    return ranges;
}

namespace {

// The fewest final points with which the team can still finish at `place` or higher.
ProvedTotal fewest_for_place(const SeasonRest& rest, std::uint32_t team, std::uint32_t place,
                             const std::vector<std::int64_t>& totals, Deadline& deadline) {
    ProvedTotal fewest{std::nullopt, true};
    for (const std::int64_t total : totals) {
        const AboveSearch::Answer answer = AboveSearch(rest, team, total, Side::best, deadline).decide(place - 1);
        if (answer.above && *answer.above <= place - 1) {
            fewest.value = total;
            return fewest;
        }
        fewest.proved = fewest.proved && answer.proved;
        if (!fewest.proved) break;
    }
    return fewest;
}

// The lowest total at and above which no ending takes the place away: the one after the
// highest total with which some ending leaves `place` or more teams above.
ProvedTotal certain_of_place(const SeasonRest& rest, std::uint32_t team, std::uint32_t place,
                             const std::vector<std::int64_t>& totals, Deadline& deadline) {
    ProvedTotal certain{totals.front(), true};
    for (std::size_t i = totals.size(); i-- > 0;) {
        const AboveSearch::Answer answer = AboveSearch(rest, team, totals[i], Side::worst, deadline).decide(place);
        if (answer.above && *answer.above >= place) {
            certain.value = i + 1 < totals.size() ? std::optional<std::int64_t>{totals[i + 1]} : std::nullopt;
            return certain;
        }
        certain.proved = certain.proved && answer.proved;
        if (!certain.proved) break;
    }
    return certain;
}

}  // namespace

PlaceNeeds place_needs(const SeasonRest& rest, std::uint32_t team, std::uint32_t place, const ProofLimits& limits) {
    const std::vector<std::int64_t> totals = reachable_totals(rest, team);
    PlaceNeeds needs;
    needs.place = std::max<std::uint32_t>(place, 1);
    {
        Deadline deadline(limits.per_question);
        needs.certain = certain_of_place(rest, team, needs.place, totals, deadline);
    }
    {
        Deadline deadline(limits.per_question);
        needs.possible = fewest_for_place(rest, team, needs.place, totals, deadline);
    }
    return needs;
}

}  // namespace korvel
