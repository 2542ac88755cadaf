// The chances as they are shown: never 0 % or 100 % unless the place bounds prove it, and
// otherwise at least "<0.1 %" and at most ">99.9 %"; as CSV fractions of 4 decimals kept
// within 0.0001 and 0.9999 unless proved.
#pragma once

#include <cstdint>
#include <string>

#include "season/place_bounds.h"

namespace korvel {

enum class Proof { open, impossible, certain };

// What the bounds prove of finishing at `place` (from 1) of `teams`.
Proof place_proof(const PlaceRange& range, std::uint32_t place, std::uint32_t teams);
// What they prove of finishing within the first `places` places.
Proof within_proof(const PlaceRange& range, std::uint32_t places, std::uint32_t teams);

// "1–9", or the one place where the range is proved to be one; a bound not proved is empty.
std::string range_text(const PlaceRange& range);

// The chance as shown: 0 or 1 where proved, otherwise kept within 0.0001 and 0.9999.
double shown_chance(double chance, Proof proof);

// "37.2 %", "<0.1 %", ">99.9 %"; "0 %" and "100 %" only where proved.
std::string percent_text(double chance, Proof proof);
// "0.3721"; "0.0000" and "1.0000" only where proved.
std::string fraction_text(double chance, Proof proof);
// A cell of the place grid, at most 3 columns: the whole percent (1 to 99), "·" under
// 0.5 %, "100" only where proved, and nothing where the place is proved impossible.
std::string grid_cell(double chance, Proof proof);

}  // namespace korvel
