/*
 * Prints the figures of a back-test as aligned console text. After a short preamble, each cut gets
 * a heading, then rows that set the model beside two baselines, then a reliability table for the
 * model alone. The scores come ready from the cut; the only figures worked out here are the
 * percentages of the reliability bands.
 */
#include "tools/korvelforecast/backtest_run.h"

#include "common/numbers.h"
#include "common/text.h"
#include "tools/korvelforecast/forecast_table.h"

namespace korvel {

namespace {

void line(Console& c, const std::string& text) {
    c.write_text(text);
    c.end_line();
}

// An index past the three names gives a general name, so a cut with more zones does not read
// beyond the array.
const char* zone_name(std::size_t zone) {
    static const char* const names[] = {"first place", "the first four", "staying up"};
    return zone < 3 ? names[zone] : "a zone";
}

// One label of 44 columns and three figures of 8 make 68 columns. The heading in write_backtest
// uses the same widths, so change both together.
void score_line(Console& c, const std::string& what, double model, double table, double even) {
    line(c, padded_right(what, 44) + padded_left(format_fixed(model, 0, 4), 8) +
                padded_left(format_fixed(table, 0, 4), 8) + padded_left(format_fixed(even, 0, 4), 8));
}

void write_reliability(Console& c, const ReliabilityTable& reliability) {
    line(c, "The model's reliability, every team's chance of every place:");
    line(c, "  forecast     chances  mean forecast  came true");
    for (const ReliabilityBand& band : reliability.bands()) {
        // An empty band has no mean, and the divisions below would be by zero.
        if (band.forecasts == 0) continue;
        const double n = static_cast<double>(band.forecasts);
        // For example, a band from 0.1 to 0.2 with 20 forecasts that sum to 3.0, of which 4 came
        // true, shows 10–20 %, a mean forecast of 15.0 % and 20.0 % come true. The nearer the last
        // two are, the better the model's chances fit.
        line(c, "  " +
                    padded_right(format_fixed(100 * band.low, 0, 0) + "–" + format_fixed(100 * band.high, 0, 0) + " %",
                                 10) +
                    padded_left(std::to_string(band.forecasts), 10) +
                    padded_left(format_fixed(100 * band.forecast_sum / n, 0, 1) + " %", 15) +
                    padded_left(format_fixed(100 * static_cast<double>(band.happened) / n, 0, 1) + " %", 11));
    }
}

}  // namespace

void write_backtest(Console& c, const std::vector<BacktestCut>& cuts, const BacktestOptions& options) {
    line(c, "Back-test: " + count_of(options.runs, "simulated run-in", "simulated run-ins") + " a season (seed " +
                std::to_string(options.seed) + "); lower scores are better.");
    line(c, "Baselines: \"table\" is the table as it stands; \"even\" is today's points plus even");
    line(c, "chances for every game (home win, draw, away win at the league's own rates).");
    for (const BacktestCut& cut : cuts) {
        c.end_line();
        // Without a season there is nothing to average, so the cut gets one line in place of its
        // tables.
        if (cut.seasons == 0) {
            line(c, "After matchday " + std::to_string(cut.matchday) + ": no season has games left there.");
            continue;
        }
        line(c, padded_right("After matchday " + std::to_string(cut.matchday) + " (" + std::to_string(cut.seasons) +
                                 (cut.seasons == 1 ? " season, " : " seasons, ") + std::to_string(cut.model.teams) +
                                 " teams)",
                             44) +
                    padded_left("model", 8) + padded_left("table", 8) + padded_left("even", 8));
        score_line(c, "Ranked probability score over places", cut.model.rps(), cut.table.rps(), cut.even.rps());
        // The model's zone count drives the loop, so both baselines must have been scored on the
        // same zones.
        for (std::size_t z = 0; z < cut.model.brier_zone_sums.size(); ++z)
            score_line(c, std::string("Brier score of ") + zone_name(z), cut.model.brier_zone(z),
                       cut.table.brier_zone(z), cut.even.brier_zone(z));
        write_reliability(c, cut.model.reliability);
    }
}

}  // namespace korvel
