#include "common/file_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace korvel {

namespace {
constexpr int MAX_LINKS = 40;
}  // namespace

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

FileError folder_refused(const std::string& name, int error) {
    return FileError(name, "replace", std::string("its folder cannot be written (") + std::strerror(error) + ")", error);
}

std::filesystem::path resolve_links(const std::filesystem::path& path, const std::string& file_name) {
    std::filesystem::path current = path;
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return current;  // a new file (or a dangling link's target)
            throw FileError(file_name, "replace", errno);
        }
        if (!S_ISLNK(info.st_mode)) return current;
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) throw FileError(file_name, "replace", errno);
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(target);
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw FileError(file_name, "replace", ELOOP);
}

}  // namespace korvel
