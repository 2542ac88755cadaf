/*
 * Fits each team's attack and defence to the games played and turns strengths into goal rates and
 * chances. home_terms and guest_terms write a side's log-rate as a short signed sum of strengths;
 * log_rate adds it up, and add_side uses the same signs for the derivatives. fit_goal_model starts
 * from the prior's means and repeats Newton steps, with goal_log_posterior judging each step's
 * length. The chance functions need only the rates.
 */
#include "season/goal_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace korvel {

namespace {

constexpr int MAX_NEWTON_STEPS = 100;
constexpr double SETTLED_STEP = 1e-11;

// One side's rate of a game: the strengths that make it, with their signs.
struct RateTerms {
    std::array<std::size_t, 4> index{};
    std::array<double, 4> sign{};
    // Loops stop at this count, so the guest side's fourth slot, a filler of index 0 and sign 0,
    // is never read.
    std::size_t count = 0;
};

RateTerms home_terms(std::size_t teams, const GoalGame& game) {
    return {{GoalParameters::OVERALL, GoalParameters::HOME, GoalParameters::attack(game.home),
             GoalParameters::defence(game.guest, teams)},
            {1, 1, 1, -1},
            4};
}

RateTerms guest_terms(std::size_t teams, const GoalGame& game) {
    return {{GoalParameters::OVERALL, GoalParameters::attack(game.guest), GoalParameters::defence(game.home, teams), 0},
            {1, 1, -1, 0},
            3};
}

double log_rate(const RateTerms& terms, const std::vector<double>& strengths) {
    double value = 0;
    for (std::size_t k = 0; k < terms.count; ++k) value += terms.sign[k] * strengths[terms.index[k]];
    return value;
}

// The prior's mean and precision of each strength.
void prior_terms(std::size_t teams, const GoalPrior& prior, std::vector<double>& mean, std::vector<double>& precision) {
    const std::size_t n = GoalParameters::count(teams);
    mean.assign(n, 0.0);
    // Each sd must be above 0, as its square is divided by.
    precision.assign(n, 1.0 / (prior.strength_sd * prior.strength_sd));
    mean[GoalParameters::OVERALL] = prior.overall_mean;
    precision[GoalParameters::OVERALL] = 1.0 / (prior.overall_sd * prior.overall_sd);
    mean[GoalParameters::HOME] = prior.home_mean;
    precision[GoalParameters::HOME] = 1.0 / (prior.home_sd * prior.home_sd);
}

// Adds one side's count to the gradient of the log posterior and to its negative Hessian.
void add_side(const RateTerms& terms, int goals, const std::vector<double>& strengths, std::vector<double>& gradient,
              SquareMatrix& hessian) {
    // For a Poisson count the slope along the log-rate is goals - rate and the curvature is the
    // rate. With 3 goals at a rate of 2, the attack's gradient gains 1, the other defence's loses
    // 1, and their shared Hessian entries fall by 2.
    const double rate = std::exp(log_rate(terms, strengths));
    const double residual = goals - rate;
    for (std::size_t a = 0; a < terms.count; ++a) {
        gradient[terms.index[a]] += terms.sign[a] * residual;
        for (std::size_t b = 0; b < terms.count; ++b)
            hessian.at(terms.index[a], terms.index[b]) += rate * terms.sign[a] * terms.sign[b];
    }
}

void gradient_and_hessian(std::size_t teams, std::span<const GoalGame> games, const GoalPrior& prior,
                          const std::vector<double>& strengths, std::vector<double>& gradient, SquareMatrix& hessian) {
    std::vector<double> mean, precision;
    prior_terms(teams, prior, mean, precision);
    const std::size_t n = strengths.size();
    hessian = SquareMatrix(n);
    gradient.assign(n, 0.0);
    // The prior's part goes on the diagonal and keeps the matrix positive definite: the games
    // alone can't tell all attacks and defences raised by one amount from none raised, since each
    // rate takes their difference.
    for (std::size_t i = 0; i < n; ++i) {
        gradient[i] = -precision[i] * (strengths[i] - mean[i]);
        hessian.at(i, i) = precision[i];
    }
    for (const GoalGame& game : games) {
        add_side(home_terms(teams, game), game.home_goals, strengths, gradient, hessian);
        add_side(guest_terms(teams, game), game.guest_goals, strengths, gradient, hessian);
    }
}

}  // namespace

double goal_log_posterior(std::size_t teams, std::span<const GoalGame> games, const GoalPrior& prior,
                          const std::vector<double>& strengths) {
    std::vector<double> mean, precision;
    prior_terms(teams, prior, mean, precision);
    double value = 0;
    for (std::size_t i = 0; i < strengths.size(); ++i)
        value -= 0.5 * precision[i] * (strengths[i] - mean[i]) * (strengths[i] - mean[i]);
    for (const GoalGame& game : games) {
        const double home = log_rate(home_terms(teams, game), strengths);
        const double guest = log_rate(guest_terms(teams, game), strengths);
        // The log of goals! is dropped, as no strength changes it; values compare only for the
        // same games and prior.
        value += game.home_goals * home - std::exp(home) + game.guest_goals * guest - std::exp(guest);
    }
    return value;
}

StrengthPosterior fit_goal_model(std::size_t teams, std::span<const GoalGame> games, const GoalPrior& prior) {
    std::vector<double> precision;
    StrengthPosterior fit;
    prior_terms(teams, prior, fit.mean, precision);
    std::vector<double> gradient;
    SquareMatrix hessian;
    for (int step = 0; step < MAX_NEWTON_STEPS; ++step) {
        gradient_and_hessian(teams, games, prior, fit.mean, gradient, hessian);
        if (!cholesky_in_place(hessian)) break;
        // The gradient divided by the negative Hessian points uphill, so the change is added, not
        // taken off.
        std::vector<double> change = gradient;
        cholesky_solve(hessian, change);
        // The log posterior is concave: a full step is taken unless it goes down, then halved.
        const double before = goal_log_posterior(teams, games, prior, fit.mean);
        double length = 1.0;
        std::vector<double> next(fit.mean.size());
        for (int halving = 0; halving < 60; ++halving, length *= 0.5) {
            for (std::size_t i = 0; i < next.size(); ++i) next[i] = fit.mean[i] + length * change[i];
            // The slack lets rounding near the top pass as no loss. A step so long that a rate
            // overflows gives minus infinity and is halved too.
            if (goal_log_posterior(teams, games, prior, next) >= before - 1e-12 * std::abs(before)) break;
        }
        fit.mean = next;
        double largest = 0;
        for (const double c : change) largest = std::max(largest, std::abs(length * c));
        if (largest < SETTLED_STEP) {
            // The factor in hand belongs to the strengths before this step, so the Hessian is
            // built and factored again at the final ones.
            gradient_and_hessian(teams, games, prior, fit.mean, gradient, hessian);
            if (!cholesky_in_place(hessian)) break;
            fit.precision_factor = hessian;
            return fit;
        }
    }
    throw std::runtime_error("the model's fit did not settle");
}

// Repeats the signs of home_terms and guest_terms; a change to the rate must be made in both
// places.
GoalRates goal_rates(const std::vector<double>& strengths, std::size_t teams, std::uint32_t home, std::uint32_t guest) {
    const double overall = strengths[GoalParameters::OVERALL];
    return {
        std::exp(overall + strengths[GoalParameters::HOME] + strengths[GoalParameters::attack(home)] -
                 strengths[GoalParameters::defence(guest, teams)]),
        std::exp(overall + strengths[GoalParameters::attack(guest)] - strengths[GoalParameters::defence(home, teams)])};
}

double equal_counts_chance(GoalRates rates) {
    return equal_counts_chance(rates, std::exp(-(rates.home + rates.guest)));
}

double equal_counts_chance(GoalRates rates, double exp_minus_both) {
    // Σ e^-(λ+μ) (λμ)^k / (k!)², term by term until the rest no longer counts.
    static constexpr auto INVERSE_SQUARES = [] {
        std::array<double, RandomStream::MAX_POISSON> inverse{};
        for (std::size_t k = 1; k < inverse.size(); ++k)
            inverse[k] = 1.0 / (static_cast<double>(k) * static_cast<double>(k));
        return inverse;
    }();
    const double product = rates.home * rates.guest;
    double term = exp_minus_both;
    double sum = term;
    for (std::size_t k = 1; k < INVERSE_SQUARES.size(); ++k) {
        // Rates 1.5 and 1 start from e^-2.5 = 0.082; the next terms are 0.082 · 1.5 / 1 = 0.123
        // and 0.123 · 1.5 / 4 = 0.046.
        term *= product * INVERSE_SQUARES[k];
        sum += term;
        // Terms can grow while k² is below the product, so a small term ends the sum only past
        // that point.
        if (term<1e-13 * sum&& static_cast<double>(k)> product) break;
    }
    return sum;
}

double home_greater_chance(GoalRates rates) {
    // Σ over guest counts j of P(guest = j) · P(home > j).
    double guest_term = std::exp(-rates.guest);
    double home_term = std::exp(-rates.home);
    double home_up_to = home_term;  // P(home ≤ j)
    double sum = 0;
    for (int j = 0; j < RandomStream::MAX_POISSON; ++j) {
        // Added before the update: at this point guest_term is P(guest = j) and home_up_to is
        // P(home ≤ j).
        sum += guest_term * (1.0 - home_up_to);
        guest_term *= rates.guest / (j + 1);
        home_term *= rates.home / (j + 1);
        home_up_to += home_term;
        if (j > rates.guest && guest_term < 1e-17) break;
    }
    return std::clamp(sum, 0.0, 1.0);
}

}  // namespace korvel
