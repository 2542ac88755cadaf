// A season as open football data publishes it in JSON: an object with "name" and
// "matches", each match with "date" (yyyy-mm-dd), "team1" (home), "team2" (guest) and
// "score": {"ft": [home, guest]}. A match without "ft" was not played.
#pragma once

#include <cstdint>
#include <string_view>

#include "import/import_plan.h"

namespace korvel {

// Whether the text starts (after blanks and a byte order mark) with a JSON object.
bool looks_like_json(std::string_view text);

// Reads the matches into days of `plan`. A text that is not well-formed JSON, or not of
// this shape, is one problem with the line where reading stopped.
void read_season_json(std::string_view text, std::uint32_t file, ImportPlan& plan);

}  // namespace korvel
