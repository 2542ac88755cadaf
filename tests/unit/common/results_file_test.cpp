/*
 * Checks the results file of day records from its bytes up to its use by several windows. A day is
 * encoded to a block of fixed size and decoded again, and the file is a run of such blocks, so a
 * record's place follows from its number and a remainder at the end is a cut record. The tests
 * write files in scratch folders, then read them in order, at chosen places or as a digest.
 * Appending and replacing take a held write lock, and a reader uses the same lock to tell a record
 * being written from one left cut.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "common/file_error.h"
#include "common/replace_file.h"
#include "common/results_file.h"
#include "common/season_lock.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

TEST(RecordBytes, SentinelIsByteForByteWhatMkresultsWrites) {
    const RecordBytes bytes = encode_record(sentinel_record());
    // Three leading bytes and 16 game slots of 519 bytes: 3 + 16 * 519 = 8307. Existing files
    // depend on this size, as records have no separators between them.
    ASSERT_EQ(bytes.size(), 8307u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 30);
    EXPECT_EQ(bytes[2], 2);
    for (int slot = 0; slot < GAMES_PER_DAY; ++slot) {
        // Within a slot the home name starts at 0 and the guest name at 256, each a length byte
        // and 255 bytes of room. The scores follow at 512 and 514, two bytes each, then the
        // overtime text at 516: a length byte and room for two.
        const std::uint8_t* s = bytes.data() + 3 + std::ptrdiff_t{519} * slot;
        // Starting from zeros makes the comparison cover the unused room after each name too, not
        // just the characters in use.
        std::vector<std::uint8_t> expected(519, 0);
        expected[0] = 4;
        for (int i = 1; i <= 4; ++i) expected[static_cast<std::size_t>(i)] = 'a';
        expected[256] = 4;
        expected[257] = 'a';
        expected[258] = 's';
        expected[259] = 'a';
        expected[260] = 's';
        expected[512] = 33;
        expected[513] = 0;
        expected[514] = 33;
        expected[515] = 0;
        expected[516] = 1;
        expected[517] = '.';
        expected[518] = 0;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), s)) << "slot " << slot + 1;
    }
}

TEST(RecordBytes, FieldsAreLittleEndianAtTheirOffsets) {
    // The values are picked to show sign and byte order: -2 is stored as FE FF, 300 (hex 012C) as
    // 2C 01, and -32768 (hex 8000) ends in 80.
    DayRecord record = day_of(200, 13, {game("Home", "Guest", -2, 300, "OT")});
    // The last slot gets the longest name its room can hold, next to an empty guest name, so a
    // length that spilled over or a wrong slot size would show at once.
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
    // The sixteenth slot starts at 3 + 7785 = 7788.
    const std::size_t last = 3 + 519 * 15;
    EXPECT_EQ(bytes[last], 255);
    EXPECT_EQ(bytes[last + 256], 0);
    EXPECT_EQ(bytes[last + 512], 0x34);
    EXPECT_EQ(bytes[last + 513], 0x12);
    EXPECT_EQ(bytes[last + 515], 0x80);

    const DayRecord back = decode_record(bytes);
    // The day is one signed byte: 200 goes in unchanged as a byte and comes back as 200 - 256 =
    // -56. Month 13 comes back as it is, so decoding does not check the calendar.
    EXPECT_EQ(back.day, -56);
    EXPECT_EQ(back.month, 13);
    EXPECT_EQ(back.games[0].home_score, -2);
    EXPECT_EQ(back.games[0].guest_score, 300);
    EXPECT_TRUE(back.games[0].is_overtime());
    EXPECT_EQ(back.games[15].home.view(), std::string(255, 'x'));
    EXPECT_EQ(back.games[15].home_score, 0x1234);
}

TEST(RecordBytes, LengthAboveTheRoomReadsAsTheRoom) {
    RecordBytes bytes = encode_record(sentinel_record());
    // The length byte comes from the file and may claim more than the two characters that follow
    // it. Taking 200 at its word would read on into the next slot, so it is cut to 2.
    bytes[3 + 516] = 200;  // overtime length in slot 1
    const DayRecord record = decode_record(bytes);
    EXPECT_EQ(record.games[0].overtime.length, 2);
}

TEST(ResultsFile, AppendGoesAfterTheLastWholeRecordAndStrayBytesAreCounted) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    test::write_results(path, {sentinel_record()});
    std::string bytes = test::read_file(path);
    bytes.append("junk");
    test::write_file(path, bytes);

    ResultsFile file;
    file.open(path);
    EXPECT_EQ(file.record_count(), 1u);
    EXPECT_EQ(file.stray_bytes(), 4u);
    file.close();
    SeasonLock lock(path);
    {
        const WriteLock held(lock);
        // The new record starts at byte 8307, over the four stray bytes, and the call returns how
        // many there were. Placed after them, it would be out of step with the record size and
        // read back as nonsense. The held lock is an argument, so a caller has to take it first.
        EXPECT_EQ(append_day(path, day_of(1, 10, {game("A", "B", 1, 0)}), held), 4u);
    }

    const auto records = test::read_results(path);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].day, 1);
    EXPECT_EQ(records[1].games[0].home.view(), "A");
}

// A reader holds no lock: a cut last record it sees while another window holds the write
// lock is that window's record being written, and is not told of; one that stays once the
// lock is free is. The whole records before it are read either way.
TEST(ResultsFile, ACutRecordIsToldOnlyOnceNoWindowIsWriting) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    test::write_results(path, {sentinel_record(), day_of(1, 10, {game("A", "B", 1, 0)})});
    const std::string whole = test::read_file(path);
    const std::string next = test::season_bytes({day_of(2, 10, {game("B", "A", 2, 2)})});
    // Two whole records and the first 1000 bytes of a third, as a reader would find the file in
    // the middle of a write.
    test::write_file(path, whole + next.substr(0, 1000));

    SeasonLock writer(path);
    ResultsFile file;
    {
        const WriteLock held(writer);
        file.open(path);
        // The count taken on opening includes the cut part whoever is writing; just the lasting
        // count takes the lock into account.
        EXPECT_EQ(file.stray_bytes(), 1000u);
        EXPECT_EQ(file.lasting_stray_bytes(), 0u) << "being written";
        EXPECT_EQ(file.record_count(), 2u);
        // The writer's record is done before it lets go: there is nothing to tell.
        test::write_file(path, whole + next);
    }
    // With the lock free the file's present size decides, not the one seen on opening: the third
    // record is whole now, so nothing is left over. The record count stays at 2, so a reader's
    // pass keeps the end it started with.
    EXPECT_EQ(file.lasting_stray_bytes(), 0u) << "written whole meanwhile";
    EXPECT_EQ(file.record_count(), 2u) << "the records as the file was opened";

    test::write_file(path, whole + next.substr(0, 1000));  // the writer was killed in its write
    file.open(path);
    EXPECT_EQ(file.lasting_stray_bytes(), 1000u) << "a cut record that stays";
    {
        const WriteLock held(writer);
        // The same cut bytes are silent again as soon as a window holds the lock, so the answer is
        // worked out at each call and not kept.
        EXPECT_EQ(file.lasting_stray_bytes(), 0u);
    }
    // A season whose lock file is not there has no writer; a reader never makes one.
    std::filesystem::remove(folder / SEASON_LOCK_NAME);
    EXPECT_EQ(file.lasting_stray_bytes(), 1000u);
    // Asking about stray bytes must leave the folder as it was, even when the lock file is gone.
    EXPECT_FALSE(std::filesystem::exists(folder / SEASON_LOCK_NAME));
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
    // Each record carries its own number in the home name and the score, so one skipped, repeated
    // or misplaced at a buffer's edge is noticed. The 200 records come to about 1.6 MB.
    for (int i = 0; i < 200; ++i) days.push_back(day_of(i % 28 + 1, i % 12 + 1, {game(name(i), "U", i, 1)}));
    test::write_results(path, days);
    ResultsFile file;
    file.open(path);
    DayRecord record;
    int n = 0;
    while (!file.at_end()) {
        file.read_next(record);
        EXPECT_EQ(record.games[0].home.view(), name(n));
        ++n;
    }
    EXPECT_EQ(n, 200);
    file.read_at(137, record);
    EXPECT_EQ(record.games[0].home_score, 137);
    // Reading at a place also moves the position to the record after it, so read_next would go on
    // with 138.
    EXPECT_EQ(file.position(), 138u);
}

TEST(ResultsFile, ScatteredReadsThenAPassFindTheRightRecords) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    std::vector<DayRecord> days;
    for (int i = 0; i < 300; ++i) days.push_back(day_of(i % 28 + 1, 1, {game(std::to_string(i), "U", i, 1)}));
    test::write_results(path, days);
    ResultsFile file;
    file.open(path);
    DayRecord record;
    // The jumps go forwards and backwards, with neighbours in falling order (64, then 63) and both
    // ends of the file. Data buffered for one place must not be served for another. The last jump
    // is to 200, so the pass below has to start at 201.
    for (int n : {250, 3, 299, 64, 63, 128, 0, 200}) {
        file.read_at(static_cast<std::uint64_t>(n), record);
        EXPECT_EQ(record.games[0].home_score, n);
    }
    // A pass from there on reads every following record in order.
    for (int n = 201; n < 300; ++n) {
        file.read_next(record);
        ASSERT_EQ(record.games[0].home_score, n);
    }
    EXPECT_TRUE(file.at_end());
}

TEST(ResultsFile, RecordsReadOutOfOrderAreTheRecordsAsStored) {
    test::Scratch folder;
    const auto path = folder / "results.kln";
    std::vector<DayRecord> days;
    for (int i = 0; i < 120; ++i) {
        // Home names run from 0 to 238 characters, so records differ in how much of their room is
        // filled.
        const std::string home(static_cast<std::size_t>(i * 2 % 256), 'h');
        DayRecord day = day_of(i % 3 + 1, 1, {game(home, std::to_string(i), i, -i, i % 2 ? "OT" : " ")});
        day.complete = static_cast<std::uint8_t>(i % 2);
        day.games[15] = game(std::string(static_cast<std::size_t>(31 + i % 3), 'x'), "", 33,
                             i);  // an empty slot still holds its bytes
        days.push_back(day);
    }
    test::write_results(path, days);
    ResultsFile file;
    file.open(path);
    // Date by date, as a period listing walks: the records of 1.1, then 2.1, then 3.1.
    std::vector<std::uint64_t> order;
    // The order is 0, 3, 6 up to 117, then 1, 4 and so on: three passes with a stride of three,
    // each record read once.
    for (int date = 0; date < 3; ++date)
        for (std::uint64_t n = static_cast<std::uint64_t>(date); n < days.size(); n += 3) order.push_back(n);
    DayRecord record;
    for (const std::uint64_t n : order) {
        file.read_at(n, record);
        EXPECT_EQ(file.position(), n + 1);
        // Comparing encoded bytes covers the whole record, with the slots and fields that no check
        // here names.
        EXPECT_EQ(encode_record(record), encode_record(days[n])) << n;
    }
    // A second reading of any record is an ordinary read.
    file.read_at(4, record);
    EXPECT_EQ(encode_record(record), encode_record(days[4]));
}

TEST(RecordBytes, ADayDecodedOverAnotherEncodesOnlyItsOwnCharacters) {
    DayRecord record =
        decode_record(encode_record(day_of(1, 1, {game(std::string(200, 'x'), "Longer guest name", 1, 2)})));
    // The second day is decoded into the same object, which still held a name of 200 characters.
    // Whatever the shorter names leave behind in memory must not reach the file.
    decode_record(encode_record(day_of(2, 2, {game("Ab", "C", 3, 4)})), record);
    EXPECT_EQ(record.games[0].home.view(), "Ab");
    const RecordBytes bytes = encode_record(record);
    EXPECT_EQ(bytes[3], 2);
    EXPECT_EQ(bytes[4], 'A');
    EXPECT_EQ(bytes[5], 'b');
    // The home name takes bytes 3 to 5, so its room from 6 up to 258 must be zero. The guest name
    // has its length at 259 and one character at 260, so the check goes on from 261.
    EXPECT_TRUE(std::all_of(bytes.begin() + 6, bytes.begin() + 3 + 256, [](std::uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(bytes.begin() + 3 + 258, bytes.begin() + 3 + 512, [](std::uint8_t b) { return b == 0; }));
}

TEST(ResultsFile, WritingThenReadingGivesTheSameBytes) {
    test::Scratch folder;
    const auto path = folder / "kalen1.kln";
    PlainFile file(path, "kalen1.kln");
    ResultsWriter writer(file);
    // Days run from 0 to 99, past any calendar: the writer stores what it is given and leaves
    // checking dates to its callers.
    for (int i = 0; i < 100; ++i) writer.write(day_of(i, 1, {game("A", "B", i, 2)}));
    // The commit comes before the close, and the records are read back through the path after
    // both.
    file.commit();
    file.close();
    const auto records = test::read_results(path);
    ASSERT_EQ(records.size(), 100u);
    EXPECT_EQ(records[99].games[0].home_score, 99);
}

TEST(ResultsFile, MissingFileAndDirectoryAreFileErrors) {
    test::Scratch folder;
    ResultsFile file;
    try {
        file.open(folder / "results.kln");
        FAIL() << "opened a missing file";
    } catch (const FileError& error) {
        // The message names the file without its folder, gives the system's reason and tells the
        // user what to run.
        EXPECT_EQ(describe_file_error(error),
                  "Cannot open results.kln: No such file or directory. Run mkresults first.");
    }
    ::mkdir((folder / "kalen1.kln").c_str(), 0755);
    // A directory can often be opened for reading like a file and fails later, so open itself has
    // to refuse it.
    EXPECT_THROW(file.open(folder / "kalen1.kln"), FileError);
}

// The figure of records read: the same bytes give the same figure; a byte changed, two
// records swapped or one more record give another.
TEST(ResultsFile, TheDigestOfRecordsReadTellsAnyChange) {
    const std::vector<DayRecord> days = {sentinel_record(), day_of(1, 10, {game("A", "B", 1, 0)}),
                                         day_of(2, 10, {game("B", "A", 2, 2)})};
    auto digest_of = [](const std::string& bytes) {
        test::Scratch folder;
        test::write_file(folder / "results.kln", bytes);
        ResultsFile file;
        file.open(folder / "results.kln");
        RecordsDigest digest;
        while (!file.at_end()) {
            // The digest takes the record the file read last, so each read must come before its
            // add; the other way round would miss the last record.
            file.next_view();
            digest.add_last_read(file);
        }
        return digest;
    };
    const std::string bytes = test::season_bytes(days);
    EXPECT_EQ(digest_of(bytes), digest_of(bytes));
    std::string one_byte = bytes;
    // Byte 100 of the second record lies in the room of the home name, well past its single
    // character "A". No decoded name or score changes, yet the digest must, so it has to cover the
    // raw bytes.
    one_byte[RECORD_SIZE + 100] = static_cast<char>(one_byte[RECORD_SIZE + 100] ^ 1);
    EXPECT_NE(digest_of(one_byte), digest_of(bytes));
    // The same records in another order must differ too, which a plain sum over records would not
    // show.
    EXPECT_NE(digest_of(test::season_bytes({days[0], days[2], days[1]})), digest_of(bytes));
    EXPECT_NE(digest_of(bytes + test::season_bytes({days[1]})), digest_of(bytes));
}

// A replacement made from a copy of the file is not put in place over a file that another
// window wrote or replaced after the copy was read.
TEST(ResultsFile, AReplacementFromACopyLeavesAFileChangedMeanwhile) {
    enum class Meanwhile { nothing, written, replaced };
    for (const Meanwhile meanwhile : {Meanwhile::nothing, Meanwhile::written, Meanwhile::replaced}) {
        SCOPED_TRACE(static_cast<int>(meanwhile));
        test::Scratch folder;
        const auto path = folder / "results.kln";
        test::write_results(path, {sentinel_record()});
        ResultsFile old_file;
        old_file.open(path);
        ReplacedFile copy(path);
        // The copy is tied to the file as it was when opened for reading. The identity has to be
        // taken from that open file: one taken later could already belong to another window's
        // version.
        copy.replace_only(old_file.identity());
        ResultsWriter records(copy);
        records.write(day_of(1, 10, {game("A", "B", 1, 0)}));
        // Two records instead of one, so the other window's file differs in length as well as in
        // content from the one copied.
        const std::string other = test::season_bytes({sentinel_record(), sentinel_record()});
        if (meanwhile == Meanwhile::written) test::write_file(path, other);
        if (meanwhile == Meanwhile::replaced) {
            test::write_file(folder / "other", other);
            // Renaming puts a different file under the same path, while the case before writes to
            // the path directly; both have to count as a change.
            std::filesystem::rename(folder / "other", path);
        }
        SeasonLock lock(path);
        // The lock is held across the commit, so no window that respects it can write between the
        // check of the identity and the replacement.
        const WriteLock held(lock);
        if (meanwhile == Meanwhile::nothing) {
            copy.commit(held);
            EXPECT_EQ(test::read_results(path).size(), 1u);
            continue;
        }
        try {
            copy.commit(held);
            ADD_FAILURE() << "replaced a file changed meanwhile";
        } catch (const FileError& error) {
            EXPECT_EQ(describe_file_error(error),
                      "Cannot replace results.kln: another window changed it meanwhile; it was left as that window "
                      "made it.");
        }
        // The refusal must leave the other window's file whole, byte for byte.
        EXPECT_EQ(test::read_file(path), other);
    }
}

TEST(NameRules, WhatMayBeStoredAndWhatIsAPlainName) {
    struct Case {
        std::string name;
        bool stored;
        bool plain;
    };
    // Line ends, byte 1A and names over the room may not be stored. A plain name must meet those
    // rules and also be non-empty and free of other control characters, such as tab, escape and
    // 7F. Letters of several bytes pass both, and an empty name may be stored since unused slots
    // have one.
    const std::vector<Case> cases = {
        {"Leeds United", true, true},
        {"Br\xc3\xb8ndby", true, true},
        {std::string(NAME_ROOM, 'x'), true, true},
        {std::string(NAME_ROOM + 1, 'x'), false, false},
        {"", true, false},
        {"Red\rRock", false, false},
        {"Red\nRock", false, false},
        {"\nRed", false, false},
        {"Red\x1aRock", false, false},
        {"Red\x1b[31mRock", true, false},
        {"Red\tRock", true, false},
        {"Red\x7fRock", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(may_store_name(c.name), c.stored) << c.name;
        EXPECT_EQ(is_plain_name(c.name), c.plain) << c.name;
    }
}

}  // namespace
}  // namespace korvel
