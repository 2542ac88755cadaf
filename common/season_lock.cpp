/*
 * Keeps windows on one season folder apart with two one-byte kernel locks on a shared lock file.
 * Each operation goes through set_lock or unlock on a descriptor that fd() opens at first use and
 * the destructor closes. The locks belong to that open descriptor, so two SeasonLock objects
 * exclude each other even within one process.
 */
#include "common/season_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/data_file.h"
#include "common/file_error.h"

namespace korvel {

namespace {
constexpr off_t EDIT_BYTE = 0;
constexpr off_t WRITE_BYTE = 1;
}  // namespace

SeasonLock::~SeasonLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops every lock it held
}

int SeasonLock::fd() {
    if (fd_ >= 0) return fd_;
    const std::filesystem::path path = folder_ / SEASON_LOCK_NAME;
    try {
        // Exclusive creation tells whether this call made the file; only its maker goes on to set
        // the mode.
        fd_ = open_data_file(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, SEASON_LOCK_NAME, "create");
    } catch (const FileError& error) {
        if (error.error_number != EEXIST) throw;
        fd_ = open_data_file(path, O_RDWR | O_NOFOLLOW, SEASON_LOCK_NAME, "open");
        return fd_;
    }
    // Whoever may make files in the folder may lock the season: a shared folder's group
    // gets write permission on the lock file whatever this user's umask.
    struct stat folder_info {};
    // A folder of mode 0775 gives a lock file of mode 0664, one of 0755 gives 0644.
    if (::stat(folder_.c_str(), &folder_info) == 0) ::fchmod(fd_, 0644 | (folder_info.st_mode & 0022));
    return fd_;
}

bool SeasonLock::set_lock(short type, off_t byte, bool wait) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
    // Open-file-description locks require a zero pid; fcntl refuses the request otherwise.
    request.l_pid = 0;
    const int descriptor = fd();
    for (;;) {
        if (::fcntl(descriptor, wait ? F_OFD_SETLKW : F_OFD_SETLK, &request) == 0) return true;
        const int error = errno;
        if (error == EINTR) continue;
        if (!wait && (error == EAGAIN || error == EACCES)) return false;
        throw FileError(SEASON_LOCK_NAME, "lock", error);
    }
}

bool SeasonLock::try_hold_edit() {
    if (holds_edit_) return true;
    holds_edit_ = set_lock(F_WRLCK, EDIT_BYTE, false);
    return holds_edit_;
}

void SeasonLock::unlock(off_t byte) noexcept {
    if (fd_ < 0) return;
    struct flock request {};
    request.l_type = F_UNLCK;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
    ::fcntl(fd_, F_OFD_SETLK, &request);
}

void SeasonLock::release_edit() {
    if (!holds_edit_) return;
    holds_edit_ = false;
    unlock(EDIT_BYTE);
}

bool SeasonLock::edit_elsewhere() {
    // Must come first: the probe below would turn this object's own write lock into a read lock
    // and then drop it.
    if (holds_edit_) return false;
    if (!set_lock(F_RDLCK, EDIT_BYTE, false)) return true;
    unlock(EDIT_BYTE);
    return false;
}

// Holds are not counted: a second call on the same object succeeds at once, and a single release
// frees the lock.
void SeasonLock::hold_writes() { set_lock(F_WRLCK, WRITE_BYTE, true); }

void SeasonLock::release_writes() { unlock(WRITE_BYTE); }

}  // namespace korvel
