/*
 * Plays the rest of a season many times over and turns the tallies into chances of places, points
 * and results. simulate_run_ins works out today's points and each team's largest gain once, then
 * its threads claim blocks of runs from a shared counter and play each block into that block's own
 * tally. A run draws from a stream made of the seed and its own number, and the tallies are added
 * in block order after the threads have joined, so the split of work does not affect the sums. The
 * ranking callable in the setup is shared by the threads and may run in several at once.
 */
#include "season/run_in.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "season/league_order.h"

namespace korvel {

namespace {

// Runs tallied together; the blocks, not the threads, fix the order of the sums.
constexpr std::size_t BLOCK_RUNS = 100;

// OUTCOMES comes last so that it equals the number of results and can size the count arrays.
enum Outcome : std::size_t { HOME_WIN, HOME_OVERTIME_WIN, DRAW, GUEST_OVERTIME_WIN, GUEST_WIN, OUTCOMES };

Outcome outcome_of(const ScoredGame& game) {
    if (game.home_score == game.guest_score) return DRAW;
    if (game.home_score > game.guest_score) return game.overtime ? HOME_OVERTIME_WIN : HOME_WIN;
    return game.overtime ? GUEST_OVERTIME_WIN : GUEST_WIN;
}

std::int64_t most_points_per_game(TableKind kind) { return table_kind(kind).points.win; }

struct BlockTally {
    // One row per team, one column per place; fractional because teams that end level split their
    // places.
    std::vector<double> place;
    std::vector<std::vector<std::int64_t>> gained;  // by team: runs by points gained
    // By remaining game, in the setup's order: runs by Outcome.
    std::vector<std::array<std::int64_t, OUTCOMES>> outcomes;
};

// What the runs share: today's points, how many each team can gain.
struct RunInBase {
    std::vector<std::int64_t> points;
    std::vector<std::size_t> most_gained;
};

RunInBase base_of(TableKind kind, const RunInSetup& setup) {
    const std::size_t teams = setup.today.size();
    RunInBase base{std::vector<std::int64_t>(teams), std::vector<std::size_t>(teams, 0)};
    for (std::size_t t = 0; t < teams; ++t)
        base.points[t] = table_points(kind, setup.today[t]) + (setup.adjustments.empty() ? 0 : setup.adjustments[t]);
    const auto per_game = static_cast<std::size_t>(most_points_per_game(kind));
    for (const Pairing& game : setup.remaining) {
        base.most_gained[game.home] += per_game;
        base.most_gained[game.guest] += per_game;
    }
    return base;
}

// The extra slot is for a gain of 0: with 3 points for a win and two games left, the gains 0 to 6
// need seven counters.
BlockTally empty_tally(const RunInBase& base, std::size_t games) {
    const std::size_t teams = base.points.size();
    BlockTally tally{
        std::vector<double>(teams * teams, 0.0), {}, std::vector<std::array<std::int64_t, OUTCOMES>>(games)};
    for (std::size_t t = 0; t < teams; ++t) tally.gained.emplace_back(base.most_gained[t] + 1, 0);
    return tally;
}

// One thread's scratch, playing runs into a block's tally.
class RunPlayer {
public:
    RunPlayer(const MatchModel& model, const RunInSetup& setup, const RunInOptions& options, const RunInBase& base)
        : model_(model),
          setup_(setup),
          options_(options),
          base_(base),
          ending_(setup.today),
          played_(setup.remaining.size()) {}

    void play(std::size_t run, BlockTally& tally) {
        RandomStream random(options_.seed, run);
        if (options_.draw_strengths) model_.draw_strengths(random, strengths_);
        else model_.most_likely_strengths(strengths_);
        // The standings still hold the previous run's results, so every team starts again from
        // today.
        for (std::size_t t = 0; t < ending_.size(); ++t) ending_[t] = setup_.today[t];
        for (std::size_t i = 0; i < setup_.remaining.size(); ++i) {
            const ScoredGame game = model_.play(strengths_, setup_.remaining[i], random);
            played_[i] = game;
            const bool overtime = game.overtime;
            // Called once from each side's view, with the scores swapped, so both standings record
            // the same game.
            count_result(game.home_score, game.guest_score, overtime, ending_[game.home]);
            count_result(game.guest_score, game.home_score, overtime, ending_[game.guest]);
            ++tally.outcomes[i][outcome_of(game)];
        }
        setup_.rank(ending_, played_, ranked_);
        tally_places(tally);
        for (std::size_t t = 0; t < ending_.size(); ++t) {
            const std::int64_t adjustment = setup_.adjustments.empty() ? 0 : setup_.adjustments[t];
            // base_.points already includes the adjustment, so it is added here too and cancels
            // out: what remains is the points won in the run.
            const std::int64_t gained = table_points(model_.kind(), ending_[t]) + adjustment - base_.points[t];
            // The clamp keeps the index inside the team's counters, which end at most_gained.
            ++tally.gained[t][static_cast<std::size_t>(
                std::clamp<std::int64_t>(gained, 0, static_cast<std::int64_t>(base_.most_gained[t])))];
        }
    }

private:
    // Each level of teams shares its places evenly.
    void tally_places(BlockTally& tally) const {
        // A flag at p means that places p and p + 1 are level; an empty flag list means no ties.
        // With flags 0, 1, 0 for three teams, the first gets place 0 whole, and the other two get
        // a half each in places 1 and 2. Every run thus adds 1 in all to each ranked team's row.
        const std::size_t teams = ending_.size();
        for (std::size_t first = 0; first < teams;) {
            std::size_t last = first;
            while (last + 1 < teams && !ranked_.level_with_next.empty() && ranked_.level_with_next[last]) ++last;
            const double share = 1.0 / static_cast<double>(last - first + 1);
            for (std::size_t p = first; p <= last; ++p)
                for (std::size_t q = first; q <= last; ++q) tally.place[ranked_.order[p] * teams + q] += share;
            first = last + 1;
        }
    }

    const MatchModel& model_;
    const RunInSetup& setup_;
    const RunInOptions& options_;
    const RunInBase& base_;
    std::vector<TeamStanding> ending_;
    std::vector<ScoredGame> played_;
    PlayingStrengths strengths_;
    RankedEnding ranked_;
};

// The lowest total that at least `share` of the runs stay at or below.
std::int64_t points_at(const std::vector<std::int64_t>& gained, std::size_t runs, double share) {
    // With 10 runs counted as {2, 5, 3}, a share of 0.1 needs 1 run and gives 0, while 0.9 needs 9
    // and gives 2, as the running sums are 2, 7, 10.
    std::int64_t seen = 0;
    for (std::size_t g = 0; g < gained.size(); ++g) {
        seen += gained[g];
        if (static_cast<double>(seen) >= share * static_cast<double>(runs)) return static_cast<std::int64_t>(g);
    }
    return static_cast<std::int64_t>(gained.size()) - 1;
}

RunInChances sum_blocks(const std::vector<BlockTally>& blocks, const RunInBase& base, std::size_t runs) {
    const std::size_t teams = base.points.size();
    BlockTally total = empty_tally(base, blocks.empty() ? 0 : blocks.front().outcomes.size());
    // Place shares are floating point, so their sum can depend on the order of adding; going
    // through the blocks by index keeps that order fixed.
    for (const BlockTally& block : blocks) {
        for (std::size_t i = 0; i < total.place.size(); ++i) total.place[i] += block.place[i];
        for (std::size_t t = 0; t < teams; ++t)
            for (std::size_t g = 0; g < total.gained[t].size(); ++g) total.gained[t][g] += block.gained[t][g];
        for (std::size_t i = 0; i < total.outcomes.size(); ++i)
            for (std::size_t o = 0; o < OUTCOMES; ++o) total.outcomes[i][o] += block.outcomes[i][o];
    }
    RunInChances chances{runs,
                         teams,
                         std::move(total.place),
                         std::vector<double>(teams),
                         std::vector<std::int64_t>(teams),
                         std::vector<std::int64_t>(teams),
                         {}};
    // With no runs every count is zero, and dividing by 1 leaves the place shares at 0 and the
    // expected points at today's.
    const double n = static_cast<double>(std::max<std::size_t>(runs, 1));
    for (double& share : chances.place) share /= n;
    for (std::size_t t = 0; t < teams; ++t) {
        double sum = 0;
        for (std::size_t g = 0; g < total.gained[t].size(); ++g)
            sum += static_cast<double>(g * static_cast<std::size_t>(total.gained[t][g]));
        chances.expected_points[t] = static_cast<double>(base.points[t]) + sum / n;
        chances.points_p10[t] = base.points[t] + points_at(total.gained[t], runs, 0.1);
        chances.points_p90[t] = base.points[t] + points_at(total.gained[t], runs, 0.9);
    }
    for (const auto& counts : total.outcomes) {
        const auto share = [&](Outcome o) { return static_cast<double>(counts[o]) / n; };
        chances.games.push_back(
            {share(HOME_WIN), share(HOME_OVERTIME_WIN), share(DRAW), share(GUEST_OVERTIME_WIN), share(GUEST_WIN)});
    }
    return chances;
}

}  // namespace

// Uses the standings alone and clears every level flag, so each team takes a single whole place.
RankEnding rank_by_league_order(TableKind kind) {
    return [kind](const std::vector<TeamStanding>& ending, std::span<const ScoredGame>, RankedEnding& ranked) {
        ranked.order = league_order(kind, ending);
        ranked.level_with_next.assign(ending.size(), 0);
    };
}

// The callable keeps a reference to `rules`, which must outlive it, but owns the adjustments and
// the games already played.
RankEnding rank_by_rules(const LeagueRules& rules, std::vector<std::int64_t> adjustments,
                         std::vector<ScoredGame> played) {
    return [&rules, adjustments = std::move(adjustments), played = std::move(played)](
               const std::vector<TeamStanding>& ending, std::span<const ScoredGame> run_in, RankedEnding& ranked) {
        // Each call works on its own copy, so one run's games never reach another's ranking and
        // concurrent calls do not write to shared data.
        std::vector<LeagueGame> games = played;
        games.insert(games.end(), run_in.begin(), run_in.end());
        const LeagueTable table = rank_league(rules, ending, adjustments, games);
        ranked.order = table.order;
        ranked.level_with_next.assign(ending.size(), 0);
        // Neighbours that share a place number are marked level; the last position has no
        // neighbour and keeps its 0.
        for (std::size_t p = 0; p + 1 < ending.size(); ++p)
            ranked.level_with_next[p] = table.place[p] == table.place[p + 1];
    };
}

RunInChances simulate_run_ins(const MatchModel& model, const RunInSetup& setup, const RunInOptions& options) {
    const RunInBase base = base_of(model.kind(), setup);
    // Rounded up: 250 runs make three blocks, and the bound on `run` below stops the last one
    // after 50.
    const std::size_t block_count = (options.runs + BLOCK_RUNS - 1) / BLOCK_RUNS;
    std::vector<BlockTally> blocks(block_count, empty_tally(base, setup.remaining.size()));
    std::atomic<std::size_t> next_block{0};
    const auto work = [&] {
        RunPlayer player(model, setup, options, base);
        // The atomic increment gives each block to exactly one thread, so the tallies are written
        // without a lock.
        for (std::size_t b = next_block++; b < block_count; b = next_block++)
            for (std::size_t run = b * BLOCK_RUNS; run < std::min(options.runs, (b + 1) * BLOCK_RUNS); ++run)
                player.play(run, blocks[b]);
    };
    // More threads than blocks would find nothing to do; the lower limit of 1 covers a thread
    // option of 0 and a request for no runs.
    const unsigned threads = std::max(1u, std::min<unsigned>(options.threads, static_cast<unsigned>(block_count)));
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread does a share of the work itself.
    for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    // The helpers write to local variables by reference, so they must all have ended before the
    // blocks are summed.
    for (std::thread& helper : helpers) helper.join();
    return sum_blocks(blocks, base, options.runs);
}

}  // namespace korvel
