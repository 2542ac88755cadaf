#include "common/season_lock.h"

#include <fcntl.h>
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
    if (fd_ < 0) {
        // Everyone who may write the season must be able to lock it: readable and
        // writable by all that the umask lets through.
        fd_ = open_data_file(folder_ / SEASON_LOCK_NAME, O_RDWR | O_CREAT | O_NOFOLLOW, SEASON_LOCK_NAME, "open",
                             0666);
    }
    return fd_;
}

bool SeasonLock::set_lock(short type, off_t byte, bool wait) {
    struct flock request {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = byte;
    request.l_len = 1;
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
    if (holds_edit_) return false;
    if (!set_lock(F_RDLCK, EDIT_BYTE, false)) return true;
    unlock(EDIT_BYTE);
    return false;
}

void SeasonLock::hold_writes() { set_lock(F_WRLCK, WRITE_BYTE, true); }

void SeasonLock::release_writes() { unlock(WRITE_BYTE); }

}  // namespace korvel
