// Replacing a file whole: write it under a temporary name in the same folder, flush it to
// disk, rename it into place and flush the folder, so a crash, a full disk or an
// interruption leaves either the old file or the new one, never half of either.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvel {

// Renames from onto to (atomic replace) and flushes the folder. Throws FileError naming
// the target by its plain name.
void replace_file(const std::filesystem::path& from, const std::filesystem::path& to);
void fsync_directory(const std::filesystem::path& folder, const std::string& file_name);

// A text or binary file written whole and put in place by commit(). Until then the old
// file is untouched; a destroyed, uncommitted AtomicFile removes its temporary file.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    ~AtomicFile();

    void write(std::string_view bytes);
    void commit();

private:
    void flush_buffer();
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::string buffer_;
    int fd_ = -1;
};

// The temporary name used for a target: "name.tmp" beside it.
std::filesystem::path temporary_name(const std::filesystem::path& target);

}  // namespace korvel
