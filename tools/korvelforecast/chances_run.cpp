/*
 * Builds the report that the chances are shown from: it copies names, points, places and remaining
 * games out of the season and its table rows, then fits a model to the played games and simulates
 * the rest. In the report, names, points and ranges go by team number, while order and places go
 * by table row.
 */
#include "tools/korvelforecast/chances_run.h"

#include "season/league_rules.h"
#include "season/table_kind.h"

namespace korvel {

std::vector<std::uint32_t> chance_zone_lines(const ForecastSeason& season, const Zones& zones) {
    const auto teams = static_cast<std::uint32_t>(season.teams.size());
    std::vector<std::uint32_t> lines;
    for (const std::uint32_t line : zones.last_places)
        if (line > 1 && line < teams) lines.push_back(line);
    // The default depends on what was asked for, not on what was kept, so a request whose lines
    // were all dropped stays empty. With 18 teams it gives 4 and 15.
    if (zones.last_places.empty() && season.kind == TableKind::football && teams >= 10) lines = {4, teams - 3};
    return lines;
}

ChancesReport season_chances(const ForecastSeason& season, const std::vector<ForecastRow>& rows, const Zones& zones,
                             const ChanceOptions& options) {
    const std::size_t teams = season.teams.size();
    ChancesReport report;
    report.kind = season.kind;
    // Sized first because the rows below come in table order but fill it by team number.
    report.ranges.resize(teams);
    for (std::uint32_t t = 0; t < teams; ++t) {
        report.names.push_back(season.teams[t].name);
        report.points.push_back(table_points(season.kind, season.teams[t]) + season.adjustment(t));
    }
    for (const ForecastRow& row : rows) {
        report.order.push_back(row.team);
        report.places.push_back(row.place);
        report.ranges[row.team] = row.range;
    }
    report.zone_lines = chance_zone_lines(season, zones);
    for (const RemainingGame& game : season.games) report.remaining.push_back({game.home, game.guest});
    // The games to play are the fixtures not cancelled, in their order.
    for (const ForecastFixture& fixture : season.fixtures) {
        if (fixture.status == FixtureStatus::cancelled) continue;
        report.dates.push_back(fixture.month == 0 ? ""
                                                  : std::to_string(fixture.day) + "." + std::to_string(fixture.month));
    }
    // Dates and games are matched by index. If their numbers differ, every date is blanked, as a
    // date could otherwise stand beside the wrong game.
    if (report.dates.size() != report.remaining.size()) report.dates.assign(report.remaining.size(), "");
    report.games_played = season.played.size();
    report.seed = options.seed;

    const MatchModel model(season.kind, teams, season.played);
    // The run-ins are ranked as the table is: season.cfg's league, its adjustments counted.
    const RunInSetup setup{season.teams, season.adjustments, report.remaining,
                           rank_by_rules(season.rules(), season.adjustments, season.played)};
    // The run-ins get report.remaining itself, since the view looks up a game's chances by its
    // index in that list.
    report.chances = simulate_run_ins(model, setup, {options.runs, options.seed, options.threads, true});
    return report;
}

}  // namespace korvel
