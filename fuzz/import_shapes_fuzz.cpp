// Fuzz target for the readers of published results: the football CSV, the season JSON and
// a CSV read through chosen columns. Every input must be read to its end without a fault,
// and every plan must hold what check_import_plan asks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/import_plan_checks.h"
#include "import/csv_shapes.h"
#include "import/game_identity.h"
#include "import/results_source.h"
#include "import/season_span.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    korvel::ImportOptions options;
    options.columns =
        korvel::parse_column_choice("date=1,home=Home,guest=3,home_score=G,guest_score=5,overtime=6", error);
    for (const korvel::ImportShape shape : {korvel::ImportShape::football_csv, korvel::ImportShape::json,
                                            korvel::ImportShape::columns, korvel::ImportShape::korvel}) {
        korvel::ImportPlan plan;
        plan.files = {"fuzz", "copy"};
        options.month_first = size % 2 == 0;
        korvel::read_results_text(text, shape, 0, options, plan);
        korvel::check_import_plan(plan);
        korvel::take_each_game_once(plan);
        korvel::check_import_plan(plan);
        if (!plan.ok()) continue;
        // The same file given twice: every game of the second copy is one of the first.
        const std::uint64_t games = plan.games;
        korvel::read_results_text(text, shape, 1, options, plan);
        korvel::order_files_by_first_date(plan);
        korvel::take_each_game_once(plan);
        korvel::check_import_plan(plan);
        if (plan.ok() && plan.games != games) __builtin_trap();
    }
    korvel::find_shape(text, {});
    return 0;
}
