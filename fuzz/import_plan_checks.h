// What every plan of imported games must hold, whatever the file: no more problems kept
// than shown and counted, no days once there is a problem, days of 1 to 16 games whose
// records hold exactly those games, names of the plan's table that may be stored.
#pragma once

#include "common/results_file.h"
#include "import/import_plan.h"

namespace korvel {

inline void check_import_plan(const ImportPlan& plan) {
    if (plan.problems.size() > SHOWN_PROBLEMS || plan.problems.size() > plan.problem_count) __builtin_trap();
    if (!plan.ok() && !plan.days.empty()) __builtin_trap();
    std::uint64_t games = 0;
    for (const ImportedDay& day : plan.days) {
        if (day.games.empty() || day.games.size() > static_cast<std::size_t>(GAMES_PER_DAY)) __builtin_trap();
        if (!may_store_date(day.day, day.month)) __builtin_trap();
        for (const ImportedGame& imported : day.games) {
            const SeasonGame& game = imported.game;
            if (game.home() >= plan.names.size() || game.guest() >= plan.names.size()) __builtin_trap();
            // Every shape refuses a name that teamlist.lst would give back as other names.
            if (!may_store_name(plan.names.name(game.home())) || !may_store_name(plan.names.name(game.guest())))
                __builtin_trap();
            if (!may_store_home_score(game.home_score)) __builtin_trap();
            if (game.day != day.day || game.month != day.month) __builtin_trap();
        }
        games += day.games.size();
        const DayRecord record = imported_record(day, plan.names);
        int used = 0;
        for (const GameSlot& slot : record.games) used += slot.is_empty() ? 0 : 1;
        if (used != static_cast<int>(day.games.size())) __builtin_trap();
    }
    if (games != plan.games) __builtin_trap();
}

}  // namespace korvel
