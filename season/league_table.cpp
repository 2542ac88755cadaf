#include "season/league_table.h"

#include <algorithm>
#include <numeric>

namespace korvel {

namespace {

// A figure to compare, as a fraction so that a share of wins loses nothing to rounding.
struct Key {
    std::int64_t value = 0;
    std::int64_t per = 1;
};

// -1, 0 or 1 as a is below, equal to or above b. Counts of one season stay far below
// 2^31, so the products fit.
int compare(const Key& a, const Key& b) {
    const std::int64_t left = a.value * b.per, right = b.value * a.per;
    return (left > right) - (left < right);
}

// Won over the games the kind's % column shows the share over; a place without such
// games shows 0.
Key win_share(TableKind kind, const TeamStanding& place) {
    const std::int64_t shown = share_games(table_kind(kind).shown_share_over, place);
    return shown == 0 ? Key{0, 1} : Key{place.won, shown};
}

bool ranked_by_share(TableKind kind) { return table_kind(kind).order_key == OrderKey::win_share; }

// The counters of the games among the teams of a mini-league, by place number.
struct MiniLeague {
    std::vector<TeamStanding> rows;
    std::vector<std::int64_t> away_goals;
};

class Ranking {
public:
    Ranking(const LeagueRules& rules, const std::vector<TeamStanding>& places,
            const std::vector<std::int64_t>& adjustments, std::span<const LeagueGame> games)
        : rules_(rules),
          places_(places),
          adjustments_(adjustments),
          games_(games),
          regulation_wins_(places.size()),
          away_goals_(places.size()) {
        for (const LeagueGame& game : games) {
            if (!game.overtime && game.home_score > game.guest_score) ++regulation_wins_[game.home];
            if (!game.overtime && game.guest_score > game.home_score) ++regulation_wins_[game.guest];
            away_goals_[game.guest] += game.guest_score;
        }
        table_.order.resize(places.size());
        std::iota(table_.order.begin(), table_.order.end(), 0u);
        table_.place = table_.order;
        table_.shared.assign(places.size(), Shared::no);
        keys_.resize(places.size());
        in_.assign(places.size(), 0);
    }

    LeagueTable rank() {
        settle(0, table_.order.size(), -1);
        if (rules_.play_off_first_and_last_safe) mark_play_offs();
        return std::move(table_);
    }

private:
    Key points_key(std::uint32_t place) const {
        if (ranked_by_share(rules_.kind)) return win_share(rules_.kind, places_[place]);
        const std::int64_t adjustment = adjustments_.empty() ? 0 : adjustments_[place];
        return {adjusted_points(rules_.kind, places_[place], adjustment), 1};
    }

    // Orders order[begin, end) (level on every step before `step`; -1: none yet) by the
    // step and each run still level by the next.
    void settle(std::size_t begin, std::size_t end, int step) {
        if (end - begin < 2) return;
        const auto first = table_.order.begin();
        if (step == static_cast<int>(rules_.steps.size())) return settle_by_end(begin, end);
        const std::vector<Key>& keys = step_keys(begin, end, step);
        std::stable_sort(first + static_cast<std::ptrdiff_t>(begin), first + static_cast<std::ptrdiff_t>(end),
                         [&](std::uint32_t a, std::uint32_t b) { return compare(keys[a], keys[b]) > 0; });
        for (std::size_t run = begin; run < end;) {
            std::size_t next = run + 1;
            while (next < end && compare(keys[table_.order[run]], keys[table_.order[next]]) == 0) ++next;
            settle(run, next, step + 1);
            run = next;
        }
    }

    void settle_by_end(std::size_t begin, std::size_t end) {
        const auto first = table_.order.begin();
        std::stable_sort(first + static_cast<std::ptrdiff_t>(begin), first + static_cast<std::ptrdiff_t>(end),
                         [&](std::uint32_t a, std::uint32_t b) { return places_[a].name < places_[b].name; });
        if (rules_.end == TieEnd::name) return;
        for (std::size_t i = begin; i < end; ++i) {
            table_.place[i] = static_cast<std::uint32_t>(begin);
            table_.shared[i] = Shared::by_rules;
        }
    }

    // Each place's key for `step`, by place number (only those of order[begin, end) set,
    // in one vector for every step: a step sets only the keys of its own run, which the
    // steps before it have done comparing).
    const std::vector<Key>& step_keys(std::size_t begin, std::size_t end, int step) const {
        std::vector<Key>& keys = keys_;
        for (std::size_t i = begin; i < end; ++i) keys[table_.order[i]] = Key{};
        const TieStep what = step < 0 ? TieStep::points : rules_.steps[static_cast<std::size_t>(step)];
        const bool head_to_head = is_head_to_head(what);
        if (head_to_head && rules_.h2h_once_all_played && !all_met(begin, end)) return keys;  // passed over
        const MiniLeague mini = head_to_head ? mini_league(begin, end) : MiniLeague{};
        for (std::size_t i = begin; i < end; ++i) {
            const std::uint32_t p = table_.order[i];
            const TeamStanding& row = places_[p];
            switch (what) {
                case TieStep::points: keys[p] = points_key(p); break;
                case TieStep::goal_difference: keys[p] = {goal_difference(row), 1}; break;
                case TieStep::goals_scored: keys[p] = {row.own_points, 1}; break;
                case TieStep::away_goals: keys[p] = {away_goals_[p], 1}; break;
                case TieStep::wins: keys[p] = {row.won, 1}; break;
                case TieStep::regulation_wins: keys[p] = {regulation_wins_[p], 1}; break;
                case TieStep::h2h_points:
                    keys[p] = ranked_by_share(rules_.kind) ? win_share(rules_.kind, mini.rows[p])
                                                           : Key{adjusted_points(rules_.kind, mini.rows[p], 0), 1};
                    break;
                case TieStep::h2h_goal_difference: keys[p] = {goal_difference(mini.rows[p]), 1}; break;
                case TieStep::h2h_goals_scored: keys[p] = {mini.rows[p].own_points, 1}; break;
                case TieStep::h2h_away_goals: keys[p] = {mini.away_goals[p], 1}; break;
            }
        }
        return keys;
    }

    // Which places are in order[begin, end), by place number: marked in one vector for
    // every mini-league, the marks of the one before cleared.
    const std::vector<char>& members(std::size_t begin, std::size_t end) const {
        for (const std::uint32_t p : marked_) in_[p] = 0;
        marked_.assign(table_.order.begin() + static_cast<std::ptrdiff_t>(begin),
                       table_.order.begin() + static_cast<std::ptrdiff_t>(end));
        for (const std::uint32_t p : marked_) in_[p] = 1;
        return in_;
    }

    // Whether each team of order[begin, end) has played each other one at its ground.
    bool all_met(std::size_t begin, std::size_t end) const {
        const std::vector<char>& in = members(begin, end);
        std::vector<std::pair<std::uint32_t, std::uint32_t>> met;
        for (const LeagueGame& game : games_) {
            if (in[game.home] && in[game.guest] && game.home != game.guest) met.emplace_back(game.home, game.guest);
        }
        std::sort(met.begin(), met.end());
        met.erase(std::unique(met.begin(), met.end()), met.end());
        const std::size_t teams = end - begin;
        return met.size() == teams * (teams - 1);
    }

    MiniLeague mini_league(std::size_t begin, std::size_t end) const {
        const std::vector<char>& in = members(begin, end);
        MiniLeague mini{std::vector<TeamStanding>(places_.size()), std::vector<std::int64_t>(places_.size())};
        for (const LeagueGame& game : games_) {
            if (!in[game.home] || !in[game.guest] || game.home == game.guest) continue;
            count_result(game.home_score, game.guest_score, game.overtime, mini.rows[game.home]);
            count_result(game.guest_score, game.home_score, game.overtime, mini.rows[game.guest]);
            mini.away_goals[game.guest] += game.guest_score;
        }
        return mini;
    }

    // The two teams at first place, and the two at the last safe place and the first
    // relegated one, share it when level on points: a play-off settles it.
    void mark_play_offs() {
        const std::size_t size = table_.order.size();
        const auto play_off = [&](std::size_t upper) {
            if (upper + 1 >= size) return;
            if (compare(points_key(table_.order[upper]), points_key(table_.order[upper + 1])) != 0) return;
            table_.place[upper + 1] = table_.place[upper];
            table_.shared[upper] = table_.shared[upper + 1] = Shared::play_off;
        };
        play_off(0);
        const std::size_t relegated = static_cast<std::size_t>(std::max(rules_.relegated, 0));
        if (relegated > 0 && size > relegated + 1) play_off(size - relegated - 1);
    }

    const LeagueRules& rules_;
    const std::vector<TeamStanding>& places_;
    const std::vector<std::int64_t>& adjustments_;
    std::span<const LeagueGame> games_;
    std::vector<std::int64_t> regulation_wins_;
    std::vector<std::int64_t> away_goals_;
    LeagueTable table_;
    mutable std::vector<Key> keys_;
    mutable std::vector<char> in_;
    mutable std::vector<std::uint32_t> marked_;
};

}  // namespace

std::int64_t adjusted_points(TableKind kind, const TeamStanding& place, std::int64_t adjustment) {
    return ranked_by_share(kind) ? 0 : table_points(kind, place) + adjustment;
}

LeagueTable rank_league(const LeagueRules& rules, const std::vector<TeamStanding>& places,
                        const std::vector<std::int64_t>& adjustments, std::span<const LeagueGame> games) {
    return Ranking(rules, places, adjustments, games).rank();
}

}  // namespace korvel
