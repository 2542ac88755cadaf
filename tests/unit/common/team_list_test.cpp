// teamlist.lst as read: its line rule, its count line and names cut at the capacity.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/results_file.h"
#include "common/team_list.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace korvel {
namespace {

// Small lists are written byte by byte to a scratch folder and read with read_team_list, which
// takes the count from the first line and then the names. The count is also parsed alone with
// parse_team_count, and both ways must agree on what is refused. The last test turns to the
// writer, which has to refuse names that the reader would end early or cut.
TEST(TeamListFile, LinesEndAtCarriageReturnsAndByte26EndsTheText) {
    test::Scratch folder;
    const auto path = folder / "teamlist.lst";
    // The literal is split because "\x1aD" would be read as one hex escape. A carriage return ends
    // a line and takes a line feed right after it along, so "A\nB" is one name, the second '\r'
    // ends an empty one, and D after byte 26 is not read.
    test::write_file(path,
                     "3\r\nA\nB\r\r\nC\x1a"
                     "D\r\n");
    const TeamList list = read_team_list(path);
    ASSERT_EQ(list.count, 3);
    ASSERT_EQ(list.names.size(), 3u);
    EXPECT_EQ(list.names[0], "A\nB");
    EXPECT_EQ(list.names[1], "");
    EXPECT_EQ(list.names[2], "C");
    // '$' marks a hexadecimal number, so "$10" is 16.
    EXPECT_EQ(parse_team_count("$10"), 16);
    EXPECT_EQ(parse_team_count("-32768"), -32768);
    EXPECT_FALSE(parse_team_count("3\n"));
}

// A count that the 16-bit first line cannot hold is refused whole, never read as its low
// bits (65537 as 1 team, 32768 as -32768); a number too long for any count is a bad format.
TEST(TeamListFile, ACountTheFirstLineCannotHoldIsAFileError) {
    const std::string more = "is more teams than it can hold (at most 32767).";
    const std::string fewer = "is below the lowest count it can hold (-32768).";
    struct Case {
        const char* line;
        std::string message;
    };
    // The message gives the value in decimal however it was written: "$8000" is told as 32768, one
    // past the highest count.
    const std::vector<Case> cases = {
        {"32768", "32768, " + more},           {"65537", "65537, " + more},    {" 40000", "40000, " + more},
        {"+40000", "40000, " + more},          {"$8000", "32768, " + more},    {"$FFFF", "65535, " + more},
        {"2147483647", "2147483647, " + more}, {"-32769", "-32769, " + fewer}, {"-2147483648", "-2147483648, " + fewer},
    };
    test::Scratch folder;
    const auto path = folder / "teamlist.lst";
    for (const Case& c : cases) {
        const std::string message = "Cannot read teamlist.lst: its first line, " + c.message;
        test::write_file(path, std::string(c.line) + "\r\nA\r\n");
        // The same line is tried inside a file and by itself, and has to give the same message.
        for (const bool whole_list : {true, false}) {
            try {
                if (whole_list) (void)read_team_list(path);
                else (void)parse_team_count(c.line);
                ADD_FAILURE() << c.line << " was read";
            } catch (const FileError& error) {
                EXPECT_EQ(describe_file_error(error), message) << c.line;
            }
        }
    }
    struct Held {
        const char* line;
        std::optional<std::int16_t> count;
    };
    // 2147483647 is refused with an error above, while 2147483648, one more, is no count at all.
    // The files here hold no names, so a count of 32767 without any name after it is still read.
    for (const Held& h : {Held{"32767", 32767}, Held{"$7FFF", 32767}, Held{"-32768", -32768}, Held{"-$8000", -32768},
                          Held{"0", 0}, Held{"2147483648", std::nullopt}, Held{"$100000000", std::nullopt}}) {
        test::write_file(path, std::string(h.line) + "\r\n");
        EXPECT_EQ(read_team_list(path).count, h.count) << h.line;
    }
}

TEST(TeamListFile, LongLinesKeepTheirFirst255Bytes) {
    test::Scratch folder;
    const auto path = folder / "teamlist.lst";
    // The rest of the long line is skipped up to its end; otherwise the second name would be more
    // of the 'z's and not "Short".
    test::write_file(path, "2\r\n" + std::string(100000, 'z') + "\r\nShort\r\n");
    const TeamList list = read_team_list(path);
    ASSERT_EQ(list.names.size(), 2u);
    EXPECT_EQ(list.names[0], std::string(255, 'z'));
    EXPECT_EQ(list.names[1], "Short");
}

TEST(TeamListFile, ACharacterAcrossTheCapacityIsLeftOutWhole) {
    test::Scratch folder;
    const auto path = folder / "teamlist.lst";
    const std::string euro = "\xe2\x82\xac", smile = "\xf0\x9f\x98\x80";
    // The euro sign takes 3 bytes and the smile 4. 254 + 3 and 253 + 4 both make 257, over 255, so
    // the whole character goes; 252 + 3 is exactly 255 and stays.
    test::write_file(path, "4\r\n" + std::string(254, 'a') + euro + "\r\n" + std::string(253, 'b') + smile +
                               "more\r\n" + std::string(252, 'c') + euro + "\r\n" + std::string(254, 'd') +
                               "\xe2\x82\r\n");
    const TeamList list = read_team_list(path);
    ASSERT_EQ(list.names.size(), 4u);
    EXPECT_EQ(list.names[0], std::string(254, 'a'));
    EXPECT_EQ(list.names[1], std::string(253, 'b'));
    EXPECT_EQ(list.names[2], std::string(252, 'c') + euro);    // just fits
    EXPECT_EQ(list.names[3], std::string(254, 'd') + "\xe2");  // not UTF-8: bytes count one each
}

TEST(NameRules, TheTeamListWriterRefusesANameThatWouldNotReadBack) {
    EXPECT_EQ(format_team_list(2, {"Ash", ""}), "2\r\nAsh\r\n\r\n");
    EXPECT_EQ(team_list_line("Red\x1b Rock"), "Red\x1b Rock\r\n");
    // A carriage return would end the name's line early, byte 26 would end the whole text, and the
    // last name is one byte longer than NAME_ROOM.
    for (const std::string& bad : {std::string("Red\rRock"), std::string("Red\nRock"), std::string("Red\x1a"),
                                   std::string(NAME_ROOM + 1, 'x')}) {
        EXPECT_THROW(format_team_list(2, {"Ash", bad}), FileError) << bad;
        EXPECT_THROW(team_list_line(bad), FileError) << bad;
    }
    try {
        team_list_line("Red\rRock");
        FAIL();
    } catch (const FileError& error) {
        // Comparing the position with 0 checks only how the message starts. The carriage return is
        // shown as '?'.
        EXPECT_EQ(describe_file_error(error).find("Cannot write teamlist.lst: the name 'Red?Rock' would not read back"),
                  0u)
            << describe_file_error(error);
    }
}

}  // namespace
}  // namespace korvel
