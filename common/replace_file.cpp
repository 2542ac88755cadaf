#include "common/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/console.h"
#include "common/data_file.h"
#include "common/file_error.h"

namespace korvel {

namespace {

constexpr std::size_t FLUSH_AT = ReplacedFile::BLOCK_BYTES;

// SIGINT held back for a scope: a Ctrl-C in it is delivered when it ends.
class HoldInterrupts {
public:
    HoldInterrupts() {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, SIGINT);
        sigprocmask(SIG_BLOCK, &only, &before_);
    }
    HoldInterrupts(const HoldInterrupts&) = delete;
    HoldInterrupts& operator=(const HoldInterrupts&) = delete;
    ~HoldInterrupts() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_{};
};

}  // namespace

ReplacedFile::ReplacedFile(const std::filesystem::path& target, ReplaceOptions options)
    : name_(target.filename().string()), real_(resolve_links(target, name_)), options_(options) {
    struct stat info {};
    if (::stat(real_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) throw FileError(name_, "replace", EISDIR);
        if (!S_ISREG(info.st_mode)) throw FileError(name_, "replace", NOT_REGULAR, EINVAL);
        // A file the user may not write is not written by a rename either.
        if (::faccessat(AT_FDCWD, real_.c_str(), W_OK, AT_EACCESS) != 0) throw FileError(name_, "replace", errno);
    }
    const std::filesystem::path folder = folder_of(real_);
    fd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
        unnamed_ = true;
        return;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT) throw creation_refused(errno);
    // A folder that has no unnamed files: a name of this process's own, created
    // exclusively and never through a symlink.
    for (int attempt = 0;; ++attempt) {
        temporary_ = real_.parent_path() / temporary_name(::getpid(), attempt);
        fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
        if (fd_ >= 0) return;
        if (errno != EEXIST || attempt >= 100) {
            const int error = errno;
            temporary_.clear();
            throw creation_refused(error);
        }
    }
}

// A new file that cannot be made beside an existing one: the folder is what refuses.
FileError ReplacedFile::creation_refused(int error) const {
    struct stat info {};
    const bool refused = error == EACCES || error == EPERM || error == EROFS;
    if (!refused || ::stat(real_.c_str(), &info) != 0) return FileError(name_, "create", error);
    return folder_refused(name_, error);
}

ReplacedFile::~ReplacedFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    if (!backup_temporary_.empty()) ::unlink(backup_temporary_.c_str());
}

void ReplacedFile::flush_buffer() {
    if (fd_ < 0) throw FileError(name_, "write", EBADF);
    write_all(fd_, reinterpret_cast<const std::uint8_t*>(buffer_.data()), buffer_.size(), -1, name_);
    buffer_.clear();
}

void ReplacedFile::write(std::string_view bytes) {
    if (flushed_) throw FileError(name_, "write", EBADF);
    // A piece as large as the buffer goes out as it is: copying it first gains nothing.
    if (buffer_.empty() && bytes.size() >= FLUSH_AT) {
        if (fd_ < 0) throw FileError(name_, "write", EBADF);
        write_all(fd_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), -1, name_);
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= FLUSH_AT) flush_buffer();
}

void ReplacedFile::copy_written_to(ByteSink& sink) {
    flush_buffer();
    std::string chunk(FLUSH_AT, '\0');
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd_, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(name_, "read", errno);
        if (n == 0) return;
        sink.write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        at += n;
    }
}

void ReplacedFile::take_old_attributes() {
    struct stat info {};
    if (::stat(real_.c_str(), &info) != 0) return;  // a new file keeps the usual mode
    if (::fchmod(fd_, info.st_mode & 07777) != 0) throw FileError(name_, "replace", errno);
    // Owner and group where this process may set them; the group alone where it may
    // not set the owner (a member of a shared folder's group).
    const bool owned = ::fchown(fd_, info.st_uid, info.st_gid) == 0;
    if (!owned && ::fchown(fd_, static_cast<uid_t>(-1), info.st_gid) != 0) {
        // the group stays the folder's or this user's
    }
    // fchown may clear the setgid bit: set the mode again.
    if (::fchmod(fd_, info.st_mode & 07777) != 0) throw FileError(name_, "replace", errno);
}

std::string ReplacedFile::temporary_name(long pid, int attempt, bool backup) const {
    std::string name = real_.filename().string();
    if (backup) name.append(".bak");
    name.append(".").append(std::to_string(pid)).append(".").append(std::to_string(attempt)).append(".tmp");
    return name;
}

// A named temporary file exists only from its naming to the rename, under the write lock
// (or, where a folder has no unnamed files, while its process runs). One that is there
// while this process holds the lock, of a process that is gone, was left by a kill:
// it goes, so leftovers never pile up.
void ReplacedFile::remove_leftovers() const {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_of(real_), error)) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".tmp")) continue;
        for (const bool backup : {false, true}) {
            const std::string prefix = real_.filename().string() + (backup ? ".bak." : ".");
            if (!name.starts_with(prefix)) continue;
            const std::string rest = name.substr(prefix.size());
            char* end = nullptr;
            const long pid = std::strtol(rest.c_str(), &end, 10);
            if (end == rest.c_str() || *end != '.' || pid <= 0 || pid == ::getpid()) continue;
            if (name != temporary_name(pid, std::atoi(end + 1), backup)) continue;
            if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
        }
    }
}

void ReplacedFile::give_name() {
    if (!unnamed_) return;
    const std::string fd_path = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0;; ++attempt) {
        const std::filesystem::path candidate = real_.parent_path() / temporary_name(::getpid(), attempt);
        int result = ::linkat(AT_FDCWD, fd_path.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT) result = ::linkat(fd_, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);
        if (result == 0) {
            temporary_ = candidate;
            unnamed_ = false;
            return;
        }
        if (errno != EEXIST || attempt >= 100) throw FileError(name_, "replace", errno);
    }
}

// The old file is kept as "<name>.bak": first under a name of its own (a second name of
// the old file, or where the file system has no hard links a copy flushed to disk), then
// renamed over the older backup, so there is a whole backup at every moment; the folder is
// flushed before the new file is renamed in, so no crash keeps the new file without it.
void ReplacedFile::keep_backup() {
    struct stat info {};
    if (::stat(real_.c_str(), &info) != 0) return;  // nothing to keep
    std::filesystem::path backup = real_;
    backup += ".bak";
    const std::string backup_name = backup.filename().string();
    for (int attempt = 0;; ++attempt) {
        backup_temporary_ = real_.parent_path() / temporary_name(::getpid(), attempt, true);
        if (::link(real_.c_str(), backup_temporary_.c_str()) == 0) break;
        const int error = errno;
        if (error == EEXIST && attempt < 100) continue;
        if (error == EPERM || error == EOPNOTSUPP || error == EXDEV || error == EMLINK || error == ENOSYS) {
            copy_old_file_to(backup_temporary_, info, backup_name);
            break;
        }
        backup_temporary_.clear();
        throw FileError(backup_name, "create", error);
    }
    if (std::rename(backup_temporary_.c_str(), backup.c_str()) != 0) throw FileError(backup_name, "replace", errno);
    // A rename between two names of one file (the backup was this file already, as a run
    // stopped before its last rename leaves it) does nothing: the second name goes.
    ::unlink(backup_temporary_.c_str());
    backup_temporary_.clear();
    flush_folder(backup_name);
    backup_ = backup;
}

void ReplacedFile::copy_old_file_to(const std::filesystem::path& copy, const struct stat& old,
                                    const std::string& name) {
    const Descriptor to(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.fd < 0) {
        const int error = errno;
        backup_temporary_.clear();  // not ours to remove
        throw FileError(name, "create", error);
    }
    const Descriptor from(open_data_file(real_, O_RDONLY | O_NOFOLLOW, name_, "read"));
    std::string chunk(FLUSH_AT, '\0');
    for (;;) {
        const ssize_t n = ::read(from.fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(name_, "read", errno);
        if (n == 0) break;
        write_all(to.fd, reinterpret_cast<const std::uint8_t*>(chunk.data()), static_cast<std::size_t>(n), -1, name);
    }
    if (::fchown(to.fd, old.st_uid, old.st_gid) != 0 && ::fchown(to.fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // the copy stays this user's
    }
    if (::fchmod(to.fd, old.st_mode & 07777) != 0 || ::fsync(to.fd) != 0) throw FileError(name, "write", errno);
}

// Opened by a name ending in "." so the folder is the same file whatever the path.
void ReplacedFile::flush_folder(const std::string& name) const {
    const std::filesystem::path folder = folder_of(real_) / ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) throw FileError(name, "replace", errno);
    const int error = ::fsync(dir) != 0 && errno != EINVAL ? errno : 0;
    ::close(dir);
    if (error != 0) throw FileError(name, "replace", error);
}

void ReplacedFile::check_unchanged() const {
    if (!seen_) return;
    struct stat info {};
    if (::stat(real_.c_str(), &info) == 0 && identity_of(info) == *seen_) return;
    throw FileError(name_, "replace", "another window changed it meanwhile; it was left as that window made it");
}

void tell_backup_place(Console& c, const std::filesystem::path& typed, const ReplacedFile& file) {
    if (file.backup_path().empty()) return;
    std::filesystem::path beside = typed;
    beside += ".bak";
    if (file.backup_path().lexically_normal() == beside.lexically_normal()) return;
    std::string line = "The ";
    line.append(typed.filename().string()).append(" it replaced is kept as ");
    line.append(file.backup_path().lexically_normal().string());
    c.write_text(line);
    c.end_line();
}

void ReplacedFile::flush_to_disk() {
    if (flushed_) return;
    flush_buffer();
    take_old_attributes();
    if (::fsync(fd_) != 0) throw FileError(name_, "write", errno);
    flushed_ = true;
}

void ReplacedFile::commit(const WriteLock&, const std::function<void()>& last_check) {
    flush_to_disk();
    remove_leftovers();
    give_name();
    {
        HoldInterrupts held;
        if (last_check) last_check();
        check_unchanged();
        if (options_.keep_backup) keep_backup();
        if (std::rename(temporary_.c_str(), real_.c_str()) != 0) throw FileError(name_, "replace", errno);
        temporary_.clear();
    }
    const int fd = fd_;
    fd_ = -1;
    const int closed = ::close(fd);
    const int close_error = errno;
    try {
        flush_folder(name_);
    } catch (FileError& error) {
        error.replaced = true;
        throw;
    }
    if (closed != 0) {
        FileError replaced(name_, "replace", close_error);
        replaced.replaced = true;
        throw replaced;
    }
}

}  // namespace korvel
