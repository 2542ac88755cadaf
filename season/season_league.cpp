/*
 * Settles which rules rank a season's table and which points are adjusted in it. Arguments go
 * through read_league_arguments, which checks them, and keep_league_arguments, which merges them
 * into the stored facts. From those facts season_league finds the rules, and table_rules and
 * place_adjustments then apply them to a table of a given kind.
 */
#include "season/season_league.h"

#include <algorithm>

namespace korvel {

namespace {

std::string league_list() {
    std::string list;
    for (const std::string_view name : league_names()) {
        if (!list.empty()) list.append(", ");
        list.append(name);
    }
    return list;
}

}  // namespace

SeasonLeague season_league(const SeasonFacts& facts) {
    SeasonLeague league;
    const int year = facts.first_day ? static_cast<int>(facts.first_day->year()) : 0;
    if (!facts.league.empty()) league.rules = find_league_rules(facts.league, year);
    // Must come before the fallback below, which fills in the null that tells an unknown name.
    if (!facts.league.empty() && league.rules == nullptr) league.unknown_name = facts.league;
    if (league.rules == nullptr) league.rules = &kind_rules(TableKind::football);
    return league;
}

const LeagueRules& table_rules(const SeasonLeague& league, TableKind kind) {
    if (league.rules != nullptr && league.rules->kind == kind) return *league.rules;
    return kind_rules(kind);
}

std::vector<std::int64_t> place_adjustments(const SeasonFacts& facts, const SeasonLeague& league, TableKind kind,
                                            const std::vector<TeamStanding>& places) {
    // The addresses are compared: table_rules gives back the season's own rules only when they
    // rank this kind. A football season's -8 thus counts in its football table, while an NHL table
    // of the same season gets an empty list, not a list of zeros.
    if (facts.adjustments.empty() || kind == TableKind::nba || &table_rules(league, kind) != league.rules) return {};
    std::vector<std::int64_t> adjustments(places.size(), 0);
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The search goes on after a match, so of several adjustments for one name the last
        // counts.
        for (const PointAdjustment& adjustment : facts.adjustments)
            if (adjustment.team == places[i].name) adjustments[i] = adjustment.points;
    }
    return adjustments;
}

std::vector<PointAdjustment> adjustments_of_no_place(const SeasonFacts& facts,
                                                     const std::vector<TeamStanding>& places) {
    std::vector<PointAdjustment> none;
    for (const PointAdjustment& adjustment : facts.adjustments) {
        const bool listed = std::any_of(places.begin(), places.end(),
                                        [&](const TeamStanding& place) { return place.name == adjustment.team; });
        if (!listed) none.push_back(adjustment);
    }
    return none;
}

// Results are added to `out` as they are read. After an error it may already hold the league and
// the earlier adjustments, so it is to be used only when nothing is returned.
std::optional<std::string> read_league_arguments(const std::optional<std::string>& league,
                                                 const std::vector<std::string>& adjust, LeagueArguments& out) {
    if (league) {
        if (find_league_rules(*league) == nullptr)
            return "--league: '" + *league + "' is not a league (" + league_list() + ")";
        out.league = *league;
    }
    for (const std::string& text : adjust) {
        std::optional<PointAdjustment> adjustment = parse_point_adjustment(text);
        if (!adjustment) return "--adjust: '" + text + "' is not TEAM=POINTS (such as 'Everton FC=-8')";
        if (adjustment->team.find_first_of("\r\n") != std::string::npos)
            return "--adjust: a team name holds a line break";
        out.adjustments.push_back(std::move(*adjustment));
    }
    return std::nullopt;
}

SeasonFacts with_league_arguments(SeasonFacts facts, const LeagueArguments& arguments) {
    if (arguments.league) facts.league = *arguments.league;
    for (const PointAdjustment& adjustment : arguments.adjustments) {
        auto& kept = facts.adjustments;
        const auto same =
            std::find_if(kept.begin(), kept.end(), [&](const PointAdjustment& a) { return a.team == adjustment.team; });
        // Arguments apply in turn: 'Everton FC=-8' followed by 'Everton FC=0' leaves no entry. A 0
        // for a team without an entry changes nothing and is not stored.
        if (adjustment.points == 0) {
            if (same != kept.end()) kept.erase(same);
        } else if (same != kept.end()) {
            same->points = adjustment.points;
        } else {
            kept.push_back(adjustment);
        }
    }
    return facts;
}

void keep_league_arguments(SeasonFolder& season, const LeagueArguments& arguments, Console* waiting) {
    if (arguments.empty()) return;
    // Held from before the reading until after the writing, so that no other holder of the lock
    // can change the facts in between and have its change overwritten.
    const WriteLock held(season.lock(), waiting);
    const SeasonFacts facts = read_season_facts(season);
    const SeasonFacts kept = with_league_arguments(facts, arguments);
    // The formatted texts are compared, so what decides is whether the stored facts would read
    // differently.
    if (format_season_facts(kept) == format_season_facts(facts)) return;
    write_season_facts(season, kept, held);
}

}  // namespace korvel
