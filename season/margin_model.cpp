/*
 * Estimates a home advantage, one rating per team and the spread σ from the margins of games. Each
 * round solves the ratings for the current σ, then takes a new σ from what those ratings leave
 * unexplained. The caller gets the last σ together with ratings solved for it.
 */
#include "season/margin_model.h"

#include <cmath>
#include <stdexcept>

namespace korvel {

namespace {

// The ridge solution for a given σ: the precision H = XᵀX/σ² + prior precision, factored,
// and the mean H⁻¹ (Xᵀy/σ² + prior precision · prior mean).
StrengthPosterior solve_ridge(std::size_t teams, std::span<const MarginGame> games, const MarginPrior& prior,
                              double sigma) {
    const std::size_t n = MarginParameters::count(teams);
    SquareMatrix precision(n);
    std::vector<double> right(n, 0.0);
    const double home_precision = 1.0 / (prior.home_sd * prior.home_sd);
    precision.at(MarginParameters::HOME, MarginParameters::HOME) = home_precision;
    right[MarginParameters::HOME] = home_precision * prior.home_mean;
    // Games see only differences of ratings, so raising every rating by 1 changes no expected
    // margin. This prior on the diagonal pins their level; without it the matrix would be
    // singular. Its mean of 0 adds nothing to right.
    for (std::uint32_t t = 0; t < teams; ++t)
        precision.at(MarginParameters::rating(t), MarginParameters::rating(t)) =
            1.0 / (prior.rating_sd * prior.rating_sd);
    const double weight = 1.0 / (sigma * sigma);
    for (const MarginGame& game : games) {
        const std::size_t index[3] = {MarginParameters::HOME, MarginParameters::rating(game.home),
                                      MarginParameters::rating(game.guest)};
        // A margin of 7 at σ 13 adds 7/169 to the home side's two entries in right and takes 7/169
        // from the guest's.
        const double sign[3] = {1, 1, -1};
        for (int a = 0; a < 3; ++a) {
            right[index[a]] += weight * sign[a] * game.margin;
            for (int b = 0; b < 3; ++b) precision.at(index[a], index[b]) += weight * sign[a] * sign[b];
        }
    }
    if (!cholesky_in_place(precision)) throw std::runtime_error("the model's fit did not settle");
    cholesky_solve(precision, right);
    return {right, precision};
}

double residual_sum(std::span<const MarginGame> games, const std::vector<double>& mean) {
    double sum = 0;
    for (const MarginGame& game : games) {
        const double expected = mean[MarginParameters::HOME] + mean[MarginParameters::rating(game.home)] -
                                mean[MarginParameters::rating(game.guest)];
        sum += (game.margin - expected) * (game.margin - expected);
    }
    return sum;
}

}  // namespace

MarginFit fit_margin_model(std::size_t teams, std::span<const MarginGame> games, const MarginPrior& prior) {
    // σ and the ratings depend on each other; a few rounds settle both well below a point.
    double sigma = prior.sigma;
    StrengthPosterior strengths;
    for (int round = 0; round < 4; ++round) {
        strengths = solve_ridge(teams, games, prior, sigma);
        // With no games and the default prior this is 10 · 169, over 10 below, so σ stays 13; ten
        // games with squares of 1000 give √(2690/20), about 11.6.
        const double squares = residual_sum(games, strengths.mean) + prior.sigma_weight * prior.sigma * prior.sigma;
        sigma = std::sqrt(squares / (static_cast<double>(games.size()) + prior.sigma_weight));
    }
    // The last round changed σ after its solve, so one more solve makes the ratings match it.
    return {solve_ridge(teams, games, prior, sigma), sigma};
}

}  // namespace korvel
