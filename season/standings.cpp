/*
 * Counts the used games of a results file into the standings of a list of places. Each place's
 * name leads to a group and each group has one counter, so places of the same name get the same
 * figures. TeamListPlaces reads such a list from a team list.
 */
#include "season/standings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "common/text.h"
#include "season/classify.h"
#include "season/season_games.h"

namespace korvel {

PlaceGroups::PlaceGroups(const std::vector<TeamStanding>& places) {
    group_of_place_.reserve(places.size());
    for (const TeamStanding& place : places) group_of_place_.push_back(names_.number_of(place.name));
}

// The counters are sized from the groups, so groups_ has to be declared before counters_.
StandingsTally::StandingsTally(const std::vector<TeamStanding>& places) : groups_(places), counters_(groups_.size()) {}

void StandingsTally::put_into(std::vector<TeamStanding>& places) const {
    for (std::size_t i = 0; i < places.size(); ++i) {
        TeamStanding& place = places[i];
        // Set aside because the next assignment replaces the whole standing, name included.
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
        // A list that ends early keeps its count: 4 announced and 2 named give two places with
        // empty names.
        if (!list_.next_line(place.name)) place.name.clear();
    }
    return places;
}

}  // namespace korvel
