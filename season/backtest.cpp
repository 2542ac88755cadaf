/*
 * Replays completed seasons to score forecasts made partway through against the final order. For
 * each matchday, run_backtest cuts the seasons that are long enough, and score_cut fits a model to
 * the games before the cut, simulates the rest and scores the chances of each place. A second
 * model from league_rates and the table as it stands at the cut are scored the same way for
 * comparison.
 */
#include "season/backtest.h"

#include "season/run_in.h"

namespace korvel {

namespace {

// Each game is counted twice, once from each side with the scores swapped. Places keep the team
// numbers as indexes, so a team without a game still has its row.
std::vector<TeamStanding> standings_of(const CompletedSeason& season, std::size_t games) {
    std::vector<TeamStanding> places(season.teams.size());
    for (std::size_t t = 0; t < places.size(); ++t) places[t].name = season.teams[t];
    for (std::size_t i = 0; i < games; ++i) {
        const ScoredGame& game = season.games[i];
        count_result(game.home_score, game.guest_score, game.overtime, places[game.home]);
        count_result(game.guest_score, game.home_score, game.overtime, places[game.guest]);
    }
    return places;
}

// Each team's position (from 0) in the rules' order after the first `games` games.
std::vector<std::uint32_t> positions_after(const CompletedSeason& season, std::size_t games, const LeagueRules& rules) {
    const std::vector<ScoredGame> played(season.games.begin(),
                                         season.games.begin() + static_cast<std::ptrdiff_t>(games));
    const LeagueTable table = rank_league(rules, standings_of(season, games), {}, played);
    std::vector<std::uint32_t> position(season.teams.size());
    // Turns places into teams around to teams into places: the order {2, 0, 1} gives the positions
    // {1, 2, 0}.
    for (std::uint32_t p = 0; p < table.order.size(); ++p) position[table.order[p]] = p;
    return position;
}

RunInChances simulate_with(const MatchModel& model, const CompletedSeason& season, std::size_t cut,
                           const LeagueRules& rules, const BacktestOptions& options) {
    std::vector<ScoredGame> played(season.games.begin(), season.games.begin() + static_cast<std::ptrdiff_t>(cut));
    RunInSetup setup{standings_of(season, cut), {}, {}, rank_by_rules(rules, {}, played)};
    // Only the pairings of the later games are passed on; their scores stay out of the forecast.
    for (std::size_t i = cut; i < season.games.size(); ++i)
        setup.remaining.push_back({season.games[i].home, season.games[i].guest});
    return simulate_run_ins(model, setup, {options.runs, options.seed, options.threads, true});
}

void score_cut(const CompletedSeason& season, std::size_t cut, const LeagueRules& rules, const BacktestOptions& options,
               BacktestCut& result) {
    const std::size_t teams = season.teams.size();
    const std::vector<std::uint32_t> final_place = positions_after(season, season.games.size(), rules);
    const std::vector<std::uint32_t> zones = backtest_zone_lines(teams, rules);
    const std::span<const ScoredGame> played(season.games.data(), cut);

    const MatchModel model(rules.kind, teams, played);
    result.model.add(score_forecast(simulate_with(model, season, cut, rules, options).place, final_place, zones));
    const MatchModel even = MatchModel::league_rates(rules.kind, teams, played);
    result.even.add(score_forecast(simulate_with(even, season, cut, rules, options).place, final_place, zones));

    // One row per team, one column per place, with the whole chance on today's place: among 4
    // teams, team 2 in position 1 sets element 2 * 4 + 1 = 9.
    std::vector<double> as_it_stands(teams * teams, 0.0);
    const std::vector<std::uint32_t> today = positions_after(season, cut, rules);
    for (std::size_t t = 0; t < teams; ++t) as_it_stands[t * teams + today[t]] = 1.0;
    result.table.add(score_forecast(as_it_stands, final_place, zones));
    ++result.seasons;
}

}  // namespace

std::vector<std::uint32_t> backtest_zone_lines(std::size_t teams, const LeagueRules& rules) {
    const auto relegated = static_cast<std::size_t>(rules.relegated > 0 ? rules.relegated : 3);
    std::vector<std::uint32_t> lines{1};
    if (teams > 4) lines.push_back(4);
    if (teams > relegated + 4) lines.push_back(static_cast<std::uint32_t>(teams - relegated));
    return lines;
}

std::vector<BacktestCut> run_backtest(const std::vector<CompletedSeason>& seasons, const BacktestOptions& options) {
    const LeagueRules& rules = options.rules ? *options.rules : kind_rules(TableKind::football);
    std::vector<BacktestCut> cuts;
    for (const int matchday : options.matchdays) {
        BacktestCut cut;
        cut.matchday = matchday;
        for (const CompletedSeason& season : seasons) {
            // A matchday is half as many games as teams: with 20 teams, matchday 5 cuts after 50
            // games in stored order.
            const std::size_t games = static_cast<std::size_t>(matchday) * (season.teams.size() / 2);
            // At least one game must lie on each side of the cut; this also keeps score_cut within
            // the season's games.
            if (matchday <= 0 || games >= season.games.size()) continue;
            score_cut(season, games, rules, options, cut);
        }
        // Added even when every season was skipped, so the results match the requested matchdays
        // one to one.
        cuts.push_back(std::move(cut));
    }
    return cuts;
}

}  // namespace korvel
