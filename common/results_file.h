// results.kln: a sequence of 8307-byte day records, written and read field by field,
// least significant byte first, whatever the host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/text.h"

namespace korvel {

constexpr int GAMES_PER_DAY = 16;
constexpr std::int16_t EMPTY_SCORE = 33;
constexpr std::int8_t SENTINEL_DAY = 30;
constexpr std::int8_t SENTINEL_MONTH = 2;
constexpr std::size_t SLOT_SIZE = 519;
constexpr std::size_t RECORD_SIZE = 3 + GAMES_PER_DAY * SLOT_SIZE;  // 8307
constexpr std::size_t NAME_ROOM = 255;
constexpr std::size_t OVERTIME_ROOM = 2;

using TeamName = FixedText<NAME_ROOM>;

struct GameSlot {
    TeamName home;
    TeamName guest;
    std::int16_t home_score = EMPTY_SCORE;
    std::int16_t guest_score = EMPTY_SCORE;
    FixedText<OVERTIME_ROOM> overtime;

    bool is_empty() const { return home_score == EMPTY_SCORE; }
    bool is_overtime() const { return overtime.view() == "OT"; }
};

struct DayRecord {
    std::uint8_t complete = 0;
    std::int8_t day = 0;
    std::int8_t month = 0;
    std::array<GameSlot, GAMES_PER_DAY> games{};

    bool is_sentinel() const { return day == SENTINEL_DAY && month == SENTINEL_MONTH; }
};

// The empty slot that adding results writes: "a", "s", 33, 33, " ".
GameSlot placeholder_slot();
// The one record of a fresh results.kln: 30.2, complete 0, slots "aaaa", "asas", 33, 33, ".".
DayRecord sentinel_record();

using RecordBytes = std::array<std::uint8_t, RECORD_SIZE>;
void encode_record(const DayRecord& record, std::span<std::uint8_t, RECORD_SIZE> out);
RecordBytes encode_record(const DayRecord& record);
// A length byte above its field's room reads as the room.
void decode_record(std::span<const std::uint8_t, RECORD_SIZE> in, DayRecord& record);
DayRecord decode_record(std::span<const std::uint8_t, RECORD_SIZE> in);

// An open results file (or kalen1.kln, which has the same layout). Reading is buffered in
// large blocks; one DayRecord is decoded at a time. Failures throw FileError naming the
// file by its plain name.
class ResultsFile {
public:
    ResultsFile() = default;
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;
    ~ResultsFile();

    bool is_open() const { return fd_ >= 0; }
    std::uint64_t record_count() const { return record_count_; }
    std::uint64_t stray_bytes() const { return stray_bytes_; }  // bytes past the last whole record
    std::uint64_t position() const { return next_record_; }     // number of the next record to read
    const std::filesystem::path& path() const { return path_; }

private:
    friend void results_open(ResultsFile&, const std::filesystem::path&);
    friend bool results_at_end(const ResultsFile&);
    friend void results_read_next(ResultsFile&, DayRecord&);
    friend void results_read_at(ResultsFile&, std::uint64_t, DayRecord&);
    friend void results_expect(ResultsFile&, std::span<const std::uint64_t>);
    friend const std::uint8_t* results_next_bytes(ResultsFile&);
    friend void results_append(ResultsFile&, const DayRecord&);
    friend void results_create(ResultsFile&, const std::filesystem::path&);
    friend void results_write_next(ResultsFile&, const DayRecord&);
    friend void results_write_next_bytes(ResultsFile&, const std::uint8_t*);
    friend void results_commit(ResultsFile&);
    friend void results_close(ResultsFile&);
    void fill_buffer(std::size_t max_records);
    void flush_writes();
    std::string file_name() const;

    int fd_ = -1;
    bool writing_ = false;
    std::filesystem::path path_;
    std::uint64_t record_count_ = 0;
    std::uint64_t stray_bytes_ = 0;
    std::uint64_t next_record_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::size_t buffer_first_record_ = 0;  // record number of buffer_[0] (reading)
    std::size_t buffer_records_ = 0;       // whole records held in buffer_ (reading)
    std::size_t pending_bytes_ = 0;        // bytes waiting in buffer_ (writing)
    // Records that results_read_at is still to be asked for (one bit each), and the ones of
    // them already read with a neighbour, kept in a compact form until they are asked for.
    std::vector<std::uint64_t> expected_;
    std::unordered_map<std::uint64_t, std::string> kept_;
    std::size_t kept_bytes_ = 0;
};

// Opens an existing file for reading at its first record; opening it again starts again.
void results_open(ResultsFile& file, const std::filesystem::path& path);
bool results_at_end(const ResultsFile& file);
void results_read_next(ResultsFile& file, DayRecord& record);
// Reads record n (counted from 0) and leaves the reading position after it.
void results_read_at(ResultsFile& file, std::uint64_t n, DayRecord& record);
// Adds records that results_read_at will be asked for, each once and in any order (for
// example the records of the dates of a period, date by date). A read of one of them then
// reads its whole block and keeps the other expected records of the block, in a compact
// form and within a fixed budget, until they are asked for: a listing that hops through
// the file date by date reads each block once instead of each record on its own.
void results_expect(ResultsFile& file, std::span<const std::uint64_t> records);
// The raw bytes of the next record (valid until the next call), moving the position on;
// for passes that look at a date before decoding a record.
const std::uint8_t* results_next_bytes(ResultsFile& file);
// Writes one record after the last whole record of the open file, in one write flushed
// to disk; a failed write leaves the file as it was.
void results_append(ResultsFile& file, const DayRecord& record);
// Creates the file empty (or empties it) for writing records one after another.
void results_create(ResultsFile& file, const std::filesystem::path& path);
void results_write_next(ResultsFile& file, const DayRecord& record);
// Writes one record's raw bytes (RECORD_SIZE of them, as results_next_bytes gives them), so
// a copy keeps every byte of a record it does not change.
void results_write_next_bytes(ResultsFile& file, const std::uint8_t* bytes);
// Writes out what is buffered and flushes the file to disk (fsync).
void results_commit(ResultsFile& file);
void results_close(ResultsFile& file);
void results_delete(const std::filesystem::path& path);

// Byte offsets inside a record, for code that looks at raw bytes.
constexpr std::size_t DAY_OFFSET = 1;
constexpr std::size_t MONTH_OFFSET = 2;

}  // namespace korvel
