// The page's "Chances" section, where the season has games still to play (fixtures.lst):
// the model fitted to the season's games, the rest simulated, each team's chance of each
// final place in a team × place table shaded by the chance (blank where the place is
// proved impossible), zone lines, a small bar of each team's places, and a model card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "season/place_bounds.h"
#include "season/run_in.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"

namespace korvel::page {

// The chances the page shows: the season's teams (one per name of the list), simulated.
struct PageChances {
    TableKind kind = TableKind::football;
    std::vector<std::string> names;
    std::vector<std::uint32_t> order;       // today's table, first place first
    std::vector<PlaceRange> ranges;         // proved best and worst places
    std::vector<std::uint32_t> zone_lines;  // the last place of each zone below the first
    std::size_t games_played = 0;
    std::size_t games_left = 0;
    RunInOptions options;
    RunInChances chances;
};

constexpr std::size_t PAGE_RUNS = 10000;
constexpr std::uint64_t PAGE_SEED = 1;

// The chances of a season with games to play, or nothing.
std::optional<PageChances> page_chances(const SeasonData& season);

void write_chances(PageWriter& out, const PageChances& chances);

}  // namespace korvel::page
