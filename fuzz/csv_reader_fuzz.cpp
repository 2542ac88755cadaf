// Fuzz target for the CSV reader of korvelcsv and the row checks behind it. Every input
// must be read to its end without a fault; every row read without a problem must read back
// the same after the writer has written it; the checks must never keep more than the
// problems they show, nor days when there are problems.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/korvelcsv/csv.h"
#include "tools/korvelcsv/season_csv.h"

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

    const std::vector<std::string> teams = {"Harbour Hawks", "Pine Lynx", "", "A,B"};
    const korvel::ImportPlan plan = korvel::plan_import(text, teams);
    if (plan.problems.size() > korvel::SHOWN_PROBLEMS || plan.problems.size() > plan.problem_count) __builtin_trap();
    if (!plan.ok() && !plan.days.empty()) __builtin_trap();
    for (const korvel::ImportedDay& day : plan.days) {
        if (day.games.empty() || day.games.size() > static_cast<std::size_t>(korvel::GAMES_PER_DAY)) __builtin_trap();
        const korvel::DayRecord record = day.to_record();
        int used = 0;
        for (const korvel::GameSlot& slot : record.games) used += slot.is_empty() ? 0 : 1;
        if (used != static_cast<int>(day.games.size())) __builtin_trap();
    }
    return 0;
}
