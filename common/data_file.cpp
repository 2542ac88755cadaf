#include "common/data_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_error.h"
#include "common/file_paths.h"

namespace korvel {

namespace {
constexpr std::size_t FLUSH_AT = 1u << 17;
}

int open_data_file(const std::filesystem::path& path, int flags, const std::string& file_name, const char* action,
                   mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) {
        const int error = errno;
        // A pipe with nobody reading it refuses a writer with "No such device or address".
        if (error == ENXIO) throw FileError(file_name, action, NOT_REGULAR, error);
        throw FileError(file_name, action, error);
    }
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    if (!known || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (!known) throw FileError(file_name, action, error);
        if (S_ISDIR(info.st_mode)) throw FileError(file_name, action, EISDIR);
        throw FileError(file_name, action, NOT_REGULAR, EINVAL);
    }
    return fd;
}

FileIdentity identity_of(const struct stat& info) {
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, static_cast<std::int64_t>(info.st_mtim.tv_sec),
                        info.st_mtim.tv_nsec};
}

void write_all(int fd, const std::uint8_t* data, std::size_t size, off_t offset, const std::string& file_name) {
    while (size > 0) {
        // A negative offset writes at the current position. Otherwise offset moves with data: of
        // 100 bytes at 40, a write of 60 leaves 40 to go at 100.
        const ssize_t n = offset >= 0 ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw FileError(file_name, "write", n < 0 ? errno : ENOSPC);
        data += n;
        size -= static_cast<std::size_t>(n);
        if (offset >= 0) offset += n;
    }
}

PlainFile::PlainFile(std::filesystem::path path, std::string file_name)
    : path_(std::move(path)), file_name_(std::move(file_name)) {
    // Always a new file: an old one's name goes first, so a file that has other names
    // (a hard link elsewhere) keeps its bytes.
    // Anything else in the way (a folder, a pipe, a link) is refused by the open below;
    // another user's link in a shared folder is told as such.
    struct stat info {};
    const bool there = ::lstat(path_.c_str(), &info) == 0;
    if (there && S_ISLNK(info.st_mode)) refuse_planted_link(path_, info, file_name_);
    const bool regular = there && S_ISREG(info.st_mode);
    if (regular && ::unlink(path_.c_str()) != 0 && errno != ENOENT) throw FileError(file_name_, "create", errno);
    fd_ = open_data_file(path_, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, file_name_, "create");
    if (::fstat(fd_, &info) == 0) {
        device_ = info.st_dev;
        inode_ = info.st_ino;
    }
}

bool PlainFile::still_named() const {
    struct stat info {};
    return ::lstat(path_.c_str(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

PlainFile::~PlainFile() {
    if (fd_ >= 0) ::close(fd_);
}

void PlainFile::flush_buffer() {
    if (fd_ < 0) throw FileError(file_name_, "write", EBADF);
    // Taken out of the buffer first, so that after a failed write a later flush does not send the
    // same bytes again.
    const std::string bytes = std::move(buffer_);
    buffer_.clear();
    write_all(fd_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), -1, file_name_);
}

void PlainFile::write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= FLUSH_AT) flush_buffer();
}

void PlainFile::commit() {
    flush_buffer();
    if (::fsync(fd_) != 0) throw FileError(file_name_, "write", errno);
}

void PlainFile::close() {
    if (fd_ < 0) return;
    flush_buffer();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw FileError(file_name_, "write", errno);
}

}  // namespace korvel
