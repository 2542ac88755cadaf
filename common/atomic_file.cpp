/*
 * Collects a file's new content under a temporary name and gives it the target's name only at the
 * end. Writes append to a buffer that flush_buffer empties; commit flushes the rest, syncs,
 * closes, renames and syncs the folder, in that order. An open descriptor marks an uncommitted
 * file, which is how the destructor knows there is something to remove.
 */
#include "common/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/file_error.h"

namespace korvel {

std::filesystem::path temporary_name(const std::filesystem::path& target) {
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    return temporary;
}

void fsync_directory(const std::filesystem::path& folder, const std::string& file_name) {
    // A bare file name has an empty parent path, which open would refuse, so it becomes the
    // current folder.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw FileError(file_name, "replace", errno);
    const int result = ::fsync(fd);
    // Saved at once, because close may change errno.
    const int error = errno;
    ::close(fd);
    // EINVAL is let through: some file systems cannot sync a folder.
    if (result != 0 && error != EINVAL) throw FileError(file_name, "replace", error);
}

void replace_file(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string name = to.filename().string();
    if (std::rename(from.c_str(), to.c_str()) != 0) throw FileError(name, "replace", errno);
    fsync_directory(to.parent_path(), name);
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)), temporary_(temporary_name(target_)) {
    // As for any file renamed into place: only a regular file under the temporary name,
    // never a pipe that would hold the program or a device that would swallow the text.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) throw FileError(target_.filename().string(), "create", errno);
    struct stat info {};
    const bool known = ::fstat(fd_, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        // The destructor does not run when the constructor throws, so the descriptor is closed
        // here.
        const int error = !known ? errno : EINVAL;
        ::close(fd_);
        fd_ = -1;
        throw FileError(target_.filename().string(), "create", error);
    }
}

AtomicFile::~AtomicFile() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
}

void AtomicFile::flush_buffer() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        const ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes would repeat forever, so it counts as a full disk.
        if (n <= 0) throw FileError(target_.filename().string(), "write", n < 0 ? errno : ENOSPC);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void AtomicFile::write(std::string_view bytes) {
    buffer_.append(bytes);
    if (buffer_.size() >= (1u << 16)) flush_buffer();
}

void AtomicFile::commit() {
    const std::string name = target_.filename().string();
    flush_buffer();
    if (::fsync(fd_) != 0) throw FileError(name, "write", errno);
    const int fd = fd_;
    // Cleared before close, so the destructor cannot close the same number twice; from here on
    // commit removes the temporary file itself.
    fd_ = -1;
    if (::close(fd) != 0) {
        ::unlink(temporary_.c_str());
        throw FileError(name, "write", errno);
    }
    try {
        replace_file(temporary_, target_);
    } catch (...) {
        ::unlink(temporary_.c_str());
        throw;
    }
}

}  // namespace korvel
