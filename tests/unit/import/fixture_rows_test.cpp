// Games still to play in published files: JSON matches without a score, football rows with
// empty score cells and files of fixtures, kept in the plan with their dates and status.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "import/csv_shapes.h"
#include "import/published_rows.h"
#include "import/results_source.h"
#include "support/import_plans.h"

namespace korvel {
namespace {

using test::plan_of;
using test::problems_of;

// "14.3 Arsenal-Chelsea postponed (line 4)", one a line.
std::string fixtures_of(const ImportPlan& plan) {
    // Turns the fixtures into text in the plan's order, so one comparison covers date, teams,
    // status and line together.
    std::string text;
    for (const PlannedFixture& f : plan.fixtures) {
        const SeasonGame& game = f.game.game;
        // Month 0 stands for a fixture without a date. The year is not shown, so these tests do
        // not check it.
        text.append(game.month == 0 ? "unknown" : std::to_string(game.day) + "." + std::to_string(game.month));
        text.append(" ").append(plan.names.name(game.home())).append("-").append(plan.names.name(game.guest()));
        text.append(" ").append(fixture_status_word(f.status));
        text.append(" (line ").append(std::to_string(f.game.line)).append(")\n");
    }
    return text;
}

TEST(FixtureRows, JsonMatchesWithoutAScoreAreFixturesWithTheirStatus) {
    const ImportPlan plan = plan_of(R"({"matches": [
      {"date": "2026-03-05", "team1": "A", "team2": "B", "score": {"ft": [2, 1]}},
      {"date": "2026-03-14", "team1": " C ", "team2": "A", "score": {}},
      {"date": "2026-03-21", "team1": "B", "team2": "C", "score": {}, "status": "postponed"},
      {"date": "2026-03-22", "team1": "B", "team2": "A", "score": {}, "status": "Cancelled"},
      {"team1": "A", "team2": "C", "score": {"ht": [0, 0]}},
      {"date": "2026-04-01", "team1": "C", "team2": "B", "status": "awarded"}
    ]})");
    // Stops here with the problems in the message, since the checks below mean little for a plan
    // that failed.
    ASSERT_TRUE(plan.ok()) << problems_of(plan);
    EXPECT_EQ(plan.games, 1u);
    EXPECT_EQ(fixtures_of(plan),
              "14.3 C-A scheduled (line 3)\n21.3 B-C postponed (line 4)\n"
              "22.3 B-A cancelled (line 5)\nunknown A-C scheduled (line 6)\n"
              "1.4 C-B scheduled (line 7)\n");
}

TEST(FixtureRows, FootballRowsWithEmptyScoresAndFilesOfFixtures) {
    const ImportPlan football = plan_of(
        "Div,Date,HomeTeam,AwayTeam,FTHG,FTAG\r\n"
        "E0,09/08/2025,Liverpool,Bournemouth,4,2\r\n"
        "E0,14/03/2026,Burnley,Bournemouth,,\r\n");
    ASSERT_TRUE(football.ok()) << problems_of(football);
    EXPECT_EQ(fixtures_of(football), "14.3 Burnley-Bournemouth scheduled (line 3)\n");
    // The names of a fixture are trimmed as those of a played row: no-break spaces too.
    const ImportPlan padded = plan_of(
        "Date,HomeTeam,AwayTeam,FTHG,FTAG\n"
        "14/03/2026,\xC2\xA0"
        "Burnley \xC2\xA0,Bournemouth\xC2\xA0,,\n");
    ASSERT_TRUE(padded.ok()) << problems_of(padded);
    EXPECT_EQ(fixtures_of(padded), "14.3 Burnley-Bournemouth scheduled (line 2)\n");

    // Fields may be parted by semicolons, and the Round column is passed over. The two ways of
    // writing a date may be mixed in one file, and an empty date is allowed where a wrong one is
    // not.
    const std::string file =
        "Round;Date;HomeTeam;AwayTeam;Status\n"
        "30;2026-03-14;Arsenal;Everton;\n"
        "31;21/03/2026;Man City;Crystal Palace;postponed\n"
        "32;;Leeds;Wolves;\n";
    // The shape is found from the text itself with default options, and the name "fixtures-csv"
    // leads to the same one.
    EXPECT_EQ(find_shape(file, {}), ImportShape::fixtures_csv);
    EXPECT_EQ(shape_named("fixtures-csv"), ImportShape::fixtures_csv);
    const ImportPlan fixtures = plan_of(file);
    ASSERT_TRUE(fixtures.ok()) << problems_of(fixtures);
    // No row counts as a game, because the file has no score columns; all three rows are fixtures.
    EXPECT_EQ(fixtures.games, 0u);
    EXPECT_EQ(fixtures_of(fixtures),
              "14.3 Arsenal-Everton scheduled (line 2)\n"
              "21.3 Man City-Crystal Palace postponed (line 3)\n"
              "unknown Leeds-Wolves scheduled (line 4)\n");
    // Read day first, 03/21/2026 would need a month 21. With month_first it is 21 March.
    ImportOptions us;
    us.month_first = true;
    EXPECT_EQ(fixtures_of(plan_of("date,home,guest\n03/21/2026,A,B\n", us)), "21.3 A-B scheduled (line 2)\n");
    EXPECT_FALSE(find_shape("Date,HomeTeam,AwayTeam,FTHG\n", {})) << "a score column: not a file of fixtures";

    // --columns without the two score columns: any header of fixtures.
    std::string error;
    ImportOptions chosen;
    // A column is chosen by its header or by its number, counted from 1: home=1 is "Home", while
    // "Kick-off" is found by name although it is second. The status column goes through the same
    // words as usual, so "delayed" comes out as postponed.
    chosen.columns = parse_column_choice("date=Kick-off,home=1,guest=Visitors,status=State", error);
    ASSERT_TRUE(chosen.columns) << error;
    EXPECT_EQ(fixtures_of(plan_of("Home,Kick-off,Visitors,State\nA,2026-04-01,B,delayed\n", chosen)),
              "1.4 A-B postponed (line 2)\n");
    // The score columns are chosen both or not at all. On failure the reason is left in error,
    // which each call below is checked for.
    EXPECT_FALSE(parse_column_choice("date=1,home=2,guest=3,home_score=4", error));
    EXPECT_EQ(error, "no guest_score= column");
    EXPECT_FALSE(parse_column_choice("date=1,home=2,guest=3,when=4", error));
    EXPECT_EQ(error, "'when=4' is not one of date=, home=, guest=, home_score=, guest_score=, overtime=, status=");
}

// The rows of fixtures are held to the rules of the rows of games: a bad date or name, or
// a team against itself, is a problem with its line, and nothing of the plan is kept.
TEST(FixtureRows, ABadRowOfAFixtureIsAProblem) {
    struct Case {
        std::string row;
        std::string problem;
    };
    // April has 30 days, so the 31st is refused. In the last row " A " is trimmed before the teams
    // are compared, which is how it equals "A". The control character is shown as '?' in the
    // message.
    const std::vector<Case> cases = {
        {"31/04/2026,A,B",
         "f.csv line 2: Date '31/04/2026' is not a date of the calendar written yyyy-mm-dd, "
         "dd/mm/yyyy or dd/mm/yy or dd.mm.yyyy"},
        {"01/04/2026,,B", "f.csv line 2: HomeTeam is empty: a game needs both teams"},
        {"01/04/2026,A\x1b,B", "f.csv line 2: HomeTeam 'A?' holds a control character"},
        {"01/04/2026,A, A ", "f.csv line 2: HomeTeam and AwayTeam are both 'A': a team does not play itself"},
    };
    for (const Case& c : cases) {
        // The second row is a good one. It adds no problem of its own, and yet it is not kept
        // either, because one bad row empties the plan's fixtures.
        const ImportPlan plan = plan_of("Date,HomeTeam,AwayTeam\n" + c.row + "\n01/05/2026,C,D\n");
        EXPECT_EQ(problems_of(plan), c.problem + "\n") << c.row;
        EXPECT_TRUE(plan.fixtures.empty()) << c.row;
    }
}

TEST(FixtureRows, RenamesAndTheNamesInUseTakeTheFixturesToo) {
    ImportPlan plan = plan_of("Date,HomeTeam,AwayTeam,FTHG,FTAG\n01/03/2026,A,B,1,0\n08/03/2026,Newcomer,A,,\n");
    ASSERT_TRUE(plan.ok()) << problems_of(plan);
    const std::map<std::string, std::string> itself = {{"Newcomer", "A"}};
    const std::optional<ImportedGame> game = game_renamed_into_itself(plan, itself);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->line, 3u);
    rename_teams(plan, {{"Newcomer", "Newcomer FC"}});
    EXPECT_EQ(fixtures_of(plan), "8.3 Newcomer FC-A scheduled (line 3)\n");
}

TEST(FixtureRows, PublishedStatusWords) {
    // Capitals and outer spaces make no difference, and a match broken off or put back counts as
    // postponed.
    for (const char* word : {"postponed", "POSTPONED", " Suspended ", "abandoned", "delayed"})
        EXPECT_EQ(published_status(word), FixtureStatus::postponed) << word;
    for (const char* word : {"cancelled", "Canceled"})
        EXPECT_EQ(published_status(word), FixtureStatus::cancelled) << word;
    // An empty status is scheduled, and so is "awarded", which has no status of its own here.
    for (const char* word : {"", "scheduled", "TIMED", "awarded"})
        EXPECT_EQ(published_status(word), FixtureStatus::scheduled) << word;
}

}  // namespace
}  // namespace korvel
