// korvelweb's run: reads the season folder and writes its page, then says what it wrote.
#pragma once

#include <filesystem>
#include <string>

#include "common/console.h"
#include "tools/korvelweb/page_options.h"

namespace korvel {

// Reads results.kln and teamlist.lst in `folder` and writes the page to `output` (a path
// relative to the folder, or absolute), with the title and tables of `options`. Green "Wrote ..." and 0, or the red message of the
// file that failed and 1, with nothing written. Throws Interrupted after Ctrl-C (the
// console's interrupt flag), with nothing written.
int write_season_page(Console& console, const std::filesystem::path& folder, const std::string& output,
                      const PageOptions& options = {});

}  // namespace korvel
