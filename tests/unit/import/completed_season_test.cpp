// The back-test on a real completed season: the 2019/20 Premier League read from its file,
// cut after matchdays 19 and 29, scored against its final table.
#include <gtest/gtest.h>

#include <filesystem>

#include "import/completed_season.h"

namespace korvel {
namespace {

const std::filesystem::path DATA = std::filesystem::path(KORVEL_SOURCE_DIR) / "tests" / "data";

TEST(CompletedSeason, ReadsEveryGameInDateOrder) {
    const CompletedSeason season = read_completed_season(DATA / "en.1.2019-20.json");
    EXPECT_EQ(season.teams.size(), 20u);
    ASSERT_EQ(season.games.size(), 380u);
    EXPECT_EQ(season.teams[season.games.front().home], "Liverpool FC");
}

TEST(Backtest, TheModelBeatsTheTableAndIsCalibratedOnARealSeason) {
    const std::vector<CompletedSeason> seasons{read_completed_season(DATA / "en.1.2019-20.json")};
    BacktestOptions options;
    options.matchdays = {19, 29, 38};
    options.runs = 2000;
    options.threads = 4;
    const std::vector<BacktestCut> cuts = run_backtest(seasons, options);
    ASSERT_EQ(cuts.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const BacktestCut& cut = cuts[i];
        EXPECT_EQ(cut.seasons, 1u);
        EXPECT_EQ(cut.model.teams, 20u);
        EXPECT_LT(cut.model.rps(), cut.table.rps());
        EXPECT_LT(cut.model.rps(), cut.even.rps() + 0.002);
        // Every band of forecasts came true about as often as it said, within what 400
        // forecasts of one season allow.
        for (const ReliabilityBand& band : cut.model.reliability.bands()) {
            if (band.forecasts < 20) continue;
            const double n = static_cast<double>(band.forecasts);
            EXPECT_NEAR(static_cast<double>(band.happened) / n, band.forecast_sum / n, 0.12) << band.low;
        }
    }
    EXPECT_EQ(cuts[2].seasons, 0u);  // no games left after the last matchday
}

}  // namespace
}  // namespace korvel
