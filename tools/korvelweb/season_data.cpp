#include "tools/korvelweb/season_data.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "common/team_list.h"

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

}  // namespace

SeasonData read_season(const std::filesystem::path& folder) {
    SeasonData season;
    season.places = read_places(folder / "teamlist.lst");

    // Places of one name share their games; a game goes to its home name and, when the
    // guest is another name, to the guest name, as one team's listing takes it.
    std::unordered_map<std::string_view, std::size_t> list_of_name;
    std::vector<std::vector<TeamGame>> games_of_name;
    std::vector<std::size_t> place_list(season.places.size());
    for (std::size_t i = 0; i < season.places.size(); ++i) {
        const auto [found, added] = list_of_name.emplace(season.places[i].name, games_of_name.size());
        if (added) games_of_name.emplace_back();
        place_list[i] = found->second;
    }

    // The list entry of a name number, looked up once per name.
    constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);
    constexpr std::size_t NOT_LOOKED_UP = static_cast<std::size_t>(-2);
    std::vector<std::size_t> list_of_number;
    auto list_of = [&](std::uint32_t number) {
        if (list_of_number.size() <= number) list_of_number.resize(number + 1, NOT_LOOKED_UP);
        if (list_of_number[number] == NOT_LOOKED_UP) {
            const auto found = list_of_name.find(season.names.name(number));
            list_of_number[number] = found == list_of_name.end() ? NOT_LISTED : found->second;
        }
        return list_of_number[number];
    };

    ResultsFile file;
    results_open(file, folder / "results.kln");
    season.stray_bytes = file.stray_bytes();
    StandingsTally tally(season.places);
    std::optional<std::int8_t> first_month;
    DayRecord record;
    while (!results_at_end(file)) {
        results_read_next(file, record);
        if (record.is_sentinel()) continue;
        if (!first_month) first_month = record.month;
        tally.count_day(record);
        SeasonDay day;
        day.day = record.day;
        day.month = record.month;
        day.games.reserve(GAMES_PER_DAY);
        for (const GameSlot& slot : record.games) {
            if (slot.is_empty()) continue;
            SeasonGame game;
            game.home = season.names.number_of(slot.home.view());
            game.guest = season.names.number_of(slot.guest.view());
            game.home_score = slot.home_score;
            game.guest_score = slot.guest_score;
            game.overtime = slot.overtime;
            day.games.push_back(game);
        }
        season.games += day.games.size();
        season.days.push_back(std::move(day));
    }
    results_close(file);

    season.order = SeasonOrder(first_month);
    const SeasonOrder& order = season.order;
    const auto before = [&order](const SeasonDay& a, const SeasonDay& b) {
        return order.before(a.day, a.month, b.day, b.month);
    };
    if (!std::is_sorted(season.days.begin(), season.days.end(), before))
        std::stable_sort(season.days.begin(), season.days.end(), before);
    // Each team's games in season order: the days in that order, each day's games in slot
    // order, which is what sorting the games as the one-team listing collects them gives.
    std::vector<std::vector<std::uint32_t>> numbers_of_name(games_of_name.size());
    std::uint32_t game_number = 0;
    for (const SeasonDay& day : season.days) {
        for (const SeasonGame& game : day.games) {
            const std::uint32_t number = game_number++;
            TeamGame entry;
            entry.slot = {game.home, game.guest, game.home_score, game.guest_score, game.overtime};
            entry.day = day.day;
            entry.month = day.month;
            const std::size_t home_list = list_of(game.home);
            if (home_list != NOT_LISTED) {
                games_of_name[home_list].push_back(entry);
                numbers_of_name[home_list].push_back(number);
            }
            if (game.guest == game.home) continue;
            entry.team_home = false;
            const std::size_t guest_list = list_of(game.guest);
            if (guest_list != NOT_LISTED) {
                games_of_name[guest_list].push_back(entry);
                numbers_of_name[guest_list].push_back(number);
            }
        }
    }
    season.team_games.reserve(season.places.size());
    // A name listed once (the usual case) hands its games over; a name listed twice has them copied.
    std::vector<std::size_t> places_of_list(games_of_name.size(), 0);
    for (std::size_t list : place_list) ++places_of_list[list];
    for (std::size_t i = 0; i < season.places.size(); ++i) {
        std::vector<TeamGame>& games = games_of_name[place_list[i]];
        std::vector<std::uint32_t>& numbers = numbers_of_name[place_list[i]];
        if (--places_of_list[place_list[i]] == 0) {
            season.team_games.push_back(std::move(games));
            season.team_game_numbers.push_back(std::move(numbers));
        } else {
            season.team_games.push_back(games);
            season.team_game_numbers.push_back(numbers);
        }
    }
    return season;
}

}  // namespace korvel
