// A library for tests only, preloaded into a program under test (LD_PRELOAD) to make one
// file-system call fail. KORVEL_FAULT="call:name:n" fails the n-th call of that kind on a
// file whose last path component is name:
//   open   open/openat of the file (ENOSPC)
//   write  write/pwrite to a descriptor opened on it (ENOSPC)
//   fsync  fsync/fdatasync of such a descriptor (EIO); name "." for the folder
//   close  close of such a descriptor (the descriptor is closed, the call reports EIO)
//   rename rename with the file as source or target (EIO)
//   sigint-rename  such a rename is made, and then the process is sent SIGINT: a Ctrl-C
//          that comes at the rename
//   sigint-fsync   likewise for an fsync (a Ctrl-C while a new file is flushed)
// The name may be a pattern with * and ? ("results.kln.bak.*.tmp" for a file named after
// its process). When the fault fires, a line "fault: call name" goes to standard error.
//
// KORVEL_FAT=1 makes every folder behave as a FAT file system does: no unnamed files
// (open/openat with O_TMPFILE fail with EOPNOTSUPP) and no hard links (link/linkat fail
// with EPERM), each refusal told on standard error as "fat: O_TMPFILE" or "fat: link".
// It goes with KORVEL_FAULT or alone.
#include <dlfcn.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Descriptors from this number up are not tracked, so calls on them go straight through to the
// real function.
constexpr int MAX_FDS = 4096;

struct Fault {
    bool parsed = false;
    char call[16] = {};
    char name[256] = {};
    long wanted = 0;
    long seen = 0;
    bool watched[MAX_FDS] = {};
    bool fat = false;
};

Fault& fault() {
    static Fault state;
    if (!state.parsed) {
        state.parsed = true;
        const char* fat = std::getenv("KORVEL_FAT");
        state.fat = fat != nullptr && std::strcmp(fat, "1") == 0;
        const char* fault_request = std::getenv("KORVEL_FAULT");
        if (fault_request != nullptr) {
            const char* first = std::strchr(fault_request, ':');
            const char* last = std::strrchr(fault_request, ':');
            if (first != nullptr && last != nullptr && first != last) {
                std::snprintf(state.call, sizeof state.call, "%.*s", static_cast<int>(first - fault_request),
                              fault_request);
                std::snprintf(state.name, sizeof state.name, "%.*s", static_cast<int>(last - first - 1), first + 1);
                state.wanted = std::strtol(last + 1, nullptr, 10);
            }
        }
    }
    return state;
}

bool names_target(const char* path) {
    if (path == nullptr || fault().name[0] == '\0') return false;
    const char* slash = std::strrchr(path, '/');
    const char* base = slash != nullptr && slash[1] != '\0' ? slash + 1 : path;
    return fnmatch(fault().name, base, 0) == 0;
}

void tell(const char* line) {
    const ssize_t ignored = ::write(STDERR_FILENO, line, std::strlen(line));
    (void)ignored;
}

// A FAT folder refuses what it has not got.
bool fat_refuses_open(int flags) {
    if (!fault().fat || (flags & O_TMPFILE) != O_TMPFILE) return false;
    tell("fat: O_TMPFILE\n");
    errno = EOPNOTSUPP;
    return true;
}

bool fat_refuses_link() {
    if (!fault().fat) return false;
    tell("fat: link\n");
    errno = EPERM;
    return true;
}

bool watched(int fd) { return fd >= 0 && fd < MAX_FDS && fault().watched[fd]; }

// The range check also covers -1, so a failed open or a close of a bad descriptor does not write
// outside the array.
void watch(int fd, bool on) {
    if (fd >= 0 && fd < MAX_FDS) fault().watched[fd] = on;
}

// Counts a call of this kind on the target and tells whether it is the one to fail.
bool fire(const char* call) {
    Fault& f = fault();
    if (std::strcmp(f.call, call) != 0) return false;
    // Equality, not "at least": with n = 2 the first call passes, the second fails and the third
    // passes again, so a program's retry can succeed. The hooks test the target before calling
    // fire, so calls on other files do not use up the count.
    if (++f.seen != f.wanted) return false;
    char line[320];
    const int n = std::snprintf(line, sizeof line, "fault: %s %s\n", call, f.name);
    if (n > 0) {
        // This runs through the write hook below. It cannot fire a second time, since the count
        // has already reached the wanted call. The hooks set errno after fire returns, so this
        // write cannot spoil the reported error.
        const ssize_t ignored = ::write(STDERR_FILENO, line, static_cast<std::size_t>(n));
        (void)ignored;
    }
    return true;
}

template <typename Fn>
Fn next(const char* symbol) {
    // RTLD_NEXT searches the libraries after this one, which finds the real function. Calling it
    // by its plain name would come back into the hook.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, symbol));
}

mode_t mode_argument(int flags, va_list args) {
    return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int opened(const char* path, int fd) {
    // The mark is also cleared for other files, because the system reuses descriptor numbers and
    // an old mark could otherwise stick to an unrelated file.
    if (fd >= 0) watch(fd, names_target(path));
    return fd;
}

}  // namespace

extern "C" {

#define KORVEL_OPEN(symbol)                                               \
    int symbol(const char* path, int flags, ...) {                        \
        va_list args;                                                     \
        va_start(args, flags);                                            \
        const mode_t mode = mode_argument(flags, args);                   \
        va_end(args);                                                     \
        if (fat_refuses_open(flags)) return -1;                           \
        if (names_target(path) && fire("open")) {                         \
            errno = ENOSPC;                                               \
            return -1;                                                    \
        }                                                                 \
        static auto real = next<int (*)(const char*, int, ...)>(#symbol); \
        return opened(path, real(path, flags, mode));                     \
    }
KORVEL_OPEN(open)
KORVEL_OPEN(open64)
#undef KORVEL_OPEN

#define KORVEL_OPENAT(symbol)                                                  \
    int symbol(int dir, const char* path, int flags, ...) {                    \
        va_list args;                                                          \
        va_start(args, flags);                                                 \
        const mode_t mode = mode_argument(flags, args);                        \
        va_end(args);                                                          \
        if (fat_refuses_open(flags)) return -1;                                \
        if (names_target(path) && fire("open")) {                              \
            errno = ENOSPC;                                                    \
            return -1;                                                         \
        }                                                                      \
        static auto real = next<int (*)(int, const char*, int, ...)>(#symbol); \
        return opened(path, real(dir, path, flags, mode));                     \
    }
KORVEL_OPENAT(openat)
KORVEL_OPENAT(openat64)
#undef KORVEL_OPENAT

ssize_t write(int fd, const void* data, size_t size) {
    if (watched(fd) && fire("write")) {
        errno = ENOSPC;
        return -1;
    }
    static auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, data, size);
}

#define KORVEL_PWRITE(symbol)                                                           \
    ssize_t symbol(int fd, const void* data, size_t size, off_t offset) {               \
        if (watched(fd) && fire("write")) {                                             \
            errno = ENOSPC;                                                             \
            return -1;                                                                  \
        }                                                                               \
        static auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>(#symbol); \
        return real(fd, data, size, offset);                                            \
    }
KORVEL_PWRITE(pwrite)
KORVEL_PWRITE(pwrite64)
#undef KORVEL_PWRITE

#define KORVEL_FSYNC(symbol)                                                 \
    int symbol(int fd) {                                                     \
        if (watched(fd) && fire("fsync")) {                                  \
            errno = EIO;                                                     \
            return -1;                                                       \
        }                                                                    \
        static auto real = next<int (*)(int)>(#symbol);                      \
        const int result = real(fd);                                         \
        if (watched(fd) && fire("sigint-fsync")) ::kill(::getpid(), SIGINT); \
        return result;                                                       \
    }
KORVEL_FSYNC(fsync)
KORVEL_FSYNC(fdatasync)
#undef KORVEL_FSYNC

int close(int fd) {
    // Must be asked before the mark is cleared on the next line, or a close would no longer be
    // seen as one on the target.
    const bool fail = watched(fd) && fire("close");
    // Cleared before the real close, because the number may be handed out again as soon as that
    // returns.
    watch(fd, false);
    static auto real = next<int (*)(int)>("close");
    const int result = real(fd);
    // The real result is dropped here. The descriptor is gone although -1 is returned, so a second
    // close would hit a free or reused number.
    if (fail) {
        errno = EIO;
        return -1;
    }
    return result;
}

int rename(const char* from, const char* to) noexcept {
    if ((names_target(from) || names_target(to)) && fire("rename")) {
        errno = EIO;
        return -1;
    }
    static auto real = next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if ((names_target(from) || names_target(to)) && fire("sigint-rename")) ::kill(::getpid(), SIGINT);
    return result;
}

int link(const char* from, const char* to) noexcept {
    if (fat_refuses_link()) return -1;
    static auto real = next<int (*)(const char*, const char*)>("link");
    return real(from, to);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) noexcept {
    if (fat_refuses_link()) return -1;
    static auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(from_dir, from, to_dir, to, flags);
}

}  // extern "C"
