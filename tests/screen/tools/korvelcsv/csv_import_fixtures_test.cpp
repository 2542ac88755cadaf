// korvelcsv's import (2) stores games as korvelimport does: each game it adds takes off
// one fixture of its pair, the nearest to its date; a game it leaves out as stored, none.
#include <gtest/gtest.h>

#include <vector>

#include "common/fixture_list.h"
#include "support/fixture_lines.h"
#include "support/scratch.h"
#include "support/screen.h"
#include "tools/korvelcsv/season_csv.h"

namespace korvel {
namespace {

using test::fixture;

TEST(CsvImportFixtures, EachGameAddedTakesOffTheNearestFixtureOfItsPair) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Hawks", "Lynx"});
    test::write_results(folder / "results.kln",
                        {sentinel_record(), test::day_of(1, 10, {test::game("Hawks", "Lynx", 2, 1)})});
    const std::vector<Fixture> listed = {fixture(20, 10, "Hawks", "Lynx"), fixture(5, 12, "Hawks", "Lynx"),
                                         fixture(6, 11, "Lynx", "Hawks")};
    test::write_file(folder / FIXTURE_FILE, test::list_bytes(listed));
    test::write_file(folder / "results.csv",
                     "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\n"
                     "2,1,10,1,Hawks,Lynx,2,1,,1\n"   // stored already: takes off nothing
                     ",28,11,,Hawks,Lynx,3,0,,1\n");  // nearer 5.12 than 20.10
    const ImportResult result = import_season(folder.path());
    ASSERT_EQ(result.outcome, ImportResult::Outcome::added);
    EXPECT_EQ(result.games_added, 1u);
    EXPECT_EQ(read_fixture_list(folder / FIXTURE_FILE), (std::vector<Fixture>{listed[0], listed[2]}));
}

}  // namespace
}  // namespace korvel
