// korvelforecast's chances as a program: the back-test on a real completed season, and the
// chances of a season imported half-played, the same bytes from run to run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_program.h"
#include "support/scratch.h"

namespace korvel {
namespace {

// Runs the built programs in scratch folders and judges them by exit code, output and the files
// left behind. The back-test reads its season straight from the data folder. The chances test
// first has to import a season, because korvelforecast then works from what the import left in the
// same folder. Scores are read out of the printed text by a small parser that starts at the
// heading of the matchday in question.
const std::filesystem::path DATA = std::filesystem::path(KORVEL_SOURCE_DIR) / "tests" / "data";

// The three figures after a score's name: model, table, even.
std::vector<double> figures_after(const std::string& text, const std::string& name, std::size_t from) {
    const std::size_t at = text.find(name, from);
    EXPECT_NE(at, std::string::npos) << name;
    std::vector<double> figures;
    const char* p = text.c_str() + at + name.size();
    for (int i = 0; i < 3; ++i) {
        // strtod skips leading blanks and sets end just past the number it read, so each round
        // carries on where the last one stopped. If no number is there it returns 0 and does not
        // advance, so the list still has three entries.
        char* end = nullptr;
        figures.push_back(std::strtod(p, &end));
        p = end;
    }
    return figures;
}

TEST(KorvelforecastBacktest, ScoresARealSeasonAgainstItsBaselines) {
    test::Scratch folder;
    const test::ProgramRun run =
        test::run_program(KORVELFORECAST_PATH, folder.path(), "",
                          {"--backtest", (DATA / "en.1.2019-20.json").string(), "--at", "19,29", "--runs", "2000"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* cut : {"After matchday 19 (1 season, 20 teams)", "After matchday 29 (1 season, 20 teams)"}) {
        const std::size_t at = run.out.find(cut);
        ASSERT_NE(at, std::string::npos) << run.out;
        // Searching from the heading's position makes each matchday read its own block; from the
        // start of the text, the second round would find the first block's figures again.
        const std::vector<double> rps = figures_after(run.out, "Ranked probability score over places", at);
        // The lower score is the better one. The check against 0 below also catches a figure that
        // failed to parse, which would be 0 and beat both baselines.
        EXPECT_LT(rps[0], rps[1]) << run.out;  // the model beats the table as it stands
        EXPECT_LT(rps[0], rps[2]) << run.out;  // and even chances, on this season
        EXPECT_GT(rps[0], 0.0);
    }
    EXPECT_NE(run.out.find("The model's reliability"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(KorvelforecastBacktest, AFileOfNoShapeIsAFileFault) {
    test::Scratch folder;
    const std::filesystem::path text = folder / "notes.txt";
    std::ofstream(text) << "nothing of a season\n";
    const test::ProgramRun run =
        test::run_program(KORVELFORECAST_PATH, folder.path(), "", {"--backtest", text.string()});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.out.find("notes.txt is not"), std::string::npos) << run.out;
}

TEST(KorvelforecastChances, AHalfPlayedSeasonGivesTheSameBytesEveryRun) {
    // The 2025/26 Premier League after 291 of its 380 games.
    test::Scratch folder;
    ASSERT_EQ(
        test::run_program(KORVELIMPORT_PATH, folder.path(), "", {(DATA / "en.1.2025-26.json").string()}).exit_code, 0);
    // Both runs share this one list, seed included, so a difference in their output can only come
    // from the program itself.
    const std::vector<std::string> arguments{"--chances", "--csv", "--schedule", "double",
                                             "--runs",    "3000",  "--seed",     "5"};
    const test::ProgramRun first = test::run_program(KORVELFORECAST_PATH, folder.path(), "", arguments);
    ASSERT_EQ(first.exit_code, 0) << first.err;
    EXPECT_EQ(test::run_program(KORVELFORECAST_PATH, folder.path(), "", arguments).out, first.out);
    EXPECT_NE(first.out.find(",points_p90,p1,p2,"), std::string::npos) << first.out;
    // The leading newline ties the match to the start of a row.
    EXPECT_NE(first.out.find("\n1,Arsenal FC,30,"), std::string::npos) << first.out;
    const test::ProgramRun screen = test::run_program(KORVELFORECAST_PATH, folder.path(), "",
                                                      {"--chances", "--schedule", "double", "--runs", "3000"});
    // 380 games less the 291 played leaves 89.
    EXPECT_NE(screen.out.find("89 games left"), std::string::npos) << screen.out;
    EXPECT_EQ(screen.out.find("knows little"), std::string::npos);
}

}  // namespace
}  // namespace korvel
