// The models' fits against plain reference fits written out here, and their game chances.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "season/match_model.h"

namespace korvel {
namespace {

// A small season: four teams, each pair once at each ground, scores chosen by hand.
std::vector<GoalGame> small_goal_season() {
    // Each row reads home team, guest team, home goals, guest goals, so {0, 2, 3, 1} is team 0
    // beating its guest, team 2, by 3 to 1.
    return {{0, 1, 2, 0}, {1, 0, 1, 1}, {0, 2, 3, 1}, {2, 0, 0, 0}, {0, 3, 1, 2}, {3, 0, 2, 2},
            {1, 2, 0, 1}, {2, 1, 2, 2}, {1, 3, 4, 0}, {3, 1, 1, 3}, {2, 3, 1, 0}, {3, 2, 0, 2}};
}

// The reference: the log posterior's gradient written out per strength, and plain gradient
// ascent with a small fixed step until the gradient vanishes.
std::vector<double> reference_goal_fit(std::size_t teams, const std::vector<GoalGame>& games, const GoalPrior& prior) {
    // The layout must match the model's, since the fits are compared index by index: overall
    // level, home advantage, one scoring strength per team, then one defending strength per team.
    // With 4 teams that is 10 entries, scoring at 2 to 5 and defending at 6 to 9.
    const std::size_t n = 2 + 2 * teams;
    std::vector<double> x(n, 0.0);
    x[0] = prior.overall_mean;
    x[1] = prior.home_mean;
    for (int iteration = 0; iteration < 2000000; ++iteration) {
        std::vector<double> g(n, 0.0);
        // Each normal prior pulls its entry back to the prior mean by the distance over the
        // variance; the team strengths have mean 0.
        g[0] = -(x[0] - prior.overall_mean) / (prior.overall_sd * prior.overall_sd);
        g[1] = -(x[1] - prior.home_mean) / (prior.home_sd * prior.home_sd);
        for (std::size_t k = 2; k < n; ++k) g[k] = -x[k] / (prior.strength_sd * prior.strength_sd);
        for (const GoalGame& game : games) {
            // The rates are log-linear: a side's own scoring strength raises its rate and the
            // opponent's defending strength lowers it. Only the home side gets x[1].
            const double home_rate = std::exp(x[0] + x[1] + x[2 + game.home] - x[2 + teams + game.guest]);
            const double guest_rate = std::exp(x[0] + x[2 + game.guest] - x[2 + teams + game.home]);
            const double home_residual = game.home_goals - home_rate, guest_residual = game.guest_goals - guest_rate;
            // For a Poisson count the derivative by the log rate is goals minus rate, so each
            // entry in the exponent receives that residual with its own sign. If both rates were
            // 1, a 2-0 home win would have residuals 1 and -1, adding 0 to g[0] and 1 to g[1].
            g[0] += home_residual + guest_residual;
            g[1] += home_residual;
            g[2 + game.home] += home_residual;
            g[2 + teams + game.guest] -= home_residual;
            g[2 + game.guest] += guest_residual;
            g[2 + teams + game.home] -= guest_residual;
        }
        double largest = 0;
        for (std::size_t k = 0; k < n; ++k) {
            // The whole gradient is computed before any entry moves. The step has to stay small
            // against the curvature, or the ascent would overshoot and diverge.
            x[k] += 0.01 * g[k];
            largest = std::max(largest, std::abs(g[k]));
        }
        if (largest < 1e-11) break;
    }
    return x;
}

TEST(GoalModel, FitsTheStrengthsOfAPlainReferenceFit) {
    const std::vector<GoalGame> games = small_goal_season();
    const GoalPrior prior = football_prior();
    // Adding one constant to every scoring and defending strength leaves all rates unchanged, so
    // the games alone fix no single answer. The priors do, and they make the maximum unique, which
    // lets two different methods be compared.
    const StrengthPosterior fit = fit_goal_model(4, games, prior);
    const std::vector<double> reference = reference_goal_fit(4, games, prior);
    ASSERT_EQ(fit.mean.size(), reference.size());
    for (std::size_t k = 0; k < reference.size(); ++k) EXPECT_NEAR(fit.mean[k], reference[k], 1e-6) << k;
}

TEST(GoalModel, PrecisionFactorIsTheHessianOfTheLogPosterior) {
    const std::vector<GoalGame> games = small_goal_season();
    const GoalPrior prior = football_prior();
    const StrengthPosterior fit = fit_goal_model(4, games, prior);
    const std::size_t n = fit.mean.size();
    // A larger h adds truncation error, a much smaller one drowns the difference in rounding,
    // because it is divided by h squared.
    const double h = 1e-4;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            // When i equals j both shifts land on one entry: at(h, h) moves it by 2h and at(h, -h)
            // leaves it at the mean, so the formula below becomes the ordinary second difference
            // with step 2h.
            auto at = [&](double di, double dj) {
                std::vector<double> x = fit.mean;
                x[i] += di;
                x[j] += dj;
                return goal_log_posterior(4, games, prior, x);
            };
            // The minus sign turns the downward curvature at the maximum into a positive
            // precision.
            const double numeric = -(at(h, h) - at(h, -h) - at(-h, h) + at(-h, -h)) / (4 * h * h);
            double product = 0;
            for (std::size_t k = 0; k < n; ++k)
                product += fit.precision_factor.at(i, k) * fit.precision_factor.at(j, k);
            EXPECT_NEAR(product, numeric, 1e-4) << i << "," << j;
        }
}

TEST(GoalModel, ASeasonWithoutGamesFitsThePrior) {
    const StrengthPosterior fit = fit_goal_model(3, {}, football_prior());
    EXPECT_NEAR(fit.mean[GoalParameters::OVERALL], football_prior().overall_mean, 1e-12);
    // Index 1 is the home advantage, so this holds only while football's prior home mean is 0. The
    // equal chances below rest on the same thing.
    for (std::size_t k = 1; k < fit.mean.size(); ++k) EXPECT_NEAR(fit.mean[k], 0.0, 1e-12);
    const MatchModel model(TableKind::football, 3, {});
    const GameChances chances = model.chances(model.most_likely(), {0, 1});
    EXPECT_NEAR(chances.home_win, chances.guest_win, 1e-12);
}

TEST(GoalModel, PoissonChancesAgreeWithASumOfTerms) {
    const GoalRates rates{1.7, 1.1};
    double tie = 0, home = 0;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j) {
            // Working in logs avoids huge factorials, as lgamma(i + 1) is log i!. At these rates
            // the terms from 60 on are far below the tolerance.
            const double p = std::exp(-rates.home + i * std::log(rates.home) - std::lgamma(i + 1) - rates.guest +
                                      j * std::log(rates.guest) - std::lgamma(j + 1));
            if (i == j) tie += p;
            if (i > j) home += p;
        }
    EXPECT_NEAR(equal_counts_chance(rates), tie, 1e-12);
    EXPECT_NEAR(home_greater_chance(rates), home, 1e-12);
}

TEST(MarginModel, FitsTheRidgeNormalEquationsAndTheResidualSigma) {
    const std::vector<MarginGame> games = {{0, 1, 12},  {1, 0, -3}, {0, 2, 5},  {2, 0, 8},
                                           {1, 2, -10}, {2, 1, 2},  {0, 1, 20}, {2, 0, -4}};
    const MarginPrior prior = basketball_prior();
    const MarginFit fit = fit_margin_model(3, games, prior);
    const std::vector<double>& x = fit.strengths.mean;
    // At the fit the gradient of the ridge objective at its own σ is 0 ...
    std::vector<double> g(4, 0.0);
    // Here x[0] is the home advantage and the ratings start at index 1.
    g[0] = -(x[0] - prior.home_mean) / (prior.home_sd * prior.home_sd);
    for (std::size_t t = 0; t < 3; ++t) g[1 + t] = -x[1 + t] / (prior.rating_sd * prior.rating_sd);
    double squares = 0;
    for (const MarginGame& game : games) {
        const double residual = game.margin - (x[0] + x[1 + game.home] - x[1 + game.guest]);
        squares += residual * residual;
        // The weight uses the fit's own sigma, because sigma sets how strongly the games count
        // against the priors.
        const double w = residual / (fit.sigma * fit.sigma);
        g[0] += w;
        g[1 + game.home] += w;
        g[1 + game.guest] -= w;
    }
    for (const double d : g) EXPECT_NEAR(d, 0.0, 1e-9);
    // ... and σ is the residuals' (with the prior's games), to well below a point.
    const double sigma = std::sqrt((squares + prior.sigma_weight * prior.sigma * prior.sigma) /
                                   (static_cast<double>(games.size()) + prior.sigma_weight));
    // The prior counts as sigma_weight extra games, each with squared residual prior.sigma
    // squared.
    EXPECT_NEAR(fit.sigma, sigma, 1e-3);
}

TEST(MatchModel, ChancesOfEverySportSumToOne) {
    const std::vector<ScoredGame> played = {
        {0, 1, 3, 1, false}, {1, 2, 2, 2, false}, {2, 0, 3, 2, true}, {1, 0, 1, 1, false}, {0, 2, 4, 0, false}};
    for (const TableKind kind : {TableKind::football, TableKind::nhl, TableKind::nba}) {
        const MatchModel model(kind, 3, played);
        const GameChances c = model.chances(model.most_likely(), {0, 2});
        EXPECT_NEAR(c.home_win + c.home_overtime_win + c.draw + c.guest_overtime_win + c.guest_win, 1.0, 1e-12);
        EXPECT_GT(c.home_win, c.guest_win);
        if (kind != TableKind::football) {
            // Compared exactly: a tiny leftover chance of a draw would fail too.
            EXPECT_EQ(c.draw, 0.0);
        }
    }
}

TEST(MatchModel, HockeyFitsRegulationTimeAndScalesTiesToTheOvertimeShare) {
    // Half the games went to overtime: far more than independent counts give.
    const std::vector<ScoredGame> played = {
        {0, 1, 3, 2, true}, {1, 0, 2, 3, true}, {0, 1, 4, 1, false}, {1, 0, 1, 2, false}};
    const MatchModel model(TableKind::nhl, 2, played);
    EXPECT_GT(model.tie_scale(), 1.0);
    const GameChances c = model.chances(model.most_likely(), {0, 1});
    // Both overtime wins together are the chance of a level regulation time.
    EXPECT_GT(c.home_overtime_win + c.guest_overtime_win, 0.2);
}

}  // namespace
}  // namespace korvel
