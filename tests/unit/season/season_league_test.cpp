// The league a season keeps: its rules by name and year, the adjustments of its places,
// and --league and --adjust applied to season.cfg's facts.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "season/season_league.h"

namespace korvel {
namespace {

TEST(SeasonLeague, TheRulesAreTheNamedLeaguesForTheYearOfTheFirstDay) {
    SeasonFacts facts;
    // With no league named, the football rules apply. Rules are compared by address here and
    // below, so the functions must return the shared objects and not copies.
    EXPECT_EQ(season_league(facts).rules, &kind_rules(TableKind::football));
    facts.league = "italy";
    // The same league is looked up for two years, and its play-off rule differs between them, so
    // the first day must take part in the choice and not the name alone.
    facts.first_day = std::chrono::year_month_day{std::chrono::year(2018), std::chrono::August, std::chrono::day(18)};
    EXPECT_FALSE(season_league(facts).rules->play_off_first_and_last_safe);
    facts.first_day = std::chrono::year_month_day{std::chrono::year(2023), std::chrono::August, std::chrono::day(19)};
    EXPECT_TRUE(season_league(facts).rules->play_off_first_and_last_safe);
    facts.league = "nhl";
    const SeasonLeague nhl = season_league(facts);
    // A table of the league's own kind uses the league's rules; a table of another kind falls back
    // to the general rules of that kind.
    EXPECT_EQ(&table_rules(nhl, TableKind::nhl), nhl.rules);
    EXPECT_EQ(&table_rules(nhl, TableKind::football), &kind_rules(TableKind::football));
    facts.league = "curling";
    const SeasonLeague unknown = season_league(facts);
    // An unknown name is no error here: it is handed back for the caller to report, and the season
    // goes on with the football rules.
    EXPECT_EQ(unknown.unknown_name, "curling");
    EXPECT_EQ(unknown.rules, &kind_rules(TableKind::football));
}

TEST(SeasonLeague, AdjustmentsCountOnlyInTheLeaguesOwnTable) {
    SeasonFacts facts;
    facts.adjustments = {{"Everton FC", -8}, {"Nowhere", 3}};
    std::vector<TeamStanding> places(3);
    places[0].name = "Fulham FC";
    places[1].name = "Everton FC";
    places[2].name = "Everton FC";
    const SeasonLeague football = season_league(facts);
    // The result runs parallel to the places: 0 where a team has no adjustment, and the full value
    // at both places that bear the same name.
    EXPECT_EQ(place_adjustments(facts, football, TableKind::football, places), (std::vector<std::int64_t>{0, -8, -8}));
    // For a table of another kind the list is empty, not filled with zeros.
    EXPECT_TRUE(place_adjustments(facts, football, TableKind::nhl, places).empty());
    EXPECT_TRUE(place_adjustments(facts, football, TableKind::nba, places).empty());
    facts.league = "nba";
    // An nba season gets none even in its own table, where the places go by the share of wins.
    EXPECT_TRUE(place_adjustments(facts, season_league(facts), TableKind::nba, places).empty());
    // Adjustments whose team stands at no place are returned apart, so that a misspelt name can be
    // told.
    const std::vector<PointAdjustment> none = adjustments_of_no_place(facts, places);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].team, "Nowhere");
}

TEST(SeasonLeague, ArgumentsReplaceAddAndTakeOffWhatSeasonCfgKeeps) {
    LeagueArguments arguments;
    // The result is the error text, so nullopt means that the arguments were read. Points may
    // carry a plus sign, and the last equals sign divides team from points: "A=B=1" is team "A=B"
    // with 1 point.
    EXPECT_EQ(read_league_arguments(std::string("spain"),
                                    {"Everton FC=-8", "Nottingham Forest FC=-4", "Luton=+2", "A=B=1"}, arguments),
              std::nullopt);
    SeasonFacts facts;
    facts.league = "england";
    facts.adjustments = {{"Luton", 5}, {"Kept", 1}};
    facts.other_lines = {"# mine"};
    const SeasonFacts after = with_league_arguments(facts, arguments);
    EXPECT_EQ(after.league, "spain");
    // Two were there and four are given, but one of those replaces an entry: 2 + 3 = 5. The
    // replaced one keeps its position and the new ones follow in the order given.
    ASSERT_EQ(after.adjustments.size(), 5u);
    EXPECT_EQ(after.adjustments[0].team, "Luton");
    // The new value replaces the 5; it is not added to it.
    EXPECT_EQ(after.adjustments[0].points, 2);
    EXPECT_EQ(after.adjustments[2].team, "Everton FC");
    EXPECT_EQ(after.adjustments[4].team, "A=B");
    EXPECT_EQ(after.other_lines, facts.other_lines);
    LeagueArguments off;
    // Zero points take an adjustment off, and doing so for a team that has none is accepted
    // without effect. No league given leaves the kept one as it is.
    ASSERT_EQ(read_league_arguments(std::nullopt, {"Everton FC=0", "Absent=0"}, off), std::nullopt);
    const SeasonFacts taken = with_league_arguments(after, off);
    EXPECT_EQ(taken.league, "spain");
    EXPECT_EQ(taken.adjustments.size(), 4u);
}

TEST(SeasonLeague, BadArgumentsSayWhatIsWrong) {
    LeagueArguments arguments;
    EXPECT_EQ(read_league_arguments(std::string("scotland"), {}, arguments),
              "--league: 'scotland' is not a league (football, england, germany, spain, italy, france, nhl, nba)");
    // No equals sign, no team, no points, a word, a sign without digits, and a number beyond the
    // accepted range.
    for (const char* bad : {"Everton FC", "=3", "Everton FC=", "Everton FC=eight", "Everton FC=-", "X=10000000"}) {
        // One message serves these cases and quotes the argument whole.
        EXPECT_EQ(read_league_arguments(std::nullopt, {bad}, arguments),
                  "--adjust: '" + std::string(bad) + "' is not TEAM=POINTS (such as 'Everton FC=-8')")
            << bad;
    }
}

}  // namespace
}  // namespace korvel
