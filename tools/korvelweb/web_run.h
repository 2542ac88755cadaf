// korvelweb's run: reads the season folder and writes its page, then says what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace korvel {

// What the arguments ask for.
struct WebArguments {
    bool help = false;
    std::string output = "season.html";  // as typed; relative to the season folder's caller
    std::string error;                   // a word that is no option, or --output without a file
};
WebArguments parse_web_arguments(const std::vector<std::string>& arguments);

// The text of --help.
std::string web_help();

// Reads results.kln and teamlist.lst in `folder` and writes the page to `output` (a path
// relative to the folder, or absolute). Green "Wrote ..." and 0, or the red message of the
// file that failed and 1, with nothing written.
int write_season_page(Console& console, const std::filesystem::path& folder, const std::string& output);

// The whole program: arguments, then the page. Exit codes 0, 1, or 2 for a bad argument.
int run_korvelweb(Console& console, const std::filesystem::path& folder, const std::vector<std::string>& arguments);

}  // namespace korvel
