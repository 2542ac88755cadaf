/*
 * Tells which of two teams stands ahead if they end level on points, answering 0 wherever that is
 * still open. With no game left, league_level_order ranks the table once and answers from it.
 * Otherwise LevelOrder tallies the played and remaining games in its constructor, and each call
 * walks the rules' steps over those tallies without changing them. The tallies are indexed by team
 * number, so every game's teams must be below the number of teams.
 */
#include "season/league_proofs.h"

#include <memory>

#include "season/league_rules.h"
#include "season/table_kind.h"

namespace korvel {

namespace {

// Beyond this many teams the head-to-head tallies (two of teams × teams) are not kept:
// a head-to-head then decides no pair.
constexpr std::size_t HEAD_TO_HEAD_TEAMS_MAX = 1024;

class LevelOrder {
public:
    LevelOrder(const LeagueRules& rules, const std::vector<TeamStanding>& teams, const std::vector<LeagueGame>& played,
               const std::vector<RemainingGame>& remaining)
        : rules_(rules),
          teams_(teams),
          n_(teams.size()),
          left_(games_left_of_teams(teams.size(), remaining)),
          away_goals_(teams.size(), 0),
          regulation_wins_(teams.size(), 0) {
        const bool keep = n_ <= HEAD_TO_HEAD_TEAMS_MAX;
        if (keep) {
            points_.assign(n_ * n_, 0);
            met_.assign(n_ * n_, 0);
            left_between_.assign(n_ * n_, 0);
        }
        const PointValues values = table_kind(rules.kind).points;
        win_ = values.win;
        for (const LeagueGame& game : played) {
            away_goals_[game.guest] += game.guest_score;
            // A win in overtime is no regulation win, and a drawn game gives one to neither side.
            if (!game.overtime && game.home_score != game.guest_score)
                ++regulation_wins_[game.home_score > game.guest_score ? game.home : game.guest];
            if (!keep) continue;
            // The win is tested first, so an overtime winner gets a full win; past that, the
            // overtime mark is looked at before a draw.
            const auto worth = [&](std::int16_t own, std::int16_t other) -> std::int64_t {
                if (own > other) return values.win;
                return game.overtime ? values.overtime_loss : own == other ? values.draw : 0;
            };
            points_[at(game.home, game.guest)] += worth(game.home_score, game.guest_score);
            points_[at(game.guest, game.home)] += worth(game.guest_score, game.home_score);
            met_[at(game.home, game.guest)] = 1;
        }
        if (!keep) return;
        for (const RemainingGame& game : remaining) {
            met_[at(game.home, game.guest)] = 1;
            ++left_between_[at(game.home, game.guest)];
            ++left_between_[at(game.guest, game.home)];
        }
    }

    int operator()(std::uint32_t a, std::uint32_t b) const {
        if (a == b || rules_.play_off_first_and_last_safe) return 0;
        for (const TieStep step : rules_.steps) {
            // A head-to-head step ends the walk either way: 0 may mean open as well as level, so a
            // later step may not decide.
            if (is_head_to_head(step)) return step == TieStep::h2h_points ? head_to_head(a, b) : 0;
            if (left_[a] != 0 || left_[b] != 0) return 0;
            const std::int64_t ka = own_key(step, a), kb = own_key(step, b);
            if (ka != kb) return ka > kb ? 1 : -1;
        }
        if (rules_.end != TieEnd::name || left_[a] != 0 || left_[b] != 0) return 0;
        if (teams_[a].name == teams_[b].name) return 0;
        return teams_[a].name < teams_[b].name ? 1 : -1;
    }

private:
    std::size_t at(std::uint32_t a, std::uint32_t b) const { return std::size_t{a} * n_ + b; }

    std::int64_t own_key(TieStep step, std::uint32_t t) const {
        const TeamStanding& team = teams_[t];
        switch (step) {
            case TieStep::goal_difference: return goal_difference(team);
            case TieStep::goals_scored: return team.own_points;
            case TieStep::away_goals: return away_goals_[t];
            case TieStep::wins: return team.won;
            case TieStep::regulation_wins: return regulation_wins_[t];
            default: return 0;
        }
    }

    bool meetings_complete(std::uint32_t a, std::uint32_t c) const {
        return !rules_.h2h_once_all_played || (met_[at(a, c)] != 0 && met_[at(c, a)] != 0);
    }

    // The least lead a can have over b in any mini-league of both: positive when a is
    // ahead in every one.
    std::int64_t least_lead(std::uint32_t a, std::uint32_t b) const {
        // Six points to b's none with one meeting left, at 3 for a win, leave 6 - 0 - 3 = 3. A
        // third team from which a has 1 point and b 3, with one game of b's left against it, takes
        // off 5: the lead is -2 and a is not proved ahead.
        std::int64_t lead = points_[at(a, b)] - points_[at(b, a)] - win_ * left_between_[at(a, b)];
        for (std::uint32_t c = 0; c < n_; ++c) {
            if (c == a || c == b) continue;
            const std::int64_t d = points_[at(a, c)] - points_[at(b, c)] - win_ * left_between_[at(b, c)];
            // Only losses count: which third teams end level is unknown, so a gain from one that
            // may be missing can't be relied on.
            if (d < 0) lead += d;
        }
        return lead;
    }

    int head_to_head(std::uint32_t a, std::uint32_t b) const {
        if (points_.empty() || rules_.kind == TableKind::nba) return 0;
        for (std::uint32_t c = 0; c < n_; ++c) {
            // Checked against the whole league, as any team may end in the tie; the tests on c
            // skip a team's pairing with itself.
            if ((c != a && !meetings_complete(a, c)) || (c != b && !meetings_complete(b, c))) return 0;
        }
        if (least_lead(a, b) > 0) return 1;
        if (least_lead(b, a) > 0) return -1;
        return 0;
    }

    // Held by reference, like teams_: both must outlive the function that league_level_order
    // returns while games remain. The played and remaining games are read only in the constructor.
    const LeagueRules& rules_;
    const std::vector<TeamStanding>& teams_;
    std::size_t n_;
    std::int64_t win_ = 3;
    std::vector<std::uint32_t> left_;
    std::vector<std::int64_t> away_goals_;
    std::vector<std::int64_t> regulation_wins_;
    std::vector<std::int64_t> points_;        // a's table points from its meetings with b, at(a, b)
    std::vector<std::uint8_t> met_;           // a has met or will meet b at a's ground
    std::vector<std::int64_t> left_between_;  // meetings of a and b still to play, either ground
};

}  // namespace

std::function<int(std::uint32_t, std::uint32_t)> league_level_order(const LeagueRules& rules,
                                                                    const std::vector<TeamStanding>& teams,
                                                                    const std::vector<std::int64_t>& adjustments,
                                                                    const std::vector<LeagueGame>& played,
                                                                    const std::vector<RemainingGame>& remaining) {
    if (remaining.empty()) {
        // Nothing left to play: the table as it stands is the final one.
        const LeagueTable table = rank_league(rules, teams, adjustments, played);
        // The table's order lists teams by rank; this turns it round. Order 2, 0, 1 gives rank 1
        // to team 0, 2 to team 1 and 0 to team 2.
        auto rank = std::make_shared<std::vector<std::uint32_t>>(teams.size());
        auto shared = std::make_shared<std::vector<std::uint32_t>>(teams.size());
        for (std::size_t i = 0; i < table.order.size(); ++i) {
            (*rank)[table.order[i]] = static_cast<std::uint32_t>(i);
            (*shared)[table.order[i]] = table.place[i];
        }
        return [rank, shared](std::uint32_t a, std::uint32_t b) {
            // Teams that share a place have different ranks, but the rules leave them level.
            if (a == b || (*shared)[a] == (*shared)[b]) return 0;
            return (*rank)[a] < (*rank)[b] ? 1 : -1;
        };
    }
    // Copies of the returned function share this one set of tallies.
    auto order = std::make_shared<const LevelOrder>(rules, teams, played, remaining);
    return [order](std::uint32_t a, std::uint32_t b) { return (*order)(a, b); };
}

}  // namespace korvel
