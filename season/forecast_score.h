// How good forecasts of final places were, once the season is over: the ranked probability
// score over places (the squared gaps between the forecast's and the outcome's chances of
// each place or better, over the places but the last; 0 is a sure and right forecast), the
// Brier score of an event (first place, a zone), and a reliability table that sets the
// forecasts of a band of chances against how often their events came true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvel {

// One team: its chances of each place (from the first) and where it finished (from 0).
double ranked_probability_score(std::span<const double> place_chances, std::size_t final_place);

// The chance of finishing within the first `places` places.
double chance_within(std::span<const double> place_chances, std::size_t places);

struct ReliabilityBand {
    double low = 0;   // of the forecast chance, from
    double high = 0;  // to (below, but for the last band)
    std::size_t forecasts = 0;
    double forecast_sum = 0;
    std::size_t happened = 0;
};

// Forecasts in ten bands of 10 %, each event as its chance and whether it came true.
class ReliabilityTable {
public:
    ReliabilityTable();
    void add(double chance, bool happened);
    void add(const ReliabilityTable& other);
    const std::vector<ReliabilityBand>& bands() const { return bands_; }

private:
    std::vector<ReliabilityBand> bands_;
};

// Sums of scores over the teams of some seasons, and their means.
struct ForecastScores {
    std::size_t teams = 0;
    double rps_sum = 0;
    double brier_first_sum = 0;
    std::vector<double> brier_zone_sums;  // by zone line
    ReliabilityTable reliability;         // every team's chance of every place

    double rps() const { return teams ? rps_sum / static_cast<double>(teams) : 0; }
    double brier_first() const { return teams ? brier_first_sum / static_cast<double>(teams) : 0; }
    double brier_zone(std::size_t zone) const { return teams ? brier_zone_sums[zone] / static_cast<double>(teams) : 0; }
    void add(const ForecastScores& other);
};

// The scores of one forecast of a season: `chances` holds team * teams + place, `final_place`
// each team's place from 0, `zone_lines` the places that end each zone (4: the first four).
ForecastScores score_forecast(const std::vector<double>& chances, const std::vector<std::uint32_t>& final_place,
                              const std::vector<std::uint32_t>& zone_lines);

}  // namespace korvel
