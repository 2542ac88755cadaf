/*
 * Searches for an ending by repairing one complete set of results. Walk starts with each game on
 * its first outcome and keeps the teams' totals in step with the picks; run then changes a game of
 * a team outside its bounds, again and again, until the totals fit or the steps run out. The
 * generator starts from a fixed seed, so equal input gives an equal answer.
 */
#include "season/ending_walk.h"

#include <random>

namespace korvel {

namespace {

class Walk {
public:
    Walk(const std::vector<std::int64_t>& points, const std::vector<WalkGame>& games,
         const std::vector<std::int64_t>& low, const std::vector<std::int64_t>& high)
        : games_(games), low_(low), high_(high), current_(points), pick_(games.size(), 0), games_of_(points.size()) {
        for (std::uint32_t g = 0; g < games.size(); ++g) {
            current_[games[g].home] += (*games[g].outcomes)[0].home;
            current_[games[g].guest] += (*games[g].outcomes)[0].guest;
            games_of_[games[g].home].push_back(g);
            games_of_[games[g].guest].push_back(g);
        }
    }
    bool run(std::uint64_t steps);

private:
    // Distance to the allowed range, 0 inside it: with bounds 40 to 45, 47 points give 2 and 37
    // give 3.
    std::int64_t off(std::uint32_t team, std::int64_t points) const {
        return std::max<std::int64_t>(0, points - high_[team]) + std::max<std::int64_t>(0, low_[team] - points);
    }
    // How much further from their bounds the game's two teams are with outcome `o`.
    std::int64_t change(std::uint32_t g, std::size_t o) const;
    void set(std::uint32_t g, std::size_t o);

    // The three references point at the caller's vectors, which must outlive the walk.
    const std::vector<WalkGame>& games_;
    const std::vector<std::int64_t>& low_;
    const std::vector<std::int64_t>& high_;
    // Holds the starting points plus what the outcomes in pick_ give; set must change both
    // together, or change would measure from wrong totals.
    std::vector<std::int64_t> current_;
    std::vector<std::size_t> pick_;
    std::vector<std::vector<std::uint32_t>> games_of_;
    std::minstd_rand random_{1};
};

// A negative result is an improvement. If the home side has 47 points with a high bound of 45,
// going from a win worth 3 to a loss worth 0 brings it to 44 and adds -2, to which the guest's own
// change is added.
std::int64_t Walk::change(std::uint32_t g, std::size_t o) const {
    const WalkGame& game = games_[g];
    const GameOutcome& now = (*game.outcomes)[pick_[g]];
    const GameOutcome& next = (*game.outcomes)[o];
    const std::int64_t home = current_[game.home], guest = current_[game.guest];
    return off(game.home, home - now.home + next.home) - off(game.home, home) +
           off(game.guest, guest - now.guest + next.guest) - off(game.guest, guest);
}

void Walk::set(std::uint32_t g, std::size_t o) {
    const WalkGame& game = games_[g];
    current_[game.home] += (*game.outcomes)[o].home - (*game.outcomes)[pick_[g]].home;
    current_[game.guest] += (*game.outcomes)[o].guest - (*game.outcomes)[pick_[g]].guest;
    // Comes last because both lines above still need the old pick.
    pick_[g] = o;
}

bool Walk::run(std::uint64_t steps) {
    std::vector<std::uint32_t> outside;
    for (std::uint64_t step = 0; step < steps; ++step) {
        outside.clear();
        for (std::uint32_t t = 0; t < current_.size(); ++t) {
            if (off(t, current_[t]) > 0 && !games_of_[t].empty()) outside.push_back(t);
        }
        if (outside.empty()) {
            for (std::uint32_t t = 0; t < current_.size(); ++t) {
                if (off(t, current_[t]) > 0) return false;  // no game of its own can help
            }
            return true;
        }
        const std::uint32_t team = outside[random_() % outside.size()];
        const std::vector<std::uint32_t>& own = games_of_[team];
        std::uint32_t best_game = own[random_() % own.size()];
        std::size_t best_outcome = random_() % games_[best_game].outcomes->size();
        // About one step in ten keeps the random pick, even if it makes things worse. The others
        // scan all games of the team for the lowest change and settle ties by chance. The random
        // pick is the mark to beat; if it is the outcome already in place, its change is 0 and the
        // step may alter nothing.
        if (random_() % 10 != 0) {
            std::int64_t best = change(best_game, best_outcome);
            for (const std::uint32_t g : own) {
                for (std::size_t o = 0; o < games_[g].outcomes->size(); ++o) {
                    const std::int64_t c = change(g, o);
                    if (o != pick_[g] && (c < best || (c == best && random_() % 2 == 0))) {
                        best = c;
                        best_game = g;
                        best_outcome = o;
                    }
                }
            }
        }
        set(best_game, best_outcome);
    }
    return false;
}

}  // namespace

bool walk_to_ending(const std::vector<std::int64_t>& points, const std::vector<WalkGame>& games,
                    const std::vector<std::int64_t>& low, const std::vector<std::int64_t>& high, std::uint64_t steps) {
    return Walk(points, games, low, high).run(steps);
}

}  // namespace korvel
