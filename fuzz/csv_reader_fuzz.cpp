// Fuzz target for the CSV reader of korvelcsv and the row checks behind it. Every input
// must be read to its end without a fault; every row read without a problem must read back
// the same after the writer has written it; the checks must never keep more than the
// problems they show, nor days when there are problems.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "fuzz/import_plan_checks.h"
#include "import/csv.h"
#include "import/korvel_csv_shape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    korvel::CsvReader reader(text);
    korvel::CsvRow row;
    std::size_t last_line = 0;
    while (reader.next(row)) {
        if (row.fields.empty() || row.line < last_line) __builtin_trap();
        last_line = row.line;
        if (row.problem) continue;
        std::vector<std::string_view> fields(row.fields.begin(), row.fields.end());
        // After a first empty line, so that a byte order mark that opens a field stays text.
        const std::string written = "\r\n" + korvel::csv_row(fields);
        korvel::CsvReader again(written);
        korvel::CsvRow back;
        if (!again.next(back) || !again.next(back) || back.problem || back.fields != row.fields || again.next(back))
            __builtin_trap();
    }

    const std::unordered_set<std::string> teams = {"Harbour Hawks", "Pine Lynx", "", "A,B"};
    korvel::ImportPlan plan;
    plan.files.emplace_back();
    korvel::read_korvel_csv(text, 0, plan, &teams);
    korvel::check_import_plan(plan);
    return 0;
}
