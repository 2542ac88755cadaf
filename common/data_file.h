// Opening and writing the season's data files: one way for every program.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvel {

// Opens a data file with O_CLOEXEC and O_NONBLOCK added to `flags` (a pipe or a device
// under the name must not hold the program) and refuses anything but a regular file.
// errno is kept before anything else runs; a failure throws FileError naming the file by
// `file_name` with `action` ("open", "create", ...).
constexpr const char* NOT_REGULAR = "it is not a regular file";

int open_data_file(const std::filesystem::path& path, int flags, const std::string& file_name, const char* action,
                   mode_t mode = 0644);

// A descriptor closed when its scope ends.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    const int fd;
};

// Which file a name stood for and how it was when it was looked at: another window that
// wrote it or put another file in its place changes this.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_seconds = 0;
    long modified_nanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identity_of(const struct stat& info);

// Writes all of `size` bytes at `offset` (or at the file position when offset < 0),
// going on after short writes and EINTR. A write that makes no progress is a full disk.
void write_all(int fd, const std::uint8_t* data, std::size_t size, off_t offset, const std::string& file_name);

// Somewhere bytes go, in order.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// A plain file written from its start (kalen1.kln): made new (an old file of the name is
// unlinked first, never written through), never through a symlink, buffered, flushed to
// disk by commit().
class PlainFile : public ByteSink {
public:
    PlainFile(std::filesystem::path path, std::string file_name);  // throws FileError
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;
    ~PlainFile() override;

    void write(std::string_view bytes) override;
    void commit();  // writes out the buffer and fsyncs
    void close();   // writes out the buffer and closes; throws on a failed write
    const std::filesystem::path& path() const { return path_; }
    // Whether the name still stands for the file this object made.
    bool still_named() const;

private:
    void flush_buffer();
    std::filesystem::path path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::string file_name_;
    std::string buffer_;
    int fd_ = -1;
};

}  // namespace korvel
