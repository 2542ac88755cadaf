#include "tools/korvelweb/season_data.h"

#include <string_view>
#include <unordered_map>

#include "common/team_list.h"
#include "season/classify.h"

namespace korvel {

namespace {

std::vector<TeamStanding> read_places(const std::filesystem::path& path) {
    TextLineReader list(path);
    std::string line;
    std::int16_t count = 0;
    if (list.next_line(line)) count = parse_team_count(line).value_or(0);
    std::vector<TeamStanding> places(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (TeamStanding& place : places) {
        if (!list.next_line(place.name)) place.name.clear();
    }
    return places;
}

// Every day but the sentinel, each day's used slots in slot order, the days in season order.
void read_days(const std::filesystem::path& path, SeasonData& season) {
    ResultsFile file;
    file.open(path);
    season.stray_bytes = file.stray_bytes();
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

// What is tallied for each name of the team list: its places share it.
struct NameTally {
    TeamStanding counters;
    TeamSeason team;
};

void count_side(NameTally& tally, std::uint32_t game, std::int16_t own, std::int16_t other, bool overtime,
                bool home) {
    count_result(own, other, overtime, tally.counters);
    add_game_to_stats(tally.team.stats, own, other);
    const ResultFlags flags = classify_result(own, other);
    std::array<std::int64_t, 3>& side = home ? tally.team.home : tally.team.away;
    side[0] += flags.win;
    side[1] += flags.loss;
    side[2] += flags.draw;
    tally.team.games.push_back(game);
}

// One pass over the games in season order tallies everything the page shows of a place:
// a game goes to its home name's places and, when the guest is another name, to the guest
// name's, as the tables and the one-team listing take it. The places' counters are as
// korvel2's table tallies them; the statistics as its one-team listing counts them.
void tally_teams(SeasonData& season) {
    std::unordered_map<std::string_view, std::size_t> tally_of_name;
    std::vector<std::size_t> tally_of_place(season.places.size());
    for (std::size_t i = 0; i < season.places.size(); ++i)
        tally_of_place[i] = tally_of_name.emplace(season.places[i].name, tally_of_name.size()).first->second;
    constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);
    std::vector<NameTally> tallies(tally_of_name.size());
    std::vector<std::size_t> tally_of_number(season.names.size(), NOT_LISTED);
    for (std::uint32_t n = 0; n < season.names.size(); ++n) {
        const auto found = tally_of_name.find(season.names.name(n));
        if (found == tally_of_name.end()) continue;
        tally_of_number[n] = found->second;
        tallies[found->second].team.name = n;
    }
    // Each name's room for its games, counted first: a team of a long season has thousands.
    std::vector<std::size_t> count(tallies.size(), 0);
    for (const SeasonGame& game : season.games) {
        if (tally_of_number[game.home()] != NOT_LISTED) ++count[tally_of_number[game.home()]];
        if (game.guest() != game.home() && tally_of_number[game.guest()] != NOT_LISTED)
            ++count[tally_of_number[game.guest()]];
    }
    for (std::size_t t = 0; t < tallies.size(); ++t) tallies[t].team.games.reserve(count[t]);
    const std::vector<std::size_t> ends = game_day_ends(season.days);
    season.game_days = ends.size();
    for (const std::size_t sample : race_samples(ends.size())) season.race_days.push_back(ends[sample]);
    std::size_t next_point = 0;
    for (std::size_t d = 0; d < season.days.size(); ++d) {
        const SeasonDay& day = season.days[d];
        for (std::uint32_t g = day.first_game; g < day.first_game + day.game_count; ++g) {
            const SeasonGame& game = season.games[g];
            const bool overtime = game.is_overtime();
            const std::size_t home = tally_of_number[game.home()];
            if (home != NOT_LISTED) count_side(tallies[home], g, game.home_score, game.guest_score, overtime, true);
            if (game.guest() == game.home()) continue;
            const std::size_t guest = tally_of_number[game.guest()];
            if (guest != NOT_LISTED) count_side(tallies[guest], g, game.guest_score, game.home_score, overtime, false);
        }
        if (next_point == season.race_days.size() || season.race_days[next_point] != d) continue;
        std::vector<TeamStanding>& point = season.race.emplace_back(season.places.size());
        for (std::size_t i = 0; i < point.size(); ++i) point[i] = tallies[tally_of_place[i]].counters;
        ++next_point;
    }
    // A name listed once (the usual case) hands its games over; a name listed twice has them copied.
    std::vector<std::size_t> places_left(tallies.size(), 0);
    for (std::size_t t : tally_of_place) ++places_left[t];
    season.teams.reserve(season.places.size());
    for (std::size_t i = 0; i < season.places.size(); ++i) {
        NameTally& tally = tallies[tally_of_place[i]];
        TeamStanding& place = season.places[i];
        std::string name = std::move(place.name);
        place = tally.counters;
        place.name = std::move(name);
        if (--places_left[tally_of_place[i]] == 0) season.teams.push_back(std::move(tally.team));
        else season.teams.push_back(tally.team);
    }
}

}  // namespace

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
    season.places = read_places(folder / "teamlist.lst");
    read_days(folder / "results.kln", season);
    tally_teams(season);
    return season;
}

}  // namespace korvel
