// results.kln: a sequence of 8307-byte day records, written and read field by field,
// least significant byte first, whatever the host. Only this file knows the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_file.h"
#include "common/season_lock.h"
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
// The marks of a slot: "OT" for a game decided in overtime (the only mark that counts as
// one), a blank for one that was not (what the programs write).
constexpr std::string_view OVERTIME_MARK = "OT";
constexpr std::string_view NO_OVERTIME_MARK = " ";

using TeamName = FixedText<NAME_ROOM>;

// What every writer of games may store. A game dated 30.2 would be taken for the sentinel
// day that the season-wide listings skip, and a home score of 33 reads as an empty slot:
// either would vanish from every listing while it is still stored.
constexpr bool may_store_date(std::int8_t day, std::int8_t month) {
    return day != SENTINEL_DAY || month != SENTINEL_MONTH;
}
constexpr bool may_store_home_score(std::int16_t home_score) { return home_score != EMPTY_SCORE; }

// What every writer of names may store: a name that teamlist.lst and results.kln give back
// as it is. A line of teamlist.lst ends at a carriage return, a line feed just after one is
// skipped and byte 26 ends the whole text, so a name holding any of them reads back as
// other names; a name longer than NAME_ROOM is cut. Readers show whatever is stored.
constexpr bool may_store_name(std::string_view name) {
    return name.size() <= NAME_ROOM && name.find_first_of("\r\n\x1a") == std::string_view::npos;
}
// A name as a person types it or a league publishes it: one that may be stored, not empty
// and without control characters.
inline bool is_plain_name(std::string_view name) {
    return !name.empty() && may_store_name(name) && !has_control_byte(name);
}

struct GameSlot {
    TeamName home;
    TeamName guest;
    std::int16_t home_score = EMPTY_SCORE;
    std::int16_t guest_score = EMPTY_SCORE;
    FixedText<OVERTIME_ROOM> overtime;

    bool is_empty() const { return home_score == EMPTY_SCORE; }
    bool is_overtime() const { return overtime.view() == OVERTIME_MARK; }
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

// Where each field lies in a record and in a game slot (bytes from the start).
namespace record_layout {
constexpr std::size_t COMPLETE = 0;
constexpr std::size_t DAY = 1;
constexpr std::size_t MONTH = 2;
constexpr std::size_t FIRST_SLOT = 3;
constexpr std::size_t HOME_NAME = 0;  // in a slot: length byte, then NAME_ROOM bytes
constexpr std::size_t GUEST_NAME = 256;
constexpr std::size_t HOME_SCORE = 512;  // two bytes, least significant first
constexpr std::size_t GUEST_SCORE = 514;
constexpr std::size_t OVERTIME = 516;  // length byte, then OVERTIME_ROOM bytes

inline std::int16_t get_int16(const std::uint8_t* in) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}
// A length byte above the room reads as the room.
template <std::size_t Room>
std::size_t text_length(const std::uint8_t* in) {
    return in[0] < Room ? in[0] : Room;
}
}  // namespace record_layout

struct RecordDate {
    std::int8_t day = 0;
    std::int8_t month = 0;
};

// A record read where it lies, for a pass that takes a few fields of every slot without
// decoding the record: the texts are views into the read block, valid until the next read
// of the file. Each field reads as decode_record reads it (the rules of record_layout).
class RecordView {
public:
    struct Slot {
        std::string_view home;
        std::string_view guest;
        std::int16_t home_score = EMPTY_SCORE;
        std::int16_t guest_score = EMPTY_SCORE;
        std::string_view overtime;

        bool is_empty() const { return home_score == EMPTY_SCORE; }
    };

    explicit RecordView(const std::uint8_t* bytes) : bytes_(bytes) {}
    std::int8_t day() const { return static_cast<std::int8_t>(bytes_[record_layout::DAY]); }
    std::int8_t month() const { return static_cast<std::int8_t>(bytes_[record_layout::MONTH]); }
    bool is_sentinel() const { return day() == SENTINEL_DAY && month() == SENTINEL_MONTH; }
    // The home score alone, which tells an empty slot.
    std::int16_t home_score(std::size_t i) const { return score(slot_bytes(i) + record_layout::HOME_SCORE); }
    Slot slot(std::size_t i) const {
        const std::uint8_t* at = slot_bytes(i);
        Slot slot;
        slot.home = text<NAME_ROOM>(at + record_layout::HOME_NAME);
        slot.guest = text<NAME_ROOM>(at + record_layout::GUEST_NAME);
        slot.home_score = score(at + record_layout::HOME_SCORE);
        slot.guest_score = score(at + record_layout::GUEST_SCORE);
        slot.overtime = text<OVERTIME_ROOM>(at + record_layout::OVERTIME);
        return slot;
    }

private:
    const std::uint8_t* slot_bytes(std::size_t i) const { return bytes_ + record_layout::FIRST_SLOT + SLOT_SIZE * i; }
    static std::int16_t score(const std::uint8_t* in) { return record_layout::get_int16(in); }
    template <std::size_t Room>
    static std::string_view text(const std::uint8_t* in) {
        return std::string_view(reinterpret_cast<const char*>(in + 1), record_layout::text_length<Room>(in));
    }
    const std::uint8_t* bytes_;
};

// results.kln (or kalen1.kln, which has the same layout) open for reading: buffered
// sequential reads, or one record at a given place. Failures throw FileError naming the
// file by its plain name. Readers take no lock: the file only grows by whole records
// written in one call, or is replaced whole by a rename, so an open file holds whole
// records of one version. A reader may see the length of a file while such a call is
// under way, a cut last record that is not cut once it is done: lasting_stray_bytes()
// tells the two apart.
class ResultsFile {
public:
    ResultsFile() = default;
    ResultsFile(const ResultsFile&) = delete;
    ResultsFile& operator=(const ResultsFile&) = delete;
    ~ResultsFile();

    // Opens an existing file at its first record; opening it again starts again.
    void open(const std::filesystem::path& path);
    void close();
    bool is_open() const { return fd_ >= 0; }
    std::uint64_t record_count() const { return record_count_; }
    std::uint64_t stray_bytes() const { return stray_bytes_; }  // bytes past the last whole record
    // The stray bytes as a reader that holds no lock tells of them: none while another
    // window holds the season's write lock (its record is being written; the whole records
    // before it are read as they are), else those of the file as it is then, a cut record
    // that stays. A window under its own write lock takes stray_bytes().
    std::uint64_t lasting_stray_bytes() const;
    std::uint64_t position() const { return next_record_; }  // number of the next record to read
    const std::filesystem::path& path() const { return path_; }
    // The file as it was when it was opened.
    const FileIdentity& identity() const { return identity_; }

    bool at_end() const { return fd_ < 0 || next_record_ >= record_count_; }
    void read_next(DayRecord& record);
    // Reads record n (counted from 0) and leaves the reading position after it.
    void read_at(std::uint64_t n, DayRecord& record);
    // Moves on by one record and tells only its date, for passes that look at the date
    // before decoding a record; decode_last() then gives the whole record.
    RecordDate next_date();
    void decode_last(DayRecord& record) const;
    // Moves on by one record and gives it where it lies (see RecordView).
    RecordView next_view() { return RecordView(next_bytes()); }

private:
    friend class ResultsWriter;
    friend class RecordsDigest;
    void fill_buffer(std::uint64_t first, std::size_t max_records);
    const std::uint8_t* next_bytes();
    std::string file_name() const;

    int fd_ = -1;
    std::filesystem::path path_;
    std::uint64_t record_count_ = 0;
    std::uint64_t stray_bytes_ = 0;
    FileIdentity identity_;
    std::uint64_t next_record_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::uint64_t buffer_first_record_ = 0;  // record number of buffer_[0]
    std::size_t buffer_records_ = 0;         // whole records held in buffer_
    const std::uint8_t* last_ = nullptr;     // the record read last
};

// Records written one after another into a file being made (kalen1.kln, or a file that
// replaces results.kln).
class ResultsWriter {
public:
    explicit ResultsWriter(ByteSink& sink) : sink_(sink) {}
    void write(const DayRecord& record);
    // The record `from` read last, byte for byte, so a copy keeps every byte of a record
    // it does not change.
    void copy_last_read(const ResultsFile& from);
    std::uint64_t written() const { return written_; }

private:
    ByteSink& sink_;
    std::uint64_t written_ = 0;
};

// The records of a file as read, in one figure: a later pass over the same place can tell
// whether they are still the same bytes.
class RecordsDigest {
public:
    void add_last_read(const ResultsFile& from);
    std::uint64_t records() const { return records_; }
    bool operator==(const RecordsDigest&) const = default;

private:
    std::uint64_t value_ = 0xcbf29ce484222325ULL;
    std::uint64_t records_ = 0;
};

// Throws the FileError an append would meet for want of permission, before a day is typed:
// a file this user may not write, or (for a file with other names, which is replaced) a
// folder it may not write.
void check_may_append(const std::filesystem::path& path);

// Appends one record after the last whole record of results.kln in one write flushed to
// disk; stray bytes of a cut record are written over (dropped). A file with other hard
// links is replaced instead (its whole records and the new one), so its other names keep
// their bytes. Held under the write lock, so the place is still the end when the record
// is written. A failed write leaves the file as it was. Gives the number of stray bytes
// dropped.
std::uint64_t append_day(const std::filesystem::path& path, const DayRecord& record, const WriteLock& held);

}  // namespace korvel
