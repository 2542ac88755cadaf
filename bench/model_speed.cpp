// The chances' speed: the fit of a season and 10,000 simulated run-ins of a whole season of
// 20 teams (380 games, strengths drawn for every run) on one thread, against the floor of
// the simulation: a loop that only draws the same number of Poisson pairs. Medians of
// several rounds, printed as a table.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "season/run_in.h"

using namespace korvel;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Work>
double median_ms(int rounds, Work&& work) {
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        const auto start = Clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

// Every pair once at each ground.
std::vector<Pairing> double_round_robin(std::uint32_t teams, int meetings) {
    std::vector<Pairing> games;
    for (int m = 0; m < meetings; ++m)
        for (std::uint32_t h = 0; h < teams; ++h)
            for (std::uint32_t g = 0; g < teams; ++g)
                if (h != g) games.push_back({h, g});
    return games;
}

// A season played by teams of made-up strengths, for the fit.
std::vector<ScoredGame> made_season(const std::vector<Pairing>& games, std::uint32_t teams) {
    RandomStream random(2024, 0);
    std::vector<double> attack(teams), defence(teams);
    for (std::uint32_t t = 0; t < teams; ++t) {
        attack[t] = 0.25 * random.normal();
        defence[t] = 0.25 * random.normal();
    }
    std::vector<ScoredGame> played;
    for (const Pairing& game : games) {
        const double home = std::exp(0.3 + 0.25 + attack[game.home] - defence[game.guest]);
        const double guest = std::exp(0.3 + attack[game.guest] - defence[game.home]);
        played.push_back({game.home, game.guest, static_cast<std::int16_t>(random.poisson(home)),
                          static_cast<std::int16_t>(random.poisson(guest)), false});
    }
    return played;
}

// The floor: the same number of Poisson pairs, rates known beforehand.
int poisson_pairs(const MatchModel& model, const std::vector<Pairing>& games, std::size_t runs) {
    std::vector<GoalRates> rates;
    std::vector<double> zeros;
    for (const Pairing& game : games) {
        rates.push_back(goal_rates(model.most_likely(), model.teams(), game.home, game.guest));
        zeros.push_back(std::exp(-rates.back().home));
        zeros.push_back(std::exp(-rates.back().guest));
    }
    int sum = 0;
    for (std::size_t run = 0; run < runs; ++run) {
        RandomStream random(1, run);
        for (std::size_t i = 0; i < games.size(); ++i)
            sum += random.poisson(rates[i].home, zeros[2 * i]) - random.poisson(rates[i].guest, zeros[2 * i + 1]);
    }
    return sum;
}

}  // namespace

int main() {
    const std::uint32_t teams = 20;
    const std::size_t runs = 10000;
    const std::vector<Pairing> games = double_round_robin(teams, 1);
    const std::vector<ScoredGame> played = made_season(games, teams);
    const double fit_ms = median_ms(21, [&] { MatchModel(TableKind::football, teams, played); });
    const MatchModel model(TableKind::football, teams, played);
    RunInSetup setup{std::vector<TeamStanding>(teams), {}, games, rank_by_league_order(TableKind::football)};
    for (std::uint32_t t = 0; t < teams; ++t) setup.today[t].name = "Team " + std::to_string(t + 1);
    RunInOptions options;
    options.runs = runs;
    const double simulate_ms = median_ms(5, [&] { simulate_run_ins(model, setup, options); });
    volatile int keep = 0;
    const double floor_ms = median_ms(5, [&] { keep = keep + poisson_pairs(model, games, runs); });
    std::printf("| operation | median ms | x floor |\n|---|---:|---:|\n");
    std::printf("| fit of 380 games, 20 teams (42 unknowns) | %.2f | |\n", fit_ms);
    std::printf("| %zu run-ins of 380 games, strengths drawn, 1 thread | %.1f | %.2f |\n", runs, simulate_ms,
                simulate_ms / floor_ms);
    std::printf("| floor: %zu Poisson pairs | %.1f | 1.00 |\n", runs * games.size(), floor_ms);
    return 0;
}
