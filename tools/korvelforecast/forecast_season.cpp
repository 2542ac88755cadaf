/*
 * Reads a season folder into one ForecastSeason and derives from it what the table and the proofs
 * take. read_forecast_season goes from the listed teams to the results, the league's facts and
 * last the games still to play; the order counts, as later steps use the teams and the tally of
 * earlier ones. A team's index in season.teams is its number in played, fixtures, games and
 * points. The functions after it leave the season unchanged and work out their answers anew on
 * each call.
 */
#include "tools/korvelforecast/forecast_season.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "common/results_file.h"
#include "common/season_folder.h"
#include "season/fixture_takeoff.h"
#include "season/fixtures.h"
#include "season/league_proofs.h"
#include "season/name_table.h"
#include "season/run_in.h"
#include "season/season_games.h"

namespace korvel {

namespace {

// teamlist.lst's places, a name listed twice kept once (its first place).
std::vector<TeamStanding> listed_teams(const std::filesystem::path& team_list) {
    TeamListPlaces list(team_list);
    std::vector<TeamStanding> teams;
    NameTable seen;
    for (TeamStanding& place : list.places()) {
        // seen grows by one on a new name and keeps its size on a repeat, which is how a second
        // listing is told and dropped.
        const std::uint32_t before = seen.size();
        seen.number_of(place.name);
        if (seen.size() != before) teams.push_back(std::move(place));
    }
    return teams;
}

// The fixtures of listed teams, cancelled ones kept for the listing only, in season order.
void place_fixtures(const std::vector<Fixture>& fixtures, const PlaceGroups& groups, const SeasonGames& games,
                    ForecastSeason& season) {
    // Becomes the latest day that has a game, by the season's own order, since a day and month
    // carry no year. With no game played it stays empty and no fixture is overdue.
    std::optional<RecordDate> last_day;
    for (const SeasonDay& day : games.days) {
        if (day.game_count == 0) continue;
        if (!last_day || games.order.before(last_day->day, last_day->month, day.day, day.month)) {
            last_day = RecordDate{day.day, day.month};
        }
    }
    for (const Fixture& fixture : fixtures) {
        const std::uint32_t home = groups.group_of(fixture.home), guest = groups.group_of(fixture.guest);
        // A fixture of a team against itself is counted here with the unlisted ones and goes into
        // neither list.
        if (home == PlaceGroups::NONE || guest == PlaceGroups::NONE || home == guest) {
            ++season.unlisted_fixtures;
            continue;
        }
        const bool overdue = last_day && is_overdue(fixture, *last_day, games.order);
        season.fixtures.push_back({fixture.day, fixture.month, home, guest, fixture.status, overdue});
    }
    std::stable_sort(season.fixtures.begin(), season.fixtures.end(),
                     [&games](const ForecastFixture& a, const ForecastFixture& b) {
                         // Undated fixtures go last. Two of them compare as equal, and the stable
                         // sort keeps them in the order they came in.
                         if (a.month == 0 || b.month == 0) return a.month != 0 && b.month == 0;
                         return games.order.before(a.day, a.month, b.day, b.month);
                     });
    // Done after the sort, so games follows the order of fixtures with the cancelled ones left
    // out. The counts and proofs work on games, the listing on fixtures.
    for (const ForecastFixture& fixture : season.fixtures) {
        if (fixture.status != FixtureStatus::cancelled) season.games.push_back({fixture.home, fixture.guest});
    }
}

}  // namespace

ForecastSeason read_forecast_season(const std::filesystem::path& folder, TableKind kind, RestSource source) {
    const SeasonFolder season_folder(folder);
    ForecastSeason season;
    season.kind = kind;
    season.teams = listed_teams(season_folder.team_list_path());
    ResultsFile file;
    file.open(season_folder.results_path());
    season.stray_bytes = file.stray_bytes();
    const SeasonGames games = read_season_games(file, GameFilter::every_game());
    file.close();
    StandingsTally tally(season.teams);
    std::vector<GameIdentity> played;
    games.for_each_game([&](const StoredGame& game) {
        const std::uint32_t home = tally.groups().group_of(game.home), guest = tally.groups().group_of(game.guest);
        tally.count(home, guest, game.home_score, game.guest_score, game.overtime == OVERTIME_MARK);
        // The tally is handed every stored game, but played and games_played take just those
        // between two different listed teams, whose numbers can index season.teams.
        if (home == PlaceGroups::NONE || guest == PlaceGroups::NONE || home == guest) return;
        played.push_back({game.day, game.month, std::string(game.home), std::string(game.guest)});
        season.played.push_back({home, guest, game.home_score, game.guest_score, game.overtime == OVERTIME_MARK});
        ++season.games_played;
    });
    tally.put_into(season.teams);
    season.facts = read_season_facts(season_folder);
    season.league = season_league(season.facts);
    season.adjustments = place_adjustments(season.facts, season.league, kind, season.teams);
    // An existing fixture list wins over a double round robin asked for; the branches below are
    // reached without one.
    if (fixture_list_exists(season_folder.file(FIXTURE_FILE))) {
        season.rest = ForecastSeason::Rest::fixture_list;
        // As the next run that stores a game leaves the list: a fixture whose game a crash left
        // stored but not yet taken off is not played twice.
        place_fixtures(settled_fixtures(season_folder), tally.groups(), games, season);
    } else if (source == RestSource::double_round_robin && season.teams.size() > DOUBLE_SCHEDULE_TEAMS_MAX) {
        // No games are made here, so the caller has to look at this flag, or the season would seem
        // to have none left.
        season.schedule_too_large = true;
    } else if (source == RestSource::double_round_robin) {
        season.rest = ForecastSeason::Rest::double_round_robin;
        std::vector<std::string> names;
        for (const TeamStanding& team : season.teams) names.push_back(team.name);
        place_fixtures(double_round_robin_rest(names, played), tally.groups(), games, season);
    }
    return season;
}

LeagueTable forecast_table(const ForecastSeason& season) {
    return rank_league(season.rules(), season.teams, season.adjustments, season.played);
}

std::vector<std::uint32_t> forecast_order(const ForecastSeason& season) { return forecast_table(season).order; }

SeasonRest season_rest(const ForecastSeason& season) {
    SeasonRest rest;
    for (std::uint32_t t = 0; t < season.teams.size(); ++t)
        rest.points.push_back(table_points(season.kind, season.teams[t]) + season.adjustment(t));
    rest.games = season.games;
    rest.rule = points_rule(season.kind);
    // rest.games is an input here, so it has to be filled before this call.
    rest.level_order = league_level_order(season.rules(), season.teams, season.adjustments, season.played, rest.games);
    return rest;
}

std::vector<std::uint32_t> games_left_of(const ForecastSeason& season) {
    return games_left_of_teams(season.teams.size(), season.games);
}

}  // namespace korvel
