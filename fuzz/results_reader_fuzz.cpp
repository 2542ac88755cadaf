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
#include <string>

#include "common/file_error.h"
#include "fuzz/fuzz_support.h"
#include "common/results_file.h"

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
        results_open(file, path);
        check(file.record_count() == size / RECORD_SIZE, "record count");
        check(file.stray_bytes() == size % RECORD_SIZE, "stray bytes");
        std::uint64_t read = 0;
        DayRecord record;
        while (!results_at_end(file)) {
            results_read_next(file, record);
            check_record(record);
            ++read;
        }
        check(read == size / RECORD_SIZE, "every whole record read");
        if (read > 0) {
            results_read_at(file, read - 1, record);
            check(results_at_end(file), "position after the last record");
            results_open(file, path);  // opening again starts again
            const std::uint8_t* bytes = results_next_bytes(file);
            check(std::memcmp(bytes, data, RECORD_SIZE) == 0, "raw bytes of the first record");
        }
        // Jumps about the file, as the one-team listing makes them: each gives the record
        // at that place, byte for byte.
        for (std::size_t i = 0; read > 0 && i + 1 < size && i < 64; i += 2) {
            const std::uint64_t n = (static_cast<std::uint64_t>(data[i]) << 8 | data[i + 1]) % read;
            results_read_at(file, n, record);
            const RecordBytes expected = encode_record(decode_record(
                std::span<const std::uint8_t, RECORD_SIZE>(data + n * RECORD_SIZE, RECORD_SIZE)));
            check(encode_record(record) == expected, "the record read at a place");
            if (!results_at_end(file)) {
                results_read_next(file, record);  // and the one after it
                check(encode_record(record) == encode_record(decode_record(std::span<const std::uint8_t, RECORD_SIZE>(
                                                   data + (n + 1) * RECORD_SIZE, RECORD_SIZE))),
                      "the record after it");
            }
        }
        // A copy record by record, as an edit pass makes it: the whole records, byte for byte.
        {
            const std::string copy_path = path + ".copy";
            ResultsFile copy;
            results_open(file, path);
            results_create(copy, copy_path);
            while (!results_at_end(file)) results_write_next_bytes(copy, results_next_bytes(file));
            results_commit(copy);
            results_close(copy);
            ResultsFile check_copy;
            results_open(check_copy, copy_path);
            check(check_copy.record_count() == read && check_copy.stray_bytes() == 0, "the copy holds whole records");
            for (std::uint64_t n = 0; n < read; ++n)
                check(std::memcmp(results_next_bytes(check_copy), data + n * RECORD_SIZE, RECORD_SIZE) == 0,
                      "the copy keeps every byte");
            results_close(check_copy);
            ::unlink(copy_path.c_str());
        }
        // One appended day lands after the last whole record; stray bytes are replaced.
        DayRecord day = sentinel_record();
        day.day = 1;
        day.month = 1;
        results_append(file, day);
        results_close(file);
        results_open(file, path);
        check(file.record_count() == size / RECORD_SIZE + 1 && file.stray_bytes() == 0, "append makes whole records");
        results_read_at(file, file.record_count() - 1, record);
        check(record.day == 1 && record.month == 1, "the appended day");
        results_close(file);
    } catch (const FileError&) {
        check(false, "a regular file of any bytes reads without a file error");
    }
    return 0;
}
