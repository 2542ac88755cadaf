// The goals model of football and of the NHL's regulation time: each side's goals a Poisson
// count whose log-rate is overall + home advantage (home side only) + the scorer's attack −
// the other side's defence. Attack and defence have a Gaussian prior around 0 (ridge), the
// overall rate and the home advantage a wide one, so that a season without games still
// fits (to the prior). The fit is the most likely strengths (maximum a posteriori), found
// by Newton steps, with the Cholesky factor of the Hessian there for drawing strengths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "season/strength_posterior.h"

namespace korvel {

struct GoalGame {
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
    int home_goals = 0;
    int guest_goals = 0;
};

struct GoalPrior {
    double overall_mean = 0;  // log goals per side and game
    double overall_sd = 1;
    double home_mean = 0;
    double home_sd = 1;
    double strength_sd = 0.3;  // of every attack and defence
};

// Where each strength stands in the fit's vector.
struct GoalParameters {
    static constexpr std::size_t OVERALL = 0;
    static constexpr std::size_t HOME = 1;
    static std::size_t attack(std::uint32_t team) { return 2 + team; }
    static std::size_t defence(std::uint32_t team, std::size_t teams) { return 2 + teams + team; }
    static std::size_t count(std::size_t teams) { return 2 + 2 * teams; }
};

// The log posterior at `strengths` (up to a constant).
double goal_log_posterior(std::size_t teams, std::span<const GoalGame> games, const GoalPrior& prior,
                          const std::vector<double>& strengths);

// The most likely strengths and the factor of the precision there. Throws std::runtime_error
// in the one case it cannot fit: the Newton steps not settling (never met on real seasons).
StrengthPosterior fit_goal_model(std::size_t teams, std::span<const GoalGame> games, const GoalPrior& prior);

// The goal rates of a game, home side then guest side, under the given strengths.
struct GoalRates {
    double home = 0;
    double guest = 0;
};
GoalRates goal_rates(const std::vector<double>& strengths, std::size_t teams, std::uint32_t home, std::uint32_t guest);

// The chance that independent Poisson counts of these rates are equal.
double equal_counts_chance(GoalRates rates);
// The same, given exp(-(λ+μ)).
double equal_counts_chance(GoalRates rates, double exp_minus_both);
// The chance that the home count is greater.
double home_greater_chance(GoalRates rates);

}  // namespace korvel
