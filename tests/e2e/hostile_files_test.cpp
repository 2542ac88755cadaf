// The built programs against hostile season files, files that vanish, a full disk, and
// input that ends or is interrupted at any prompt. Whatever comes, a program shows its
// screens or the clear file-error message, never crashes or hangs, and leaves every day
// it had stored whole.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <csignal>
#include <random>
#include <string>
#include <vector>

#include "common/results_file.h"
#include "common/season_lock.h"
#include "support/live_program.h"
#include "support/run_program.h"
#include "support/screen.h"
#include "support/teams.h"
#include "tools/korvelweb/season_data.h"

namespace korvel {
namespace {

using test::ProgramRun;

using test::TEAMS;

// The single game is listed as "Alpha-Beta  87:80 OT" and dated 12.3. Tests below search for those
// texts and type 12 and 3 to reach this day, so a change here has to be carried into their answers
// and expected strings.
DayRecord stored_day() { return test::day_of(12, 3, {test::game("Alpha", "Beta", 87, 80, "OT")}); }

// The season most tests start from: the sentinel and one day.
std::string season_bytes() { return test::season_bytes({sentinel_record(), stored_day()}); }

// Both files are needed because the menus read the team list as well as the results. Tests that
// want one of them missing or damaged write the other by hand instead of calling this.
void make_season(const std::filesystem::path& folder) {
    test::write_file(folder / "results.kln", season_bytes());
    test::write_team_list(folder / "teamlist.lst", TEAMS);
}

// Ended by itself (no signal, no time-out), no sanitizer report, and an exit code 1 only
// for the end of input or a file error of mkteams/mkresults.
void expect_orderly(const ProgramRun& run, const std::string& what) {
    // These are EXPECTs and not ASSERTs, so a caller goes on to its own checks after a failure
    // here. The exit code is left to the caller, since 0 and 1 can both be orderly.
    EXPECT_EQ(run.signal_number, 0) << what << "\n" << run.err;
    EXPECT_NE(run.exit_code, -1) << what << ": did not end in time";
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << what << "\n" << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << what << "\n" << run.err;
    // Into a pipe nothing but text and line ends: control bytes from files never pass.
    for (char c : run.out) {
        // The cast matters where char is signed: a byte such as 0xE9 would be negative there,
        // compare below 32 and be reported as a control byte. One failure per run is enough, hence
        // the break.
        if (static_cast<unsigned char>(c) < 32 && c != '\n') {
            ADD_FAILURE() << what << ": control byte " << int(c) << " written";
            break;
        }
    }
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A built program started by the shell after `setup` (a redirection, a limit).
ProgramRun run_after(const std::string& setup, const std::string& program, const std::filesystem::path& folder,
                     const std::string& typed) {
    // With sh -c the first argument after the command text becomes $0, so the program's path needs
    // no quoting of its own. exec puts the program in the shell's place: it keeps the limit or
    // redirection made by setup, and the exit code or signal seen is its own and not the shell's
    // account of it.
    return test::run_program("/bin/sh", folder, typed, {"-c", setup + "; exec \"$0\"", program});
}

// Each damaged file goes through the same long session, which ends by adding a day. That shows two
// things at once: the screens cope with the bytes, and the file can still be appended to without
// touching its whole records.
TEST(HostileResultsFile, AnyBytesGiveTheScreensOrTheClearMessage) {
    // The fixed seed gives the same junk on every run, so a failure can be repeated. The length is
    // three whole records and 17 bytes, which is where the "17 stray bytes" expected below comes
    // from.
    std::mt19937 random(7);
    std::string junk(3 * RECORD_SIZE + 17, '\0');
    for (char& c : junk) c = static_cast<char>(random());
    std::string long_lengths = test::season_bytes({stored_day()});
    for (std::size_t slot = 0; slot < 16; ++slot) {
        // Three bytes stand before the first slot, so slot 0 starts at 3 and slot 1 at 3 +
        // SLOT_SIZE. All sixteen slots are spoiled, also the fifteen that the stored day left
        // empty.
        const std::size_t at = 3 + slot * SLOT_SIZE;
        long_lengths[at] = '\xff';        // home: 255, the whole room
        long_lengths[at + 256] = '\xff';  // guest
        long_lengths[at + 516] = '\xc8';  // overtime says 200: reads as its room, 2
        long_lengths[at + 512] = '\x05';  // a used slot
        long_lengths[at + 513] = '\x00';
        // Offsets 1 to 255 are the characters behind the home name's length byte. The loop stops
        // short of 256, where the guest's length was just set.
        for (std::size_t i = 1; i < 256; ++i) long_lengths[at + i] = static_cast<char>(i);  // control bytes too
    }
    struct Case {
        const char* what;
        std::string bytes;
        const char* expected;
    };
    // Every expected text follows from the whole records left in the file. 4000 bytes are less
    // than a record, so they are told as stray; an empty file has no record at all, so a date
    // search finds nothing; the overlong lengths sit in a whole record, so its day is still listed
    // under its date.
    const std::vector<Case> cases = {
        {"half a record after the season", season_bytes() + std::string(4000, 'x'),
         "Warning: results.kln ends with 4000 stray bytes that are not a whole record; they are left out"},
        {"no whole record", std::string(100, '\x07'), "ends with 100 stray bytes"},
        {"empty", "", "No date found!"},
        {"length bytes above their rooms", test::season_bytes({sentinel_record()}) + long_lengths, "Date:12.3"},
        {"random bytes", junk, "ends with 17 stray bytes"},
    };
    // Every menu over the file: one date, the season, one team, two teams, a period, a
    // table, an edit pass that passes the day on, then a day added and listed. Enough
    // empty lines after each for its pauses; at the main menu they only show it again.
    const std::string pauses(60, '\n');
    // The edit pass answers 3 for the day 12.3, which passes it on unchanged, so the old records
    // can be compared byte for byte afterwards. The day added last is 1.1 with Alpha-Beta 10:20,
    // and the final 1, 1, 1 lists it.
    const std::string answers = "1\n12\n3\n" + pauses + "3\n" + pauses + "4\n3\n1\n" + pauses + "5\n1\n2\n" + pauses +
                                "7\n1\n1\n1\n31\n12\n" + std::string(400, '\n') + "8\n1\n2\n" + pauses +
                                "6\n12\n3\n3\n" + pauses +
                                "2\n1\n1\n1\n10\n2\n20\nn\ny\n"
                                "1\n1\n1\n\n9\n";
    for (const Case& c : cases) {
        test::Scratch folder;
        test::write_team_list(folder / "teamlist.lst", TEAMS);
        test::write_file(folder / "results.kln", c.bytes);
        const ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), answers);
        expect_orderly(run, c.what);
        EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.expected)) << c.what << "\n" << run.out;
        // The added day lands after the last whole record; the stray bytes make way.
        const std::string after = test::read_file(folder / "results.kln");
        // The integer division drops the tail: three records and 17 bytes give three records. The
        // new day must start exactly there, so the file ends up one record longer than its whole
        // part, and not one record longer than it was.
        const std::size_t whole = c.bytes.size() / RECORD_SIZE * RECORD_SIZE;
        ASSERT_EQ(after.size(), whole + RECORD_SIZE) << c.what;
        EXPECT_EQ(after.substr(0, whole), c.bytes.substr(0, whole)) << c.what;
        // Listing the new day proves that it can be read back at a record boundary. Had it been
        // appended behind the stray bytes, every field of it would be shifted.
        EXPECT_TRUE(contains(run.out, "      Alpha-Beta  10:20  \n")) << c.what << "\n" << run.out;
    }
}

TEST(HostileResultsFile, LengthsAboveTheRoomReadAsTheRoom) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", TEAMS);
    // 255 is the largest length one byte can tell, so this name fills its room to the last
    // character.
    std::string day = test::season_bytes({test::day_of(1, 1, {test::game(std::string(255, 'h'), "Beta", 1, 2, "OT")})});
    // 3 bytes before the slots plus 516 within the first slot is the overtime text's length byte.
    // The text itself is still "OT", so a length of 200 cut to the room of 2 shows "OT" again, and
    // the listing line below can be compared whole.
    day[3 + 516] = '\xc8';  // overtime length 200
    test::write_file(folder / "results.kln", test::season_bytes({sentinel_record()}) + day);
    const ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "1\n1\n1\n\n9\n");
    expect_orderly(run, "long lengths");
    EXPECT_TRUE(contains(run.out, "      " + std::string(255, 'h') + "-Beta  1:2 OT\n")) << run.out;
}

TEST(HostileResultsFile, NotAFileOrMissingGivesTheMessageAndTheMenu) {
    struct Case {
        const char* what;
        const char* message;
    };
    // The pipe is the case that could hang: opening a FIFO for reading normally waits until
    // somebody opens it for writing, and nobody does here. A program that waited would fail
    // expect_orderly as not ended in time.
    for (const Case& c : {Case{"directory", "Cannot open results.kln: Is a directory."},
                          Case{"missing", "Cannot open results.kln: No such file or directory. Run mkresults first."},
                          Case{"pipe", "Cannot open results.kln: it is not a regular file."}}) {
        test::Scratch folder;
        test::write_team_list(folder / "teamlist.lst", TEAMS);
        const std::filesystem::path path = folder / "results.kln";
        if (std::string(c.what) == "directory") std::filesystem::create_directory(path);
        if (std::string(c.what) == "pipe") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        // After 1, 3 and 5 the empty line answers the pause behind the message. Key 2 asks for its
        // date first, so 12 and 3 come before its message and its pause. The session then reaches
        // 9 only if each message led back to the menu.
        const ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "1\n\n3\n\n5\n\n2\n12\n3\n\n9\n", 20);
        expect_orderly(run, c.what);
        EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.out;
        std::size_t count = 0;
        // Searching on from one past the last match counts every occurrence. A plain contains()
        // would be satisfied by the first and would not notice a menu key that stayed silent.
        for (std::size_t at = run.out.find(c.message); at != std::string::npos; at = run.out.find(c.message, at + 1))
            ++count;
        EXPECT_EQ(count, 4u) << c.what << ": once for each of 1, 3, 5 and 2\n" << run.out;
        EXPECT_TRUE(contains(run.out, "  Choose 0-9   9\n")) << c.what;
        // In the missing case the path must still be absent, even though key 2 tried to add a day.
        // In the other two, what stood there must still stand.
        EXPECT_EQ(std::filesystem::exists(path), std::string(c.what) != "missing") << "never created here";
    }
}

// The program is driven live because the file has to change at known moments. Each wait_for holds
// the test until the program has reached the prompt in question; without it the rename or remove
// could come before the step it is meant to disturb.
TEST(HostileResultsFile, VanishingBetweenAndDuringOperations) {
    test::Scratch folder;
    make_season(folder.path());
    test::LiveProgram korvel2(KORVEL2_PATH, folder.path(), test::LiveProgram::Wiring::pipes);
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   "));
    korvel2.type("1\n12\n3\n");
    ASSERT_TRUE(korvel2.wait_for("Alpha-Beta  87:80 OT"));
    korvel2.type("\n");
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   "));
    // Gone between two operations.
    std::filesystem::rename(folder / "results.kln", folder / "kept.kln");
    // The listing before succeeded, so this one shows that the file is opened anew for each
    // operation and not kept open from the last.
    korvel2.type("3\n");
    ASSERT_TRUE(korvel2.wait_for("Cannot open results.kln: No such file or directory. Run mkresults first."));
    korvel2.type("\n");
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   "));
    // Back again, then gone while a day is typed: the day cannot be stored, and no
    // results.kln is made up from it.
    std::filesystem::rename(folder / "kept.kln", folder / "results.kln");
    korvel2.type("2\n13\n3\n");
    // A missing file is told before any team is asked for, so seeing this prompt means that the
    // program has already found results.kln in order. Removing it now leaves the failure to the
    // moment the day is stored.
    ASSERT_TRUE(korvel2.wait_for("Enter number 1-3: "));
    std::filesystem::remove(folder / "results.kln");
    // This is a complete day, Alpha-Beta 5:6 without overtime, closed with y. Only that y leads to
    // the write, so the message waited for next comes from storing and not from the earlier look
    // at the file.
    korvel2.type("1\n5\n2\n6\nn\ny\n");
    ASSERT_TRUE(korvel2.wait_for("Cannot open results.kln: No such file or directory. Run mkresults first."))
        << korvel2.output();
    korvel2.type("\n");
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   "));
    EXPECT_FALSE(std::filesystem::exists(folder / "results.kln"));
    // A directory in its place while a day is typed.
    test::write_file(folder / "results.kln", season_bytes());
    korvel2.type("2\n14\n3\n");
    ASSERT_TRUE(korvel2.wait_for("Enter number 1-3: "));
    std::filesystem::remove(folder / "results.kln");
    std::filesystem::create_directory(folder / "results.kln");
    // The same day as before is typed, but now the name exists again as something that cannot be
    // written as a file. The reason in the message must follow what stands there at the time of
    // the write.
    korvel2.type("1\n5\n2\n6\nn\ny\n");
    ASSERT_TRUE(korvel2.wait_for("Cannot open results.kln: Is a directory.")) << korvel2.output();
    korvel2.type("\n9\n");
    const test::ExitStatus status = korvel2.wait_exit();
    EXPECT_EQ(status.code, 0) << korvel2.errors();
}

// The chooser and the tables are run separately over each list because they treat a damaged list
// differently: where the chooser says "Bad file format", a table is still expected to show its
// heading.
TEST(HostileTeamList, AnyBytesGiveTheChooserOrTheClearMessage) {
    const std::string long_name(100000, 'L');
    struct Case {
        const char* what;
        std::string bytes;
        const char* answers;
        std::vector<std::string> expected;
    };
    // The expected texts carry the reading rules. A count of 32767 with two names still offers
    // 32767 places, the unnamed ones blank; a name of 100000 characters is cut to 255; only a
    // carriage return with a line feed ends a line; byte 26 ends the text, so "Be" is what remains
    // of the second name and the third is blank; control bytes are shown as question marks.
    const std::vector<Case> cases = {
        {"binary junk",
         std::string("\x01\xff\x00junk\x1b[31m\x7f\r\n\x02", 14),
         "5\n\n\n\n9\n",
         {"Bad file format\n\n", "Bad file format\n\n", "    Games between  and \n"}},
        {"a count of 32767 and two names",
         "32767\r\nOne\r\nTwo\r\n",
         "5\n2\n3\n\n9\n",
         {"Enter number 1-32767: 2\nYou choose........ Two\n", "1.One", "\n32767.  ", "You choose........ \n"}},
        {"a name of 100000 characters",
         "2\r\n" + long_name + "\r\nShort\r\n",
         "5\n1\n2\n\n9\n",
         {"You choose........ " + std::string(255, 'L') + "\n"}},
        {"line 1 of 100000 characters", long_name + "\r\n", "5\n\n\n\n9\n", {"Bad file format"}},
        {"no line ends at all", "1", "5\n1\n1\n\n9\n", {"Enter number 1-1: 1\nYou choose........ \n"}},
        {"line feeds alone end no line", "2\nAlpha\nBeta\n", "5\n\n\n\n9\n", {"Bad file format"}},
        {"a byte 26 in the middle",
         std::string("3\r\nAlpha\r\nBe\x1a"
                     "ta\r\nGamma\r\n"),
         "5\n2\n3\n\n9\n",
         {"2.Be\n3.  ", "You choose........ Be\n"}},
        {"control bytes in names",
         std::string("2\r\nA\x1b[2Jb\r\nC\x07\r\n"),
         "5\n1\n2\n\n9\n",
         {"1.A?[2Jb", "You choose........ C?\n"}},
        {"empty", "", "5\n\n\n\n9\n", {"Bad file format"}},
    };
    for (const Case& c : cases) {
        test::Scratch folder;
        test::write_file(folder / "results.kln", season_bytes());
        test::write_file(folder / "teamlist.lst", c.bytes);
        // The results file is sound here, so whatever goes wrong on the screen comes from the team
        // list. Failure output is cut to 4000 characters because a chooser of 32767 places would
        // bury it.
        const ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), c.answers);
        expect_orderly(run, c.what);
        EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.out.substr(0, 4000);
        for (const std::string& part : c.expected)
            EXPECT_TRUE(contains(run.out, part)) << c.what << ": " << part << "\n" << run.out.substr(0, 4000);
        EXPECT_EQ(test::read_file(folder / "teamlist.lst"), c.bytes) << "read, never written";

        // The tables read the list by their own rules: an NHL table for all teams, with an
        // Enter for every page however many teams line 1 announces. (A table of 32767
        // places takes its time in an unoptimised build: 3000 stand for them here.)
        if (c.bytes.rfind("32767", 0) == 0) test::write_file(folder / "teamlist.lst", "3000\r\nOne\r\nTwo\r\n");
        // Keys 8, 1 and 2 ask for the NHL table of all teams. Empty lines left over after the last
        // page only bring the menu up again, so the same 2000 serve a table of one page and one of
        // many.
        const ProgramRun table =
            test::run_program(KORVEL2_PATH, folder.path(), "8\n1\n2\n" + std::string(2000, '\n') + "9\n");
        expect_orderly(table, std::string(c.what) + " (table)");
        EXPECT_EQ(table.exit_code, 0) << c.what << "\n" << table.out.substr(0, 4000);
        EXPECT_TRUE(contains(table.out, "    TEAM      W   D   OL  L   F    A   Points\n")) << c.what;
    }
}

// Every reader of the list tells a count its first line cannot hold as a file error: the
// operations of korvel2 that read it, the import of korvelcsv, and korvelweb, which writes
// nothing then.
TEST(HostileTeamList, ACountTheFirstLineCannotHoldIsToldByEveryReader) {
    struct Case {
        const char* first_line;
        std::string message;
    };
    // The counts lie just outside and far outside the 16-bit range. Cut down to 16 bits, 65537
    // would become 1 and -40000 would become 25536, both of which look like ordinary counts, so
    // the check has to be made on the number before it is narrowed.
    for (const Case& c : {Case{"32768", "32768, is more teams than it can hold (at most 32767)."},
                          Case{"65537", "65537, is more teams than it can hold (at most 32767)."},
                          Case{"-40000", "-40000, is below the lowest count it can hold (-32768)."}}) {
        const std::string message = "Cannot read teamlist.lst: its first line, " + c.message;
        test::Scratch folder;
        test::write_file(folder / "results.kln", season_bytes());
        test::write_file(folder / "teamlist.lst", std::string(c.first_line) + "\r\nAlpha\r\nBeta\r\n");
        // One team's games, the games between two teams, the tables.
        const ProgramRun korvel2 = test::run_program(KORVEL2_PATH, folder.path(), "4\n3\n\n5\n\n8\n\n9\n");
        expect_orderly(korvel2, c.first_line);
        EXPECT_EQ(korvel2.exit_code, 0) << c.first_line;
        std::size_t told = 0;
        for (std::size_t at = korvel2.out.find(message); at != std::string::npos;
             at = korvel2.out.find(message, at + 1))
            ++told;
        EXPECT_EQ(told, 3u) << korvel2.out;
        EXPECT_FALSE(contains(korvel2.out, "Enter number 1-")) << korvel2.out;

        // The one row names two teams from the list and is otherwise plain, so that the count in
        // teamlist.lst is the reason for the refusal.
        test::write_file(folder / "results.csv",
                         "record,day,month,slot,home,guest,home_score,guest_score,overtime,"
                         "complete\r\n,1,4,,Alpha,Beta,1,0,,\r\n");
        const ProgramRun korvelcsv = test::run_program(KORVELCSV_PATH, folder.path(), "2\n\n3\n");
        expect_orderly(korvelcsv, c.first_line);
        EXPECT_EQ(korvelcsv.exit_code, 0);
        EXPECT_TRUE(contains(korvelcsv.out, message + "\nNothing added from results.csv\n")) << korvelcsv.out;

        const ProgramRun korvelweb = test::run_program(KORVELWEB_PATH, folder.path(), "");
        expect_orderly(korvelweb, c.first_line);
        EXPECT_EQ(korvelweb.exit_code, 1);
        // The output is compared whole: the message is the only thing korvelweb says, with no
        // progress line before it and no page announced after it.
        EXPECT_EQ(korvelweb.out, message + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder / "season.html"));
        EXPECT_EQ(test::read_file(folder / "results.kln"), season_bytes()) << c.first_line;
    }
}

TEST(HostileTeamList, NotAFileOrMissingGivesTheMessageAndTheMenu) {
    struct Case {
        const char* what;
        const char* message;
    };
    for (const Case& c : {Case{"directory", "Cannot open teamlist.lst: Is a directory."},
                          Case{"missing", "Cannot open teamlist.lst: No such file or directory. Run mkteams first."},
                          Case{"pipe", "Cannot open teamlist.lst: it is not a regular file."}}) {
        test::Scratch folder;
        test::write_file(folder / "results.kln", season_bytes());
        const std::filesystem::path path = folder / "teamlist.lst";
        if (std::string(c.what) == "directory") std::filesystem::create_directory(path);
        if (std::string(c.what) == "pipe") {
            ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        }
        // Key 5 needs the list for its chooser, and key 2 needs it once the date is typed. The day
        // can therefore not be completed, and the comparison with season_bytes() below shows that
        // nothing of it was stored.
        const ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), "5\n\n2\n12\n3\n\n9\n", 20);
        expect_orderly(run, c.what);
        EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.message)) << c.what << "\n" << run.out;
        EXPECT_EQ(test::read_file(folder / "results.kln"), season_bytes()) << c.what << ": no day added";
    }
}

// Within the bound a page may still need more memory than the program is given: that is
// told too, and nothing is written.
TEST(HostileResultsFile, APageBeyondTheMemoryGivenIsToldAndNothingIsWritten) {
#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves a very large range of addresses for its bookkeeping at start-up,
    // so under this limit the program would end before reaching the code tested here.
    GTEST_SKIP() << "AddressSanitizer needs more address space than the limit leaves";
#endif
    test::Scratch folder;
    make_season(folder.path());
    // Growing the file this way adds zero bytes without writing them, so the huge season costs
    // hardly any disk. The size is exactly at the bound: one record more could be refused for its
    // size, and the memory would never be put to the test.
    std::filesystem::resize_file(folder / "results.kln", PAGE_DAYS_MAX * RECORD_SIZE);  // sparse
    // 16 million kept games of 12 bytes do not fit in 128 MiB.
    const ProgramRun run = run_after("ulimit -v 131072", KORVELWEB_PATH, folder.path(), "");
    expect_orderly(run, "korvelweb");
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_EQ(run.out, "results.kln is too large for one page: there is not enough memory for it\n");
    // An empty error stream shows that the shortage was handled by the program itself; an uncaught
    // std::bad_alloc would end it by a signal and leave a message here.
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(folder / "season.html"));
}

// korvel2 with its standard output gone (a pipe nobody reads): it must not go on acting
// on the answers it is given without showing anything.
TEST(OutputGone, TheProgramEndsBeforeTakingAnAnswer) {
    test::Scratch folder;
    make_season(folder.path());
    int in_pipe[2], out_pipe[2], err_pipe[2];
    ASSERT_EQ(::pipe(in_pipe), 0);
    ASSERT_EQ(::pipe(out_pipe), 0);
    ASSERT_EQ(::pipe(err_pipe), 0);
    const std::string answers = "2\n12\n3\n1\n5\n2\n6\nn\ny\n9\n";
    // All the input goes into the pipe before the child exists. That cannot block, as these few
    // bytes fit into the pipe's buffer, and closing the write end afterwards gives the program an
    // end of input instead of an endless wait.
    ASSERT_EQ(::write(in_pipe[1], answers.data(), answers.size()), static_cast<ssize_t>(answers.size()));
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);  // nobody will read the screen
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::dup2(in_pipe[0], 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        // The descriptors are closed once they are copied to 0, 1 and 2. The read end of the
        // output pipe was closed before the fork, so the child holds no reader of its own. SIGPIPE
        // is put back to its default because an ignored signal stays ignored across exec; so the
        // program has to deal with the broken pipe itself.
        for (int fd : {in_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
        ::signal(SIGPIPE, SIG_DFL);
        // A forked child leaves by _exit so that it does not flush or tear down what it shares
        // with the test process. 126 and 127 keep a failed start apart from the exit code 1
        // expected of the program.
        if (::chdir(folder.path().c_str()) != 0) _exit(126);
        ::execl(KORVEL2_PATH, KORVEL2_PATH, static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent must let go of its copy of the error pipe's write end, or the read loop below
    // would never see the end of the stream.
    for (int fd : {in_pipe[0], out_pipe[1], err_pipe[1]}) ::close(fd);
    std::string err;
    char buffer[4096];
    // The pipe is drained before waitpid. The other way round, a program writing more than the
    // pipe holds would block while the parent waits for it to end.
    for (ssize_t n; (n = ::read(err_pipe[0], buffer, sizeof buffer)) > 0;)
        err.append(buffer, static_cast<std::size_t>(n));
    ::close(err_pipe[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // This is an ASSERT because WEXITSTATUS means something only for a process that exited. A
    // program killed by SIGPIPE would stop here with the signal's number.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_TRUE(contains(err, "korvel2: standard output cannot be written")) << err;
    EXPECT_EQ(test::read_file(folder / "results.kln"), season_bytes()) << "no day stored unseen";
}

TEST(OutputGone, EveryProgramSaysSoOnStandardErrorAndEndsWithOne) {
    struct Case {
        const char* program;
        const char* name;
        const char* typed;
    };
    for (const Case& c : {Case{KORVEL2_PATH, "korvel2", "9\n"}, Case{MKRESULTS_PATH, "mkresults", "\n"},
                          Case{MKTEAMS_PATH, "mkteams", "1\nOne\n"}, Case{KORVELCSV_PATH, "korvelcsv", "3\n"},
                          Case{KORVELWEB_PATH, "korvelweb", ""}}) {
        test::Scratch folder;
        make_season(folder.path());
        // An exec with nothing but a redirection changes the shell's own standard output, which
        // the program then inherits. Every write to /dev/full fails with "no space left", so the
        // loss shows up only when output is really written out.
        const ProgramRun run = run_after("exec >/dev/full", c.program, folder.path(), c.typed);
        expect_orderly(run, c.name);
        EXPECT_EQ(run.exit_code, 1) << c.name;
        // The whole error text is compared, so each program must name itself and say this once.
        // For mkresults the unchanged season also shows that it did not replace the file after its
        // output had failed.
        EXPECT_EQ(run.err, std::string(c.name) + ": standard output cannot be written; nothing more was saved\n");
        EXPECT_EQ(test::read_file(folder / "results.kln"), season_bytes()) << c.name;
    }
}

// What stands under the name of a file that is written and renamed into place.
enum class InTheWay { directory, pipe, link_to_null, junk };

// The function returns void because a failing ASSERT leaves by a plain return. The link points to
// /dev/null, where a program that followed it could write without error and lose the data.
void put_in_the_way(const std::filesystem::path& path, InTheWay what) {
    switch (what) {
        case InTheWay::directory: std::filesystem::create_directory(path); break;
        case InTheWay::pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
        case InTheWay::link_to_null: std::filesystem::create_symlink("/dev/null", path); break;
        case InTheWay::junk: test::write_file(path, std::string(5000, '\x9c')); break;
    }
}

TEST(HostileScratchFiles, WhatStandsInTheWayIsRefusedOrReplacedNeverWaitedOn) {
    struct Case {
        InTheWay what;
        const char* edit_answers;
        const char* message;
    };
    // Three of the four are refused at once, so a single empty line and 9 finish those sessions.
    // The link gives the error that an open refusing to follow links reports. Junk in a regular
    // file is no obstacle: the pass starts, the day 12.3 is passed on with 3, and the menu comes
    // back.
    for (const Case& c :
         {Case{InTheWay::directory, "6\n\n9\n", "Cannot create kalen1.kln: Is a directory."},
          Case{InTheWay::pipe, "6\n\n9\n", "Cannot create kalen1.kln: it is not a regular file."},
          Case{InTheWay::link_to_null, "6\n\n9\n", "Cannot create kalen1.kln: Too many levels of symbolic links."},
          Case{InTheWay::junk, "6\n12\n3\n3\n9\n", "  Choose 0-9   9"}}) {
        const std::string what = "kalen1.kln " + std::to_string(static_cast<int>(c.what));
        test::Scratch folder;
        make_season(folder.path());
        put_in_the_way(folder / "kalen1.kln", c.what);
        const ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), c.edit_answers, 20);
        expect_orderly(run, what);
        EXPECT_EQ(run.exit_code, 0) << what << "\n" << run.out;
        EXPECT_TRUE(contains(run.out, c.message)) << what << "\n" << run.out;
        // symlink_status looks at the name itself and does not follow a link, so this fails if
        // results.kln has been replaced by a link even when that link leads to a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "results.kln"))) << what;
        EXPECT_EQ(test::read_file(folder / "results.kln"), season_bytes()) << what;
    }
    // Nothing under an old temporary name is used any more: the new files are made
    // unnamed, so whatever stands there is left alone and the files are replaced.
    for (InTheWay in_the_way : {InTheWay::directory, InTheWay::pipe, InTheWay::link_to_null}) {
        const std::string what = "temporary files " + std::to_string(static_cast<int>(in_the_way));
        test::Scratch folder;
        make_season(folder.path());
        test::write_file(folder / "schedule.tbl", "old table");
        const std::vector<const char*> names = {"schedule.tbl.tmp", "results.kln.tmp", "teamlist.lst.tmp"};
        for (const char* name : names) put_in_the_way(folder / name, in_the_way);
        // The table has to come before mkresults, which replaces the season by the sentinel alone
        // and would leave the table without a game.
        const ProgramRun table = test::run_program(KORVEL2_PATH, folder.path(), "8\n1\n2\n\n\n\n\n9\n", 20);
        expect_orderly(table, what);
        EXPECT_EQ(table.exit_code, 0) << what;
        EXPECT_FALSE(contains(table.out, "Cannot")) << what << "\n" << table.out;
        // "old table" was written there before, so a file starting with the first team's name
        // shows that schedule.tbl was really replaced and not just left without a complaint.
        EXPECT_TRUE(test::read_file(folder / "schedule.tbl").starts_with("Alpha ")) << what;
        const ProgramRun mkresults = test::run_program(MKRESULTS_PATH, folder.path(), "\n", 20);
        expect_orderly(mkresults, what);
        EXPECT_EQ(mkresults.exit_code, 0) << what << "\n" << mkresults.out;
        const ProgramRun mkteams = test::run_program(MKTEAMS_PATH, folder.path(), "1\nNew\n", 20);
        expect_orderly(mkteams, what);
        EXPECT_EQ(mkteams.exit_code, 0) << what << "\n" << mkteams.out;
        EXPECT_EQ(test::read_file(folder / "results.kln"), test::season_bytes({sentinel_record()})) << what;
        EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "1\r\nNew\r\n") << what;
        for (const char* name : names) {
            // The type is read without following links. Plain exists() would answer for /dev/null
            // in the link case and would not tell a link from what replaced it.
            const auto status = std::filesystem::symlink_status(folder / name);
            EXPECT_EQ(status.type(), in_the_way == InTheWay::directory ? std::filesystem::file_type::directory
                                     : in_the_way == InTheWay::pipe    ? std::filesystem::file_type::fifo
                                                                       : std::filesystem::file_type::symlink)
                << what << " " << name;
        }
    }
}

// A small file system of its own (root only), unmounted on every way out.
class SmallDisk {
public:
    // The mount is tried only as root, and a failure is not thrown but kept in mounted_. The
    // directory exists either way, so a test that went on without asking mounted() would write to
    // the ordinary disk, where nothing runs full.
    SmallDisk(const std::filesystem::path& where, const char* size) : path_(where) {
        std::filesystem::create_directory(path_);
        const std::string options = std::string("size=") + size;
        mounted_ = ::getuid() == 0 && ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    // A copy would unmount the same path a second time from its own destructor.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        // MNT_DETACH takes the mount out of the folder tree at once, even if something still has a
        // file open on it. The tests declare the disk after the Scratch that holds it, so it is
        // destroyed, and unmounted, first.
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::filesystem::path& path() const { return path_; }
    // Fills the disk up to about `left` free bytes.
    void fill_leaving(std::size_t left) const {
        // The filler is created empty before the free space is measured, so whatever its own entry
        // costs is already counted.
        test::write_file(path_ / "filler", "");
        const std::uintmax_t free = std::filesystem::space(path_).available;
        // The comparison guards an unsigned subtraction: with less free than `left`, the
        // difference would wrap to an enormous length. The disk hands out whole pages, so what
        // stays free can differ from `left` by part of a page.
        if (free > left) test::write_file(path_ / "filler", std::string(free - left, 'f'));
    }

private:
    std::filesystem::path path_;
    bool mounted_ = false;
};

// This is a macro because GTEST_SKIP returns from the function it stands in, and that has to be
// the test body. The semicolon after the macro's use ends the statement.
#define REQUIRE_SMALL_DISK(disk) \
    if (!(disk).mounted())       \
    GTEST_SKIP() << "full-disk test skipped: mounting a small tmpfs needs root (and mount rights)"

TEST(FullDisk, AddingADayKeepsEveryStoredDayWhole) {
    test::Scratch scratch;
    SmallDisk disk(scratch / "disk", "20k");
    REQUIRE_SMALL_DISK(disk);
    // Five pages: the list takes one, the sentinel three; a second record fits only in
    // part, so the write stops short and then fails.
    test::write_team_list(disk.path() / "teamlist.lst", TEAMS);
    test::write_file(disk.path() / "results.kln", test::season_bytes({sentinel_record()}));
    const std::string before = test::read_file(disk.path() / "results.kln");
    // After the failed day and its pause, key 1 asks for 30.2, which is not in the season. That
    // search reads the file to its end and would warn of stray bytes if part of the new record had
    // been left there.
    const ProgramRun run =
        test::run_program(KORVEL2_PATH, disk.path(), "2\n12\n3\n1\n87\n2\n80\nn\ny\n\n1\n30\n2\n\n9\n");
    expect_orderly(run, "full disk");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "Cannot write results.kln: No space left on device.")) << run.out;
    // The bytes that did fit must be taken off again. Comparing the whole content covers both the
    // length and the sentinel in front.
    EXPECT_EQ(test::read_file(disk.path() / "results.kln"), before) << "no half record at the end";
    EXPECT_FALSE(contains(run.out, "stray bytes")) << "the next listing finds whole records";
}

TEST(FullDisk, ScheduleAndEditScratchFailWithTheMessageAndTheSeasonStays) {
    test::Scratch scratch;
    SmallDisk disk(scratch / "disk", "64k");
    REQUIRE_SMALL_DISK(disk);
    make_season(disk.path());
    test::write_file(disk.path() / "schedule.tbl", "old table");
    // The old table and the season are written before the disk is filled, so they are whole at the
    // start and any damage must come from the run.
    disk.fill_leaving(0);
    // An NHL table for all teams, then an edit pass over 12.3 that passes the day on ("3").
    const ProgramRun run = test::run_program(KORVEL2_PATH, disk.path(), "8\n1\n2\n\n\n6\n12\n3\n3\n\n\n9\n");
    expect_orderly(run, "full disk");
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "Cannot write schedule.tbl: No space left on device.")) << run.out;
    EXPECT_TRUE(contains(run.out, "Cannot write results.kln: No space left on device.")) << run.out;
    EXPECT_EQ(test::read_file(disk.path() / "schedule.tbl"), "old table");
    EXPECT_EQ(test::read_file(disk.path() / "results.kln"), season_bytes());
    // The failed edit takes its partial kalen1.kln away, and no temporary file stays.
    for (const auto& entry : std::filesystem::directory_iterator(disk.path())) {
        const std::string name = entry.path().filename().string();
        // The lock file is allowed to stay, since it is not part of a failed write.
        EXPECT_TRUE(name == "results.kln" || name == "teamlist.lst" || name == "schedule.tbl" || name == "filler" ||
                    name == SEASON_LOCK_NAME)
            << name;
    }
}

TEST(FullDisk, MkresultsAndMkteamsLeaveTheOldFilesWhole) {
    test::Scratch scratch;
    SmallDisk disk(scratch / "disk", "64k");
    REQUIRE_SMALL_DISK(disk);
    test::write_file(disk.path() / "results.kln", "old season");
    test::write_file(disk.path() / "teamlist.lst", "1\r\nOld\r\n");
    disk.fill_leaving(2048);

    const ProgramRun mkresults = test::run_program(MKRESULTS_PATH, disk.path(), "\n");
    expect_orderly(mkresults, "mkresults");
    EXPECT_EQ(mkresults.exit_code, 1);
    EXPECT_TRUE(contains(mkresults.out, "Cannot write results.kln: No space left on device.")) << mkresults.out;
    EXPECT_EQ(test::read_file(disk.path() / "results.kln"), "old season");

    // Forty names of 200 characters with their line ends, and the count's own line, come to 40 x
    // 202 + 4 = 8084 bytes. That is well beyond the 2048 asked to be left free, so the write must
    // fail.
    std::string answers = "40\n";
    for (int i = 0; i < 40; ++i) answers.append(std::string(200, 'n')).append("\n");
    const ProgramRun mkteams = test::run_program(MKTEAMS_PATH, disk.path(), answers);
    expect_orderly(mkteams, "mkteams");
    EXPECT_EQ(mkteams.exit_code, 1);
    EXPECT_TRUE(contains(mkteams.out, "Cannot write teamlist.lst: No space left on device.")) << mkteams.out;
    EXPECT_EQ(test::read_file(disk.path() / "teamlist.lst"), "1\r\nOld\r\n");

    for (const char* left : {"results.kln.tmp", "teamlist.lst.tmp"})
        EXPECT_FALSE(std::filesystem::exists(disk.path() / left)) << left;
}

// A write past the file size limit (ulimit -f) fails as on a full disk: the message, not
// the end of the program by SIGXFSZ. The limit is 1 or 2 kB, as the shell counts blocks.
TEST(FullDisk, AWritePastTheFileSizeLimitIsToldAsOnAFullDisk) {
    // Eight days of ten games make the output long enough to meet the limit. A listing line such
    // as "       1.Alpha-Beta  0:1  " with its line end is 27 bytes, and 80 of them are 2160,
    // above the larger limit of 2048.
    std::vector<DayRecord> days = {sentinel_record()};
    for (int d = 1; d <= 8; ++d) {
        std::vector<GameSlot> games;
        for (int g = 0; g < 10; ++g) games.push_back(test::game("Alpha", "Beta", g, 1));
        days.push_back(test::day_of(d, 3, games));
    }
    const std::string season = test::season_bytes(days);
    struct Case {
        const char* program;
        const char* typed;
        const char* setup;
        int exit_code;
        std::vector<std::string> out;  // parts of what it shows
        const char* err;
        const char* not_there;  // a file it must not leave
    };
    // The limit applies to regular files and not to pipes. mkresults, korvelcsv and korvelweb can
    // therefore still tell of the failure on standard output, while korvel2 is given screen.txt as
    // its output to meet the limit; nothing then arrives through the pipe, and only the error
    // stream is compared. The exit codes differ because korvelcsv returns to its menu and is ended
    // there by 3.
    const std::vector<Case> cases = {
        {MKRESULTS_PATH, "\n", "ulimit -f 2", 1, {"Cannot write results.kln: File too large.\n"}, "", nullptr},
        {KORVELCSV_PATH,
         "1\n\n3\n",
         "ulimit -f 2",
         0,
         {"Cannot write results.csv: File too large.\nresults.csv was not written\n"},
         "",
         "results.csv"},
        {KORVELWEB_PATH, "", "ulimit -f 2", 1, {"Cannot write season.html: File too large.\n"}, "", "season.html"},
        {KORVEL2_PATH,
         "3\n\n\n\n\n9\n",
         "ulimit -f 2; exec >screen.txt",
         1,
         {},
         "korvel2: standard output cannot be written; nothing more was saved\n",
         nullptr},
    };
    for (const Case& c : cases) {
        test::Scratch folder;
        test::write_file(folder / "results.kln", season);
        test::write_team_list(folder / "teamlist.lst", TEAMS);
        const ProgramRun run = run_after(c.setup, c.program, folder.path(), c.typed);
        // A write beyond the limit raises SIGXFSZ, which ends a process by default. No signal here
        // means that the program saw the failed write as an error it could report.
        EXPECT_EQ(run.signal_number, 0) << c.program;
        EXPECT_EQ(run.exit_code, c.exit_code) << c.program << "\n" << run.out << run.err;
        for (const std::string& part : c.out) EXPECT_TRUE(contains(run.out, part)) << c.program << "\n" << run.out;
        EXPECT_EQ(run.err, c.err) << c.program;
        EXPECT_EQ(test::read_file(folder / "results.kln"), season) << c.program;
        if (c.not_there) {
            EXPECT_FALSE(std::filesystem::exists(folder / c.not_there)) << c.program;
        }
    }
}

// A walk through every menu: what the program shows before each answer, the answer, and
// what the answer does to the files.
enum class Effect { none, stores_the_day, writes_the_schedule, starts_an_edit, ends_the_edit };

// `answer` has no line end, because the tests add the one their wiring needs. `effect` tells what
// is true of the files once the answer has been taken, and most answers change nothing.
struct Step {
    const char* shown;
    const char* answer;
    Effect effect = Effect::none;
};

// The list is built once and shared by the session tests and by the two helpers below, which go by
// position in it. A new step therefore needs its effect set here and nothing changed there. The
// prompts have to match the program's text letter for letter, odd quotes included, and "1-3" rests
// on a list of three teams.
const std::vector<Step>& menu_walk() {
    static const std::vector<Step> steps = {
        {"Choose 0-9   ", "2"},
        {"Enter day: ", "12"},
        {"Enter month: ", "4"},
        {"Enter number 1-3: ", "1"},
        {"Enter score of home team ", "87"},
        {"Enter number 1-3: ", "2"},
        {"Enter score of guests team ", "80"},
        {" Overtime? y/n", "y"},
        {"That\"s all for this day? y/n", "y", Effect::stores_the_day},
        {"Choose 0-9   ", "1"},
        {"Enter day: ", "12"},
        {"Enter month: ", "4"},
        {"Alpha-Beta  87:80 OT", ""},
        {"Choose 0-9   ", "3"},
        {"Date:12.4", ""},
        {"Choose 0-9   ", "4"},
        {"Type 1-4: ", "3"},
        {"Enter number 1-3: ", "1"},
        {"Thats\"s all for Alpha", ""},
        {"Choose 0-9   ", "5"},
        {"Enter number 1-3: ", "1"},
        {"Enter number 1-3: ", "2"},
        {"Press any key to continue", ""},
        {"Choose 0-9   ", "7"},
        {"Choose 1-3:  ", "1"},
        {"Enter day: ", "12"},
        {"Enter month: ", "4"},
        {"Enter day: ", "13"},
        {"Enter month: ", "4"},
        {"Results from 12.4 to 13.4", ""},
        {"Choose 0-9   ", "8"},
        {"Choose 1-3 ", "1"},
        {"Choose 1-4 ", "2", Effect::writes_the_schedule},
        {"Points", ""},
        {"Choose 0-9   ", "6", Effect::starts_an_edit},
        {"Enter day: ", "12"},
        {"Enter month: ", "4"},
        {"Choose 1-4 ", "2"},
        {"Enter number of match you want to edit: ", "1"},
        {"Enter number 1-3: ", "1"},
        {"Enter score of home team ", "90"},
        {"Enter number 1-3: ", "3"},
        {"Enter score of guests team ", "91"},
        {" Overtime? y/n", "n", Effect::ends_the_edit},
        {"Choose 0-9   ", "0"},
        {"Choose 1-3 ", "3"},
        {"Choose 0-9   ", "9"},
    };
    return steps;
}

// The season after the first `answered` answers of the walk.
std::string season_after(std::size_t answered) {
    // The ninth answer, the y that ends the day, is the first to change the file: after 8 answers
    // the season is still the old one, after 9 it has the day 12.4 as well.
    std::string expected = season_bytes();
    DayRecord day = test::day_of(12, 4, {test::game("Alpha", "Beta", 87, 80, "OT")});
    bool stored = false;
    for (std::size_t i = 0; i < answered; ++i) {
        if (menu_walk()[i].effect == Effect::stores_the_day) stored = true;
        // The edit chooses team 3 as guest and answers n to overtime, so Alpha-Beta 87:80 OT
        // becomes Alpha-Gamma 90:91. Its overtime text is then one blank and not empty, which
        // matters because the files are compared byte for byte.
        if (menu_walk()[i].effect == Effect::ends_the_edit) day.games[0] = test::game("Alpha", "Gamma", 90, 91, " ");
    }
    // An edit replaces the day in its place, so the record stays last and the stored day 12.3 in
    // front of it is untouched.
    if (stored) expected += test::season_bytes({day});
    return expected;
}

// Only the season's files, and those the answers so far have made: schedule.tbl once a
// table was shown, kalen1.kln while an edit pass is unfinished (it is kept on purpose when a
// pass is left).
void expect_no_leftovers(const std::filesystem::path& folder, std::size_t answered, const std::string& what) {
    bool schedule = false, scratch = false;
    // The effects are replayed in order, so a later one overrules an earlier one: kalen1.kln is
    // accepted from the answer that starts the edit up to the one before its last, and counts as a
    // leftover again after that.
    for (std::size_t i = 0; i < answered; ++i) {
        const Effect effect = menu_walk()[i].effect;
        if (effect == Effect::writes_the_schedule) schedule = true;
        if (effect == Effect::starts_an_edit) scratch = true;
        if (effect == Effect::ends_the_edit) scratch = false;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "results.kln" || name == "teamlist.lst" || name == SEASON_LOCK_NAME ||
                    (schedule && name == "schedule.tbl") || (scratch && name == "kalen1.kln"))
            << what << ": left " << name;
    }
    // schedule.tbl must be there once it has been written. kalen1.kln is only tolerated during the
    // edit, not demanded.
    if (schedule) {
        EXPECT_TRUE(std::filesystem::exists(folder / "schedule.tbl")) << what;
    }
}

TEST(CutSessions, EndOfInputAtEveryPromptExitsOneWithTheFilesAsBefore) {
    const std::vector<Step>& steps = menu_walk();
    // The bound is inclusive. The 47 answers give 48 runs, from no input at all to the full walk,
    // and only the last of them ends by the menu's own 9 and so with exit code 0.
    for (std::size_t cut = 0; cut <= steps.size(); ++cut) {
        test::Scratch folder;
        make_season(folder.path());
        std::string typed;
        for (std::size_t i = 0; i < cut; ++i) typed.append(steps[i].answer).append("\n");
        const ProgramRun run = test::run_program(KORVEL2_PATH, folder.path(), typed);
        const std::string what = "input ends before answer " + std::to_string(cut);
        expect_orderly(run, what);
        if (cut < steps.size()) {
            EXPECT_EQ(run.exit_code, 1) << what;
            EXPECT_TRUE(contains(run.err, "korvel2: standard input ended")) << what << "\n" << run.err;
        } else {
            EXPECT_EQ(run.exit_code, 0) << what;
        }
        // An input that ends during the edit must leave the season with the unedited day: the
        // change counts only from the answer that ends the edit.
        EXPECT_EQ(test::read_file(folder / "results.kln"), season_after(cut)) << what;
        expect_no_leftovers(folder.path(), cut, what);
    }
}

TEST(CutSessions, InterruptAtEveryPromptPrintsCaretCAndExits255) {
    const std::vector<Step>& steps = menu_walk();
    // With pipes the interrupt is a signal sent to the process. On a terminal it is typed as byte
    // 3, so the way from the key to the program is tested too.
    for (test::LiveProgram::Wiring wiring : {test::LiveProgram::Wiring::pipes, test::LiveProgram::Wiring::pty}) {
        const bool pty = wiring == test::LiveProgram::Wiring::pty;
        // The final prompt is left out; it is the same main menu that was interrupted at several
        // earlier steps.
        for (std::size_t at = 0; at + 1 < steps.size(); ++at) {
            const std::string what = std::string(pty ? "Ctrl-C" : "SIGINT") + " at answer " + std::to_string(at);
            test::Scratch folder;
            make_season(folder.path());
            test::LiveProgram korvel2(KORVEL2_PATH, folder.path(), wiring);
            for (std::size_t i = 0; i < at; ++i) {
                // Each answer is typed only after its prompt has appeared. Typing ahead would
                // leave it open which prompt the interrupt meets, and season_after(at) could not
                // be relied on.
                ASSERT_TRUE(korvel2.wait_for(steps[i].shown)) << what << ": " << steps[i].shown << "\n"
                                                              << korvel2.screen();
                // The Enter key of a terminal sends a carriage return, while lines in a pipe end
                // with a line feed.
                korvel2.type(std::string(steps[i].answer) + (pty ? "\r" : "\n"));
            }
            ASSERT_TRUE(korvel2.wait_for(steps[at].shown)) << what << "\n" << korvel2.screen();
            // The 1 in front of the interrupt must be dropped. At a prompt where it is a valid
            // choice, acting on it would show in the files checked below.
            if (pty) korvel2.type("1\x03");  // half an answer typed, then Ctrl-C
            else korvel2.send_signal(SIGINT);
            const test::ExitStatus status = korvel2.wait_exit();
            ASSERT_TRUE(status.finished) << what;
            EXPECT_EQ(status.code, 255) << what << "\n" << korvel2.errors();
            EXPECT_TRUE(contains(korvel2.screen(), "^C\n")) << what;
            EXPECT_EQ(test::read_file(folder / "results.kln"), season_after(at)) << what;
            expect_no_leftovers(folder.path(), at, what);
            if (pty) {
                // The program changes the terminal's mode for its prompts, so leaving by an
                // interrupt must bring back the mode found at the start, or the user's shell would
                // be left with it.
                EXPECT_TRUE(test::same_mode(korvel2.terminal_mode(), korvel2.mode_at_start())) << what;
            }
        }
    }
}

TEST(CutSessions, MkteamsAndMkresultsCutAnywhereLeaveTheOldFile) {
    struct Case {
        const char* program;
        const char* file;
        std::vector<std::string> answers;
    };
    // The season folder is not needed here: each program gets only the file it would replace, with
    // a text that neither of them could have written.
    for (const Case& c : {Case{MKTEAMS_PATH, "teamlist.lst", {"3", "One", "Two", "Three"}},
                          Case{MKRESULTS_PATH, "results.kln", {""}}}) {
        // The bound is exclusive, so the last answer is always missing and neither program may get
        // as far as replacing its file. mkteams is cut at four points, the last after "Two" of
        // three names; mkresults has one answer and is cut before it.
        for (std::size_t cut = 0; cut < c.answers.size(); ++cut) {
            test::Scratch folder;
            test::write_file(folder / c.file, "old file");
            std::string typed;
            for (std::size_t i = 0; i < cut; ++i) typed.append(c.answers[i]).append("\n");
            const ProgramRun run = test::run_program(c.program, folder.path(), typed);
            const std::string what = std::string(c.program) + " cut before answer " + std::to_string(cut);
            expect_orderly(run, what);
            EXPECT_EQ(run.exit_code, 1) << what;
            EXPECT_EQ(test::read_file(folder / c.file), "old file") << what;
            EXPECT_FALSE(std::filesystem::exists(folder.path() / (std::string(c.file) + ".tmp"))) << what;
        }
    }
}

}  // namespace
}  // namespace korvel
