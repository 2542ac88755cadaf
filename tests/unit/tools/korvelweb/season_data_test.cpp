// The page tallies its season as korvel2's tables do: the same counters for every place
// and, at the last point of the race, the table itself.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "season/standings.h"
#include "support/places.h"
#include "support/screen.h"
#include "tools/korvelweb/season_data.h"

namespace korvel {
namespace {

using test::places_named;

// A season of listed names, names not listed, a team against itself, overtime marks and
// empty slots, and days dated 30.2.
std::vector<DayRecord> random_season(unsigned seed) {
    const std::vector<std::string> names = {"Ash", "Birch", "Cedar", "Dogwood", "ash", "Elm"};
    std::mt19937 random(seed);
    std::vector<DayRecord> days = {sentinel_record()};
    for (int d = 0; d < 120; ++d) {
        std::vector<GameSlot> games;
        for (int g = 0; g < static_cast<int>(random() % 17); ++g) {
            games.push_back(test::game(names[random() % names.size()], names[random() % names.size()],
                                       static_cast<int>(random() % 6) + (random() % 9 == 0 ? 30 : 0),
                                       static_cast<int>(random() % 6), random() % 3 == 0 ? "OT" : " "));
        }
        days.push_back(test::day_of(d % 9 == 0 ? 30 : static_cast<int>(random() % 28) + 1, d % 9 == 0 ? 2 : 10, games));
    }
    return days;
}

TEST(TallyRule, TheTablesAndThePageTallyTheSameCounters) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        test::ScreenTest t;
        const std::vector<std::string> listed = {"Ash", "Birch", "Cedar", "Ash", "Dogwood", "Fir", ""};
        test::write_team_list(t.session.team_list_path(), listed);
        test::write_results(t.session.results_path(), random_season(seed));
        std::vector<TeamStanding> table = places_named(listed);
        ResultsFile file;
        file.open(t.session.results_path());
        tally_standings(file, table);
        const SeasonData season = read_season(t.session.folder);
        ASSERT_EQ(season.places.size(), table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            const TeamStanding& a = table[i];
            const TeamStanding& b = season.places[i];
            EXPECT_EQ(std::tie(a.name, a.won, a.lost, a.drawn, a.overtime_lost, a.own_points, a.opponent_points),
                      std::tie(b.name, b.won, b.lost, b.drawn, b.overtime_lost, b.own_points, b.opponent_points))
                << seed << " " << a.name;
            // The page's statistics count the same sides: every counted game once.
            EXPECT_EQ(static_cast<std::int64_t>(season.teams[i].games.size()), all_games(b)) << seed << " " << a.name;
            EXPECT_EQ(season.teams[i].stats.own_points, b.own_points) << seed << " " << a.name;
        }
        EXPECT_GT(table[0].won + table[0].lost, 0) << seed;
        // The last point of the race is the table.
        ASSERT_FALSE(season.race.empty());
        for (std::size_t i = 0; i < table.size(); ++i) EXPECT_EQ(season.race.back()[i].won, table[i].won) << seed;
    }
}

}  // namespace
}  // namespace korvel
