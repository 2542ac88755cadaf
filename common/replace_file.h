// Replacing a file whole, the one way every program does it: the new bytes go to an
// exclusive, unnamed (or uniquely named) temporary file in the folder of the file they
// replace, are flushed to disk, take the old file's mode, owner and group, and are renamed
// into place under the season's write lock, after which the folder is flushed. A crash, a
// full disk or an interruption leaves either the old file or the new one, whole.
//
// A symlink in the file's place is written through: the new file replaces the link's
// target, in the target's folder, and the link stays; in a folder others may write, only
// a link of this user's or of the folder's owner (resolve_links, common/file_paths.h). A file with other hard links is
// replaced by a new inode under this name only; its other names keep the old bytes.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

#include "common/data_file.h"
#include "common/file_error.h"
#include "common/file_paths.h"
#include "common/season_lock.h"

namespace korvel {

struct ReplaceOptions {
    // Keep the replaced file as "<name>.bak" beside the file it replaces (one generation:
    // an older .bak goes, once the new one is whole).
    bool keep_backup = false;
};

class ReplacedFile : public ByteSink {
public:
    // Finds the file the name stands for (through symlinks), tells whether it may be
    // written, and creates the temporary file. Throws FileError naming `target`'s name.
    explicit ReplacedFile(const std::filesystem::path& target, ReplaceOptions options = {});
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;
    ~ReplacedFile() override;  // an uncommitted temporary file goes

    // Writes go out in blocks of this size; a piece at least as large, handed over while
    // nothing is held back, goes out as it is.
    static constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 17;
    void write(std::string_view bytes) override;
    // What was written so far, handed to `sink` (for a copy that is kept when the file is
    // not put in place after all).
    void copy_written_to(ByteSink& sink);
    // Puts the new file in place only over the file as `seen` (the copy it was made from):
    // one that another window wrote or replaced meanwhile, which can only be when the
    // season's lock was taken from under this one, is not replaced (commit throws).
    void replace_only(const FileIdentity& seen) { seen_ = seen; }
    // Flushes the new bytes to disk, with the old file's mode, ahead of commit(): a run that
    // replaces several files meets a full disk before any of them is in place. Nothing may
    // be written after it.
    void flush_to_disk();
    // Flushes the new bytes to disk (unless flush_to_disk did) and puts them in place. `last_check` runs just before
    // the rename with SIGINT held back, so that a Ctrl-C either comes before it (and
    // `last_check` may throw to cancel) or after the file is in place. A failure before
    // the rename leaves the old file; a failed folder flush after it throws a
    // FileError with `replaced` set.
    void commit(const WriteLock& held, const std::function<void()>& last_check = {});
    const std::filesystem::path& real_path() const { return real_; }
    // Where the replaced file was kept, once commit() kept one.
    const std::filesystem::path& backup_path() const { return backup_; }

private:
    void flush_buffer();
    void give_name();
    void remove_leftovers() const;
    std::string temporary_name(long pid, int attempt, bool backup = false) const;
    FileError creation_refused(int error) const;
    void check_unchanged() const;
    void take_old_attributes();
    void keep_backup();
    void copy_old_file_to(const std::filesystem::path& copy, const struct stat& old, const std::string& name);
    void flush_folder(const std::string& name) const;
    std::string name_;            // the file's name as the user knows it
    std::filesystem::path real_;  // the file the name stands for
    ReplaceOptions options_;
    std::string buffer_;
    int fd_ = -1;
    bool unnamed_ = false;                    // O_TMPFILE: no name until give_name()
    std::filesystem::path temporary_;         // its name, once it has one
    std::filesystem::path backup_temporary_;  // the backup before it takes its name
    std::filesystem::path backup_;
    std::optional<FileIdentity> seen_;
    bool flushed_ = false;
};

// After a commit that kept a backup elsewhere than beside `typed` (the name was a link):
// a line telling where, so that the backup can be found.
void tell_backup_place(Console& c, const std::filesystem::path& typed, const ReplacedFile& file);

}  // namespace korvel
