// The games still to play as stored games change them: the fixture a game takes off,
// overdue fixtures, what a change newly stores, the rest of a double round robin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "season/fixtures.h"
#include "support/fixture_lines.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::fixture;

// The casts are needed because braces refuse to narrow an int to std::int8_t.
GameIdentity game(int day, int month, std::string home, std::string guest) {
    return GameIdentity{static_cast<std::int8_t>(day), static_cast<std::int8_t>(month), std::move(home),
                        std::move(guest)};
}

// A season from October: its order runs October to September.
const SeasonOrder FROM_OCTOBER(std::int8_t{10});

TEST(Fixtures, AGameTakesOffTheNearestFixtureOfItsPairOnly) {
    struct Case {
        const char* what;
        std::vector<Fixture> list;
        GameIdentity played;
        std::vector<Fixture> left;
    };
    const Fixture hb_nov = fixture(20, 11, "Hawks", "Bears");
    const Fixture hb_feb = fixture(3, 2, "Hawks", "Bears");
    const Fixture hb_unknown = fixture(0, 0, "Hawks", "Bears");
    const Fixture bh_dec = fixture(1, 12, "Bears", "Hawks");
    const Fixture hb_cancelled = fixture(2, 12, "Hawks", "Bears", FixtureStatus::cancelled);
    const Fixture hb_postponed = fixture(10, 1, "Hawks", "Bears", FixtureStatus::postponed);
    // Nearness is counted in season order: 10 January is 24 days from 3 February but 51 from 20
    // November, so the February fixture goes. Other ranks come before nearness: a fixture to play
    // is taken before a cancelled one dated on the very day of the game, and a dated one before an
    // undated one however far off it is. In the tie around 2 February the earlier fixture stands
    // second in the list, so position does not decide.
    const std::vector<Case> cases = {
        {"the nearest date, across the new year",
         {hb_nov, hb_feb, bh_dec},
         game(10, 1, "Hawks", "Bears"),
         {hb_nov, bh_dec}},
        {"an overdue fixture played late", {hb_nov, hb_feb}, game(5, 12, "Hawks", "Bears"), {hb_feb}},
        {"the other ground is another pair", {bh_dec}, game(1, 12, "Hawks", "Bears"), {bh_dec}},
        {"dated before unknown", {hb_unknown, hb_feb}, game(1, 9, "Hawks", "Bears"), {hb_unknown}},
        {"unknown when no date is left", {hb_unknown, bh_dec}, game(1, 12, "Hawks", "Bears"), {bh_dec}},
        {"to play before cancelled", {hb_cancelled, hb_feb}, game(2, 12, "Hawks", "Bears"), {hb_cancelled}},
        {"a cancelled game played after all", {hb_cancelled, bh_dec}, game(2, 12, "Hawks", "Bears"), {bh_dec}},
        {"a postponed one is to play", {hb_postponed, hb_cancelled}, game(2, 12, "Hawks", "Bears"), {hb_cancelled}},
        {"of two as near, the earlier",
         {hb_feb, fixture(1, 2, "Hawks", "Bears")},
         game(2, 2, "Hawks", "Bears"),
         {hb_feb}},
        {"names are whole bytes",
         {fixture(1, 2, "hawks", "Bears")},
         game(1, 2, "Hawks", "Bears"),
         {fixture(1, 2, "hawks", "Bears")}},
    };
    for (const Case& c : cases) {
        // The call edits the list in place, so it works on a copy; c.list keeps the size and
        // contents that the checks below compare with.
        std::vector<Fixture> list = c.list;
        const bool taken = take_off_fixture(list, c.played, FROM_OCTOBER);
        EXPECT_EQ(taken, list.size() < c.list.size()) << c.what;
        EXPECT_EQ(list, c.left) << c.what;
        // This asks the untouched list, and must agree with whether a fixture was taken off.
        // Cancelled and undated fixtures therefore count for the pair too.
        EXPECT_EQ(has_fixture_of_pair(c.list, c.played), list.size() < c.list.size()) << c.what;
    }
}

TEST(Fixtures, OverdueIsToPlayAndDatedBeforeTheLastPlayedDay) {
    // In an order that starts in October, 20 November lies before 15 January and 1 September after
    // it, the reverse of what comparing month numbers would give.
    const RecordDate last{15, 1};
    EXPECT_TRUE(is_overdue(fixture(20, 11, "A", "B"), last, FROM_OCTOBER));
    EXPECT_TRUE(is_overdue(fixture(14, 1, "A", "B", FixtureStatus::postponed), last, FROM_OCTOBER));
    EXPECT_FALSE(is_overdue(fixture(15, 1, "A", "B"), last, FROM_OCTOBER)) << "the last day itself";
    EXPECT_FALSE(is_overdue(fixture(1, 9, "A", "B"), last, FROM_OCTOBER)) << "September ends the season";
    EXPECT_FALSE(is_overdue(fixture(20, 11, "A", "B", FixtureStatus::cancelled), last, FROM_OCTOBER));
    // Day 0 of month 0 means the date is unknown. It must not be compared as a date, or it could
    // pass for one before the last played day.
    EXPECT_FALSE(is_overdue(fixture(0, 0, "A", "B"), last, FROM_OCTOBER));
    EXPECT_FALSE(is_to_play(fixture(1, 1, "A", "B", FixtureStatus::cancelled)));
    EXPECT_TRUE(is_to_play(fixture(1, 1, "A", "B", FixtureStatus::postponed)));
}

TEST(Fixtures, AChangeNewlyStoresTheGamesItAddsAndNotTheOnesItRedates) {
    struct Case {
        const char* what;
        std::vector<GameIdentity> before, after, stored;
    };
    const GameIdentity ab = game(1, 3, "A", "B"), ac = game(1, 3, "A", "C"), ab_later = game(8, 3, "A", "B");
    // Games are matched by home and guest, one for one, whatever their date or position. A
    // re-dated A-B finds its old self and is not new, while the second of two A-B games finds no
    // partner left and is. A-C and C-A are different pairs, because the ground counts.
    const std::vector<Case> cases = {
        {"a new day", {}, {ab, ac}, {ab, ac}},
        {"a score corrected", {ab, ac}, {ac, ab}, {}},
        {"a guest corrected", {ab}, {ac}, {ac}},
        {"a day re-dated", {ab, ac}, {ab_later, game(8, 3, "A", "C")}, {}},
        {"re-dated and one more", {ab}, {ab_later, game(8, 3, "C", "A")}, {game(8, 3, "C", "A")}},
        {"a second copy typed", {ab}, {ab, ab}, {ab}},
        {"a game taken out", {ab, ac}, {ab}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(newly_stored(c.before, c.after), c.stored) << c.what;
}

// A newer list takes the place of the old one for the pairs it names; the others stay.
TEST(Fixtures, ANewerListReplacesThePairsItNames) {
    const std::vector<Fixture> old = {fixture(14, 3, "A", "B"), fixture(21, 3, "A", "C"), fixture(0, 0, "C", "A"),
                                      fixture(1, 4, "B", "C")};
    // The two C-A entries share a date and differ only in status, so they are one meeting, and the
    // postponed one, listed first, stays. The D-A entries have no date to show them to be the
    // same, so both are kept.
    const std::vector<Fixture> newer = {fixture(28, 3, "A", "B"), fixture(5, 4, "C", "A", FixtureStatus::postponed),
                                        fixture(5, 4, "C", "A"),  fixture(0, 0, "D", "A"),
                                        fixture(0, 0, "D", "A"),  fixture(2, 4, "B", "D")};
    // Stored games are taken off whichever list names them: B-C comes from the old list, B-D from
    // the newer one.
    const std::vector<GameIdentity> stored = {game(1, 4, "B", "C"), game(2, 4, "B", "D")};
    const MergedFixtures merged = with_newer_fixtures(old, {newer}, stored);
    EXPECT_EQ(merged.fixtures, (std::vector<Fixture>{fixture(21, 3, "A", "C"), fixture(28, 3, "A", "B"),
                                                     fixture(5, 4, "C", "A", FixtureStatus::postponed),
                                                     fixture(0, 0, "D", "A"), fixture(0, 0, "D", "A")}))
        << "re-dated A-B moves, C-A is kept once, two meetings of D-A at dates unknown stay two, played games go";
    // Counts what is left of the newer list: six entries less the repeated C-A and the played B-D.
    EXPECT_EQ(merged.from_newer, 4u);
    // Of two lists the later one counts for the pairs both name.
    const MergedFixtures twice = with_newer_fixtures({}, {{fixture(1, 3, "A", "B")}, {fixture(8, 3, "A", "B")}}, {});
    EXPECT_EQ(twice.fixtures, (std::vector<Fixture>{fixture(8, 3, "A", "B")}));
    // With no newer list and nothing stored, the old fixtures keep their order too: the undated
    // C-A stays ahead of the dated B-C.
    EXPECT_EQ(with_newer_fixtures(old, {}, {}).fixtures, (std::vector<Fixture>{old[0], old[1], old[2], old[3]}));
}

TEST(Fixtures, ADoubleRoundRobinLacksEveryPairAtEachGroundNotYetStored) {
    // The repeated B must not add pairs or pair B with itself. Three teams give 3 x 2 = 6
    // pairings; A-B, stored twice, removes one, C-A another, and the game against a team not in
    // the list removes none, which leaves four.
    const std::vector<std::string> teams = {"A", "B", "C", "B"};
    const std::vector<GameIdentity> stored = {game(1, 3, "A", "B"), game(2, 3, "A", "B"), game(3, 3, "C", "A"),
                                              game(4, 3, "A", "Outsider")};
    const std::vector<Fixture> rest = double_round_robin_rest(teams, stored);
    // The missing games have no date yet, so they carry day 0 and month 0. They come home team by
    // home team, in the order of the teams.
    EXPECT_EQ(rest, (std::vector<Fixture>{fixture(0, 0, "A", "C"), fixture(0, 0, "B", "A"), fixture(0, 0, "B", "C"),
                                          fixture(0, 0, "C", "B")}));
    EXPECT_EQ(double_round_robin_rest(std::vector<std::string>{"A", "B", "C", "D"}, {}).size(), 12u);
    EXPECT_TRUE(double_round_robin_rest(std::vector<std::string>{"A"}, {}).empty());
}

TEST(Fixtures, TheGamesOfADayAreItsUsedSlots) {
    DayRecord day = test::day_of(14, 3, {test::game("A", "B", 1, 0), test::game("C", "D", 2, 2)});
    // Overwriting the second slot with a placeholder makes it unused, so C-D must vanish from the
    // result. The day and month of the game that stays come from the day's record.
    day.games[1] = placeholder_slot();
    EXPECT_EQ(games_of_day(day), (std::vector<GameIdentity>{game(14, 3, "A", "B")}));
}

}  // namespace
}  // namespace korvel
