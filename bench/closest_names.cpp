// The closest-name search of korvelimport's unknown names: 20 names not in a team list of
// 32,767 (the most teamlist.lst holds), each compared with every listed name, as the list
// of unknown names does. Prints the median time of a few runs of the whole search.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/team_list.h"
#include "import/team_names_check.h"

namespace {

// Names of 8 to 30 bytes, of words like those of clubs, the same for every run.
std::vector<std::string> listed_names(std::size_t count) {
    const char* words[] = {"United", "City",     "Athletic", "Rovers",  "Town",  "Albion", "Wanderers", "County",
                           "Real",   "Sporting", "Dynamo",   "Olympic", "Hawks", "Lions",  "Falcons",   "Rangers"};
    std::vector<std::string> names;
    std::uint32_t state = 2027;
    auto next = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = "Club" + std::to_string(i) + " ";
        name.append(words[next(16)]);
        if (next(2) == 0) name.append(" ").append(words[next(16)]);
        names.push_back(name);
    }
    return names;
}

}  // namespace

int main() {
    const std::vector<std::string> listed = listed_names(static_cast<std::size_t>(korvel::TEAM_COUNT_MAX));
    std::vector<std::string> unknown;
    for (int i = 0; i < 20; ++i) unknown.push_back("Clb" + std::to_string(i * 1601) + " Unitd");
    std::vector<double> runs;
    std::size_t found = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& name : unknown) found += korvel::closest_names(name, listed).size();
        runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    std::printf("closest names: 20 unknown names against %zu listed: %.1f ms (median of 5; %zu close names found)\n",
                listed.size(), runs[2], found / 5);
    return 0;
}
