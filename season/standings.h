// Standings tables: the places of a table (season/team_standing.h) and their counters
// tallied from results.kln by one rule; what each kind makes of them is its description
// (season/table_kind.h). Every program that shows a table tallies it here, so its figures,
// order and rows are the ones korvel2's tables show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/results_file.h"
#include "common/team_list.h"
#include "season/classify.h"
#include "season/name_table.h"
#include "season/table_kind.h"
#include "season/team_standing.h"

namespace korvel {

// Counts one result seen from the place's side: a win, else an overtime loss when the game
// went to overtime, else a loss or a draw. Inline: the page tallies every game of a season.
inline void count_result(std::int16_t own, std::int16_t other, bool overtime, TeamStanding& place) {
    // Without branches: the results of a season come in no order a branch could learn.
    const ResultFlags result = classify_result(own, other);
    const int in_overtime = overtime ? 1 : 0;
    place.won += result.win;
    place.overtime_lost += (1 - result.win) & in_overtime;
    place.lost += result.loss & (1 - in_overtime);
    place.drawn += result.draw & (1 - in_overtime);
    place.own_points += own;
    place.opponent_points += other;
}

// A place's games at home and away, counted apart by the tables' rule (no names): each
// kind's figures of the two add up to its row's.
struct HomeAwayTally {
    TeamStanding home;
    TeamStanding away;
    void count(bool home_side, std::int16_t own, std::int16_t other, bool overtime) {
        count_result(own, other, overtime, home_side ? home : away);
    }
};

// The places of a table by name: the places that carry one name are one group, numbered
// in the order of its first place, and each of them gets every game of that name. Names
// are compared whole.
class PlaceGroups {
public:
    static constexpr std::uint32_t NONE = NameTable::NONE;

    explicit PlaceGroups(const std::vector<TeamStanding>& places);
    std::uint32_t group_of(std::string_view name) const { return names_.find(name); }  // NONE: no place
    std::uint32_t group_of_place(std::size_t place) const { return group_of_place_[place]; }
    std::uint32_t size() const { return names_.size(); }

private:
    NameTable names_;
    std::vector<std::uint32_t> group_of_place_;
};

// The rule of which places a used game counts for: the places of its home name, as the
// home side, then those of its guest name, as the guest side, when that is another name.
// Calls visit(group, home_side) once for each group the game counts for.
template <typename Visit>
void for_each_counted_side(std::uint32_t home_group, std::uint32_t guest_group, Visit&& visit) {
    if (home_group != PlaceGroups::NONE) visit(home_group, true);
    if (guest_group != PlaceGroups::NONE && guest_group != home_group) visit(guest_group, false);
}

// The counters of the places of a table, tallied game by game by the rule above.
class StandingsTally {
public:
    explicit StandingsTally(const std::vector<TeamStanding>& places);
    const PlaceGroups& groups() const { return groups_; }

    // Counts a used slot into the places of its names.
    void count(const RecordView::Slot& slot) {
        count(groups_.group_of(slot.home), groups_.group_of(slot.guest), slot.home_score, slot.guest_score,
              slot.overtime == OVERTIME_MARK);
    }
    // Counts a used game by the groups of its names; after the counters of each side it
    // counts for, also(group, home_side, own_score, other_score) is called, so that a
    // caller counts more of the same sides.
    template <typename Also = void (*)(std::uint32_t, bool, std::int16_t, std::int16_t)>
    void count(std::uint32_t home_group, std::uint32_t guest_group, std::int16_t home_score, std::int16_t guest_score,
               bool overtime, Also&& also = nothing_more) {
        for_each_counted_side(home_group, guest_group, [&](std::uint32_t group, bool home_side) {
            const std::int16_t own = home_side ? home_score : guest_score;
            const std::int16_t other = home_side ? guest_score : home_score;
            count_result(own, other, overtime, counters_[group]);
            also(group, home_side, own, other);
        });
    }
    const TeamStanding& counters(std::uint32_t group) const { return counters_[group]; }
    // Each place's counters as tallied so far; the places keep their names.
    void put_into(std::vector<TeamStanding>& places) const;

private:
    static void nothing_more(std::uint32_t, bool, std::int16_t, std::int16_t) {}
    PlaceGroups groups_;
    std::vector<TeamStanding> counters_;  // by group, without names
};

// Fills the counters of every place from the used slots of an open file, from its reading
// position to its end; days dated 30.2 are left out.
void tally_standings(ResultsFile& file, std::vector<TeamStanding>& places);

// teamlist.lst read as the places of a table: its count (line 1; a line that is no whole
// number counts as 0), then a place for each of that many lines, a missing line giving a
// place without a name. The list stays open from its first line until the places are read.
class TeamListPlaces {
public:
    explicit TeamListPlaces(const std::filesystem::path& team_list);  // throws FileError
    std::int16_t count() const { return count_; }
    std::vector<TeamStanding> places();

private:
    TextLineReader list_;
    std::int16_t count_ = 0;
};

}  // namespace korvel
