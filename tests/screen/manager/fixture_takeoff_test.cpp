// Games stored with key 2 or changed by an edit take their fixtures off fixtures.lst, the
// screens as they were; take-offs a crash left pending are settled by the next run.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fixture_list.h"
#include "manager/operations.h"
#include "season/fixture_takeoff.h"
#include "support/fixture_lines.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

using test::fixture;

// Alpha meet Beta twice at home, as in a league whose pairs meet several times at a ground.
const std::vector<Fixture> FIXTURES = {fixture(12, 3, "Alpha", "Beta"), fixture(20, 4, "Alpha", "Beta"),
                                       fixture(12, 3, "Beta", "Alpha"), fixture(1, 5, "Gamma", "Delta")};

// A day of 12.3: Alpha 87, Beta 80.
constexpr const char* ADD_ALPHA_BETA = "12\n3\n1\n87\n2\n80\nn\ny\n";

struct FixtureSeason {
    explicit FixtureSeason(std::string typed, bool with_fixtures = true) : t(std::move(typed)) {
        test::write_team_list(t.session.team_list_path(), {"Alpha", "Beta", "Gamma", "Delta"});
        test::write_results(t.session.results_path(),
                            {sentinel_record(), day_of(1, 10, {game("Alpha", "Beta", 3, 1)})});
        if (with_fixtures) write_list(FIXTURES);
    }
    void write_list(const std::vector<Fixture>& fixtures, const std::string& more = {}) {
        test::write_file(fixtures_path(), test::list_bytes(fixtures) + more);
    }
    std::filesystem::path fixtures_path() const { return t.session.file(FIXTURE_FILE); }
    std::vector<Fixture> fixtures() const { return read_fixture_list(fixtures_path()); }
    std::string fixtures_bytes() const { return test::read_file(fixtures_path()); }
    test::ScreenTest t;
};

TEST(FixtureTakeOffByAdding, TheDayTakesOffTheNearestFixtureOfItsPairAndTheScreenIsAsItWas) {
    FixtureSeason with(ADD_ALPHA_BETA);
    add_results(with.t.session);
    EXPECT_EQ(with.fixtures(), (std::vector<Fixture>{FIXTURES[1], FIXTURES[2], FIXTURES[3]}));
    EXPECT_EQ(with.fixtures_bytes().find("pending"), std::string::npos);

    FixtureSeason without(ADD_ALPHA_BETA, false);
    add_results(without.t.session);
    EXPECT_EQ(with.t.screen().coloured(), without.t.screen().coloured());
    EXPECT_FALSE(fixture_list_exists(without.fixtures_path())) << "no list is made";
    EXPECT_EQ(test::read_results(with.t.session.results_path()).size(), 3u);
}

// The list is written only to take off what was stored: a game of no listed pair, or a
// list that cannot be read, leaves the file as it was, and the day is stored all the same.
TEST(FixtureTakeOffByAdding, AGameOfNoListedPairOrAnUnreadableListLeavesTheFile) {
    for (const std::string& more :
         {std::string(), std::string("not a fixture\r\n") + format_fixture_line(FIXTURES[0])}) {
        FixtureSeason s("2\n5\n4\n1\n3\n0\nn\ny\n");  // 2.5 Delta-Gamma
        s.write_list({FIXTURES[3]}, more);
        struct stat before {};
        ASSERT_EQ(::stat(s.fixtures_path().c_str(), &before), 0);
        const std::string bytes = s.fixtures_bytes();
        add_results(s.t.session);
        struct stat after {};
        ASSERT_EQ(::stat(s.fixtures_path().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
        EXPECT_EQ(s.fixtures_bytes(), bytes);
        EXPECT_EQ(test::read_results(s.t.session.results_path()).size(), 3u);
    }
}

TEST(FixtureTakeOffByEditing, AGameTheEditNewlyStoresTakesOffItsFixture) {
    FixtureSeason s("1\n10\n2\n1\n3\n2\n4\n0\nn\n");  // 1.10's Alpha-Beta becomes Gamma-Delta
    edit_results(s.t.session);
    ASSERT_EQ(test::read_results(s.t.session.results_path())[1].games[0].home.view(), "Gamma");
    EXPECT_EQ(s.fixtures(), (std::vector<Fixture>{FIXTURES[0], FIXTURES[1], FIXTURES[2]}));
}

// A re-dated day or a corrected score stores no new game: the second meeting keeps its
// fixture, and the list is not written.
TEST(FixtureTakeOffByEditing, AReDatedDayOrACorrectedScoreTakesOffNothing) {
    for (const char* typed : {"1\n10\n1\n2\n10\n", "1\n10\n2\n1\n1\n5\n2\n0\nn\n"}) {
        FixtureSeason s(typed);
        const std::string bytes = s.fixtures_bytes();
        edit_results(s.t.session);
        EXPECT_NE(test::read_file(s.t.session.results_path()),
                  test::season_bytes({sentinel_record(), day_of(1, 10, {game("Alpha", "Beta", 3, 1)})}))
            << typed << ": the edit was not saved";
        EXPECT_EQ(s.fixtures_bytes(), bytes) << typed;
    }
}

// What a run that died between its two writes left: a take-off whose game results.kln
// holds goes with its fixture; one whose game never got there goes alone.
TEST(FixtureTakeOffSettling, TheNextRunSettlesWhatACrashLeftPending) {
    FixtureSeason s("2\n5\n4\n1\n3\n0\nn\ny\n");  // then 2.5 Delta-Gamma, of no listed pair
    test::write_results(s.t.session.results_path(), {sentinel_record(), day_of(1, 10, {game("Alpha", "Beta", 3, 1)}),
                                                     day_of(12, 3, {game("Alpha", "Beta", 1, 0)})});
    s.write_list(FIXTURES, format_pending_line(PendingTakeOff{12, 3, "Alpha", "Beta", 0}) +
                               format_pending_line(PendingTakeOff{1, 5, "Gamma", "Delta", 0}) +
                               format_pending_line(PendingTakeOff{1, 10, "Alpha", "Beta", 1}));
    const std::vector<Fixture> settled = {FIXTURES[1], FIXTURES[2], FIXTURES[3]};
    EXPECT_EQ(settled_fixtures(s.t.session.season), settled);
    EXPECT_EQ(s.fixtures(), FIXTURES) << "a reader of the list alone still sees the fixture";
    add_results(s.t.session);
    EXPECT_EQ(s.fixtures_bytes(),
              format_fixture_line(settled[0]) + format_fixture_line(settled[1]) + format_fixture_line(settled[2]));
}

// The n-th copy of one game in one write waits for n more copies in results.kln.
TEST(FixtureTakeOffSettling, CopiesOfOneGameAreCountedOneByOne) {
    test::ScreenTest t;
    SeasonFolder& season = t.session.season;
    test::write_results(season.results_path(), {sentinel_record(), day_of(12, 3, {game("Alpha", "Beta", 1, 0)})});
    test::write_file(season.file(FIXTURE_FILE), test::list_bytes(FIXTURES));
    const GameIdentity twice{12, 3, "Alpha", "Beta"};
    {
        const WriteLock held(season.lock());
        FixtureTakeOff takeoff(season, {twice, twice}, held);
        EXPECT_FALSE(takeoff.problem());
        EXPECT_EQ(read_fixture_file(season.file(FIXTURE_FILE)).pending,
                  (std::vector<PendingTakeOff>{{12, 3, "Alpha", "Beta", 1}, {12, 3, "Alpha", "Beta", 2}}));
        test::write_results(season.results_path(), {sentinel_record(), day_of(12, 3, {game("Alpha", "Beta", 1, 0)}),
                                                    day_of(12, 3, {game("Alpha", "Beta", 1, 0)})});
        EXPECT_EQ(settled_fixtures(season), (std::vector<Fixture>{FIXTURES[1], FIXTURES[2], FIXTURES[3]}))
            << "one copy more: one fixture off";
        takeoff.finish(held);
        EXPECT_EQ(takeoff.taken_off(), 2u);
    }
    EXPECT_EQ(read_fixture_list(season.file(FIXTURE_FILE)), (std::vector<Fixture>{FIXTURES[2], FIXTURES[3]}));
}

}  // namespace
}  // namespace korvel
