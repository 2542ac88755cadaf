/*
 * Scores a season's forecast against the final places. score_forecast walks the chances as a
 * square table, one row per team, and adds up each row's ranked probability score, Brier scores
 * and reliability entries. It keeps sums, not means, so that ForecastScores::add can join seasons
 * of different sizes and the division by the team count comes last.
 */
#include "season/forecast_score.h"

#include <algorithm>

namespace korvel {

namespace {

constexpr std::size_t BANDS = 10;

double squared(double x) { return x * x; }

}  // namespace

double ranked_probability_score(std::span<const double> place_chances, std::size_t final_place) {
    const std::size_t places = place_chances.size();
    if (places < 2) return 0;
    double forecast = 0, sum = 0;
    // The last place is skipped: both running sums reach 1 there, so it tells nothing. Chances
    // 0.5, 0.3, 0.2 for a team that finished at 1 give 0.5² + (0.8 - 1)² = 0.29, halved to 0.145.
    for (std::size_t k = 0; k + 1 < places; ++k) {
        forecast += place_chances[k];
        sum += squared(forecast - (final_place <= k ? 1.0 : 0.0));
    }
    return sum / static_cast<double>(places - 1);
}

double chance_within(std::span<const double> place_chances, std::size_t places) {
    double sum = 0;
    for (std::size_t k = 0; k < std::min(places, place_chances.size()); ++k) sum += place_chances[k];
    return std::min(sum, 1.0);
}

ReliabilityTable::ReliabilityTable() {
    for (std::size_t b = 0; b < BANDS; ++b)
        bands_.push_back({static_cast<double>(b) / BANDS, static_cast<double>(b + 1) / BANDS, 0, 0, 0});
}

void ReliabilityTable::add(double chance, bool happened) {
    // A chance of 0.25 falls in band 2; a chance of 1 would give band 10 and is held to the last
    // one, 9.
    const auto band = std::min(BANDS - 1, static_cast<std::size_t>(std::max(chance, 0.0) * BANDS));
    ++bands_[band].forecasts;
    bands_[band].forecast_sum += chance;
    bands_[band].happened += happened ? 1 : 0;
}

void ReliabilityTable::add(const ReliabilityTable& other) {
    for (std::size_t b = 0; b < BANDS; ++b) {
        bands_[b].forecasts += other.bands_[b].forecasts;
        bands_[b].forecast_sum += other.bands_[b].forecast_sum;
        bands_[b].happened += other.bands_[b].happened;
    }
}

void ForecastScores::add(const ForecastScores& other) {
    teams += other.teams;
    rps_sum += other.rps_sum;
    brier_first_sum += other.brier_first_sum;
    // Grown, never cut: a season with fewer zone lines leaves the further sums as they are.
    brier_zone_sums.resize(std::max(brier_zone_sums.size(), other.brier_zone_sums.size()), 0.0);
    for (std::size_t z = 0; z < other.brier_zone_sums.size(); ++z) brier_zone_sums[z] += other.brier_zone_sums[z];
    reliability.add(other.reliability);
}

ForecastScores score_forecast(const std::vector<double>& chances, const std::vector<std::uint32_t>& final_place,
                              const std::vector<std::uint32_t>& zone_lines) {
    const std::size_t teams = final_place.size();
    ForecastScores scores;
    scores.teams = teams;
    scores.brier_zone_sums.assign(zone_lines.size(), 0.0);
    for (std::size_t t = 0; t < teams; ++t) {
        // The row is a view, not a copy: chances must hold teams * teams values.
        const std::span<const double> row(chances.data() + t * teams, teams);
        scores.rps_sum += ranked_probability_score(row, final_place[t]);
        scores.brier_first_sum += squared(row[0] - (final_place[t] == 0 ? 1.0 : 0.0));
        for (std::size_t z = 0; z < zone_lines.size(); ++z)
            scores.brier_zone_sums[z] +=
                squared(chance_within(row, zone_lines[z]) - (final_place[t] < zone_lines[z] ? 1.0 : 0.0));
        for (std::size_t p = 0; p < teams; ++p) scores.reliability.add(row[p], final_place[t] == p);
    }
    return scores;
}

}  // namespace korvel
