// The NBA's model: the home side's margin is normal(home advantage + home rating − guest
// rating, σ). The ratings are ridge least squares (a Gaussian prior around 0), the home
// advantage has a wide prior, and σ comes from the residuals (with a few games' worth of a
// prior σ, so that a season of a handful of games does not claim to know it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "season/strength_posterior.h"

namespace korvel {

struct MarginGame {
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
    double margin = 0;  // home points less guest points
};

struct MarginPrior {
    double home_mean = 0;
    double home_sd = 10;
    double rating_sd = 5;
    double sigma = 13;         // of a game's margin about its mean
    double sigma_weight = 10;  // games' worth of that σ
};

struct MarginParameters {
    static constexpr std::size_t HOME = 0;
    static std::size_t rating(std::uint32_t team) { return 1 + team; }
    static std::size_t count(std::size_t teams) { return 1 + teams; }
};

struct MarginFit {
    StrengthPosterior strengths;
    double sigma = 0;
};

MarginFit fit_margin_model(std::size_t teams, std::span<const MarginGame> games, const MarginPrior& prior);

}  // namespace korvel
