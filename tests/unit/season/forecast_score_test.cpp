// The scores of forecast final places: by hand on small cases.
#include <gtest/gtest.h>

#include <vector>

#include "season/forecast_score.h"

namespace korvel {
namespace {

TEST(RankedProbabilityScore, IsZeroForASureRightForecastAndOneForTheFarthestMiss) {
    const std::vector<double> sure_first{1, 0, 0};
    EXPECT_DOUBLE_EQ(ranked_probability_score(sure_first, 0), 0.0);
    EXPECT_DOUBLE_EQ(ranked_probability_score(sure_first, 2), 1.0);
    EXPECT_DOUBLE_EQ(ranked_probability_score(sure_first, 1), 0.5);
}

TEST(RankedProbabilityScore, AnEvenForecastScoresTheSquaredGapsOfItsSteps) {
    const std::vector<double> even{1.0 / 3, 1.0 / 3, 1.0 / 3};
    // Cumulative 1/3, 2/3 against the first place's 1, 1.
    EXPECT_NEAR(ranked_probability_score(even, 0), (4.0 / 9 + 1.0 / 9) / 2, 1e-15);
    EXPECT_NEAR(ranked_probability_score(even, 1), (1.0 / 9 + 1.0 / 9) / 2, 1e-15);
}

TEST(ForecastScores, BrierOfFirstAndOfZonesAndTheReliabilityBands) {
    // Two teams: A 0.8 first and finished first, B 0.2 first and finished second.
    const std::vector<double> chances{0.8, 0.2, 0.2, 0.8};
    const ForecastScores scores = score_forecast(chances, {0, 1}, {1});
    EXPECT_NEAR(scores.brier_first(), (0.04 + 0.04) / 2, 1e-15);
    EXPECT_NEAR(scores.brier_zone(0), scores.brier_first(), 1e-15);
    EXPECT_NEAR(scores.rps(), 0.04, 1e-15);
    const auto& bands = scores.reliability.bands();
    EXPECT_EQ(bands[2].forecasts, 2u);  // the two 0.2s, neither came true
    EXPECT_EQ(bands[2].happened, 0u);
    EXPECT_EQ(bands[8].forecasts, 2u);
    EXPECT_EQ(bands[8].happened, 2u);
    ForecastScores sum;
    sum.add(scores);
    sum.add(scores);
    EXPECT_EQ(sum.teams, 4u);
    EXPECT_NEAR(sum.rps(), scores.rps(), 1e-15);
}

}  // namespace
}  // namespace korvel
