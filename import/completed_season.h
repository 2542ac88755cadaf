// A completed season for the back-test of the chances, read from a file of any shape
// korvelimport reads.
#pragma once

#include <filesystem>

#include "season/backtest.h"

namespace korvel {

// The season of one file, its games in the order they would go into results.kln (date
// order). Throws FileError for a file that cannot be read, std::runtime_error (with the
// file's name) for one of no shape or with problems.
CompletedSeason read_completed_season(const std::filesystem::path& path);

}  // namespace korvel
