/*
 * Builds the list of league rules, finds the entry for a league, season or table kind, and words
 * its order for the reader. all_league_rules makes the list on its first call and the other
 * functions read it from there. The order of entries matters: a league with two sets of rules has
 * them next to each other, the older first, which league_names and find_league_rules rely on.
 * Entries with an empty name stand for a table kind and are reached through kind_rules.
 */
#include "season/league_rules.h"

#include <algorithm>

namespace korvel {

namespace {

using enum TieStep;

// The reference returned points into the vector, and the next add may move its elements: finish an
// entry before adding another.
LeagueRules& add(std::vector<LeagueRules>& all, std::string_view name, std::string_view title, TableKind kind,
                 std::vector<TieStep> steps, TieEnd end) {
    LeagueRules& rules = all.emplace_back();
    rules.name = name;
    rules.title = title;
    rules.kind = kind;
    rules.steps = std::move(steps);
    rules.end = end;
    return rules;
}

// Of these, tie_line prints only seasons; source and unchecked record where the steps come from
// and what is in doubt about them.
void say_source(LeagueRules& rules, std::string_view seasons, std::string_view source,
                std::string_view unchecked = {}) {
    rules.seasons = seasons;
    rules.source = source;
    rules.unchecked = unchecked;
}

void add_football(std::vector<LeagueRules>& all) {
    constexpr TableKind football = TableKind::football;
    // Must come first and keep its name: kind_rules counts on finding it by that name and falls
    // back on the front of the list.
    add(all, "football", "korvel2's football order", football, table_kind(football).own_order, TieEnd::name);
    say_source(add(all, "england", "Premier League", football,
                   {goal_difference, goals_scored, h2h_points, h2h_away_goals}, TieEnd::play_off),
               "2018-19 on", "Premier League Handbook 2018/19 and 2019/20, Section C, rule C.17",
               "the season from which the handbook names the two head-to-head steps");
    say_source(add(all, "germany", "Bundesliga", football,
                   {goal_difference, goals_scored, h2h_points, h2h_away_goals, away_goals}, TieEnd::play_off),
               "2018-19 on", "DFL Spielordnung (SpOL) 2018/19 and 2019/20, the final table's order",
               "whether the head-to-head step counts points or the two meetings' aggregate score");
    say_source(add(all, "spain", "LaLiga", football, {h2h_points, h2h_goal_difference, goal_difference, goals_scored},
                   TieEnd::fair_play),
               "2018-19 on", "Reglamento General de la RFEF 2018/19 and 2019/20, article 201 (ties on points)",
               "for three teams or more, head-to-head goals scored may come before the goal difference");
    // Two entries with the same steps: the later one adds the play-off flag, which leaves every
    // pair open in LevelOrder while games remain.
    for (const int first_season : {0, 2022}) {
        LeagueRules& italy = add(all, "italy", "Serie A", football,
                                 {h2h_points, h2h_goal_difference, goal_difference, goals_scored}, TieEnd::lots);
        italy.first_season = first_season;
        italy.relegated = 3;
        italy.play_off_first_and_last_safe = first_season == 2022;
        if (first_season == 0) {
            say_source(italy, "2005-06 to 2021-22",
                       "FIGC NOIF article 51 (classifica avulsa), as Serie A applied it in 2018/19 and 2019/20");
        } else {
            say_source(italy, "2022-23 on",
                       "Lega Serie A competition regulation from 2022-23 (play-offs for first place and the last "
                       "safe place)");
        }
    }
    say_source(add(all, "france", "Ligue 1", football,
                   {goal_difference, goals_scored, h2h_points, h2h_goal_difference, h2h_goals_scored, h2h_away_goals,
                    away_goals},
                   TieEnd::fair_play),
               "2018-19 to 2024-25", "LFP Reglement des competitions 2018/19 and 2019/20, the final table's order",
               "the order of the head-to-head steps");
    LeagueRules& france =
        add(all, "france", "Ligue 1", football,
            {h2h_points, h2h_goal_difference, h2h_goals_scored, goal_difference, goals_scored, away_goals},
            TieEnd::fair_play);
    france.first_season = 2025;
    say_source(france, "2025-26 on", "LFP Reglement des competitions 2025/26",
               "every step: taken to put the head-to-head first, not checked against the 2025/26 text");
    // The places relegated directly (a play-off place above them is not counted).
    for (LeagueRules& rules : all) {
        // Matched by name, so both france entries get their number; italy's are set where they are
        // added.
        if (rules.name == "england" || rules.name == "spain") rules.relegated = 3;
        if (rules.name == "germany" || rules.name == "france") rules.relegated = 2;
    }
}

// Rules taken from each league's regulation for the seasons named; README.md names the
// documents and what of them could not be checked.
std::vector<LeagueRules> make_rules() {
    std::vector<LeagueRules> all;
    add_football(all);
    LeagueRules& nhl = add(all, "nhl", "NHL", TableKind::nhl,
                           {regulation_wins, wins, h2h_points, goal_difference, goals_scored}, TieEnd::further_rules);
    // Lets a head-to-head count before the teams have met at both grounds, and keeps that sentence
    // out of tie_line.
    nhl.h2h_once_all_played = false;
    say_source(nhl, "2019-20 on", "NHL standings tie-breaking procedure (NHL Official Guide & Record Book), 2019-20 on",
               "regulation and overtime wins (ROW), between regulation wins and wins, are left out: one overtime "
               "mark stands for overtime and shootout");
    LeagueRules& nba = add(all, "nba", "NBA", TableKind::nba, {h2h_points, goal_difference}, TieEnd::lots);
    nba.h2h_once_all_played = false;
    say_source(nba, "2018-19 on", "NBA tie-breaking procedures for playoff seeding, 2018-19 on",
               "division and conference steps are left out: korvel2 keeps no divisions or conferences");
    // The table kinds' own orders, which the page has always shown (football's is the
    // league "football" above).
    for (const TableKindInfo& info : table_kinds()) {
        // The empty name keeps these out of league_names and find_league_rules. Football is left
        // out since kind_rules finds it by name.
        if (info.kind != TableKind::football) add(all, "", "", info.kind, info.own_order, TieEnd::name);
    }
    return all;
}

// Points, goal difference and head-to-head points are worded by the table kind; the other steps
// read the same for each kind.
std::string step_text(TableKind kind, TieStep step) {
    switch (step) {
        case points: return table_kind(kind).tie_words.key;
        case goal_difference: return table_kind(kind).tie_words.difference;
        case goals_scored: return "goals scored (F)";
        case away_goals: return "goals scored away";
        case wins: return "wins (W)";
        case regulation_wins: return "regulation wins (wins without OT)";
        case h2h_points: return table_kind(kind).tie_words.head_to_head;
        case h2h_goal_difference: return "head-to-head goal difference";
        case h2h_goals_scored: return "head-to-head goals scored";
        case h2h_away_goals: return "head-to-head goals scored away";
    }
    return "";
}

// Each text brings its own leading punctuation and full stop, since tie_line puts it straight
// after the last step.
const char* end_text(TieEnd end) {
    switch (end) {
        case TieEnd::name: return ", then by name.";
        case TieEnd::play_off: return "; teams still level share the place (a play-off decides).";
        case TieEnd::lots: return "; teams still level share the place (lots decide).";
        case TieEnd::fair_play: return "; teams still level share the place (the fair-play table decides).";
        case TieEnd::further_rules: return "; teams still level share the place (the league's further steps decide).";
    }
    return ".";
}

}  // namespace

bool is_head_to_head(TieStep step) {
    return step == h2h_points || step == h2h_goal_difference || step == h2h_goals_scored || step == h2h_away_goals;
}

const std::vector<LeagueRules>& all_league_rules() {
    // Built once and never changed after, so pointers, references and views taken from it hold
    // until the program ends.
    static const std::vector<LeagueRules> rules = make_rules();
    return rules;
}

std::vector<std::string_view> league_names() {
    std::vector<std::string_view> names;
    for (const LeagueRules& rules : all_league_rules()) {
        // Compares with the last name only, so entries of one league must be neighbours to be
        // listed once.
        if (!rules.name.empty() && (names.empty() || names.back() != rules.name)) names.push_back(rules.name);
    }
    return names;
}

const LeagueRules* find_league_rules(std::string_view name, int season_year) {
    const LeagueRules* found = nullptr;
    for (const LeagueRules& rules : all_league_rules()) {
        if (name.empty() || rules.name != name) continue;
        // The last entry that has begun by season_year wins. For italy, 2019 gives the first entry
        // and 2023 the second; year 0 takes the last. A year before every entry still gets the
        // first, and a name with no entry gives null.
        if (found == nullptr || season_year == 0 || rules.first_season <= season_year) found = &rules;
    }
    return found;
}

const LeagueRules& kind_rules(TableKind kind) {
    if (kind == TableKind::football) return *find_league_rules("football");
    for (const LeagueRules& rules : all_league_rules()) {
        if (rules.name.empty() && rules.kind == kind) return rules;
    }
    return all_league_rules().front();
}

bool reads_games(const LeagueRules& rules) {
    // The steps named here need the single games; the others are read from a team's standing.
    return std::any_of(rules.steps.begin(), rules.steps.end(), [](TieStep step) {
        return is_head_to_head(step) || step == regulation_wins || step == away_goals;
    });
}

std::string tie_line(const LeagueRules& rules) {
    std::string line = "Ordered by ";
    // The key comes before the steps, and tie_words.equal leads into the first of them, so the
    // joiner starts with the second.
    line.append(step_text(rules.kind, points));
    line.append(table_kind(rules.kind).tie_words.equal);
    bool has_h2h = false;
    for (std::size_t i = 0; i < rules.steps.size(); ++i) {
        if (i > 0) line.append(", then by ");
        line.append(step_text(rules.kind, rules.steps[i]));
        has_h2h = has_h2h || is_head_to_head(rules.steps[i]);
    }
    line.append(end_text(rules.end));
    // Left out where no step is a head-to-head, or where the league counts one before all meetings
    // are played.
    if (has_h2h && rules.h2h_once_all_played) {
        line.append(" Head-to-head counts once the teams level have all met home and away.");
    }
    if (rules.play_off_first_and_last_safe) {
        line.append(
            " Level on points for first place or for the last safe place, two teams share it: a play-off "
            "decides.");
    }
    // Entries without a seasons text, such as the table kinds' own, end before this; the others
    // close with title, seasons and a full stop.
    if (!rules.seasons.empty()) {
        line.append(" Rules: ");
        line.append(rules.title);
        line.append(", ");
        line.append(rules.seasons);
        line.push_back('.');
    }
    return line;
}

}  // namespace korvel
