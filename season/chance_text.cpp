/*
 * Turns a chance, together with what a team's place bounds prove, into the text of a table, a CSV
 * field or a grid cell. place_proof or within_proof comes first and reduces the bounds to a Proof;
 * the text functions then let that Proof override the number, so a chance of exactly 0 still shows
 * as possible while the proof is open.
 */
#include "season/chance_text.h"

#include <algorithm>
#include <cmath>

#include "common/numbers.h"

namespace korvel {

namespace {

constexpr double LEAST_SHOWN = 0.0001;

// The best and worst places not ruled out: a bound not proved is the proved side of it.
std::uint32_t best_bound(const PlaceRange& range) { return std::max<std::uint32_t>(1, range.best.safe); }
std::uint32_t worst_bound(const PlaceRange& range, std::uint32_t teams) {
    // A safe bound of 0 rules nothing out, so the last place stays possible.
    return range.worst.safe == 0 ? teams : std::min(range.worst.safe, teams);
}

}  // namespace

Proof place_proof(const PlaceRange& range, std::uint32_t place, std::uint32_t teams) {
    if (place < best_bound(range) || place > worst_bound(range, teams)) return Proof::impossible;
    if (best_bound(range) == place && worst_bound(range, teams) == place) return Proof::certain;
    return Proof::open;
}

Proof within_proof(const PlaceRange& range, std::uint32_t places, std::uint32_t teams) {
    if (best_bound(range) > places) return Proof::impossible;
    if (worst_bound(range, teams) <= places) return Proof::certain;
    return Proof::open;
}

std::string range_text(const PlaceRange& range) {
    // Text comes from the proved place and not from the safe bound the proofs compare with, so an
    // unproved side stays blank, as in "3–".
    const std::string best = range.best.proved ? std::to_string(range.best.place) : "";
    const std::string worst = range.worst.proved ? std::to_string(range.worst.place) : "";
    if (range.best.proved && range.worst.proved && range.best.place == range.worst.place) return best;
    return best + "–" + worst;
}

double shown_chance(double chance, Proof proof) {
    if (proof == Proof::impossible) return 0;
    if (proof == Proof::certain) return 1;
    return std::clamp(chance, LEAST_SHOWN, 1.0 - LEAST_SHOWN);
}

std::string percent_text(double chance, Proof proof) {
    if (proof == Proof::impossible) return "0 %";
    if (proof == Proof::certain) return "100 %";
    // One decimal would turn 0.0004 into 0.0 and 0.9996 into 100.0, hence the two limits.
    if (chance < 0.0005) return "<0.1 %";
    if (chance >= 0.9995) return ">99.9 %";
    return format_fixed(100 * chance, 0, 1) + " %";
}

std::string fraction_text(double chance, Proof proof) {
    const double shown = shown_chance(chance, proof);
    if (proof == Proof::open) {
        // Rounding must not carry an open chance to 0 or 1.
        return format_fixed(std::clamp(std::round(shown * 10000) / 10000, LEAST_SHOWN, 1.0 - LEAST_SHOWN), 0, 4);
    }
    return format_fixed(shown, 0, 4);
}

std::string grid_cell(double chance, Proof proof) {
    if (proof == Proof::impossible) return "";
    if (proof == Proof::certain) return "100";
    if (chance < 0.005) return "·";
    // The clamp matters at the top: 0.996 rounds to 100 and is held at 99.
    return std::to_string(std::clamp(static_cast<int>(std::lround(100 * chance)), 1, 99));
}

}  // namespace korvel
