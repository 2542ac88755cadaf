// A library for tests only, preloaded into a program under test (LD_PRELOAD): with
// KORVEL_RECORD=/path/log set, every file-system call the program makes through these
// glibc wrappers is appended to the log, with its result, so that a test can replay the
// run and build the states a crash or a power loss could leave (support/crash_states.h).
//
// One record a call, written by a single writev to a log opened with O_APPEND, so that
// a record from a signal handler never lands inside another. A record is a line of
// fields separated by blanks: the call's tag, then numbers in decimal, and strings as
// "<length>:<bytes>" (a path, or the bytes a write wrote, which may hold anything); the
// line ends in "\n". The first record is "start <pid> <cwd>". Writes to standard output
// and standard error are recorded like any other, so the log also tells what the user
// had been shown when each call was made.
//
// Only calls that need no memory are made here (no malloc, no stdio), and nothing but
// the log is touched.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

template <typename Fn>
Fn next(const char* symbol) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, symbol));
}

using OpenFn = int (*)(const char*, int, ...);
using OpenatFn = int (*)(int, const char*, int, ...);

constexpr int NOT_OPENED = -2;
constexpr int NO_LOG = -1;
int log_fd = NOT_OPENED;

// A record under construction in a fixed buffer; the bytes of a write go out beside it.
class Record {
public:
    explicit Record(const char* tag) { text(tag); }
    Record& number(long long value) {
        put(' ');
        char digits[24];
        int n = 0;
        unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) put('-');
        while (n > 0) put(digits[--n]);
        return *this;
    }
    Record& string(const char* bytes) {
        const std::size_t length = bytes == nullptr ? 0 : std::strlen(bytes);
        number(static_cast<long long>(length));
        put(':');
        for (std::size_t i = 0; i < length; ++i) put(bytes[i]);
        return *this;
    }
    // The last field: `size` bytes that are not copied.
    void send(const void* data = nullptr, std::size_t size = 0) {
        number(static_cast<long long>(size));
        put(':');
        if (overflowed_ || log_fd < 0) return;
        char end = '\n';
        iovec parts[3] = {{buffer_, length_}, {const_cast<void*>(data), size}, {&end, 1}};
        // A short write to the log only happens on a full disk: the rest is given up.
        const ssize_t written = ::writev(log_fd, parts, 3);
        (void)written;
    }

private:
    void text(const char* s) {
        while (*s != '\0') put(*s++);
    }
    void put(char c) {
        if (length_ < sizeof buffer_) buffer_[length_++] = c;
        else overflowed_ = true;
    }
    char buffer_[8400];  // a tag, a few numbers and two paths of up to PATH_MAX
    std::size_t length_ = 0;
    bool overflowed_ = false;
};

// Opens the log on the first call (the environment is read then) and starts it.
bool recording() {
    if (log_fd == NOT_OPENED) {
        log_fd = NO_LOG;
        const char* path = std::getenv("KORVEL_RECORD");
        if (path == nullptr || path[0] == '\0') return false;
        static OpenFn real_open = next<OpenFn>("open");
        const int saved = errno;
        const int fd = real_open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            log_fd = fd;
            char cwd[4096];
            const char* here = ::getcwd(cwd, sizeof cwd);
            Record("start").number(static_cast<long long>(::getpid())).string(here != nullptr ? here : "").send();
        }
        errno = saved;
    }
    return log_fd >= 0;
}

mode_t mode_argument(int flags, va_list args) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// open and openat as one record: the folder descriptor (AT_FDCWD for open), the path,
// the flags, the result and errno, and the inode and kind of what was opened.
int opened(int dir, const char* path, int flags, int fd) {
    if (!recording()) return fd;
    const int saved = errno;
    struct stat info {};
    const bool known = fd >= 0 && ::fstat(fd, &info) == 0;
    Record("open")
        .number(dir)
        .string(path)
        .number(flags)
        .number(fd)
        .number(fd < 0 ? saved : 0)
        .number(known ? static_cast<long long>(info.st_ino) : 0)
        .number(known && S_ISDIR(info.st_mode) ? 1 : 0)
        .send();
    errno = saved;
    return fd;
}

// The result and errno of a call that returns an int.
int done(Record& record, long long result) {
    const int saved = errno;
    record.number(result).number(result < 0 ? saved : 0);
    return saved;
}

}  // namespace

extern "C" {

#define KORVEL_OPEN(symbol)                                            \
    int symbol(const char* path, int flags, ...) {                     \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const mode_t mode = mode_argument(flags, args);                \
        va_end(args);                                                  \
        static auto real = next<OpenFn>(#symbol);                      \
        return opened(AT_FDCWD, path, flags, real(path, flags, mode)); \
    }
KORVEL_OPEN(open)
KORVEL_OPEN(open64)
#undef KORVEL_OPEN

#define KORVEL_OPENAT(symbol)                                          \
    int symbol(int dir, const char* path, int flags, ...) {            \
        va_list args;                                                  \
        va_start(args, flags);                                         \
        const mode_t mode = mode_argument(flags, args);                \
        va_end(args);                                                  \
        static auto real = next<OpenatFn>(#symbol);                    \
        return opened(dir, path, flags, real(dir, path, flags, mode)); \
    }
KORVEL_OPENAT(openat)
KORVEL_OPENAT(openat64)
#undef KORVEL_OPENAT

// What _FORTIFY_SOURCE makes of an open without a mode.
#define KORVEL_OPEN_2(symbol)                                        \
    int symbol(const char* path, int flags) {                        \
        static auto real = next<int (*)(const char*, int)>(#symbol); \
        return opened(AT_FDCWD, path, flags, real(path, flags));     \
    }
KORVEL_OPEN_2(__open_2)
KORVEL_OPEN_2(__open64_2)
#undef KORVEL_OPEN_2

#define KORVEL_OPENAT_2(symbol)                                           \
    int symbol(int dir, const char* path, int flags) {                    \
        static auto real = next<int (*)(int, const char*, int)>(#symbol); \
        return opened(dir, path, flags, real(dir, path, flags));          \
    }
KORVEL_OPENAT_2(__openat_2)
KORVEL_OPENAT_2(__openat64_2)
#undef KORVEL_OPENAT_2

#define KORVEL_CREAT(symbol)                                                           \
    int symbol(const char* path, mode_t mode) {                                        \
        static auto real = next<int (*)(const char*, mode_t)>(#symbol);                \
        return opened(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, real(path, mode)); \
    }
KORVEL_CREAT(creat)
KORVEL_CREAT(creat64)
#undef KORVEL_CREAT

// write: the position it wrote at (-1 where the descriptor has none, a pipe), told by
// where the write left the position, so that a write in append mode is placed right.
ssize_t write(int fd, const void* data, size_t size) {
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    if (!recording() || fd == log_fd) return real(fd, data, size);
    const int before = errno;
    off_t at = ::lseek(fd, 0, SEEK_CUR);
    errno = before;
    const ssize_t n = real(fd, data, size);
    const int saved = errno;
    if (n > 0 && at >= 0) at = ::lseek(fd, 0, SEEK_CUR) - n;
    Record record("write");
    record.number(fd).number(static_cast<long long>(at)).number(n).number(n < 0 ? saved : 0);
    record.send(data, n > 0 ? static_cast<std::size_t>(n) : 0);
    errno = saved;
    return n;
}

#define KORVEL_PWRITE(symbol)                                                                         \
    ssize_t symbol(int fd, const void* data, size_t size, off_t offset) {                             \
        static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>(#symbol);               \
        const ssize_t n = real(fd, data, size, offset);                                               \
        if (!recording()) return n;                                                                   \
        const int saved = errno;                                                                      \
        Record record("pwrite");                                                                      \
        record.number(fd).number(static_cast<long long>(offset)).number(n).number(n < 0 ? saved : 0); \
        record.send(data, n > 0 ? static_cast<std::size_t>(n) : 0);                                   \
        errno = saved;                                                                                \
        return n;                                                                                     \
    }
KORVEL_PWRITE(pwrite)
KORVEL_PWRITE(pwrite64)
#undef KORVEL_PWRITE

#define KORVEL_FTRUNCATE(symbol)                                  \
    int symbol(int fd, off_t length) {                            \
        static auto real = next<int (*)(int, off_t)>(#symbol);    \
        const int result = real(fd, length);                      \
        if (!recording()) return result;                          \
        Record record("ftruncate");                               \
        record.number(fd).number(static_cast<long long>(length)); \
        errno = done(record, result);                             \
        record.send();                                            \
        return result;                                            \
    }
KORVEL_FTRUNCATE(ftruncate)
KORVEL_FTRUNCATE(ftruncate64)
#undef KORVEL_FTRUNCATE

#define KORVEL_FD_CALL(symbol, tag)                      \
    int symbol(int fd) {                                 \
        static auto real = next<int (*)(int)>(#symbol);  \
        const int result = real(fd);                     \
        if (!recording() || fd == log_fd) return result; \
        Record record(tag);                              \
        record.number(fd);                               \
        errno = done(record, result);                    \
        record.send();                                   \
        return result;                                   \
    }
KORVEL_FD_CALL(fsync, "fsync")
KORVEL_FD_CALL(fdatasync, "fdatasync")
KORVEL_FD_CALL(close, "close")
#undef KORVEL_FD_CALL

int fchmod(int fd, mode_t mode) {
    static auto real = next<int (*)(int, mode_t)>("fchmod");
    const int result = real(fd, mode);
    if (!recording()) return result;
    Record record("fchmod");
    record.number(fd).number(static_cast<long long>(mode));
    errno = done(record, result);
    record.send();
    return result;
}

// rename, renameat and renameat2 as "rename <from dir> <from> <to dir> <to> <flags>".
int rename(const char* from, const char* to) noexcept {
    static auto real = next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (!recording()) return result;
    Record record("rename");
    record.number(AT_FDCWD).string(from).number(AT_FDCWD).string(to).number(0);
    errno = done(record, result);
    record.send();
    return result;
}

int renameat(int from_dir, const char* from, int to_dir, const char* to) noexcept {
    static auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(from_dir, from, to_dir, to);
    if (!recording()) return result;
    Record record("rename");
    record.number(from_dir).string(from).number(to_dir).string(to).number(0);
    errno = done(record, result);
    record.send();
    return result;
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) noexcept {
    static auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = real(from_dir, from, to_dir, to, flags);
    if (!recording()) return result;
    Record record("rename");
    record.number(from_dir).string(from).number(to_dir).string(to).number(flags);
    errno = done(record, result);
    record.send();
    return result;
}

// link and linkat as "link <from dir> <from> <to dir> <to> <flags>".
int link(const char* from, const char* to) noexcept {
    static auto real = next<int (*)(const char*, const char*)>("link");
    const int result = real(from, to);
    if (!recording()) return result;
    Record record("link");
    record.number(AT_FDCWD).string(from).number(AT_FDCWD).string(to).number(0);
    errno = done(record, result);
    record.send();
    return result;
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept {
    static auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int result = real(from_dir, from, to_dir, to, flags);
    if (!recording()) return result;
    Record record("link");
    record.number(from_dir).string(from).number(to_dir).string(to).number(flags);
    errno = done(record, result);
    record.send();
    return result;
}

// unlink, unlinkat and rmdir as "unlink <dir> <path> <flags>".
int unlink(const char* path) noexcept {
    static auto real = next<int (*)(const char*)>("unlink");
    const int result = real(path);
    if (!recording()) return result;
    Record record("unlink");
    record.number(AT_FDCWD).string(path).number(0);
    errno = done(record, result);
    record.send();
    return result;
}

int unlinkat(int dir, const char* path, int flags) noexcept {
    static auto real = next<int (*)(int, const char*, int)>("unlinkat");
    const int result = real(dir, path, flags);
    if (!recording()) return result;
    Record record("unlink");
    record.number(dir).string(path).number(flags);
    errno = done(record, result);
    record.send();
    return result;
}

int rmdir(const char* path) noexcept {
    static auto real = next<int (*)(const char*)>("rmdir");
    const int result = real(path);
    if (!recording()) return result;
    Record record("unlink");
    record.number(AT_FDCWD).string(path).number(AT_REMOVEDIR);
    errno = done(record, result);
    record.send();
    return result;
}

}  // extern "C"
