#include "tools/korvelweb/season_data.h"

#include <algorithm>
#include <utility>

#include "common/season_folder.h"
#include "season/fixture_takeoff.h"

namespace korvel {

namespace {

// Every day but the sentinel, each day's used slots in slot order, the days in season order.
void read_days(const std::filesystem::path& path, SeasonData& season) {
    ResultsFile file;
    file.open(path);
    season.stray_bytes = file.lasting_stray_bytes();
    if (file.record_count() > PAGE_DAYS_MAX) throw SeasonTooLarge(file.record_count());
    static_cast<SeasonGames&>(season) = read_season_games(file, GameFilter::every_game());
    file.close();
    season.put_in_season_order();
}

// The last day of each date that has games, in season order: the game days of the race
// (days of one date stand together once the days are in season order).
std::vector<std::size_t> game_day_ends(const std::vector<SeasonDay>& days) {
    std::vector<std::size_t> ends;
    bool games = false;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const SeasonDay& day = days[i];
        games = games || day.game_count != 0;
        const bool date_goes_on = i + 1 < days.size() && days[i + 1].day == day.day && days[i + 1].month == day.month;
        if (date_goes_on) continue;
        if (games) ends.push_back(i);
        games = false;
    }
    return ends;
}

// What the page shows of a team besides its counters, for one side of a game it counts for.
void count_team_side(TeamSeason& team, std::uint32_t game, bool home, std::int16_t own, std::int16_t other,
                     bool overtime) {
    add_game_to_stats(team.stats, own, other);
    team.sides.count(home, own, other, overtime);
    team.games.push_back(game);
}

// The group of the places of each name number (PlaceGroups::NONE for a name not listed);
// each group's team keeps the number of its name, and room for its games, counted first:
// a team of a long season has thousands.
std::vector<std::uint32_t> groups_of_names(const SeasonData& season, const PlaceGroups& groups,
                                           std::vector<TeamSeason>& teams) {
    std::vector<std::uint32_t> group_of_name(season.names.size());
    for (std::uint32_t n = 0; n < season.names.size(); ++n) {
        group_of_name[n] = groups.group_of(season.names.name(n));
        if (group_of_name[n] != PlaceGroups::NONE) teams[group_of_name[n]].name = n;
    }
    std::vector<std::size_t> count(teams.size(), 0);
    for (const SeasonGame& game : season.games) {
        for_each_counted_side(group_of_name[game.home()], group_of_name[game.guest()],
                              [&count](std::uint32_t group, bool) { ++count[group]; });
    }
    for (std::size_t t = 0; t < teams.size(); ++t) teams[t].games.reserve(count[t]);
    return group_of_name;
}

// The number of the first place of each group.
std::vector<std::uint32_t> first_places(const PlaceGroups& groups, std::size_t places) {
    std::vector<std::uint32_t> first(groups.size(), 0);
    for (std::size_t i = places; i-- > 0;) first[groups.group_of_place(i)] = static_cast<std::uint32_t>(i);
    return first;
}

// Places that carry one name share their team: the last of them takes it over, the others
// have it copied.
void hand_over_teams(SeasonData& season, const PlaceGroups& groups, std::vector<TeamSeason>& teams) {
    std::vector<std::size_t> places_left(teams.size(), 0);
    for (std::size_t i = 0; i < season.places.size(); ++i) ++places_left[groups.group_of_place(i)];
    season.teams.reserve(season.places.size());
    for (std::size_t i = 0; i < season.places.size(); ++i) {
        TeamSeason& team = teams[groups.group_of_place(i)];
        if (--places_left[groups.group_of_place(i)] == 0) season.teams.push_back(std::move(team));
        else season.teams.push_back(team);
    }
}

// One pass over the games in season order tallies everything the page shows of a place,
// by the one rule of the tables: the places' counters as korvel2's table tallies them,
// the race's points, the statistics as its one-team listing counts them and the home
// and away records.
void tally_places(SeasonData& season) {
    StandingsTally tally(season.places);
    const PlaceGroups& groups = tally.groups();
    std::vector<TeamSeason> teams(groups.size());
    const std::vector<std::uint32_t> group_of_name = groups_of_names(season, groups, teams);
    const std::vector<std::size_t> ends = game_day_ends(season.days);
    season.game_days = ends.size();
    for (const std::size_t sample : race_samples(ends.size(), race_points_max(season.places.size())))
        season.race_days.push_back(ends[sample]);
    const std::vector<std::uint32_t> first_place = first_places(groups, season.places.size());
    const bool keep_games = reads_games(*season.league.rules);
    std::size_t next_point = 0;
    for (std::size_t d = 0; d < season.days.size(); ++d) {
        const SeasonDay& day = season.days[d];
        for (std::uint32_t g = day.first_game; g < day.first_game + day.game_count; ++g) {
            const SeasonGame& game = season.games[g];
            const std::uint32_t home = group_of_name[game.home()], guest = group_of_name[game.guest()];
            tally.count(home, guest, game.home_score, game.guest_score, game.is_overtime(),
                        [&](std::uint32_t group, bool home_side, std::int16_t own, std::int16_t other) {
                            count_team_side(teams[group], g, home_side, own, other, game.is_overtime());
                        });
            if (keep_games && home != PlaceGroups::NONE && guest != PlaceGroups::NONE && home != guest)
                season.league_games.push_back(
                    {first_place[home], first_place[guest], game.home_score, game.guest_score, game.is_overtime()});
        }
        if (next_point == season.race_days.size() || season.race_days[next_point] != d) continue;
        season.race_games.push_back(season.league_games.size());
        std::vector<TeamStanding>& point = season.race.emplace_back(season.places.size());
        for (std::size_t i = 0; i < point.size(); ++i) point[i] = tally.counters(groups.group_of_place(i));
        ++next_point;
    }
    tally.put_into(season.places);
    hand_over_teams(season, groups, teams);
}

}  // namespace

std::size_t race_points_max(std::size_t places) {
    if (places <= RACE_FULL_PLACES) return RACE_POINTS_MAX;
    return std::max<std::size_t>(2, RACE_POINTS_MAX * RACE_FULL_PLACES / places);
}

std::vector<std::size_t> race_samples(std::size_t days, std::size_t max_points) {
    std::vector<std::size_t> samples;
    if (days <= max_points || max_points < 2) {
        for (std::size_t i = 0; i < days; ++i) samples.push_back(i);
        return samples;
    }
    for (std::size_t i = 0; i < max_points; ++i) samples.push_back(i * (days - 1) / (max_points - 1));
    return samples;
}

SeasonData read_season(const std::filesystem::path& folder) {
    SeasonData season;
    season.places = TeamListPlaces(folder / TEAM_LIST_FILE).places();
    season.facts = read_season_facts(SeasonFolder(folder));
    season.league = season_league(season.facts);
    read_days(folder / RESULTS_FILE, season);
    tally_places(season);
    // A fixture of a name the list does not hold, or of a team against itself, is no game
    // of the table: left out, as korvelforecast leaves it out, and counted to be told.
    const PlaceGroups groups(season.places);
    for (Fixture& fixture : settled_fixtures(SeasonFolder(folder))) {
        const std::uint32_t home = groups.group_of(fixture.home), guest = groups.group_of(fixture.guest);
        if (home == PlaceGroups::NONE || guest == PlaceGroups::NONE || home == guest) ++season.fixtures_left_out;
        else season.fixtures.push_back(std::move(fixture));
    }
    return season;
}

}  // namespace korvel
