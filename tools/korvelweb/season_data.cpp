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

// Places of one name share their games; a game goes to its home name and, when the
// guest is another name, to the guest name, as one team's listing takes it.
class NameLists {
public:
    explicit NameLists(const SeasonData& season) : season_(season), list_of_place_(season.places.size()) {
        for (std::size_t i = 0; i < season.places.size(); ++i) {
            const auto [found, added] = list_of_name_.emplace(season.places[i].name, places_of_list_.size());
            if (added) places_of_list_.emplace_back();
            list_of_place_[i] = found->second;
            places_of_list_[found->second].push_back(i);
        }
    }

    static constexpr std::size_t NOT_LISTED = static_cast<std::size_t>(-1);

    std::size_t count() const { return places_of_list_.size(); }
    std::size_t list_of_place(std::size_t place) const { return list_of_place_[place]; }
    const std::vector<std::size_t>& places_of(std::size_t list) const { return places_of_list_[list]; }

    // The list of a name number, looked up once per name.
    std::size_t list_of(std::uint32_t number) {
        if (list_of_number_.size() <= number) list_of_number_.resize(number + 1, NOT_LOOKED_UP);
        if (list_of_number_[number] == NOT_LOOKED_UP) {
            const auto found = list_of_name_.find(season_.names.name(number));
            list_of_number_[number] = found == list_of_name_.end() ? NOT_LISTED : found->second;
        }
        return list_of_number_[number];
    }

private:
    static constexpr std::size_t NOT_LOOKED_UP = static_cast<std::size_t>(-2);
    const SeasonData& season_;
    std::unordered_map<std::string_view, std::size_t> list_of_name_;
    std::vector<std::vector<std::size_t>> places_of_list_;
    std::vector<std::size_t> list_of_place_;
    std::vector<std::size_t> list_of_number_;
};

SeasonDay day_of(const DayRecord& record, TeamNames& names) {
    SeasonDay day;
    day.day = record.day;
    day.month = record.month;
    day.games.reserve(GAMES_PER_DAY);
    for (const GameSlot& slot : record.games) {
        if (slot.is_empty()) continue;
        SeasonGame game;
        game.home = names.number_of(slot.home.view());
        game.guest = names.number_of(slot.guest.view());
        game.home_score = slot.home_score;
        game.guest_score = slot.guest_score;
        game.overtime = slot.overtime;
        day.games.push_back(game);
    }
    return day;
}

// Reads every day but the sentinel; returns the month of the first day read, which starts
// the season's order.
std::optional<std::int8_t> read_days(const std::filesystem::path& path, SeasonData& season) {
    ResultsFile file;
    file.open(path);
    season.stray_bytes = file.stray_bytes();
    std::optional<std::int8_t> first_month;
    DayRecord record;
    while (!file.at_end()) {
        file.read_next(record);
        if (record.is_sentinel()) continue;
        if (!first_month) first_month = record.month;
        season.days.push_back(day_of(record, season.names));
        season.games += season.days.back().games.size();
    }
    file.close();
    return first_month;
}

// The places' counters, as the tables tally them: every place of a game's home name gets
// it, and every place of its guest name when that is another name. The names are
// compared by their numbers, so a game costs no lookup of its names' texts.
void tally_places(SeasonData& season, NameLists& lists) {
    for (const SeasonDay& day : season.days) {
        for (const SeasonGame& game : day.games) {
            const bool overtime = game.overtime.view() == "OT";
            const std::size_t home = lists.list_of(game.home);
            if (home != NameLists::NOT_LISTED) {
                for (std::size_t i : lists.places_of(home))
                    count_result(game.home_score, game.guest_score, overtime, season.places[i]);
            }
            if (game.guest == game.home) continue;
            const std::size_t guest = lists.list_of(game.guest);
            if (guest != NameLists::NOT_LISTED) {
                for (std::size_t i : lists.places_of(guest))
                    count_result(game.guest_score, game.home_score, overtime, season.places[i]);
            }
        }
    }
}

void put_in_season_order(SeasonData& season) {
    const SeasonOrder& order = season.order;
    const auto before = [&order](const SeasonDay& a, const SeasonDay& b) {
        return order.before(a.day, a.month, b.day, b.month);
    };
    if (!std::is_sorted(season.days.begin(), season.days.end(), before))
        std::stable_sort(season.days.begin(), season.days.end(), before);
}

// Each list's room for its games, counted first: a team of a long season has thousands,
// which grown a game at a time are copied again at every doubling.
void reserve_team_games(const SeasonData& season, NameLists& lists, std::vector<std::vector<TeamGame>>& games) {
    std::vector<std::size_t> count(lists.count(), 0);
    for (const SeasonDay& day : season.days) {
        for (const SeasonGame& game : day.games) {
            const std::size_t home = lists.list_of(game.home);
            if (home != NameLists::NOT_LISTED) ++count[home];
            if (game.guest == game.home) continue;
            const std::size_t guest = lists.list_of(game.guest);
            if (guest != NameLists::NOT_LISTED) ++count[guest];
        }
    }
    for (std::size_t list = 0; list < count.size(); ++list) games[list].reserve(count[list]);
}

// Each team's games in season order: the days in that order, each day's games in slot
// order, which is what sorting the games as the one-team listing collects them gives.
void collect_team_games(SeasonData& season, NameLists& lists) {
    std::vector<std::vector<TeamGame>> games_of_list(lists.count());
    reserve_team_games(season, lists, games_of_list);
    const auto give = [&](std::size_t list, const TeamGame& entry) {
        if (list != NameLists::NOT_LISTED) games_of_list[list].push_back(entry);
    };
    for (const SeasonDay& day : season.days) {
        for (const SeasonGame& game : day.games) {
            TeamGame entry;
            entry.slot = {game.home, game.guest, game.home_score, game.guest_score, game.overtime};
            entry.day = day.day;
            entry.month = day.month;
            give(lists.list_of(game.home), entry);
            if (game.guest == game.home) continue;
            entry.team_home = false;
            give(lists.list_of(game.guest), entry);
        }
    }
    // A name listed once (the usual case) hands its games over; a name listed twice has them copied.
    std::vector<std::size_t> places_of_list(lists.count(), 0);
    for (std::size_t i = 0; i < season.places.size(); ++i) ++places_of_list[lists.list_of_place(i)];
    season.team_games.reserve(season.places.size());
    for (std::size_t i = 0; i < season.places.size(); ++i) {
        const std::size_t list = lists.list_of_place(i);
        if (--places_of_list[list] == 0) season.team_games.push_back(std::move(games_of_list[list]));
        else season.team_games.push_back(games_of_list[list]);
    }
}

}  // namespace

SeasonData read_season(const std::filesystem::path& folder) {
    SeasonData season;
    season.places = read_places(folder / "teamlist.lst");
    NameLists lists(season);
    season.order = SeasonOrder(read_days(folder / "results.kln", season));
    tally_places(season, lists);
    put_in_season_order(season);
    collect_team_games(season, lists);
    return season;
}

}  // namespace korvel
