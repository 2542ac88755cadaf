// The back-test of the chances: completed seasons cut after given matchdays (a matchday is
// N/2 games of an N-team league, in date order), the model fitted on the played part, the
// rest simulated, and the final places scored against what happened, beside two baselines:
// the table as it stands, and today's points plus even chances (every game at the league's
// own rates of results, whoever plays).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "season/forecast_score.h"
#include "season/league_rules.h"
#include "season/match_model.h"

namespace korvel {

struct CompletedSeason {
    std::string name;
    std::vector<std::string> teams;
    std::vector<ScoredGame> games;  // in date order
};

struct BacktestOptions {
    std::vector<int> matchdays;
    std::size_t runs = 10000;
    std::uint64_t seed = 1;
    unsigned threads = 1;
    const LeagueRules* rules = nullptr;  // nullptr: the table kind's own order (football)
};

struct BacktestCut {
    int matchday = 0;
    std::size_t seasons = 0;
    ForecastScores model, table, even;
};

// The zone lines a back-test scores: first place, the first four, and the places above
// the relegated ones (the rules' count, else 3).
std::vector<std::uint32_t> backtest_zone_lines(std::size_t teams, const LeagueRules& rules);

// One result per matchday of the options, each summed over the seasons that reach it.
std::vector<BacktestCut> run_backtest(const std::vector<CompletedSeason>& seasons, const BacktestOptions& options);

}  // namespace korvel
