/*
 * Pins down the results file format byte by byte, then the calls that read and write it. The
 * record tests encode a day, look at fixed offsets and decode it back. The file tests work in a
 * scratch folder and check which record each call returns and where the position stands
 * afterwards. Sequential reads and reads by index share that one position, so a pass carries on
 * from wherever the last read left off.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "common/file_error.h"
#include "common/results_file.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// A record is 3 leading bytes and 16 slots of 519 bytes, so 3 + 16 * 519 = 8307. Within a slot the
// home name starts at 0 and the guest name at 256, each a length byte with room for 255
// characters; the scores take two bytes each from 512, and the overtime length is at 516.
TEST(RecordBytes, SentinelIsByteForByteWhatMkresultsWrites) {
    const RecordBytes bytes = encode_record(sentinel_record());
    ASSERT_EQ(bytes.size(), 8307u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 30);
    EXPECT_EQ(bytes[2], 2);
    for (int slot = 0; slot < GAMES_PER_DAY; ++slot) {
        const std::uint8_t* s = bytes.data() + 3 + 519 * slot;
        std::vector<std::uint8_t> expected(519, 0);
        expected[0] = 4;
        for (int i = 1; i <= 4; ++i) expected[static_cast<std::size_t>(i)] = 'a';
        expected[256] = 4;
        expected[257] = 'a'; expected[258] = 's'; expected[259] = 'a'; expected[260] = 's';
        expected[512] = 33; expected[513] = 0; expected[514] = 33; expected[515] = 0;
        expected[516] = 1; expected[517] = '.'; expected[518] = 0;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s)) << "slot " << slot + 1;
    }
}

// The values make the byte order visible: 300 is 0x012C, stored as 2C 01, and -2 is stored as FE
// FF. Day 200 comes back as -56 because a decoded day is a signed byte, and neither it nor month
// 13 is refused on the way.
TEST(RecordBytes, FieldsAreLittleEndianAtTheirOffsets) {
    DayRecord record = day_of(200, 13, {game("Home", "Guest", -2, 300, "OT")});
    record.games[15] = game(std::string(255, 'x'), "", 0x1234, -32768);
    const RecordBytes bytes = encode_record(record);
    EXPECT_EQ(bytes[1], 200);
    EXPECT_EQ(bytes[2], 13);
    EXPECT_EQ(bytes[3 + 0], 4);
    EXPECT_EQ(bytes[3 + 512], 0xFE);
    EXPECT_EQ(bytes[3 + 513], 0xFF);
    EXPECT_EQ(bytes[3 + 514], 0x2C);
    EXPECT_EQ(bytes[3 + 515], 0x01);
    EXPECT_EQ(bytes[3 + 516], 2);
    EXPECT_EQ(bytes[3 + 517], 'O');
    const std::size_t last = 3 + 519 * 15;
    EXPECT_EQ(bytes[last], 255);
    EXPECT_EQ(bytes[last + 256], 0);
    EXPECT_EQ(bytes[last + 512], 0x34);
    EXPECT_EQ(bytes[last + 513], 0x12);
    EXPECT_EQ(bytes[last + 515], 0x80);

    const DayRecord back = decode_record(bytes);
    EXPECT_EQ(back.day, -56);
    EXPECT_EQ(back.month, 13);
    EXPECT_EQ(back.games[0].home_score, -2);
    EXPECT_EQ(back.games[0].guest_score, 300);
    EXPECT_TRUE(back.games[0].is_overtime());
    EXPECT_EQ(back.games[15].home.view(), std::string(255, 'x'));
    EXPECT_EQ(back.games[15].home_score, 0x1234);
}

// A length byte larger than its field is cut to the field's room on decoding: 200 in the
// two-character overtime text reads as 2, so the text never reaches past its own bytes.
TEST(RecordBytes, LengthAboveTheRoomReadsAsTheRoom) {
    RecordBytes bytes = encode_record(sentinel_record());
    bytes[3 + 516] = 200;  // overtime length in slot 1
    const DayRecord record = decode_record(bytes);
    EXPECT_EQ(record.games[0].overtime.length, 2);
}

// With 8307 + 4 bytes in the file, one whole record counts and the four are reported apart. The
// new record has to start at 8307, over the junk; placed after it, the record would be read back
// four bytes out of step.
TEST(ResultsFile, AppendGoesAfterTheLastWholeRecordAndStrayBytesAreCounted) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    test::write_results(path, {sentinel_record()});
    std::string bytes = test::read_file(path);
    bytes.append("junk");
    test::write_file(path, bytes);

    ResultsFile file;
    results_open(file, path);
    EXPECT_EQ(file.record_count(), 1u);
    EXPECT_EQ(file.stray_bytes(), 4u);
    results_append(file, day_of(1, 10, {game("A", "B", 1, 0)}));
    results_close(file);

    const auto records = test::read_results(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].day, 1);
    EXPECT_EQ(records[1].games[0].home.view(), "A");
}

TEST(ResultsFile, ReadsEveryRecordInOrderAcrossBufferBoundaries) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    std::vector<DayRecord> days;
    auto name = [](int i) {
        std::string text = "T";
        text.append(std::to_string(i));
        return text;
    };
    for (int i = 0; i < 200; ++i) days.push_back(day_of(i % 28 + 1, i % 12 + 1, {game(name(i), "U", i, 1)}));
    test::write_results(path, days);
    ResultsFile file;
    results_open(file, path);
    DayRecord record;
    int n = 0;
    while (!results_at_end(file)) {
        results_read_next(file, record);
        EXPECT_EQ(record.games[0].home.view(), name(n));
        ++n;
    }
    EXPECT_EQ(n, 200);
    // Going back by index must still work once the end has been reached, and it leaves the
    // position on the following record, here 138.
    results_read_at(file, 137, record);
    EXPECT_EQ(record.games[0].home_score, 137);
    EXPECT_EQ(file.position(), 138u);
}

TEST(ResultsFile, ScatteredReadsThenAPassFindTheRightRecords) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    std::vector<DayRecord> days;
    for (int i = 0; i < 300; ++i) days.push_back(day_of(i % 28 + 1, 1, {game(std::to_string(i), "U", i, 1)}));
    test::write_results(path, days);
    ResultsFile file;
    results_open(file, path);
    DayRecord record;
    // The order jumps both ways, touches the last and the first record and steps back by one from
    // 64 to 63. It ends with 200 because the pass below starts at 201.
    for (int n : {250, 3, 299, 64, 63, 128, 0, 200}) {
        results_read_at(file, static_cast<std::uint64_t>(n), record);
        EXPECT_EQ(record.games[0].home_score, n);
    }
    // A pass from there on reads every following record in order.
    for (int n = 201; n < 300; ++n) {
        results_read_next(file, record);
        ASSERT_EQ(record.games[0].home_score, n);
    }
    EXPECT_TRUE(results_at_end(file));
}

TEST(ResultsFile, ExpectedRecordsReadOutOfOrderAreTheRecordsAsStored) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    std::vector<DayRecord> days;
    for (int i = 0; i < 120; ++i) {
        const std::string home(static_cast<std::size_t>(i * 2 % 256), 'h');
        DayRecord day = day_of(i % 3 + 1, 1, {game(home, std::to_string(i), i, -i, i % 2 ? "OT" : " ")});
        day.complete = static_cast<std::uint8_t>(i % 2);
        day.games[15] = game(std::string(static_cast<std::size_t>(31 + i % 3), 'x'), "", 33, i);  // an empty slot still holds its bytes
        days.push_back(day);
    }
    test::write_results(path, days);
    ResultsFile file;
    results_open(file, path);
    // Date by date, as a period listing walks: the records of 1.1, then 2.1, then 3.1, all
    // but a few of them expected.
    std::vector<std::uint64_t> order;
    for (int date = 0; date < 3; ++date)
        for (std::uint64_t n = static_cast<std::uint64_t>(date); n < days.size(); n += 3) order.push_back(n);
    std::vector<std::uint64_t> expected;
    // Multiples of 7 are left out, so records such as 0 and 21 are read unannounced in between;
    // they must come back right and not disturb the expected ones.
    for (const std::uint64_t n : order)
        if (n % 7 != 0) expected.push_back(n);
    results_expect(file, expected);
    DayRecord record;
    for (const std::uint64_t n : order) {
        results_read_at(file, n, record);
        EXPECT_EQ(file.position(), n + 1);
        EXPECT_EQ(encode_record(record), encode_record(days[n])) << n;
    }
    // A second reading of any record is an ordinary read.
    results_read_at(file, 4, record);
    EXPECT_EQ(encode_record(record), encode_record(days[4]));
}

// Decoding into a record already in use puts a two-character name over one of 200. Whatever memory
// holds past the new length, the encoded bytes there must be zero, or text from one day would end
// up in another.
TEST(RecordBytes, ADayDecodedOverAnotherEncodesOnlyItsOwnCharacters) {
    DayRecord record = decode_record(encode_record(day_of(1, 1, {game(std::string(200, 'x'), "Longer guest name", 1, 2)})));
    decode_record(encode_record(day_of(2, 2, {game("Ab", "C", 3, 4)})), record);
    EXPECT_EQ(record.games[0].home.view(), "Ab");
    const RecordBytes bytes = encode_record(record);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(bytes[4], 'A');
    EXPECT_EQ(bytes[5], 'b');
    // The home name fills bytes 3 to 5, so 6 to 258 must be zero. The guest's length and single
    // letter are at 259 and 260, so 261 to 514 must be zero too.
    EXPECT_TRUE(std::all_of(bytes.begin() + 6, bytes.begin() + 3 + 256, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(bytes.begin() + 3 + 258, bytes.begin() + 3 + 512, [](std::uint8_t b) { return b == 0; }));
}

TEST(ResultsFile, WritingThenReadingGivesTheSameBytes) {
    test::Scratch folder;
    const auto path = folder / "kalen1.kln";
    ResultsFile file;
    results_create(file, path);
    for (int i = 0; i < 100; ++i) results_write_next(file, day_of(i, 1, {game("A", "B", i, 2)}));
    results_commit(file);
    results_close(file);
    const auto records = test::read_results(path);
    ASSERT_EQ(records.size(), 100u);
    EXPECT_EQ(records[99].games[0].home_score, 99);
}

TEST(ResultsFile, MissingFileAndDirectoryAreFileErrors) {
    test::Scratch folder;
    ResultsFile file;
    try {
        results_open(file, folder / "results.kln");
        // Without this line an open that succeeded would skip the catch block and go unnoticed.
        FAIL() << "opened a missing file";
    } catch (const FileError& error) {
        EXPECT_EQ(describe_file_error(error), "Cannot open results.kln: No such file or directory. Run mkresults first.");
    }
    ::mkdir((folder / "kalen1.kln").c_str(), 0755);
    EXPECT_THROW(results_open(file, folder / "kalen1.kln"), FileError);
}

}  // namespace
}  // namespace korvel
