#include "season/standings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/text.h"
#include "season/classify.h"
#include "season/season_games.h"

namespace korvel {

std::int64_t all_games(const TeamStanding& place) {
    return place.won + place.lost + place.drawn + place.overtime_lost;
}

std::int64_t goal_difference(const TeamStanding& place) { return place.own_points - place.opponent_points; }

std::int64_t shown_games(const TeamStanding& place) { return place.won + place.lost + place.overtime_lost; }

std::int64_t nhl_points(const TeamStanding& place) { return 2 * place.won + place.drawn + place.overtime_lost; }

std::int64_t football_points(const TeamStanding& place) { return 3 * place.won + place.drawn; }

PlaceGroups::PlaceGroups(const std::vector<TeamStanding>& places) {
    group_of_place_.reserve(places.size());
    for (const TeamStanding& place : places) group_of_place_.push_back(names_.number_of(place.name));
}

StandingsTally::StandingsTally(const std::vector<TeamStanding>& places)
    : groups_(places), counters_(groups_.size()) {}

void StandingsTally::put_into(std::vector<TeamStanding>& places) const {
    for (std::size_t i = 0; i < places.size(); ++i) {
        TeamStanding& place = places[i];
        std::string name = std::move(place.name);
        place = counters_[groups_.group_of_place(i)];
        place.name = std::move(name);
    }
}

void tally_standings(ResultsFile& file, std::vector<TeamStanding>& places) {
    StandingsTally tally(places);
    stream_games(file, GameFilter::every_game(),
                 [&tally](const RecordView&, const RecordView::Slot& slot) { tally.count(slot); });
    tally.put_into(places);
}

TeamListPlaces::TeamListPlaces(const std::filesystem::path& team_list) : list_(team_list) {
    std::string line;
    if (list_.next_line(line)) count_ = parse_team_count(line).value_or(0);
}

std::vector<TeamStanding> TeamListPlaces::places() {
    std::vector<TeamStanding> places(count_ > 0 ? static_cast<std::size_t>(count_) : 0);
    for (TeamStanding& place : places) {
        if (!list_.next_line(place.name)) place.name.clear();
    }
    return places;
}

double standing_key(TableKind kind, const TeamStanding& place) {
    const std::int64_t games = all_games(place);
    if (games == 0) return 0.0;
    switch (kind) {
        case TableKind::nba: return static_cast<double>(place.won) / static_cast<double>(games);
        case TableKind::nhl: return static_cast<double>(nhl_points(place));
        case TableKind::football: return static_cast<double>(football_points(place));
    }
    return 0.0;
}

std::vector<std::uint32_t> standings_order(TableKind kind, const std::vector<TeamStanding>& places) {
    const std::size_t n = places.size();
    std::vector<std::uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
    if (n <= 1) return order;
    std::vector<double> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = standing_key(kind, places[i]);
    // Ties move too, because a pair swaps unless its first key is strictly greater; the
    // order among equal keys is what these passes leave, and is kept on purpose. The
    // passes move keys and place numbers only, so that a list of thousands of teams is
    // ordered in seconds, not minutes.
    const std::size_t passes = std::max(static_cast<std::size_t>(TABLE_SORT_PASSES), n - 1);
    double* key = keys.data();
    std::uint32_t* place = order.data();
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (!(key[i] > key[i + 1])) {
                std::swap(key[i], key[i + 1]);
                std::swap(place[i], place[i + 1]);
            }
        }
    }
    return order;
}

void order_standings(TableKind kind, std::vector<TeamStanding>& places) {
    if (places.size() <= 1) return;
    const std::vector<std::uint32_t> order = standings_order(kind, places);
    std::vector<TeamStanding> ordered;
    ordered.reserve(places.size());
    for (std::uint32_t i : order) ordered.push_back(std::move(places[i]));
    places = std::move(ordered);
}

std::string format_hundredths(std::int64_t n, std::int64_t d) {
    if (d == 0) return "0.00";
    const bool negative = (n < 0) != (d < 0) && n != 0;
    const std::uint64_t num = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    const std::uint64_t den = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    std::uint64_t whole = num / den;
    std::uint64_t rest = num % den;
    std::uint64_t hundredths = 0;
    for (int digit = 0; digit < 2; ++digit) {
        rest *= 10;
        hundredths = hundredths * 10 + rest / den;
        rest %= den;
    }
    if (rest >= den - rest) {  // the remainder is half of den or more: halves go up
        if (++hundredths == 100) {
            hundredths = 0;
            ++whole;
        }
    }
    std::string text;
    if (negative) text.push_back('-');
    text.append(std::to_string(whole));
    text.push_back('.');
    text.push_back(static_cast<char>('0' + hundredths / 10));
    text.push_back(static_cast<char>('0' + hundredths % 10));
    return text;
}

std::vector<std::string> standing_figures(TableKind kind, const TeamStanding& place) {
    auto whole = [](std::int64_t value) { return std::to_string(value); };
    switch (kind) {
        case TableKind::nba: {
            const std::int64_t shown = shown_games(place);
            return {whole(place.won), whole(place.lost), format_hundredths(100 * place.won, shown),
                    format_hundredths(place.own_points, shown), format_hundredths(place.opponent_points, shown)};
        }
        case TableKind::nhl:
            return {whole(place.won),        whole(place.drawn),           whole(place.overtime_lost),
                    whole(place.lost),       whole(place.own_points),      whole(place.opponent_points),
                    whole(nhl_points(place))};
        case TableKind::football:
            return {whole(place.won),        whole(place.drawn),           whole(place.lost),
                    whole(place.own_points), whole(place.opponent_points), whole(football_points(place))};
    }
    return {};
}

}  // namespace korvel
