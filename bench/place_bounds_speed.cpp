// The proofs' speed: every team's best and worst place, and every --needs target of one
// team, on made-up leagues of 32 teams with 10 and with 160 games left per team (several
// seeds each), and on a season folder if one is given (the 2025-26 Premier League, say),
// under its own rules and under two leagues' head-to-head rules.
// Prints a table: median ms of the whole table and of the needs, and how many questions
// were settled within the time bound of one question.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "season/place_bounds.h"
#include "tools/korvelforecast/forecast_season.h"

using namespace korvel;

namespace {

using Clock = std::chrono::steady_clock;

// Rounds of random pairings of `teams` teams (an even number), each team once a round.
std::vector<RemainingGame> random_rounds(std::mt19937& random, std::uint32_t teams, int rounds) {
    std::vector<RemainingGame> games;
    std::vector<std::uint32_t> order(teams);
    for (std::uint32_t t = 0; t < teams; ++t) order[t] = t;
    for (int r = 0; r < rounds; ++r) {
        std::shuffle(order.begin(), order.end(), random);
        for (std::uint32_t i = 0; i + 1 < teams; i += 2) games.push_back({order[i], order[i + 1]});
    }
    return games;
}

// A league after `played` rounds of football between teams of spread strengths, with
// `left` rounds still to play.
SeasonRest made_up_league(unsigned seed, std::uint32_t teams, int played, int left) {
    std::mt19937 random(seed);
    std::normal_distribution<double> spread(0.0, 1.0);
    std::vector<double> strength(teams);
    for (double& s : strength) s = spread(random);
    SeasonRest rest;
    rest.points.assign(teams, 0);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    for (const RemainingGame& game : random_rounds(random, teams, played)) {
        const double x = chance(random) + 0.15 * (strength[game.home] - strength[game.guest]);
        if (x > 0.6) rest.points[game.home] += 3;
        else if (x < 0.33) rest.points[game.guest] += 3;
        else {
            ++rest.points[game.home];
            ++rest.points[game.guest];
        }
    }
    rest.games = random_rounds(random, teams, left);
    return rest;
}

struct Figures {
    std::vector<double> table_ms;
    std::vector<double> needs_ms;
    int questions = 0;
    int proved = 0;
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void measure(const SeasonRest& rest, std::uint32_t team, const std::vector<std::uint32_t>& zones, Figures& figures) {
    auto start = Clock::now();
    const std::vector<PlaceRange> ranges = place_bounds(rest);
    figures.table_ms.push_back(ms_since(start));
    for (const PlaceRange& range : ranges) {
        figures.questions += 2;
        figures.proved += range.best.proved + range.worst.proved;
    }
    start = Clock::now();
    for (const std::uint32_t place : zones) {
        const PlaceNeeds needs = place_needs(rest, team, place);
        figures.questions += 2;
        figures.proved += needs.certain.proved + needs.possible.proved;
    }
    figures.needs_ms.push_back(ms_since(start));
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print(const char* what, const Figures& f) {
    std::printf("| %s | %.1f | %.1f | %.1f | %d of %d |\n", what, median(f.table_ms),
                *std::max_element(f.table_ms.begin(), f.table_ms.end()), median(f.needs_ms), f.proved, f.questions);
}

}  // namespace

int main(int argc, char** argv) {
    std::printf(
        "| league | table: median ms | table: slowest ms | needs of one team: median ms | questions settled within "
        "%lld ms |\n",
        static_cast<long long>(DEFAULT_PROOF_TIME.count()));
    std::printf("|---|---:|---:|---:|---:|\n");
    if (argc > 1) {
        ForecastSeason season = read_forecast_season(argv[1], TableKind::football, RestSource::double_round_robin);
        // The folder's own rules (season.cfg), then two leagues that break ties by the
        // head-to-head first, whose proofs order level pairs by it (season/league_proofs).
        for (const char* league : {"", "spain", "italy"}) {
            if (*league != '\0') season.league.rules = find_league_rules(league, 2018);
            const SeasonRest rest = season_rest(season);
            Figures figures;
            for (int run = 0; run < 21; ++run) measure(rest, forecast_order(season).front(), {1, 4, 17}, figures);
            print((std::string(argv[1]) + (*league != '\0' ? std::string(" under ") + league + "'s rules" : "") + ", " +
                   std::to_string(rest.games.size()) + " games left, 21 runs")
                      .c_str(),
                  figures);
        }
    }
    for (const int left : {10, 160}) {
        Figures figures;
        for (unsigned seed = 1; seed <= 5; ++seed) {
            const SeasonRest rest = made_up_league(seed, 32, 40, left);
            measure(rest, 0, {1, 4, 8, 28}, figures);
        }
        print(("32 teams, " + std::to_string(left) + " games left each, 5 leagues").c_str(), figures);
    }
    return 0;
}
