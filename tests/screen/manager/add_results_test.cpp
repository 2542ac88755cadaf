// Adding a day of games and the game-entry dialogue, typed in whole and read back.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <csignal>
#include <streambuf>

#include "common/file_error.h"
#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

const std::vector<std::string> TEAMS = {"Alpha", "Beta", "Gamma", "Delta"};

// What the chooser writes for the four teams when number k is typed.
std::string chooser(int k) {
    return "     Choose team\n"
           "1.Alpha      " +
           std::string(12, ' ') +
           "2.Beta\n"
           "3.Gamma      " +
           std::string(12, ' ') +
           "4.Delta\n"
           "\n"
           "Enter number 1-4: " +
           std::to_string(k) +
           "\n"
           "You choose........ " +
           TEAMS[static_cast<std::size_t>(k - 1)] + "\n";
}

// The same in colours: the row of 3 and 4 is green, and so is the prompt after it.
std::string coloured_chooser(int k) {
    return "     Choose team\n"
           "1.Alpha      " +
           std::string(12, ' ') +
           "2.Beta\n"
           "<g>3.Gamma      " +
           std::string(12, ' ') +
           "4.Delta\n"
           "\n"
           "Enter number 1-4: " +
           std::to_string(k) +
           "\n"
           "<r>You choose........ " +
           TEAMS[static_cast<std::size_t>(k - 1)] + "\n<w>";
}

// A season folder with the team list and a fresh results file.
void fresh_season(test::ScreenTest& t) {
    test::write_team_list(t.session.team_list_path(), TEAMS);
    test::write_results(t.session.results_path(), {sentinel_record()});
}

void expect_placeholder(const GameSlot& slot, std::size_t index) {
    EXPECT_EQ(slot.home.view(), "a") << index;
    EXPECT_EQ(slot.guest.view(), "s") << index;
    EXPECT_EQ(slot.home_score, 33) << index;
    EXPECT_EQ(slot.guest_score, 33) << index;
    EXPECT_EQ(slot.overtime.view(), " ") << index;
}

TEST(AddResults, OneGameAndYesStoresOneSlotAndFifteenPlaceholders) {
    test::ScreenTest t("12\n3\n1\n87\n2\n80\nx\n\nY\nyes\n");
    fresh_season(t);
    t.console.set_colour(Colour::white);  // as the main menu leaves it
    add_results(t.session);

    EXPECT_EQ(t.screen().text(),
              "\n  Enter date of games\nEnter day: 12\nEnter month: 3\n"
              "Choose home team \n" +
                  chooser(1) +
                  "Enter score of home team \n87\n\n\n"
                  "Choose guests team \n" +
                  chooser(2) +
                  "Enter score of guests team \n80\n"
                  " Overtime? y/n\nx\n Overtime? y/n\n\n Overtime? y/n\nY\n"
                  "That\"s all for this day? y/n\nyes\n");
    // The dialogue keeps the white the main menu leaves; only the chooser colours its rows
    // and its red confirmation.
    EXPECT_EQ(t.screen().coloured(),
              "<w>\n  Enter date of games\nEnter day: 12\nEnter month: 3\n"
              "Choose home team \n" +
                  coloured_chooser(1) +
                  "Enter score of home team \n87\n\n\n"
                  "Choose guests team \n" +
                  coloured_chooser(2) +
                  "Enter score of guests team \n80\n"
                  " Overtime? y/n\nx\n Overtime? y/n\n\n Overtime? y/n\nY\n"
                  "That\"s all for this day? y/n\nyes\n");
    EXPECT_EQ(t.console.colour(), Colour::white);

    const std::vector<DayRecord> records = test::read_results(t.session.results_path());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(records[0].is_sentinel());
    const DayRecord& day = records[1];
    EXPECT_EQ(day.complete, 1);
    EXPECT_EQ(day.day, 12);
    EXPECT_EQ(day.month, 3);
    EXPECT_EQ(day.games[0].home.view(), "Alpha");
    EXPECT_EQ(day.games[0].guest.view(), "Beta");
    EXPECT_EQ(day.games[0].home_score, 87);
    EXPECT_EQ(day.games[0].guest_score, 80);
    EXPECT_EQ(day.games[0].overtime.view(), "OT");
    for (std::size_t i = 1; i < day.games.size(); ++i) expect_placeholder(day.games[i], i);

    // The first record is untouched and the new one follows it byte for byte as laid out.
    const std::string bytes = test::read_file(t.session.results_path());
    const RecordBytes sentinel = encode_record(sentinel_record());
    EXPECT_EQ(bytes.substr(0, RECORD_SIZE), std::string(sentinel.begin(), sentinel.end()));
    const std::string added = bytes.substr(RECORD_SIZE);
    EXPECT_EQ(added.substr(0, 9), std::string("\x01\x0c\x03\x05"
                                              "Alpha",
                                              9));
    EXPECT_EQ(added.substr(3 + 512, 7), std::string("\x57\x00\x50\x00\x02OT", 7));
}

TEST(AddResults, SixteenGamesFillTheDayWithoutAFurtherQuestion) {
    struct Case {
        const char* last_answer;
        int complete;
    };
    for (const Case& c : {Case{"n", 0}, Case{"", 0}, Case{"y", 1}}) {
        test::ScreenTest t("1\n4\n");
        fresh_season(t);
        for (int g = 0; g < 16; ++g) {
            const int home = g % 4 + 1;
            const int guest = (g + 1) % 4 + 1;
            t.type(std::to_string(home) + "\n" + std::to_string(60 + g) + "\n" + std::to_string(guest) + "\n" +
                   std::to_string(-g) + "\n" + (g % 2 ? "N" : "n") + "\n");
            t.type(g == 15 ? std::string(c.last_answer) + "\n" : "no\n");
        }
        add_results(t.session);

        const std::string text = t.screen().text();
        std::size_t questions = 0;
        for (std::size_t at = text.find("That\"s all"); at != std::string::npos; at = text.find("That\"s all", at + 1))
            ++questions;
        EXPECT_EQ(questions, 16u) << c.last_answer;
        const std::string end = std::string("That\"s all for this day? y/n\n") + c.last_answer + "\n";
        EXPECT_TRUE(text.ends_with(c.complete ? end : end + "\n\n")) << text.substr(text.size() - 80);

        const std::vector<DayRecord> records = test::read_results(t.session.results_path());
        ASSERT_EQ(records.size(), 2u);
        const DayRecord& day = records[1];
        EXPECT_EQ(day.complete, c.complete) << c.last_answer;
        EXPECT_EQ(day.day, 1);
        EXPECT_EQ(day.month, 4);
        for (std::size_t g = 0; g < 16; ++g) {
            EXPECT_EQ(day.games[g].home.view(), TEAMS[g % 4]) << g;
            EXPECT_EQ(day.games[g].guest.view(), TEAMS[(g + 1) % 4]) << g;
            EXPECT_EQ(day.games[g].home_score, 60 + static_cast<int>(g)) << g;
            EXPECT_EQ(day.games[g].guest_score, -static_cast<int>(g)) << g;
            EXPECT_EQ(day.games[g].overtime.view(), " ") << g;
        }
    }
}

TEST(AddResults, OvertimeOffAfterOptionsIsNeverAsked) {
    test::ScreenTest t("1\n5\n6\n3\n90\n4\n91\nn\n1\n20\n2\n30\ny\n");
    fresh_season(t);
    run_options(t.session);
    ASSERT_FALSE(t.session.overtimes_enabled);
    add_results(t.session);
    EXPECT_EQ(t.screen().text().find("Overtime"), std::string::npos);
    const DayRecord day = test::read_results(t.session.results_path()).at(1);
    EXPECT_EQ(day.complete, 1);
    EXPECT_EQ(day.games[0].home.view(), "Gamma");
    EXPECT_EQ(day.games[0].overtime.view(), " ");
    EXPECT_EQ(day.games[1].home.view(), "Alpha");
    EXPECT_EQ(day.games[1].overtime.view(), " ");
    expect_placeholder(day.games[2], 2);
}

TEST(AddResults, NumbersKeepTheirLowBitsAndNothingIsValidated) {
    // Day 200 and the score 70000 are refused and typed again as -56 and 4464; month 13,
    // a negative home score and a team against itself are stored as typed, after a second
    // record of the same date.
    test::ScreenTest t("200\n-56\n13\n2\n-33\n2\n70000\n4464\nn\ny\n");
    fresh_season(t);
    const DayRecord earlier = test::day_of(-56, 13, {test::game("Gamma", "Delta", 1, 2)});
    test::write_results(t.session.results_path(), {sentinel_record(), earlier});
    add_results(t.session);
    const std::vector<DayRecord> records = test::read_results(t.session.results_path());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].games[0].home.view(), "Gamma");
    const DayRecord& day = records[2];
    EXPECT_EQ(day.day, -56);
    EXPECT_EQ(day.month, 13);
    EXPECT_EQ(day.games[0].home.view(), "Beta");
    EXPECT_EQ(day.games[0].guest.view(), "Beta");
    EXPECT_EQ(day.games[0].home_score, -33);
    EXPECT_EQ(day.games[0].guest_score, 4464);
    EXPECT_EQ(t.session.entered_day, -56);
    const std::string text = t.screen().text();
    EXPECT_NE(text.find("Enter day: 200\nOut of range: 200\nEnter day: -56\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n70000\nOut of range: 70000\nEnter score of guests team \n4464\n"), std::string::npos)
        << text;
}

TEST(AddResults, MissingResultsFileIsToldBeforeAnyGameIsTyped) {
    test::ScreenTest t("12\n3\n1\n");
    test::write_team_list(t.session.team_list_path(), TEAMS);
    try {
        add_results(t.session);
        FAIL() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.file_name, "results.kln");
        EXPECT_EQ(error.error_number, ENOENT);
    }
    EXPECT_EQ(t.screen().text(), "\n  Enter date of games\nEnter day: 12\nEnter month: 3\n");
    EXPECT_FALSE(std::filesystem::exists(t.session.results_path()));
}

// Typed lines that raise the Ctrl-C flag once they are all taken, as a key press would.
struct RaiseWhenDry : std::streambuf {
    RaiseWhenDry(std::streambuf* inner_, volatile std::sig_atomic_t* flag_) : inner(inner_), flag(flag_) {}
    int underflow() override { return seen(inner->sgetc()); }
    int uflow() override { return seen(inner->sbumpc()); }
    int seen(int c) {
        if (c == traits_type::eof()) *flag = 1;
        return c;
    }
    std::streambuf* inner;
    volatile std::sig_atomic_t* flag;
};

TEST(AddResults, LeavingInTheMiddleOfADayLeavesTheFileAsItWas) {
    const DayRecord stored = test::day_of(2, 3, {test::game("Alpha", "Beta", 1, 2)});
    {
        // Input ends during the third game.
        test::ScreenTest t("5\n3\n1\n10\n2\n11\nn\nn\n3\n12\n4\n13\nn\nn\n1\n");
        fresh_season(t);
        test::write_results(t.session.results_path(), {sentinel_record(), stored});
        const std::string before = test::read_file(t.session.results_path());
        EXPECT_THROW(add_results(t.session), InputEnded);
        EXPECT_EQ(test::read_file(t.session.results_path()), before);
    }
    {
        // The team list cannot be read: a folder stands in its place.
        test::ScreenTest t("5\n3\n");
        test::write_results(t.session.results_path(), {sentinel_record(), stored});
        std::filesystem::create_directory(t.session.team_list_path());
        const std::string before = test::read_file(t.session.results_path());
        EXPECT_THROW(add_results(t.session), FileError);
        EXPECT_EQ(test::read_file(t.session.results_path()), before);
    }
    {
        // Ctrl-C while the guest's score is asked.
        volatile std::sig_atomic_t interrupted = 0;
        std::istringstream typed("5\n3\n1\n10\n2\n");
        RaiseWhenDry keys(typed.rdbuf(), &interrupted);
        std::istream in(&keys);
        std::ostringstream out;
        Console console(in, out, Console::Options{Console::Keys::lines, false, &interrupted});
        test::Scratch folder;
        Session session(console, folder.path());
        test::write_team_list(session.team_list_path(), TEAMS);
        test::write_results(session.results_path(), {sentinel_record(), stored});
        const std::string before = test::read_file(session.results_path());
        EXPECT_THROW(add_results(session), Interrupted);
        EXPECT_NE(out.str().find("Enter score of guests team \n"), std::string::npos);
        EXPECT_EQ(test::read_file(session.results_path()), before);
    }
}

// A small file system of its own, unmounted on every way out.
struct SmallDisk {
    explicit SmallDisk(const std::filesystem::path& where) : path(where) {
        std::filesystem::create_directory(path);
        mounted = ::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=16k") == 0;
    }
    ~SmallDisk() {
        if (mounted) ::umount(path.c_str());
    }
    std::filesystem::path path;
    bool mounted = false;
};

TEST(AddResults, DiskFullIsAnErrorAndLeavesTheFileAsItWas) {
    test::ScreenTest t("12\n3\n1\n87\n2\n80\nn\ny\n");
    SmallDisk disk(t.folder / "disk");
    if (!disk.mounted) GTEST_SKIP() << "cannot mount a small file system here";
    t.session.folder = disk.path;
    test::write_team_list(t.session.team_list_path(), TEAMS);
    test::write_results(t.session.results_path(), {sentinel_record()});
    const std::string before = test::read_file(t.session.results_path());
    EXPECT_THROW(add_results(t.session), FileError);
    EXPECT_EQ(test::read_file(t.session.results_path()), before);
}

// A stored day of 1.10 for the edit to find, with one game.
void season_with_one_day(test::ScreenTest& t) {
    test::write_team_list(t.session.team_list_path(), TEAMS);
    test::write_results(t.session.results_path(),
                        {sentinel_record(), test::day_of(1, 10, {test::game("Alpha", "Beta", 1, 2)})});
}

// A home score of 33 marks an empty slot: the game would never be shown, counted or tabled.
// Both dialogues that store a game turn it down, as a word that is not a number, however
// the 33 is written; a guest score of 33 is a score like any other.
TEST(GameEntry, HomeScore33IsRefusedAndAskedAgainInAddingAndEditing) {
    struct Case {
        bool edit;
        const char* refused;
    };
    for (const Case& c : {Case{false, "33"}, Case{false, "$21"}, Case{true, "33"}, Case{true, "+33"}}) {
        test::ScreenTest t;
        season_with_one_day(t);
        t.console.set_colour(Colour::white);
        const std::string game = std::string("1\n") + c.refused + "\n5\n2\n33\nn\n";
        if (c.edit) {
            t.type("1\n10\n2\n1\n" + game);
            edit_results(t.session);
        } else {
            t.type("1\n3\n" + game + "y\n");
            add_results(t.session);
        }
        const std::string expected = std::string("<w>Enter score of home team \n") + c.refused +
                                     "\n<r>A home score of 33 marks an empty slot; it cannot be stored\n"
                                     "<w>Enter score of home team \n5\n\n\nChoose guests team \n";
        EXPECT_NE(t.screen().coloured().find(expected), std::string::npos) << c.refused << t.screen().coloured();
        const std::vector<DayRecord> records = test::read_results(t.session.results_path());
        ASSERT_EQ(records.size(), c.edit ? 2u : 3u);
        const DayRecord& day = records.back();
        EXPECT_EQ(day.day, 1);
        EXPECT_EQ(day.month, c.edit ? 10 : 3);
        EXPECT_EQ(day.games[0].home.view(), "Alpha");
        EXPECT_EQ(day.games[0].home_score, 5) << c.refused;
        EXPECT_EQ(day.games[0].guest_score, 33) << c.refused;
    }
}

// 30.2 is the date of the first record of a fresh results.kln, which every season listing
// skips: a day stored with it would vanish. Adding and the edit's new date turn it down,
// however it is written, and ask for the day again; other dates pass.
TEST(DateEntry, Date30Point2IsRefusedWhereADayIsStoredAndTheDayAskedAgain) {
    struct Case {
        bool edit;
        const char* day;
        const char* month;
        bool refused;
    };
    for (const Case& c : {Case{false, "30", "2", true}, Case{false, "$1E", "2", true}, Case{false, "29", "2", false},
                          Case{true, "30", "2", true}, Case{true, "30", "+2", true}, Case{true, "30", "3", false}}) {
        test::ScreenTest t;
        season_with_one_day(t);
        t.console.set_colour(Colour::white);
        const std::string typed = std::string(c.day) + "\n" + c.month + "\n" + (c.refused ? "1\n3\n" : "");
        const std::string indent = c.edit ? "   Enter new " : "Enter ";
        std::string expected = indent + "day: " + c.day + "\n" + indent + "month: " + c.month + "\n";
        if (c.refused) {
            expected += "<r>30.2 marks the start of the season file; choose another date\n<w>" + indent + "day: 1\n" +
                        indent + "month: 3\n";
        }
        if (c.edit) {
            t.type("1\n10\n1\n" + typed);
            edit_results(t.session);  // the pass ends with the new date: nothing follows it
        } else {
            t.type(typed + "1\n5\n2\n6\nn\ny\n");
            add_results(t.session);
            expected += "Choose home team \n";
        }
        const std::string coloured = t.screen().coloured();
        const bool shown = c.edit ? coloured.ends_with(expected) : coloured.find(expected) != std::string::npos;
        EXPECT_TRUE(shown) << c.day << "." << c.month << "\n" << coloured;
        EXPECT_EQ(t.console.colour(), Colour::white);
        const std::vector<DayRecord> records = test::read_results(t.session.results_path());
        ASSERT_EQ(records.size(), c.edit ? 2u : 3u);
        EXPECT_EQ(records.back().day, c.refused ? 1 : static_cast<int>(std::stoi(c.day)));
        EXPECT_EQ(records.back().month, c.refused ? 3 : static_cast<int>(std::stoi(c.month)));
        EXPECT_EQ(records.back().games[0].home.view(), "Alpha");
    }
}

TEST(GameEntry, BadTeamListKeepsTheNameHeldBefore) {
    // Both chooser calls find a bad list (each waits for Enter): home and guest take the
    // name the variable held from an earlier operation.
    test::ScreenTest t("\n5\n\n6\n");
    test::write_file(t.session.team_list_path(), "x\r\nAlpha\r\n");
    t.session.chosen_team = "Held";
    t.session.overtimes_enabled = false;
    const GameSlot slot = enter_game(t.session);
    EXPECT_EQ(slot.home.view(), "Held");
    EXPECT_EQ(slot.guest.view(), "Held");
    EXPECT_EQ(slot.home_score, 5);
    EXPECT_EQ(slot.guest_score, 6);
    EXPECT_EQ(slot.overtime.view(), " ");
    EXPECT_EQ(t.screen().text(),
              "Choose home team \nBad file format\n\nEnter score of home team \n5\n\n\n"
              "Choose guests team \nBad file format\n\nEnter score of guests team \n6\n");
}

}  // namespace
}  // namespace korvel
