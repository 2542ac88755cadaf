/*
 * Finds the file that a path finally stands for, and decides which symlinks may be followed on the
 * way. resolve_links walks one link at a time and asks refuse_planted_link before reading each
 * target, so the ownership rule covers the whole chain and not just its first link. Refusals leave
 * as FileError.
 */
#include "common/file_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace korvel {

namespace {
constexpr int MAX_LINKS = 40;

// "user mallory", or "user 1002" where the system has no name for the number.
std::string user_text(uid_t uid) {
    std::string text = "user ";
    std::vector<char> buffer(4096);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // getpwuid_r returns 0 with a null result for an unknown number, so both are tested. The name
    // points into buffer, which must live until it is copied.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && found->pw_name[0] != '\0')
        return text.append(found->pw_name);
    return text.append(std::to_string(uid));
}
}  // namespace

void refuse_planted_link(const std::filesystem::path& link, const struct stat& link_info,
                         const std::string& file_name) {
    if (link_info.st_uid == ::geteuid()) return;
    struct stat folder {};
    if (::stat(folder_of(link).c_str(), &folder) != 0) throw FileError(file_name, "write", errno);
    // With a folder of mode 0775 owned by 1000 and a program run by 1001, a link of 1000 passes
    // and one of 1002 is refused.
    if ((folder.st_mode & (S_IWGRP | S_IWOTH)) == 0 || link_info.st_uid == folder.st_uid) return;
    std::string reason = "the link ";
    reason.append(link.lexically_normal().string()).append(" belongs to ").append(user_text(link_info.st_uid));
    reason.append(", not to you or the folder's owner, in a folder others may write");
    throw FileError(file_name, "write", reason);
}

std::filesystem::path folder_of(const std::filesystem::path& path) {
    return path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
}

FileError folder_refused(const std::string& name, int error) {
    return FileError(name, "replace", std::string("its folder cannot be written (") + std::strerror(error) + ")",
                     error);
}

std::filesystem::path resolve_links(const std::filesystem::path& path, const std::string& file_name) {
    std::filesystem::path current = path;
    // Bounds a ring of links: a to b to a ends in ELOOP after 40 lookups.
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) return current;  // a new file (or a dangling link's target)
            throw FileError(file_name, "replace", errno);
        }
        if (!S_ISLNK(info.st_mode)) return current;
        refuse_planted_link(current, info, file_name);
        // Some file systems report size 0 for a link, hence the 256. readlink adds no terminator,
        // so its count sets the length.
        std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) throw FileError(file_name, "replace", errno);
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(target);
        // A relative target counts from the link's folder: "data/s.tbl" pointing to "../x.tbl"
        // becomes "data/../x.tbl".
        current = next.is_absolute() ? next : current.parent_path() / next;
    }
    throw FileError(file_name, "replace", ELOOP);
}

}  // namespace korvel
