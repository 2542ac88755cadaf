// What more than one program says, in one wording each: a cut record at the end of
// results.kln, results.kln held by another window's edit, the games an import leaves out
// because results.kln has them, and a listing of problems cut to the lines kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"

namespace korvel {

constexpr const char* BEING_EDITED_MESSAGE =
    "results.kln is being edited in another window; try again when that edit is done";

// "results.kln ends with 3 stray bytes that are not a whole record; they are left out"
std::string stray_bytes_text(std::uint64_t stray_bytes);
// The same as a warning on a terminal: "Warning: " first.
std::string stray_bytes_warning(std::uint64_t stray_bytes);

// "2 games already in results.kln were left out"
std::string left_out_text(std::uint64_t games);

// Each line kept, then "and 5 more problems" for the `count` less those kept.
void write_listing(Console& c, const std::vector<std::string>& kept, std::uint64_t count, const char* one_more,
                   const char* more);

}  // namespace korvel
