/*
 * Reads one season file through the importer: its shape is found, its rows go into an ImportPlan
 * as file 0, and when the plan is ok its names and games are copied out. A text of no known shape
 * or a plan with problems ends in an exception.
 */
#include "import/completed_season.h"

#include <stdexcept>

#include "import/results_source.h"

namespace korvel {

CompletedSeason read_completed_season(const std::filesystem::path& path) {
    ImportPlan plan;
    plan.files.push_back(path.filename().string());
    const std::string text = read_results_source(path, plan.files[0]);
    const ImportOptions options;
    const std::optional<ImportShape> shape = find_shape(text, options);
    if (!shape) throw std::runtime_error(plan.files[0] + " " + expected_shapes_text());
    read_results_text(text, *shape, 0, options, plan);
    if (!plan.ok()) throw std::runtime_error(plan.problems.empty() ? plan.files[0] : plan.problems.front());
    CompletedSeason season;
    season.name = plan.files[0];
    // Teams go in by their number in plan.names, so the home() and guest() numbers copied below
    // index season.teams.
    for (std::uint32_t i = 0; i < plan.names.size(); ++i) season.teams.emplace_back(plan.names.name(i));
    for (const ImportedDay& day : plan.days)
        for (const ImportedGame& imported : day.games) {
            const SeasonGame& game = imported.game;
            season.games.push_back({game.home(), game.guest(), game.home_score, game.guest_score, game.is_overtime()});
        }
    return season;
}

}  // namespace korvel
