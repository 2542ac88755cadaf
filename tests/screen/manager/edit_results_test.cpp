// Editing stored days: the screens, the three actions, the ways out, and what the pass
// leaves in results.kln and kalen1.kln.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <random>
#include <sstream>
#include <streambuf>

#include "common/file_error.h"
#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

std::size_t count_of(const std::string& text, const std::string& needle) {
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// A season with two days of 1.10 between others. The first of them has a gap at slot 2 and
// a slot whose home score is 33 but whose guest score is not (slot 4).
class EditResults : public ::testing::Test {
protected:
    EditResults() {
        DayRecord first = day_of(1, 10, {game("Bulls", "Lakers", 90, 80, "OT")});
        first.games[2] = game("Heat", "Nets", 70, 71);
        first.games[3] = game("Hidden", "Slot", 33, 50);
        season = {day_of(5, 10, {game("Lakers", "Celtics", 101, 99)}), first,
                  day_of(7, 11, {game("Nets", "Bulls", 88, 87)}), day_of(1, 10, {game("Celtics", "Heat", 100, 98)}, 0),
                  sentinel_record()};
        test::write_results(results(), season);
        test::write_team_list(t.session.team_list_path(), {"Lakers", "Celtics", "Bulls", "Heat", "Nets"});
    }
    std::filesystem::path results() const { return t.session.results_path(); }
    std::filesystem::path scratch() const { return t.session.file("kalen1.kln"); }
    test::Screen run(std::string_view typed) {
        t.type(typed);
        edit_results(t.session);
        return t.screen();
    }

    test::ScreenTest t;
    std::vector<DayRecord> season;
};

TEST_F(EditResults, ShowsEachDayOfTheDateWithItsOwnMenuAndPassingKeepsTheSeason) {
    const test::Screen screen = run("1\n10\n3\n3\n");
    const std::vector<std::string> lines = screen.lines();
    const auto at = std::find(lines.begin(), lines.end(), "Enter month: 10");
    ASSERT_NE(at, lines.end());
    const std::vector<std::string> first_day(at + 1, at + 11);
    EXPECT_EQ(first_day, (std::vector<std::string>{"", "     1.Bulls-Lakers  90:80", "     3.Heat-Nets  70:71", "",
                                                   "   1.Edit date", "   2.Edit match", "   3.Next match (if possible)",
                                                   "   4.Return to main menu", "  Choose 1-4 3", ""}));
    EXPECT_EQ(*(at + 11), "     1.Celtics-Heat  100:98");
    EXPECT_EQ(count_of(screen.text(), "  Choose 1-4 "), 2u);
    EXPECT_EQ(count_of(screen.text(), "\f"), 1u);

    EXPECT_NE(screen.coloured().find("<g>   Editing results\n<w>  Enter date you want to edit\nEnter day: 1\n"
                                     "Enter month: 10\n\n     1.Bulls-Lakers"),
              std::string::npos)
        << screen.coloured();
    EXPECT_EQ(screen.colour_at("   Editing results"), Colour::green);
    EXPECT_EQ(screen.colour_at("  Enter date you want to edit"), Colour::white);
    EXPECT_EQ(screen.colour_at("Enter day: "), Colour::white);
    EXPECT_EQ(screen.colour_at("     1.Bulls-Lakers"), Colour::white);
    EXPECT_EQ(screen.colour_at("   1.Edit date"), Colour::green);
    EXPECT_EQ(screen.colour_at("  Choose 1-4 "), Colour::green);
    EXPECT_EQ(screen.colour_at("     1.Celtics-Heat"), Colour::white);
    EXPECT_EQ(t.console.colour(), Colour::white);

    EXPECT_EQ(test::read_file(results()), test::season_bytes(season));
    EXPECT_FALSE(std::filesystem::exists(scratch()));
}

TEST_F(EditResults, NewDateKeepsTheDaysPlaceAndLaterDaysStillMatchTheFirstDate) {
    // The first day takes the date of another stored day; the second is still found. Its
    // new day 257 does not fit a byte and is asked for again.
    const test::Screen screen = run("1\n10\n1\n7\n11\n1\n257\n1\n-1\n");
    EXPECT_NE(screen.text().find("  Choose 1-4 1\n\n   Enter new day: 7\n   Enter new month: 11\n"), std::string::npos);
    EXPECT_NE(screen.text().find("   Enter new day: 257\nOut of range: 257\n   Enter new day: 1\n"), std::string::npos);
    std::vector<DayRecord> expected = season;
    expected[1].day = 7;
    expected[1].month = 11;
    expected[3].day = 1;
    expected[3].month = -1;
    EXPECT_EQ(test::read_file(results()), test::season_bytes(expected));
    EXPECT_FALSE(std::filesystem::exists(scratch()));
}

TEST_F(EditResults, ReplacesTheNamedSlotListedOrNotAndAsksAgainOutsideOneToSixteen) {
    const test::Screen screen =
        run("1\n10\n"
            "2\n0\n17\n-3\n2\n1\n95\n3\n94\ny\n"  // slot 2 is not listed
            "2\n4\n2\n61\n4\n62\nn\n");           // slot 4 is hidden by its home score of 33
    EXPECT_EQ(count_of(screen.text(), "   Enter number of match you want to edit: "), 5u);
    // The game-entry dialogue of adding results follows the accepted number at once.
    EXPECT_NE(screen.text().find("   Enter number of match you want to edit: 2\nChoose home team \n     Choose team\n"),
              std::string::npos)
        << screen.text();
    std::vector<DayRecord> expected = season;
    expected[1].games[1] = game("Lakers", "Bulls", 95, 94, "OT");
    expected[3].games[3] = game("Celtics", "Heat", 61, 62, " ");
    EXPECT_EQ(test::read_file(results()), test::season_bytes(expected));
    EXPECT_FALSE(std::filesystem::exists(scratch()));
}

TEST_F(EditResults, ReturnOnTheSecondDayDropsTheChangeToTheFirst) {
    const test::Screen screen = run("1\n10\n2\n1\n1\n50\n2\n60\nn\n4\n");
    EXPECT_TRUE(screen.text().ends_with("  Choose 1-4 4\n"));
    EXPECT_EQ(test::read_file(results()), test::season_bytes(season));
    // kalen1.kln keeps what it had received: the days before the one on screen.
    std::vector<DayRecord> before(season.begin(), season.begin() + 3);
    before[1].games[0] = game("Lakers", "Celtics", 50, 60, " ");
    EXPECT_EQ(test::read_file(scratch()), test::season_bytes(before));
}

TEST_F(EditResults, AnyOtherKeyStartsAgainAndDropsTheChangesOfThePass) {
    for (const char* key : {"x", "", " 1", "5"}) {
        SCOPED_TRACE(std::string("key \"") + key + "\"");
        test::write_results(results(), season);
        test::ScreenTest fresh;
        fresh.type(std::string("1\n10\n1\n9\n9\n") + key + "\n1\n10\n3\n3\n");
        Session session(fresh.console, t.session.folder);
        edit_results(session);
        const test::Screen screen = fresh.screen();
        EXPECT_EQ(count_of(screen.text(), "\f"), 2u);
        EXPECT_EQ(count_of(screen.last_page(), "   Editing results"), 1u);
        EXPECT_EQ(count_of(screen.last_page(), "  Choose 1-4 "), 2u);
        EXPECT_EQ(test::read_file(results()), test::season_bytes(season));
        EXPECT_FALSE(std::filesystem::exists(scratch()));
    }
}

// The main menu clears the screen at once, so the message waits for Enter, silently.
TEST_F(EditResults, DateNotFoundInRedThenASilentPauseLeavesAFullCopy) {
    const test::Screen screen = run("x\n9\n9\nok\n");  // a word that is no number is asked again
    EXPECT_EQ(count_of(screen.text(), "Enter day: "), 2u);
    EXPECT_TRUE(screen.text().ends_with("Enter month: 9\n  Date not found\nok\n")) << screen.text();
    EXPECT_EQ(screen.colour_at("  Date not found"), Colour::red);
    EXPECT_EQ(screen.colour_at("ok\n"), Colour::white);
    EXPECT_EQ(t.console.colour(), Colour::white);
    EXPECT_EQ(test::read_file(results()), test::season_bytes(season));
    EXPECT_EQ(test::read_file(scratch()), test::season_bytes(season));
}

TEST_F(EditResults, SentinelDateIsFoundWithNoGamesAndCanBeRedated) {
    const test::Screen screen = run("30\n2\n1\n1\n3\n");
    EXPECT_NE(screen.text().find("Enter month: 2\n\n\n   1.Edit date\n"), std::string::npos);
    std::vector<DayRecord> expected = season;
    expected[4].day = 1;
    expected[4].month = 3;
    EXPECT_EQ(test::read_file(results()), test::season_bytes(expected));
}

TEST_F(EditResults, SearchDateOutsideAByteIsAskedForAgain) {
    const test::Screen screen = run("257\n1\n266\n10\n3\n3\n");  // 1.10
    EXPECT_EQ(count_of(screen.text(), "  Choose 1-4 "), 2u);
    EXPECT_EQ(count_of(screen.text(), "Out of range: "), 2u);
    EXPECT_EQ(test::read_file(results()), test::season_bytes(season));
}

TEST_F(EditResults, EndOfInputInThePassLeavesTheSeasonUntouched) {
    t.type("1\n10\n1\n");
    EXPECT_THROW(edit_results(t.session), InputEnded);
    EXPECT_EQ(test::read_file(results()), test::season_bytes(season));
}

TEST(EditResultsFiles, MissingSeasonIsReportedAndNothingIsCreated) {
    test::ScreenTest t("6\n\n9\n");
    EXPECT_EQ(run_shell(t.session), 0);
    const std::string text = t.screen().text();
    EXPECT_NE(text.find("Cannot open results.kln"), std::string::npos) << text;
    EXPECT_NE(text.find("Run mkresults first"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(t.folder.path()));
}

// Days of another date, and a day passed over, go back exactly as they were, whatever
// their bytes hold (text rooms, length bytes above the room, a complete byte of 7).
TEST(EditResultsFiles, WriteBackKeepsEveryOtherRecordByteForByteAndInOrder) {
    test::ScreenTest t;
    std::mt19937 random(20261222);
    std::string season;
    constexpr std::size_t COUNT = 150;  // more than one write buffer
    for (std::size_t n = 0; n < COUNT; ++n) {
        std::string record(RECORD_SIZE, '\0');
        for (char& byte : record) byte = static_cast<char>(random() & 0xFF);
        if (record[record_layout::DAY] == 1) record[record_layout::DAY] = 2;
        if (n == 70) {  // passed over with "3"
            record[record_layout::DAY] = 1;
            record[record_layout::MONTH] = 10;
        }
        season.append(record);
    }
    const DayRecord first = day_of(1, 10, {game("Bulls", "Lakers", 90, 80)});
    const DayRecord last = day_of(1, 10, {game("Heat", "Nets", 70, 71)});
    season.replace(0, RECORD_SIZE, test::season_bytes({first}));
    season.replace((COUNT - 1) * RECORD_SIZE, RECORD_SIZE, test::season_bytes({last}));
    test::write_file(t.session.results_path(), season);

    t.type("1\n10\n1\n4\n4\n3\n1\n-100\n12\n");
    edit_results(t.session);

    DayRecord first_after = first, last_after = last;
    first_after.day = 4;
    first_after.month = 4;
    last_after.day = -100;
    last_after.month = 12;
    std::string expected = season;
    expected.replace(0, RECORD_SIZE, test::season_bytes({first_after}));
    expected.replace((COUNT - 1) * RECORD_SIZE, RECORD_SIZE, test::season_bytes({last_after}));
    const std::string after = test::read_file(t.session.results_path());
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t n = 0; n < COUNT; ++n)
        EXPECT_EQ(after.compare(n * RECORD_SIZE, RECORD_SIZE, expected, n * RECORD_SIZE, RECORD_SIZE), 0)
            << "record " << n;
    EXPECT_FALSE(std::filesystem::exists(t.session.file("kalen1.kln")));
}

// Bytes after the last whole record (a cut record) are warned about and dropped, as
// appending a day drops them.
TEST(EditResultsFiles, CutRecordAtTheEndIsWarnedAboutAndDropped) {
    test::ScreenTest t("1\n10\n3\n");
    const std::string season = test::season_bytes({day_of(1, 10, {game("Bulls", "Lakers", 90, 80)})});
    test::write_file(t.session.results_path(), season + std::string(100, 'z'));
    edit_results(t.session);
    EXPECT_EQ(t.screen().colour_at("Warning: results.kln ends with 100 stray bytes"), Colour::red);
    EXPECT_EQ(test::read_file(t.session.results_path()), season);
}

// A screen that raises the Ctrl-C flag once `trigger` has been shown, as if Ctrl-C were
// pressed right after the last answer, while the write-back runs.
class InterruptAfter : public std::stringbuf {
public:
    InterruptAfter(std::string trigger, volatile std::sig_atomic_t& flag) : trigger_(std::move(trigger)), flag_(flag) {}

protected:
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        const std::streamsize written = std::stringbuf::xsputn(text, n);
        if (str().find(trigger_) != std::string::npos) flag_ = 1;
        return written;
    }

private:
    std::string trigger_;
    volatile std::sig_atomic_t& flag_;
};

// Ctrl-C during the write-back cancels it before the rename: the old season stays, the
// screen says so, and neither kalen1.kln nor a temporary file is left.
TEST(EditResultsFiles, CtrlCInTheWriteBackCancelsItAndSaysSo) {
    volatile std::sig_atomic_t interrupted = 0;
    std::istringstream in("1\n10\n1\n2\n10\n");
    InterruptAfter screen("Enter new month: 10\n", interrupted);
    std::ostream out(&screen);
    Console::Options options;
    options.interrupt_flag = &interrupted;
    Console console(in, out, options);
    test::Scratch folder;
    Session session(console, folder.path());
    const std::vector<DayRecord> days = {sentinel_record(), day_of(1, 10, {game("A", "B", 1, 0)})};
    test::write_results(session.results_path(), days);
    EXPECT_THROW(edit_results(session), Interrupted);
    console.flush();
    EXPECT_TRUE(test::Screen{screen.str()}.text().ends_with(
        "Enter new month: 10\nThe edit was cancelled; results.kln was not changed\n"))
        << screen.str();
    EXPECT_EQ(test::read_file(session.results_path()), test::season_bytes(days));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "results.kln" || name == ".korvel.lock") << name;
    }
}

}  // namespace
}  // namespace korvel
