// korvelimport keeps the games still to play: the real 2025-26 Premier League in March (291
// games played, 89 to play, one of them postponed), then a newer file of the same season,
// then a file of fixtures alone; and a game the import leaves out as stored takes off
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/fixture_list.h"
#include "support/fixture_lines.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace korvel {
namespace {

const std::filesystem::path SEASON = std::filesystem::path(KORVEL_SOURCE_DIR) / "tests" / "data" / "en.1.2025-26.json";

using test::fixture;

std::vector<Fixture> pair_of(const std::vector<Fixture>& list, const std::string& home, const std::string& guest) {
    std::vector<Fixture> found;
    for (const Fixture& f : list)
        if (f.home == home && f.guest == guest) found.push_back(f);
    return found;
}

// `from` in `text` once, replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

test::ProgramRun import(const test::Scratch& folder, const std::vector<std::string>& arguments) {
    const test::ProgramRun run = test::run_program(KORVELIMPORT_PATH, folder.path(), "", arguments);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    return run;
}

TEST(KorvelimportFixtures, TheUnplayedMatchesOfARealSeasonAreKeptAndANewerFileReplacesThem) {
    test::Scratch folder;
    const test::ProgramRun check = import(folder, {"--check", SEASON.string()});
    EXPECT_NE(check.out.find("291 games from en.1.2025-26.json; 89 fixtures would be kept in fixtures.lst; "
                             "nothing was written"),
              std::string::npos)
        << check.out;
    EXPECT_FALSE(fixture_list_exists(folder / FIXTURE_FILE));

    const test::ProgramRun run = import(folder, {SEASON.string()});
    EXPECT_NE(run.out.find("291 games from en.1.2025-26.json; 89 fixtures kept in fixtures.lst"), std::string::npos)
        << run.out;
    const std::vector<Fixture> first = read_fixture_list(folder / FIXTURE_FILE);
    ASSERT_EQ(first.size(), 89u);
    EXPECT_EQ(first.front(), fixture(14, 3, "Sunderland AFC", "Brighton & Hove Albion FC"));
    EXPECT_EQ(
        pair_of(first, "Manchester City FC", "Crystal Palace FC"),
        (std::vector<Fixture>{fixture(21, 3, "Manchester City FC", "Crystal Palace FC", FixtureStatus::postponed)}));

    // A week on: one game played, one re-dated, the postponed one given its new date.
    std::string newer = test::read_file(SEASON);
    const std::string sunderland_brighton =
        "\"team1\": \"Sunderland AFC\",\n      \"team2\": \"Brighton & Hove Albion FC\",";
    newer = replaced(newer, sunderland_brighton + "\n      \"score\": {\n      }",
                     sunderland_brighton + "\n      \"score\": {\"ft\": [2, 1]}");
    newer = replaced(newer, "\"date\": \"2026-03-14\",\n      \"time\": \"15:00\",\n      \"team1\": \"Burnley FC\"",
                     "\"date\": \"2026-04-02\",\n      \"time\": \"15:00\",\n      \"team1\": \"Burnley FC\"");
    newer = replaced(newer, "\"date\": \"2026-03-21\",\n      \"team1\": \"Manchester City FC\"",
                     "\"date\": \"2026-04-29\",\n      \"team1\": \"Manchester City FC\"");
    newer = replaced(newer, ",\n      \"status\": \"postponed\"", "");
    test::write_file(folder / "newer.json", newer);
    const test::ProgramRun again = import(folder, {(folder / "newer.json").string()});
    EXPECT_NE(again.out.find("Added 1 day, 1 game from newer.json; 291 games already in results.kln were left out; "
                             "88 fixtures kept in fixtures.lst"),
              std::string::npos)
        << again.out;
    const std::vector<Fixture> second = read_fixture_list(folder / FIXTURE_FILE);
    EXPECT_EQ(second.size(), 88u);
    EXPECT_TRUE(pair_of(second, "Sunderland AFC", "Brighton & Hove Albion FC").empty());
    EXPECT_EQ(pair_of(second, "Burnley FC", "AFC Bournemouth"),
              (std::vector<Fixture>{fixture(2, 4, "Burnley FC", "AFC Bournemouth")}));
    EXPECT_EQ(pair_of(second, "Manchester City FC", "Crystal Palace FC"),
              (std::vector<Fixture>{fixture(29, 4, "Manchester City FC", "Crystal Palace FC")}));

    // A file of fixtures alone, with a status column: it replaces the pairs it lists.
    test::write_file(folder / "fixtures.csv",
                     "Date,HomeTeam,AwayTeam,Status\n"
                     "03/05/2026,Burnley FC,AFC Bournemouth,\n"
                     ",Arsenal FC,Everton FC,cancelled\n");
    const test::ProgramRun fixtures = import(folder, {(folder / "fixtures.csv").string()});
    EXPECT_NE(fixtures.out.find("Kept 2 fixtures in fixtures.lst from fixtures.csv"), std::string::npos)
        << fixtures.out;
    const std::vector<Fixture> third = read_fixture_list(folder / FIXTURE_FILE);
    EXPECT_EQ(third.size(), 88u);
    EXPECT_EQ(pair_of(third, "Burnley FC", "AFC Bournemouth"),
              (std::vector<Fixture>{fixture(3, 5, "Burnley FC", "AFC Bournemouth")}));
    EXPECT_EQ(pair_of(third, "Arsenal FC", "Everton FC"),
              (std::vector<Fixture>{fixture(0, 0, "Arsenal FC", "Everton FC", FixtureStatus::cancelled)}));
}

// In the NHL and the NBA a pair meets several times at one ground: a game the import
// leaves out as stored already takes off none of its pair's fixtures; a new one takes off
// the nearest.
TEST(KorvelimportFixtures, AGameLeftOutAsStoredTakesOffNothing) {
    test::Scratch folder;
    const std::string played = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n01/11/2025,Bears,Hawks,3,2\n";
    test::write_file(folder / "played.csv", played);
    import(folder, {(folder / "played.csv").string()});
    const std::vector<Fixture> listed = {fixture(20, 11, "Bears", "Hawks"), fixture(10, 1, "Bears", "Hawks"),
                                         fixture(2, 3, "Bears", "Hawks")};
    test::write_file(folder / FIXTURE_FILE, test::list_bytes(listed));
    const test::ProgramRun same = import(folder, {(folder / "played.csv").string()});
    EXPECT_NE(same.out.find("1 game already in results.kln was left out"), std::string::npos) << same.out;
    EXPECT_EQ(read_fixture_list(folder / FIXTURE_FILE), listed);

    test::write_file(folder / "more.csv", played + "12/01/2026,Bears,Hawks,1,0\n");
    import(folder, {(folder / "more.csv").string()});
    EXPECT_EQ(read_fixture_list(folder / FIXTURE_FILE), (std::vector<Fixture>{listed[0], listed[2]}));
}

}  // namespace
}  // namespace korvel
