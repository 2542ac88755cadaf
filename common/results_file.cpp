#include "common/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include "common/data_file.h"
#include "common/file_error.h"
#include "common/file_paths.h"
#include "common/replace_file.h"

namespace korvel {

namespace {

constexpr std::size_t BUFFER_RECORDS = 16;  // 130 KB a read: the block stays in the cache while it is decoded

// Only the characters that the length covers are significant: the rest of a field is
// written as zero bytes and skipped when reading, so decoding a day copies some hundred
// bytes instead of eight thousand.
template <std::size_t Room>
void put_text(std::uint8_t* out, const FixedText<Room>& text) {
    // A length above the room is cut to it, which keeps the copy inside the field and the size of
    // the zero fill from wrapping below zero. The text " " in the two-byte overtime field becomes
    // the bytes 1, 32, 0.
    const std::size_t length = std::min<std::size_t>(text.length, Room);
    out[0] = static_cast<std::uint8_t>(length);
    std::memcpy(out + 1, text.chars.data(), length);
    std::memset(out + 1 + length, 0, Room - length);
}

template <std::size_t Room>
void get_text(const std::uint8_t* in, FixedText<Room>& text) {
    text.length = static_cast<std::uint8_t>(record_layout::text_length<Room>(in));
    // Most names are short: a copy of a fixed 32 bytes (within the field's room) is a
    // couple of moves, where a copy of the exact length is a call.
    constexpr std::size_t SHORT = Room < 32 ? Room : 32;
    // The short copy may bring along bytes past the text; the length set above tells which ones
    // count. For the overtime field SHORT is 2, so the copy does not run past the field.
    if (text.length <= SHORT) std::memcpy(text.chars.data(), in + 1, SHORT);
    else std::memcpy(text.chars.data(), in + 1, text.length);
}

void put_int16(std::uint8_t* out, std::int16_t value) {
    // The unsigned form keeps the bit pattern of a negative value for the shift: -2 becomes 0xFFFE
    // and is stored as FE FF, which get_int16 turns back into -2.
    const auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(bits & 0xFF);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace

GameSlot placeholder_slot() {
    GameSlot slot;
    slot.home.assign("a");
    slot.guest.assign("s");
    slot.home_score = EMPTY_SCORE;
    slot.guest_score = EMPTY_SCORE;
    slot.overtime.assign(NO_OVERTIME_MARK);
    return slot;
}

DayRecord sentinel_record() {
    DayRecord record;
    record.complete = 0;
    // 30 February is in no calendar, so is_sentinel cannot match the date of a real day.
    record.day = SENTINEL_DAY;
    record.month = SENTINEL_MONTH;
    for (GameSlot& slot : record.games) {
        slot.home.assign("aaaa");
        slot.guest.assign("asas");
        slot.home_score = EMPTY_SCORE;
        slot.guest_score = EMPTY_SCORE;
        slot.overtime.assign(".");
    }
    return record;
}

void encode_record(const DayRecord& record, std::span<std::uint8_t, RECORD_SIZE> out) {
    using namespace record_layout;
    out[COMPLETE] = record.complete;
    out[DAY] = static_cast<std::uint8_t>(record.day);
    out[MONTH] = static_cast<std::uint8_t>(record.month);
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        // Slot 0 starts at byte 3, slot 1 at 522 and slot 15 at 7788, ending exactly at 8307. The
        // fields fill a slot without gaps, so no old byte of the caller's buffer survives.
        std::uint8_t* slot = out.data() + FIRST_SLOT + SLOT_SIZE * static_cast<std::size_t>(i);
        const GameSlot& game = record.games[static_cast<std::size_t>(i)];
        put_text(slot + HOME_NAME, game.home);
        put_text(slot + GUEST_NAME, game.guest);
        put_int16(slot + HOME_SCORE, game.home_score);
        put_int16(slot + GUEST_SCORE, game.guest_score);
        put_text(slot + OVERTIME, game.overtime);
    }
}

RecordBytes encode_record(const DayRecord& record) {
    RecordBytes bytes{};
    encode_record(record, bytes);
    return bytes;
}

// Sets the length and value of every field, so one DayRecord can be reused for a whole pass;
// characters beyond a text's length may be left from an earlier record.
void decode_record(std::span<const std::uint8_t, RECORD_SIZE> in, DayRecord& record) {
    using namespace record_layout;
    record.complete = in[COMPLETE];
    record.day = static_cast<std::int8_t>(in[DAY]);
    record.month = static_cast<std::int8_t>(in[MONTH]);
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const std::uint8_t* slot = in.data() + FIRST_SLOT + SLOT_SIZE * static_cast<std::size_t>(i);
        GameSlot& game = record.games[static_cast<std::size_t>(i)];
        get_text(slot + HOME_NAME, game.home);
        get_text(slot + GUEST_NAME, game.guest);
        game.home_score = get_int16(slot + HOME_SCORE);
        game.guest_score = get_int16(slot + GUEST_SCORE);
        get_text(slot + OVERTIME, game.overtime);
    }
}

DayRecord decode_record(std::span<const std::uint8_t, RECORD_SIZE> in) {
    DayRecord record;
    decode_record(in, record);
    return record;
}

ResultsFile::~ResultsFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ResultsFile::file_name() const { return path_.filename().string(); }

void ResultsFile::open(const std::filesystem::path& path) {
    close();
    path_ = path;
    const int fd = open_data_file(path, O_RDONLY, file_name(), "open");
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileError(file_name(), "open", error);
    }
    fd_ = fd;
    identity_ = identity_of(info);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    record_count_ = size / RECORD_SIZE;
    stray_bytes_ = size % RECORD_SIZE;
    next_record_ = 0;
    buffer_records_ = 0;
    buffer_first_record_ = 0;
    last_ = nullptr;
}

std::uint64_t ResultsFile::lasting_stray_bytes() const {
    if (stray_bytes_ == 0 || fd_ < 0) return stray_bytes_;
    std::uint64_t lasting = 0;
    while_nobody_writes(path_, [this, &lasting] {
        struct stat info {};
        if (::fstat(fd_, &info) == 0) lasting = static_cast<std::uint64_t>(info.st_size) % RECORD_SIZE;
    });
    return lasting;
}

void ResultsFile::close() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    buffer_records_ = 0;
    // The block is no longer vouched for, so decode_last and copy_last_read throw until another
    // record is read.
    last_ = nullptr;
}

// Needs first below record_count_, or the subtraction would wrap; both callers check that
// beforehand. Replaces the block, so views into the previous one end here.
void ResultsFile::fill_buffer(std::uint64_t first, std::size_t max_records) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(max_records, record_count_ - first));
    buffer_.resize(BUFFER_RECORDS * RECORD_SIZE);
    std::size_t got = 0;
    const std::size_t want_bytes = wanted * RECORD_SIZE;
    const auto offset = static_cast<off_t>(first * RECORD_SIZE);
    while (got < want_bytes) {
        // pread takes its own offset, so a short read resumes at the byte where it stopped and the
        // descriptor's file position plays no part.
        const ssize_t n = ::pread(fd_, buffer_.data() + got, want_bytes - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(file_name(), "read", errno);
        if (n == 0) break;  // the file shrank under us
        got += static_cast<std::size_t>(n);
    }
    buffer_first_record_ = first;
    // Only whole records count: 20000 bytes read give 2 records, and the tail is read again when
    // record 3 of that block is wanted. With none at all there is nothing to point at, hence the
    // error.
    buffer_records_ = got / RECORD_SIZE;
    if (buffer_records_ == 0) throw FileError(file_name(), "read", EIO);
}

const std::uint8_t* ResultsFile::next_bytes() {
    if (at_end()) throw FileError(file_name(), "read", EIO);
    // An empty block fails this test too, which makes the first read after open() fill it. Reading
    // from the start, records 0 to 15 come from one fill and record 16 brings the next.
    if (next_record_ < buffer_first_record_ || next_record_ >= buffer_first_record_ + buffer_records_)
        fill_buffer(next_record_, BUFFER_RECORDS);
    last_ = buffer_.data() + static_cast<std::size_t>(next_record_ - buffer_first_record_) * RECORD_SIZE;
    ++next_record_;
    return last_;
}

void ResultsFile::read_next(DayRecord& record) {
    next_bytes();
    decode_last(record);
}

void ResultsFile::read_at(std::uint64_t n, DayRecord& record) {
    if (n >= record_count_) throw FileError(file_name(), "read", EIO);
    // A record away from the buffered block is read on its own: lookups that hop through
    // the file would otherwise pull in a whole block for every record they want. Going
    // on from there with read_next reads in blocks again.
    const bool buffered = n >= buffer_first_record_ && n < buffer_first_record_ + buffer_records_;
    // Done before the position moves, so a failed read leaves next_record_ as it was. With records
    // 0 to 15 buffered, read_at(40) loads record 40 alone, and a read_next after it loads from 41
    // on.
    if (!buffered) fill_buffer(n, 1);
    next_record_ = n;
    read_next(record);
}

RecordDate ResultsFile::next_date() {
    // Going through next_view sets last_, so the same record can still be decoded or copied after
    // its date was looked at.
    const RecordView record = next_view();
    return RecordDate{record.day(), record.month()};
}

// Leaves the reading position alone and may be repeated for the same record.
void ResultsFile::decode_last(DayRecord& record) const {
    if (last_ == nullptr) throw FileError(file_name(), "read", EIO);
    decode_record(std::span<const std::uint8_t, RECORD_SIZE>(last_, RECORD_SIZE), record);
}

// Eight bytes at a time, each mixed in by a multiply and a rotate: as quick as reading the
// record, and any change of its bytes (or of their order) changes the figure.
void RecordsDigest::add_last_read(const ResultsFile& from) {
    if (from.last_ == nullptr) throw FileError(from.file_name(), "read", EIO);
    constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
    std::uint64_t value = value_ ^ (records_ * MULTIPLIER);
    std::size_t at = 0;
    for (; at + 8 <= RECORD_SIZE; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, from.last_ + at, 8);
        value = std::rotl((value ^ word) * MULTIPLIER, 29);
    }
    for (; at < RECORD_SIZE; ++at) value = std::rotl((value ^ from.last_[at]) * MULTIPLIER, 29);
    value_ = value;
    ++records_;
}

void ResultsWriter::write(const DayRecord& record) {
    const RecordBytes bytes = encode_record(record);
    sink_.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Counted after the sink has taken the bytes, so a write that throws is not counted.
    ++written_;
}

void ResultsWriter::copy_last_read(const ResultsFile& from) {
    if (from.last_ == nullptr) throw FileError(from.file_name(), "read", EIO);
    // Decoding and encoding again would zero the bytes behind each text's length; the raw copy
    // keeps them.
    sink_.write(std::string_view(reinterpret_cast<const char*>(from.last_), RECORD_SIZE));
    ++written_;
}

namespace {

// A file with other names is not written in place: its other names (a snapshot made with
// hard links, say) keep their bytes. It is replaced by a copy of its whole records and the
// new one.
std::uint64_t append_by_replacing(const std::filesystem::path& path, const DayRecord& record, const WriteLock& held) {
    ResultsFile old_file;
    old_file.open(path);
    const std::uint64_t stray = old_file.stray_bytes();
    ReplacedFile new_file(path);
    new_file.replace_only(old_file.identity());
    ResultsWriter records(new_file);
    while (!old_file.at_end()) {
        old_file.next_view();
        records.copy_last_read(old_file);
    }
    old_file.close();
    records.write(record);
    new_file.commit(held);
    return stray;
}

}  // namespace

void check_may_append(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    const std::filesystem::path real = resolve_links(path, name);
    if (::faccessat(AT_FDCWD, real.c_str(), W_OK, AT_EACCESS) != 0) throw FileError(name, "write", errno);
    struct stat info {};
    if (::stat(real.c_str(), &info) != 0 || info.st_nlink <= 1) return;
    if (::faccessat(AT_FDCWD, folder_of(real).c_str(), W_OK, AT_EACCESS) != 0) throw folder_refused(name, errno);
}

std::uint64_t append_day(const std::filesystem::path& path, const DayRecord& record, const WriteLock& held) {
    const std::string name = path.filename().string();
    // Through links only by their rule, and to the file they stood for when looked at.
    const int fd = open_data_file(resolve_links(path, name), O_WRONLY | O_NOFOLLOW, name, "open");
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throw FileError(name, "write", error);
    }
    if (info.st_nlink > 1) {
        ::close(fd);
        return append_by_replacing(path, record, held);
    }
    // After the last whole record: stray bytes of a cut record are written over. Without
    // them the record is appended in append mode, which puts it after whatever is there
    // when it is written: even a window that got in after the lock file was taken away
    // meanwhile cannot have its day written over.
    const auto size = static_cast<std::uint64_t>(info.st_size);
    const auto whole = static_cast<off_t>((size / RECORD_SIZE) * RECORD_SIZE);
    const int status_flags = ::fcntl(fd, F_GETFL);
    const bool at_end =
        size % RECORD_SIZE == 0 && status_flags >= 0 && ::fcntl(fd, F_SETFL, status_flags | O_APPEND) == 0;
    const RecordBytes bytes = encode_record(record);
    try {
        write_all(fd, bytes.data(), bytes.size(), at_end ? -1 : whole, name);
        if (::fsync(fd) != 0) throw FileError(name, "write", errno);
    } catch (const FileError&) {
        // No half record may stay behind: cut the file back to what it held.
        if (::ftruncate(fd, info.st_size) == 0) ::fsync(fd);
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0) throw FileError(name, "write", errno);
    return size % RECORD_SIZE;
}

}  // namespace korvel
