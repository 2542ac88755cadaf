// The team names of a plan against teamlist.lst: which are not in the list, how many rows
// use each, and which names of the list come closest to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "import/import_plan.h"

namespace korvel {

struct UnknownName {
    std::string name;
    std::uint64_t rows = 0;            // games that have it, on either side
    std::vector<std::string> closest;  // names of the list, closest first
};

// The names of the plan that `listed` lacks, in the order the files first use them; the
// first SHOWN_PROBLEMS of them with their closest names.
std::vector<UnknownName> unknown_names(const ImportPlan& plan, const std::vector<std::string>& listed);

// Up to `most` names of `listed` that are close to `name` (by edits of single bytes, case
// aside, at most half the longer name's length; a name that holds the other whole counts
// as close), closest first, ties in the list's order.
std::vector<std::string> closest_names(std::string_view name, const std::vector<std::string>& listed,
                                       std::size_t most = 3);

// The games of the plan that each of its names has, on either side, by the names' numbers.
std::vector<std::uint64_t> rows_of_names(const ImportPlan& plan);

// Every name of the plan once, sorted by their bytes: the team list of a new season.
std::vector<std::string> sorted_names(const ImportPlan& plan);

}  // namespace korvel
