// A file's text read into a plan as korvelimport reads it, named f.csv, and the plan's
// problems one a line: for the tests of the published shapes.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "import/results_source.h"

namespace korvel::test {

inline ImportPlan plan_of(std::string_view text, ImportOptions options = {}) {
    ImportPlan plan;
    plan.files.push_back("f.csv");
    const std::optional<ImportShape> shape = find_shape(text, options);
    EXPECT_TRUE(shape.has_value()) << text;
    if (shape) read_results_text(text, *shape, 0, options, plan);
    return plan;
}

inline std::string problems_of(const ImportPlan& plan) {
    std::string text;
    for (const std::string& problem : plan.problems) text.append(problem).append("\n");
    return text;
}

}  // namespace korvel::test
