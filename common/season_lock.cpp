#include "common/season_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "common/console.h"
#include "common/data_file.h"
#include "common/file_error.h"
#include "common/file_paths.h"
#include "common/season_file_names.h"

namespace korvel {

namespace {
constexpr off_t EDIT_BYTE = 0;
constexpr off_t WRITE_BYTE = 1;
constexpr auto TELL_WAIT_AFTER = std::chrono::milliseconds(500);
constexpr long POLL_NANOSECONDS = 10'000'000;

struct flock byte_request(short type, off_t byte) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
    request.l_pid = 0;
    return request;
}

// Whoever may write the season through its folder's group may lock it: the lock file
// gets the folder's group and that group's write permission (and the world's, where the
// folder gives it), whatever this user's umask and whether or not the folder passes its
// group on (the setgid bit).
void share_with_folder(int fd, const std::filesystem::path& folder) {
    struct stat folder_info {};
    struct stat lock_info {};
    if (::stat(folder.c_str(), &folder_info) != 0 || ::fstat(fd, &lock_info) != 0) return;
    if (lock_info.st_uid != ::geteuid()) return;  // only its owner may change it
    const mode_t wanted = 0644 | (folder_info.st_mode & 0022);
    if ((folder_info.st_mode & S_IWGRP) != 0 && lock_info.st_gid != folder_info.st_gid) {
        if (::fchown(fd, static_cast<uid_t>(-1), folder_info.st_gid) != 0) {
            // not a member of the folder's group: the group write bit is then of no use to it
        }
    }
    if ((lock_info.st_mode & 07777) != wanted) ::fchmod(fd, wanted);
}

}  // namespace

std::string lock_name_for(const std::string& season_file_name) {
    if (season_file_name == RESULTS_FILE) return SEASON_LOCK_NAME;
    return "." + season_file_name + ".korvel.lock";
}

SeasonLock::~SeasonLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops every lock it held
    if (folder_fd_ >= 0) ::close(folder_fd_);
}

std::filesystem::path SeasonLock::lock_path() {
    if (lock_path_.empty()) {
        const std::filesystem::path real = resolve_links(results_path_, results_path_.filename().string());
        lock_path_ = folder_of(real) / lock_name_for(real.filename().string());
    }
    return lock_path_;
}

bool SeasonLock::still_named() const {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd_, &held) != 0 || ::lstat(lock_path_.c_str(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// The lock file lost its name: whatever this descriptor held excludes nobody any more.
void SeasonLock::forget_file() {
    if (holds_edit_) edit_lost_ = true;
    holds_edit_ = false;
    ::close(fd_);
    fd_ = -1;
}

int SeasonLock::fd() {
    if (fd_ >= 0 && !still_named()) forget_file();
    if (fd_ >= 0) return fd_;
    const std::filesystem::path path = lock_path();
    const std::string name = path.filename().string();
    // Made by whoever comes first; one removed between the two opens is made again.
    for (int attempt = 0; fd_ < 0; ++attempt) {
        try {
            fd_ = open_data_file(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, name, "create");
        } catch (const FileError& error) {
            if (error.error_number != EEXIST) throw;
            try {
                fd_ = open_data_file(path, O_RDWR | O_NOFOLLOW, name, "open");
            } catch (const FileError& gone) {
                struct stat link {};
                if (gone.error_number == ELOOP && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
                    refuse_planted_link(path, link, name);  // another user's link is told as such
                if (gone.error_number != ENOENT || attempt >= 100) throw;
            }
        }
    }
    share_with_folder(fd_, folder_of(path));
    return fd_;
}

bool SeasonLock::try_lock(short type, off_t byte) {
    for (;;) {
        struct flock request = byte_request(type, byte);
        const int descriptor = fd();
        if (::fcntl(descriptor, F_OFD_SETLK, &request) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            if (error == EAGAIN || error == EACCES) return false;
            throw FileError(lock_path_.filename().string(), "lock", error);
        }
        // Taken on the file that bears the name, or taken again on the one that does now.
        if (still_named()) return true;
        forget_file();
    }
}

bool SeasonLock::try_hold_edit() {
    if (holds_edit_ && still_named()) return true;
    if (holds_edit_) forget_file();
    holds_edit_ = try_lock(F_WRLCK, EDIT_BYTE);
    return holds_edit_;
}

void SeasonLock::unlock(off_t byte) noexcept {
    if (fd_ < 0) return;
    struct flock request = byte_request(F_UNLCK, byte);
    ::fcntl(fd_, F_OFD_SETLK, &request);
}

void SeasonLock::release_edit() {
    edit_lost_ = false;
    if (!holds_edit_) return;
    holds_edit_ = false;
    unlock(EDIT_BYTE);
}

bool SeasonLock::edit_elsewhere() {
    if (holds_edit_) return false;
    if (!try_lock(F_RDLCK, EDIT_BYTE)) return true;
    unlock(EDIT_BYTE);
    return false;
}

// The folder's own lock: its inode stays while it holds the season, whatever is done to
// the lock file. A folder this user may not read, or one whose file system refuses locks
// on folders, leaves the lock file's byte alone to exclude.
bool SeasonLock::try_hold_folder() {
    if (folder_fd_ >= 0) return true;
    const int folder = ::open(folder_of(lock_path()).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return true;
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR) continue;
        ::close(folder);
        return error != EWOULDBLOCK;
    }
    folder_fd_ = folder;
    return true;
}

bool SeasonLock::try_hold_writes() {
    if (!try_lock(F_WRLCK, WRITE_BYTE)) return false;
    if (try_hold_folder()) return true;
    unlock(WRITE_BYTE);
    return false;
}

void SeasonLock::hold_writes(Console* waiting) {
    if (try_hold_writes()) return;
    const auto start = std::chrono::steady_clock::now();
    bool told = false;
    for (;;) {
        if (waiting != nullptr) waiting->check_interrupt();
        struct timespec pause {
            0, POLL_NANOSECONDS
        };
        ::nanosleep(&pause, nullptr);  // a Ctrl-C ends it early, to be seen above
        if (waiting != nullptr) waiting->check_interrupt();
        if (try_hold_writes()) return;
        if (!told && waiting != nullptr && std::chrono::steady_clock::now() - start >= TELL_WAIT_AFTER) {
            told = true;
            waiting->write_text(WAITING_TEXT);
            waiting->end_line();
            waiting->flush();
        }
    }
}

void SeasonLock::release_writes() {
    unlock(WRITE_BYTE);
    if (folder_fd_ >= 0) ::close(folder_fd_);  // and with it the folder's lock
    folder_fd_ = -1;
}

bool while_nobody_writes(const std::filesystem::path& results_path, const std::function<void()>& look) {
    std::filesystem::path lock_path;
    try {
        lock_path = SeasonLock(results_path).lock_path();
    } catch (const FileError&) {
        look();  // a link that leads nowhere: no lock of it to look at
        return true;
    }
    // Read only and never made here: a reader may look at a folder it may not write.
    const int fd = ::open(lock_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        look();
        return true;
    }
    struct flock request = byte_request(F_RDLCK, WRITE_BYTE);
    int result = 0;
    while ((result = ::fcntl(fd, F_OFD_SETLK, &request)) != 0 && errno == EINTR) {}
    const bool writing = result != 0 && (errno == EAGAIN || errno == EACCES);
    try {
        if (!writing) look();
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);  // and with it the read lock
    return !writing;
}

}  // namespace korvel
