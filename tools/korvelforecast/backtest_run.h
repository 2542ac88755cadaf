// korvelforecast --backtest: the back-test's figures beside its baselines.
#pragma once

#include "common/console.h"
#include "season/backtest.h"

namespace korvel {

// The figures of each cut: the ranked probability score over places, the Brier scores of
// first place and of each zone, for the model and both baselines, and the model's
// reliability table.
void write_backtest(Console& c, const std::vector<BacktestCut>& cuts, const BacktestOptions& options);

}  // namespace korvel
