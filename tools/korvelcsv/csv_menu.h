// The screens of korvelcsv: the banner and menu, writing results.csv, adding its days.
#pragma once

#include <filesystem>

#include "common/console.h"

namespace korvel {

// The menu until "3"; returns the exit code 0. The files live in `folder`.
int run_korvelcsv(Console& console, const std::filesystem::path& folder);

// Key "1" and key "2": each ends with a red or green summary line and a wait for Enter.
void write_csv_screen(Console& console, const std::filesystem::path& folder);
void add_csv_screen(Console& console, const std::filesystem::path& folder);

}  // namespace korvel
