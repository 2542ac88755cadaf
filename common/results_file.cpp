#include "common/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/file_error.h"

namespace korvel {

namespace {

constexpr std::size_t BUFFER_RECORDS = 16;  // 130 KB a read: the block stays in the cache while it is decoded
constexpr std::size_t KEPT_BUDGET = 6u << 20;  // bytes of expected records kept ahead of their reading
constexpr std::size_t KEPT_ENTRY_COST = 96;     // what keeping one costs besides its bytes (map node, heap)

// Only the characters that the length covers are significant: the rest of a field is
// written as zero bytes and skipped when reading, so decoding a day copies some hundred
// bytes instead of eight thousand.
template <std::size_t Room>
void put_text(std::uint8_t* out, const FixedText<Room>& text) {
    const std::size_t length = std::min<std::size_t>(text.length, Room);
    out[0] = static_cast<std::uint8_t>(length);
    std::memcpy(out + 1, text.chars.data(), length);
    std::memset(out + 1 + length, 0, Room - length);
}

template <std::size_t Room>
void get_text(const std::uint8_t* in, FixedText<Room>& text) {
    text.length = static_cast<std::uint8_t>(std::min<std::size_t>(in[0], Room));
    // Most names are short: a copy of a fixed 32 bytes (within the field's room) is a
    // couple of moves, where a copy of the exact length is a call.
    constexpr std::size_t SHORT = Room < 32 ? Room : 32;
    if (text.length <= SHORT) std::memcpy(text.chars.data(), in + 1, SHORT);
    else std::memcpy(text.chars.data(), in + 1, text.length);
}

void put_int16(std::uint8_t* out, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    out[0] = static_cast<std::uint8_t>(bits & 0xFF);
    out[1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t get_int16(const std::uint8_t* in) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[0] | (in[1] << 8)));
}

void write_all(int fd, const std::uint8_t* data, std::size_t size, off_t offset, const std::string& name) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw FileError(name, "write", n < 0 ? errno : ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
}

constexpr std::size_t COMPACT_SLACK = 32;

// A record's significant bytes: the three first bytes, then for each slot the names and the
// overtime mark as length and characters, and the four score bytes. Some hundred bytes for
// a day of short names.
void compact_record(const std::uint8_t* record, std::string& out) {
    // The size first, so the text is allocated once and exactly.
    std::size_t size = 3;
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const std::uint8_t* slot = record + 3 + SLOT_SIZE * static_cast<std::size_t>(i);
        size += 3 + std::min<std::size_t>(slot[0], NAME_ROOM) + std::min<std::size_t>(slot[256], NAME_ROOM) + 4 +
                std::min<std::size_t>(slot[516], OVERTIME_ROOM);
    }
    // COMPACT_SLACK bytes more, so that short texts go in and out by fixed-size copies.
    out.resize(size + COMPACT_SLACK);
    auto* to = reinterpret_cast<std::uint8_t*>(out.data());
    std::memcpy(to, record, 3);
    to += 3;
    auto copy_text = [&to](const std::uint8_t* field, std::size_t room) {
        const std::size_t length = std::min<std::size_t>(field[0], room);
        *to++ = static_cast<std::uint8_t>(length);
        if (room >= COMPACT_SLACK && length <= COMPACT_SLACK) std::memcpy(to, field + 1, COMPACT_SLACK);
        else std::memcpy(to, field + 1, length);
        to += length;
    };
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const std::uint8_t* slot = record + 3 + SLOT_SIZE * static_cast<std::size_t>(i);
        copy_text(slot, NAME_ROOM);
        copy_text(slot + 256, NAME_ROOM);
        std::memcpy(to, slot + 512, 4);
        to += 4;
        copy_text(slot + 516, OVERTIME_ROOM);
    }
}

template <std::size_t Room>
const std::uint8_t* take_text(const std::uint8_t* in, FixedText<Room>& text) {
    text.length = in[0];
    if constexpr (Room >= COMPACT_SLACK) {
        if (text.length <= COMPACT_SLACK) {
            std::memcpy(text.chars.data(), in + 1, COMPACT_SLACK);
            return in + 1 + text.length;
        }
    }
    std::memcpy(text.chars.data(), in + 1, text.length);
    return in + 1 + text.length;
}

void decode_compact(const std::string& compact, DayRecord& record) {
    const auto* in = reinterpret_cast<const std::uint8_t*>(compact.data());
    record.complete = in[0];
    record.day = static_cast<std::int8_t>(in[1]);
    record.month = static_cast<std::int8_t>(in[2]);
    in += 3;
    for (GameSlot& game : record.games) {
        in = take_text(in, game.home);
        in = take_text(in, game.guest);
        game.home_score = get_int16(in);
        game.guest_score = get_int16(in + 2);
        in = take_text(in + 4, game.overtime);
    }
}

bool is_expected(const std::vector<std::uint64_t>& bits, std::uint64_t n) {
    return n / 64 < bits.size() && ((bits[n / 64] >> (n % 64)) & 1u) != 0;
}

}  // namespace

GameSlot placeholder_slot() {
    GameSlot slot;
    slot.home.assign("a");
    slot.guest.assign("s");
    slot.home_score = EMPTY_SCORE;
    slot.guest_score = EMPTY_SCORE;
    slot.overtime.assign(" ");
    return slot;
}

DayRecord sentinel_record() {
    DayRecord record;
    record.complete = 0;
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
    out[0] = record.complete;
    out[1] = static_cast<std::uint8_t>(record.day);
    out[2] = static_cast<std::uint8_t>(record.month);
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        std::uint8_t* slot = out.data() + 3 + SLOT_SIZE * static_cast<std::size_t>(i);
        const GameSlot& game = record.games[static_cast<std::size_t>(i)];
        put_text(slot + 0, game.home);
        put_text(slot + 256, game.guest);
        put_int16(slot + 512, game.home_score);
        put_int16(slot + 514, game.guest_score);
        put_text(slot + 516, game.overtime);
    }
}

RecordBytes encode_record(const DayRecord& record) {
    RecordBytes bytes{};
    encode_record(record, bytes);
    return bytes;
}

void decode_record(std::span<const std::uint8_t, RECORD_SIZE> in, DayRecord& record) {
    record.complete = in[0];
    record.day = static_cast<std::int8_t>(in[1]);
    record.month = static_cast<std::int8_t>(in[2]);
    for (int i = 0; i < GAMES_PER_DAY; ++i) {
        const std::uint8_t* slot = in.data() + 3 + SLOT_SIZE * static_cast<std::size_t>(i);
        GameSlot& game = record.games[static_cast<std::size_t>(i)];
        get_text(slot + 0, game.home);
        get_text(slot + 256, game.guest);
        game.home_score = get_int16(slot + 512);
        game.guest_score = get_int16(slot + 514);
        get_text(slot + 516, game.overtime);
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

void results_open(ResultsFile& file, const std::filesystem::path& path) {
    results_close(file);
    file.path_ = path;
    // O_NONBLOCK: a pipe or device under the name must not hold the program; only a
    // regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileError(file.file_name(), "open", errno);
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        const int error = !known ? errno : (S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
        ::close(fd);
        throw FileError(file.file_name(), "open", error);
    }
    file.fd_ = fd;
    file.writing_ = false;
    const auto size = static_cast<std::uint64_t>(info.st_size);
    file.record_count_ = size / RECORD_SIZE;
    file.stray_bytes_ = size % RECORD_SIZE;
    file.next_record_ = 0;
    file.buffer_records_ = 0;
    file.buffer_first_record_ = 0;
    file.expected_.clear();
    file.kept_.clear();
    file.kept_bytes_ = 0;
}

bool results_at_end(const ResultsFile& file) { return file.fd_ < 0 || file.next_record_ >= file.record_count_; }

void ResultsFile::fill_buffer(std::size_t max_records) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(max_records, record_count_ - next_record_));
    buffer_.resize(BUFFER_RECORDS * RECORD_SIZE);
    std::size_t got = 0;
    const std::size_t want_bytes = wanted * RECORD_SIZE;
    const auto offset = static_cast<off_t>(next_record_ * RECORD_SIZE);
    while (got < want_bytes) {
        const ssize_t n = ::pread(fd_, buffer_.data() + got, want_bytes - got, offset + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(file_name(), "read", errno);
        if (n == 0) break;  // the file shrank under us
        got += static_cast<std::size_t>(n);
    }
    buffer_first_record_ = static_cast<std::size_t>(next_record_);
    buffer_records_ = got / RECORD_SIZE;
    if (buffer_records_ == 0) throw FileError(file_name(), "read", EIO);
}

const std::uint8_t* results_next_bytes(ResultsFile& file) {
    if (results_at_end(file)) throw FileError(file.file_name(), "read", EIO);
    if (file.next_record_ < file.buffer_first_record_ ||
        file.next_record_ >= file.buffer_first_record_ + file.buffer_records_)
        file.fill_buffer(BUFFER_RECORDS);
    const std::uint8_t* bytes =
        file.buffer_.data() + (static_cast<std::size_t>(file.next_record_) - file.buffer_first_record_) * RECORD_SIZE;
    ++file.next_record_;
    return bytes;
}

void results_read_next(ResultsFile& file, DayRecord& record) {
    const std::uint8_t* bytes = results_next_bytes(file);
    decode_record(std::span<const std::uint8_t, RECORD_SIZE>(bytes, RECORD_SIZE), record);
}

void results_expect(ResultsFile& file, std::span<const std::uint64_t> records) {
    file.expected_.resize(static_cast<std::size_t>((file.record_count_ + 63) / 64), 0);
    for (const std::uint64_t n : records)
        if (n < file.record_count_) file.expected_[n / 64] |= std::uint64_t{1} << (n % 64);
}

void results_read_at(ResultsFile& file, std::uint64_t n, DayRecord& record) {
    if (n >= file.record_count_) throw FileError(file.file_name(), "read", EIO);
    if (is_expected(file.expected_, n)) {
        file.expected_[n / 64] &= ~(std::uint64_t{1} << (n % 64));
        const auto kept = file.kept_.find(n);
        if (kept != file.kept_.end()) {
            decode_compact(kept->second, record);
            file.kept_bytes_ -= kept->second.capacity() + KEPT_ENTRY_COST;
            file.kept_.erase(kept);
            file.next_record_ = n + 1;
            return;
        }
        const bool buffered = n >= file.buffer_first_record_ && n < file.buffer_first_record_ + file.buffer_records_;
        if (!buffered && file.kept_bytes_ < KEPT_BUDGET) {
            // The whole block, keeping the expected records in it for later.
            file.next_record_ = n;
            file.fill_buffer(BUFFER_RECORDS);
            for (std::size_t i = 1; i < file.buffer_records_ && file.kept_bytes_ < KEPT_BUDGET; ++i) {
                const std::uint64_t m = n + i;
                if (!is_expected(file.expected_, m) || file.kept_.count(m) != 0) continue;
                std::string& compact = file.kept_[m];
                compact_record(file.buffer_.data() + i * RECORD_SIZE, compact);
                file.kept_bytes_ += compact.capacity() + KEPT_ENTRY_COST;
            }
        }
    }
    // A jump away from the buffered block reads that one record only: lookups that hop
    // through the file would otherwise pull in a whole block for every record they want.
    // Going on with the record after the last one read keeps reading in blocks.
    const bool buffered = n >= file.buffer_first_record_ && n < file.buffer_first_record_ + file.buffer_records_;
    if (!buffered && n != file.next_record_) {
        file.next_record_ = n;
        file.fill_buffer(1);
    }
    file.next_record_ = n;
    results_read_next(file, record);
}

void results_append(ResultsFile& file, const DayRecord& record) {
    if (file.fd_ < 0) throw FileError(file.file_name(), "write", EBADF);
    const int fd = ::open(file.path_.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw FileError(file.file_name(), "open", errno);
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        const int error = !known ? errno : EINVAL;
        ::close(fd);
        throw FileError(file.file_name(), "write", error);
    }
    // After the last whole record: stray bytes of a cut record are overwritten.
    const auto whole = static_cast<off_t>((static_cast<std::uint64_t>(info.st_size) / RECORD_SIZE) * RECORD_SIZE);
    const RecordBytes bytes = encode_record(record);
    try {
        write_all(fd, bytes.data(), bytes.size(), whole, file.file_name());
        if (::fsync(fd) != 0) throw FileError(file.file_name(), "write", errno);
    } catch (const FileError&) {
        // No half record may stay behind: cut the file back to what it held.
        if (::ftruncate(fd, info.st_size) == 0) ::fsync(fd);
        ::close(fd);
        throw;
    }
    ::close(fd);
    const auto size = static_cast<std::uint64_t>(whole) + RECORD_SIZE;
    file.record_count_ = size / RECORD_SIZE;
    file.stray_bytes_ = 0;
}

void results_create(ResultsFile& file, const std::filesystem::path& path) {
    results_close(file);
    file.path_ = path;
    // O_NONBLOCK and the regular-file test: a pipe under the name must not hold the
    // program, and a device (a link to /dev/null, say) must not swallow a season that is
    // then renamed into place.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) throw FileError(file.file_name(), "create", errno);
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        const int error = !known ? errno : EINVAL;
        ::close(fd);
        throw FileError(file.file_name(), "create", error);
    }
    file.fd_ = fd;
    file.writing_ = true;
    file.record_count_ = 0;
    file.stray_bytes_ = 0;
    file.next_record_ = 0;
    file.pending_bytes_ = 0;
    file.buffer_.resize(BUFFER_RECORDS * RECORD_SIZE);
}

void ResultsFile::flush_writes() {
    if (pending_bytes_ == 0) return;
    const auto offset = static_cast<off_t>((next_record_ * RECORD_SIZE) - pending_bytes_);
    const std::size_t size = pending_bytes_;
    pending_bytes_ = 0;
    write_all(fd_, buffer_.data(), size, offset, file_name());
}

void results_write_next(ResultsFile& file, const DayRecord& record) {
    if (file.fd_ < 0 || !file.writing_) throw FileError(file.file_name(), "write", EBADF);
    if (file.pending_bytes_ + RECORD_SIZE > file.buffer_.size()) file.flush_writes();
    encode_record(record, std::span<std::uint8_t, RECORD_SIZE>(file.buffer_.data() + file.pending_bytes_, RECORD_SIZE));
    file.pending_bytes_ += RECORD_SIZE;
    ++file.next_record_;
    ++file.record_count_;
}

void results_write_next_bytes(ResultsFile& file, const std::uint8_t* bytes) {
    if (file.fd_ < 0 || !file.writing_) throw FileError(file.file_name(), "write", EBADF);
    if (file.pending_bytes_ + RECORD_SIZE > file.buffer_.size()) file.flush_writes();
    std::memcpy(file.buffer_.data() + file.pending_bytes_, bytes, RECORD_SIZE);
    file.pending_bytes_ += RECORD_SIZE;
    ++file.next_record_;
    ++file.record_count_;
}

void results_commit(ResultsFile& file) {
    if (file.fd_ < 0 || !file.writing_) return;
    file.flush_writes();
    if (::fsync(file.fd_) != 0) throw FileError(file.file_name(), "write", errno);
}

void results_close(ResultsFile& file) {
    if (file.fd_ < 0) return;
    if (file.writing_) {
        try {
            file.flush_writes();
        } catch (...) {
            ::close(file.fd_);
            file.fd_ = -1;
            throw;
        }
    }
    const int fd = file.fd_;
    const bool was_writing = file.writing_;
    file.fd_ = -1;
    file.writing_ = false;
    file.buffer_records_ = 0;
    file.expected_.clear();
    file.kept_.clear();
    file.kept_bytes_ = 0;
    if (::close(fd) != 0 && was_writing) throw FileError(file.file_name(), "write", errno);
}

void results_delete(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throw FileError(path.filename().string(), "delete", errno);
}

}  // namespace korvel
