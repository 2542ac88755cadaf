// The results.kln reader over any bytes: each whole record decodes with its lengths
// within their rooms and survives a round trip; a file of these bytes opens, reads to its
// end, reports its stray bytes, and takes one appended day as a whole record.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/data_file.h"
#include "common/file_error.h"
#include "common/results_file.h"
#include "common/season_lock.h"
#include "fuzz/fuzz_support.h"

using namespace korvel;
using korvel::fuzz::check;

namespace {

void check_record(const DayRecord& record) {
    for (const GameSlot& slot : record.games) {
        check(slot.home.length <= NAME_ROOM && slot.guest.length <= NAME_ROOM, "name length within its room");
        check(slot.overtime.length <= OVERTIME_ROOM, "overtime length within its room");
    }
    // What a reader sees survives being written and read again.
    const RecordBytes again = encode_record(record);
    const DayRecord back = decode_record(std::span<const std::uint8_t, RECORD_SIZE>(again.data(), RECORD_SIZE));
    check(back.complete == record.complete && back.day == record.day && back.month == record.month, "date");
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const GameSlot& a = record.games[static_cast<std::size_t>(i)];
        const GameSlot& b = back.games[static_cast<std::size_t>(i)];
        check(a.home == b.home && a.guest == b.guest && a.overtime == b.overtime, "names round trip");
        check(a.home_score == b.home_score && a.guest_score == b.guest_score, "scores round trip");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first record of the input, padded with zero bytes when it is short.
    RecordBytes first{};
    std::memcpy(first.data(), data, std::min(size, RECORD_SIZE));
    check_record(decode_record(std::span<const std::uint8_t, RECORD_SIZE>(first.data(), RECORD_SIZE)));

    static const fuzz::ScratchFile scratch("results");
    const std::string& path = scratch.path();
    scratch.write(data, size);
    ResultsFile file;
    try {
        file.open(path);
        check(file.record_count() == size / RECORD_SIZE, "record count");
        check(file.stray_bytes() == size % RECORD_SIZE, "stray bytes");
        std::uint64_t read = 0;
        DayRecord record;
        while (!file.at_end()) {
            file.read_next(record);
            check_record(record);
            ++read;
        }
        check(read == size / RECORD_SIZE, "every whole record read");
        if (read > 0) {
            file.read_at(read - 1, record);
            check(file.at_end(), "position after the last record");
            file.open(path);  // opening again starts again
            const RecordDate date = file.next_date();
            check(date.day == static_cast<std::int8_t>(data[1]) && date.month == static_cast<std::int8_t>(data[2]),
                  "the date of the first record");
        }
        // Jumps about the file, as the one-team listing makes them: each gives the record
        // at that place, byte for byte.
        for (std::size_t i = 0; read > 0 && i + 1 < size && i < 64; i += 2) {
            const std::uint64_t n = (static_cast<std::uint64_t>(data[i]) << 8 | data[i + 1]) % read;
            file.read_at(n, record);
            const RecordBytes expected = encode_record(
                decode_record(std::span<const std::uint8_t, RECORD_SIZE>(data + n * RECORD_SIZE, RECORD_SIZE)));
            check(encode_record(record) == expected, "the record read at a place");
            if (!file.at_end()) {
                file.read_next(record);  // and the one after it
                check(encode_record(record) == encode_record(decode_record(std::span<const std::uint8_t, RECORD_SIZE>(
                                                   data + (n + 1) * RECORD_SIZE, RECORD_SIZE))),
                      "the record after it");
            }
        }
        // A copy record by record, as an edit pass makes it: the whole records, byte for byte.
        {
            const std::string copy_path = path + ".copy";
            file.open(path);
            {
                PlainFile copy(copy_path, "copy");
                ResultsWriter records(copy);
                while (!file.at_end()) {
                    file.next_date();
                    records.copy_last_read(file);
                }
                copy.commit();
                copy.close();
            }
            std::ifstream copied(copy_path, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>());
            check(bytes.size() == read * RECORD_SIZE && std::memcmp(bytes.data(), data, bytes.size()) == 0,
                  "the copy keeps every byte of the whole records");
            ::unlink(copy_path.c_str());
        }
        // One appended day lands after the last whole record; stray bytes are replaced.
        DayRecord day = sentinel_record();
        day.day = 1;
        day.month = 1;
        file.close();
        {
            SeasonLock lock{std::filesystem::path(path)};
            const WriteLock held(lock);
            append_day(path, day, held);
        }
        file.open(path);
        check(file.record_count() == size / RECORD_SIZE + 1 && file.stray_bytes() == 0, "append makes whole records");
        file.read_at(file.record_count() - 1, record);
        check(record.day == 1 && record.month == 1, "the appended day");
        file.close();
    } catch (const FileError&) {
        check(false, "a regular file of any bytes reads without a file error");
    }
    return 0;
}
