// fixtures.lst: its lines, names of any byte a team list can hold, a cut last line, and
// its writing through the file layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/fixture_list.h"
#include "common/results_file.h"
#include "common/season_folder.h"
#include "common/season_lock.h"
#include "support/fixture_lines.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::fixture;

// Every byte a name may hold (may_store_name): all but the carriage return and line feed
// (a line of teamlist.lst ends at the one, and skips the other after it) and byte 26
// (which ends the text).
std::string every_storable_byte() {
    std::string name;
    // An int can reach 256 and end the loop, where an unsigned char would wrap to 0. Zero itself
    // is not tried.
    for (int b = 1; b < 256; ++b) {
        if (may_store_name(std::string(1, static_cast<char>(b)))) name.push_back(static_cast<char>(b));
    }
    return name;
}

std::vector<Fixture> sample_fixtures() {
    // Shared by the tests of writing, pending lines and cut files, so each entry brings a hard
    // case: the unknown date 0.0, 29.2, quotes, backslashes and outer blanks, control bytes, bytes
    // above 127. The two substr calls keep the names within 255 bytes: with three bytes left out
    // the full string has 252, so the first takes it whole and the second its last 52.
    return {
        fixture(14, 3, "Arsenal FC", "Chelsea FC"),
        fixture(0, 0, "Wolverhampton Wanderers FC", "Leeds United FC", FixtureStatus::postponed),
        fixture(29, 2, " \"Quoted\" \\ back ", "\tTab first and escape\x1b[31m", FixtureStatus::cancelled),
        fixture(31, 12, every_storable_byte().substr(0, 255), every_storable_byte().substr(200),
                FixtureStatus::scheduled),
        fixture(1, 1, "Bayern München", "1. FC Köln"),
    };
}

TEST(FixtureListFile, ALineIsTheDateTheStatusAndTheTwoNamesQuoted) {
    EXPECT_EQ(format_fixture_line(fixture(14, 3, "Arsenal FC", "Chelsea FC")),
              "14.3 scheduled \"Arsenal FC\" \"Chelsea FC\"\r\n");
    // Date 0.0 is spelled "unknown". A quote or backslash gets a backslash before it, while the
    // tab and byte 127 become \x and two capital hex digits.
    EXPECT_EQ(format_fixture_line(fixture(0, 0, "Say \"Hi\"", "A\\B\t\x7f", FixtureStatus::postponed)),
              "unknown postponed \"Say \\\"Hi\\\"\" \"A\\\\B\\x09\\x7F\"\r\n");
    // The parser accepts more than the formatter writes: a leading zero in day and month, and a
    // line without its CR LF.
    EXPECT_EQ(parse_fixture_line("07.03 cancelled \"a\\x09\" \"b\""),
              fixture(7, 3, "a\t", "b", FixtureStatus::cancelled));
    // A name that teamlist.lst could not give back is no fixture's (may_store_name).
    EXPECT_EQ(parse_fixture_line("07.03 cancelled \"a\\x0a\" \"b\""), std::nullopt);
}

TEST(FixtureListFile, WhatIsWrittenReadsBackAsTheSameFixtures) {
    test::Scratch folder;
    SeasonFolder season(folder.path());
    {
        // The lock is held for the write alone; its block ends before the file is read back.
        const WriteLock held(season.lock());
        write_fixture_list(season, sample_fixtures(), held);
    }
    const FixtureFileContents read = read_fixture_file(season.file(FIXTURE_FILE));
    EXPECT_EQ(read.fixtures, sample_fixtures());
    EXPECT_FALSE(read.cut_last_line);
    EXPECT_EQ(read_fixture_list(season.file(FIXTURE_FILE)), sample_fixtures());
    // Every line is one line to an editor: no byte below 32 but its own CR LF.
    const std::string text = test::read_file(season.file(FIXTURE_FILE));
    std::size_t line_ends = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Without the cast, bytes above 127 would be negative where char is signed, and would fail
        // the comparison with 32.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\r') {
            // The second step of i passes over the line feed, so one standing without a carriage
            // return reaches the other branch and fails there. A carriage return as the very last
            // byte makes at() throw.
            ASSERT_EQ(text.at(i + 1), '\n');
            ++line_ends;
            ++i;
        } else {
            ASSERT_GE(byte, 32) << "at " << i;
        }
    }
    // As many line ends as fixtures means that the file has no heading and no blank lines.
    EXPECT_EQ(line_ends, sample_fixtures().size());
}

TEST(FixtureListFile, PendingTakeOffsFollowTheFixturesAndReadBack) {
    test::Scratch folder;
    SeasonFolder season(folder.path());
    // 4000000000 is above 2147483647, the largest signed 32-bit number, so the round trip shows
    // that such a count is not cut down or turned negative.
    const FixtureFileContents written{
        sample_fixtures(),
        {PendingTakeOff{14, 3, "Arsenal FC", "Chelsea FC", 0}, PendingTakeOff{29, 2, "A \"b\"", "\x7f", 4000000000u}},
        false};
    {
        const WriteLock held(season.lock());
        write_fixture_file(season, written, held);
    }
    EXPECT_EQ(read_fixture_file(season.file(FIXTURE_FILE)).pending, written.pending);
    // Pending lines are neither returned as fixtures nor taken for broken ones by the plain list
    // reader.
    EXPECT_EQ(read_fixture_list(season.file(FIXTURE_FILE)), sample_fixtures());
    EXPECT_TRUE(
        test::read_file(season.file(FIXTURE_FILE)).ends_with("pending 29.2 4000000000 \"A \\\"b\\\"\" \"\\x7F\"\r\n"));
    // A pending line needs a real date, a count of bare digits and both names. Signs are refused,
    // and so is 99999999999, which is above the unsigned 32-bit limit of 4294967295.
    for (const char* line : {"pending unknown 0 \"A\" \"B\"", "pending 1.1 -1 \"A\" \"B\"",
                             "pending 1.1 +1 \"A\" \"B\"", "pending 1.1 x \"A\" \"B\"", "pending 1.1 \"A\" \"B\"",
                             "pending 1.1 0 \"A\"", "pending 1.1 99999999999 \"A\" \"B\""})
        EXPECT_FALSE(parse_pending_line(line)) << line;
    EXPECT_EQ(parse_pending_line("pending 1.12 7 \"A\" \"B\""), (PendingTakeOff{1, 12, "A", "B", 7}));
}

TEST(FixtureListFile, LinesThatAreNotFixtures) {
    // In turn: dates no year has or that are misspelled, a status that is unknown or absent, a
    // name that is missing, unclosed or unquoted, blanks other than the single separators, an
    // empty name, and escapes that are unknown, too short or stand for a forbidden byte. In the
    // last but one, the backslash makes the final quote part of the name, so the name never
    // closes.
    for (const char* line : {"32.1 scheduled \"A\" \"B\"",
                             "30.2 scheduled \"A\" \"B\"",
                             "31.4 scheduled \"A\" \"B\"",
                             "1.13 scheduled \"A\" \"B\"",
                             "0.0 scheduled \"A\" \"B\"",
                             "123.1 scheduled \"A\" \"B\"",
                             "14/3 scheduled \"A\" \"B\"",
                             "Unknown scheduled \"A\" \"B\"",
                             "14.3 played \"A\" \"B\"",
                             "14.3 \"A\" \"B\"",
                             "14.3 scheduled \"A\"",
                             "14.3 scheduled \"A\" \"B",
                             "14.3 scheduled \"A\" \"B\" ",
                             "14.3 scheduled \"A\" \"B\"x",
                             "14.3 scheduled \"A\"  \"B\"",
                             "14.3  scheduled \"A\" \"B\"",
                             "14.3 scheduled A B",
                             "14.3 scheduled \"\" \"B\"",
                             "14.3 scheduled \"A\\q\" \"B\"",
                             "14.3 scheduled \"A\\x4\" \"B\"",
                             "14.3 scheduled \"A\\x1a\" \"B\"",
                             "14.3 scheduled \"A\\x0D\" \"B\"",
                             "14.3 scheduled \"A\" \"B\\\"",
                             " 14.3 scheduled \"A\" \"B\""}) {
        EXPECT_FALSE(parse_fixture_line(line)) << line;
    }
    // The limit of 255 counts the bytes of the name, not its written form: the 252-byte sample
    // name takes more than 255 once escaped and still reads back.
    const std::string longest(255, 'x');
    EXPECT_TRUE(parse_fixture_line("1.1 scheduled \"" + longest + "\" \"B\""));
    EXPECT_FALSE(parse_fixture_line("1.1 scheduled \"" + longest + "x\" \"B\""));
}

// Cut anywhere, the file reads as the fixtures before the cut line, never as another one.
TEST(FixtureListFile, AFileCutAnywhereReadsAsItsWholeLines) {
    const std::vector<Fixture> fixtures = sample_fixtures();
    std::string text;
    // Each entry is the offset just past a line's CR LF, so the first line, 42 bytes long, gives
    // 42.
    std::vector<std::size_t> line_ends;
    for (const Fixture& f : fixtures) {
        text.append(format_fixture_line(f));
        line_ends.push_back(text.size());
    }
    test::Scratch folder;
    const auto path = folder / FIXTURE_FILE;
    // Size 0 is the empty file and text.size() the uncut one, so both ends are covered too.
    for (std::size_t size = 0; size <= text.size(); ++size) {
        test::write_file(path, std::string_view(text).substr(0, size));
        const FixtureFileContents read = read_fixture_file(path);
        // Taking 2 off leaves out the CR LF: the first line, ending at 42, counts as whole from
        // size 40, while at 39 its closing quote is missing.
        std::size_t whole = 0;
        // A line is whole once its guest's closing quote is there, its CR LF or not.
        while (whole < line_ends.size() && line_ends[whole] - 2 <= size) ++whole;
        const std::vector<Fixture> expected(fixtures.begin(), fixtures.begin() + static_cast<std::ptrdiff_t>(whole));
        ASSERT_EQ(read.fixtures, expected) << "cut at " << size;
        bool at_a_line_end = size == 0;
        // Sizes 40, 41 and 42 all count as the end of the first line, so a lost CR LF, or half of
        // one, is not reported as a cut. From 43 on the cut is inside the second line.
        for (const std::size_t end : line_ends) at_a_line_end = at_a_line_end || (size + 2 >= end && size <= end);
        const bool inside_a_line = !at_a_line_end;
        EXPECT_EQ(read.cut_last_line, inside_a_line) << "cut at " << size;
    }
}

TEST(FixtureListFile, ALineThatIsNotAFixtureMakesTheFileUnreadable) {
    test::Scratch folder;
    const auto path = folder / FIXTURE_FILE;
    const std::string good = "1.1 scheduled \"A\" \"B\"\r\n";
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {good + "\r\n1.1 scheduled A B\r\n" + good, "line 3"},
        {good + "1.1 played \"A\" \"B\"\r\n", "line 2"},
        {"1.1 scheduled \"A\" \"B\"\n" + good, "line 1"},  // a line feed alone ends no line
    };
    for (const Case& c : cases) {
        test::write_file(path, c.text);
        try {
            (void)read_fixture_list(path);
            ADD_FAILURE() << c.message << " was read";
        } catch (const FileError& error) {
            // Position 0 means that the description starts with this text; more may follow it.
            EXPECT_EQ(describe_file_error(error).find("Cannot read fixtures.lst: " + c.message +
                                                      " is not a fixture (date, status, \"home\", \"guest\")"),
                      0u)
                << describe_file_error(error);
        }
    }
    // Empty lines and a byte 26 that ends the text are the text-file rule.
    test::write_file(path, "\r\n" + good + "\r\n\r\n" + good +
                               "\x1a"
                               "garbage");
    // Two fixtures are left because the blank lines are skipped and nothing after byte 26 is
    // parsed; "garbage" would otherwise make the read throw.
    EXPECT_EQ(read_fixture_list(path).size(), 2u);
}

TEST(FixtureListFile, NoFileIsNoFixturesAndAnEmptyFileIsAnEmptyList) {
    test::Scratch folder;
    const auto path = folder / FIXTURE_FILE;
    // A missing file and an empty one both read as no fixtures, so only fixture_list_exists tells
    // them apart.
    EXPECT_FALSE(fixture_list_exists(path));
    EXPECT_TRUE(read_fixture_list(path).empty());
    test::write_file(path, "");
    EXPECT_TRUE(fixture_list_exists(path));
    EXPECT_TRUE(read_fixture_list(path).empty());
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    // A folder in the file's place must not pass for a missing file, which would read as an empty
    // list.
    EXPECT_THROW((void)read_fixture_list(path), FileError);
}

TEST(FixtureListFile, TheWriterRefusesWhatNoLineCanHoldAndLeavesTheOldFile) {
    test::Scratch folder;
    SeasonFolder season(folder.path());
    const auto path = season.file(FIXTURE_FILE);
    test::write_file(path, "1.1 scheduled \"A\" \"B\"\r\n");
    // Each is refused for one reason: an empty name, a forbidden byte in either name, 256 bytes,
    // or a date that does not exist. 0.5 shows that a zero day is accepted only together with a
    // zero month.
    for (const Fixture& bad : {fixture(1, 1, "", "B"), fixture(1, 1, "A\rB", "B"), fixture(1, 1, "A", "\x1a"),
                               fixture(1, 1, std::string(256, 'x'), "B"), fixture(31, 4, "A", "B"),
                               fixture(30, 2, "A", "B"), fixture(0, 5, "A", "B")}) {
        const WriteLock held(season.lock());
        // A good fixture stands before the bad one, so a writer that stored lines until it met the
        // bad one would leave "C" and "D" in the file and fail the comparison after the loop.
        EXPECT_THROW(write_fixture_list(season, {fixture(2, 2, "C", "D"), bad}, held), FileError) << bad.home;
    }
    EXPECT_EQ(test::read_file(path), "1.1 scheduled \"A\" \"B\"\r\n");
}

TEST(FixtureListFile, IsNeverWrittenThroughALinkToAnotherSeasonFile) {
    test::Scratch folder;
    SeasonFolder season(folder.path());
    test::write_file(season.results_path(), "records");
    // The target is a bare file name, which resolves from the link's own folder and so leads to
    // the season's results.kln.
    std::filesystem::create_symlink(RESULTS_FILE, season.file(FIXTURE_FILE));
    const WriteLock held(season.lock());
    try {
        write_fixture_list(season, {fixture(1, 1, "A", "B")}, held);
        ADD_FAILURE() << "written through the link";
    } catch (const FileError& error) {
        EXPECT_EQ(describe_file_error(error).find("Cannot write fixtures.lst: it leads to results.kln"), 0u)
            << describe_file_error(error);
    }
    // The error alone would not show that the target was left untouched; its bytes do.
    EXPECT_EQ(test::read_file(season.results_path()), "records");
    // Nor is another file written through a link to fixtures.lst.
    std::filesystem::remove(season.file(FIXTURE_FILE));
    // The remove above took away the link and not results.kln, so this makes fixtures.lst a real
    // file for the schedule's link to lead to.
    test::write_file(season.file(FIXTURE_FILE), "");
    std::filesystem::create_symlink(FIXTURE_FILE, season.file(SCHEDULE_FILE));
    // Asked about the schedule's path, the lookup names the file that the link leads to.
    EXPECT_EQ(season.season_file_at(season.file(SCHEDULE_FILE), SeasonFiles::every, SCHEDULE_FILE), FIXTURE_FILE);
}

}  // namespace
}  // namespace korvel
