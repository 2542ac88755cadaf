// What the fuzz targets share: a check that aborts with its reason, and one scratch file
// per run that the input bytes are written to before a reader opens them.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace korvel::fuzz {

inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// A file for the whole run, removed at the end; in memory where /dev/shm is writable, so
// that the readers' and writers' fsync is cheap.
class ScratchFile {
public:
    explicit ScratchFile(const char* tag) {
        path_ = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path_.append("/korvel-fuzz-").append(tag).append("-XXXXXX");
        const int fd = mkstemp(path_.data());
        if (fd >= 0) ::close(fd);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() { ::unlink(path_.c_str()); }
    const std::string& path() const { return path_; }

    // Replaces the file's contents with these bytes.
    void write(const std::uint8_t* data, std::size_t size) const {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        check(fd >= 0, "scratch file");
        while (size > 0) {
            const ssize_t n = ::write(fd, data, size);
            check(n > 0, "scratch write");
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

private:
    std::string path_;
};

}  // namespace korvel::fuzz
