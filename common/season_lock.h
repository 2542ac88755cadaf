// The season lock: how windows on one season keep out of one another's way.
//
// The lock lives in a small file beside the real results.kln (after symlinks), so every
// folder that links to one season shares its lock, while seasons kept side by side in one
// store folder have one each: .korvel.lock beside a results.kln, .<name>.korvel.lock
// beside a season file of another name (../seasons/.2026.kln.korvel.lock). Nothing
// replaces or removes it (a lock on results.kln itself would be lost with the inode each
// rename throws away). It holds two kernel locks (open-file-description locks on two of
// its bytes), so a killed process leaves no lock behind:
//
//   the edit lock (byte 0) is held by an edit for its whole pass, from before the date is
//     asked until the write-back is done, and by mkresults while it starts a season anew.
//     Others only look at it: adding refuses at its start, before a day is typed, while
//     an edit holds it. Nobody waits for it: its holder waits for a person.
//   the write lock (byte 1) is held by every write of results.kln (an append, an import,
//     an edit's write-back, mkresults) and of the other replaced files, from reading the
//     file's length to the rename. Its holders only move bytes, so others wait for it.
//
// A lock file that is removed, renamed or replaced while it is held (the reflex of
// deleting a "stale" lock) no longer excludes anybody: every lock taken is checked to be
// on the file that has the lock's name, and taken again on that file when it is not. An
// edit lock found lost that way stays lost: the edit that held it is refused at its
// write-back (edit_lost()), since another edit may have started meanwhile.
//
// A day being typed while an edit starts therefore meets it in one of two ways: it is
// appended under the write lock before the edit's write-back, which copies every record
// appended since its pass began (appends only ever add records at the end, so the records
// the pass read are the file's first ones), or it is appended after the write-back, to
// the edited file. Either way it is kept. The edit lock is always taken before the write
// lock, so no two holders wait for each other.
//
// A lock file taken away between a writer's check and its write would still let a second
// writer in on the file made anew, and two writers at once lose days (the second takes
// the first's record being written for a cut one and writes over it). So the write lock
// is held on the season's folder too (flock), which nobody replaces while it holds the
// season: seasons kept side by side in one folder wait for one another's writes, which
// are brief.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

namespace korvel {

class Console;

constexpr const char* SEASON_LOCK_NAME = ".korvel.lock";
constexpr const char* WAITING_TEXT = "Waiting for another window to finish writing the season (Ctrl-C cancels)";

// The name of the lock file of a season file called `season_file_name`.
std::string lock_name_for(const std::string& season_file_name);

class SeasonLock {
public:
    // The lock of the season whose results.kln (or a link to it) is `results_path`.
    explicit SeasonLock(std::filesystem::path results_path) : results_path_(std::move(results_path)) {}
    SeasonLock(const SeasonLock&) = delete;
    SeasonLock& operator=(const SeasonLock&) = delete;
    ~SeasonLock();

    // Takes the edit lock if nobody holds it; false when another window does.
    bool try_hold_edit();
    void release_edit();
    bool holds_edit() const { return holds_edit_; }
    // True once the lock file this window's edit lock was on lost its name.
    bool edit_lost() const { return edit_lost_; }
    // True while another window holds the edit lock.
    bool edit_elsewhere();

    // Waits for the write lock (its holders are brief) and takes it. With a console, a
    // wait of over half a second is told on it and Ctrl-C cancels the wait (Interrupted).
    void hold_writes(Console* waiting = nullptr);
    void release_writes();

    // The lock file (beside the real results.kln).
    std::filesystem::path lock_path();

private:
    int fd();  // opens the lock file on first use (throws FileError)
    bool still_named() const;
    void forget_file();
    bool try_lock(short type, off_t byte);
    bool try_hold_folder();
    bool try_hold_writes();
    void unlock(off_t byte) noexcept;
    std::filesystem::path results_path_;
    std::filesystem::path lock_path_;
    int fd_ = -1;
    int folder_fd_ = -1;  // the folder's lock while the write lock is held
    bool holds_edit_ = false;
    bool edit_lost_ = false;
};

// For a reader, which holds no lock of its own: runs `look` and gives true while no window
// writes the season whose results.kln (or a link to it) is `results_path`, holding a read
// lock on the write byte for the run so that no writer starts meanwhile; gives false,
// without running it, while a window holds the write lock. A season whose lock file is
// not there (or cannot be found) has no writer. Never for a window that holds the write
// lock itself, which would take itself for another.
bool while_nobody_writes(const std::filesystem::path& results_path, const std::function<void()>& look);

// The write lock for a scope; a replace operation takes one as proof that it is held.
class WriteLock {
public:
    explicit WriteLock(SeasonLock& lock, Console* waiting = nullptr) : lock_(lock) { lock_.hold_writes(waiting); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;
    ~WriteLock() { lock_.release_writes(); }

private:
    SeasonLock& lock_;
};

// The edit lock for a scope, taken only if free.
class EditHold {
public:
    explicit EditHold(SeasonLock& lock) : lock_(lock), held_(lock.try_hold_edit()) {}
    EditHold(const EditHold&) = delete;
    EditHold& operator=(const EditHold&) = delete;
    ~EditHold() {
        if (held_) lock_.release_edit();
    }
    bool held() const { return held_; }

private:
    SeasonLock& lock_;
    bool held_;
};

}  // namespace korvel
