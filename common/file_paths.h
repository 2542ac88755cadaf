// Paths of data files: the folder a file lies in, the file a chain of symlinks stands for,
// the links that are not followed, and the error of a folder that takes no new file.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/file_error.h"

namespace korvel {

// The folder a file lies in ("." for a plain name).
std::filesystem::path folder_of(const std::filesystem::path& path);
// A file that is there, but whose folder takes no new file beside it (to replace it).
FileError folder_refused(const std::string& name, int error);

// No write through another user's link. In a folder that others may write (its group or
// world write bit set), a symlink is followed only when it belongs to the user running the
// program or to the folder's owner: the rule Linux applies to links in sticky folders, so
// that a member of a shared season folder cannot plant "schedule.tbl -> ~you/.bashrc",
// while a season the folder's owner keeps behind a link into a store works for all. Throws
// FileError ("Cannot write <file_name>: the link <link> belongs to user <owner>, ...")
// for a link that may not be followed; `link_info` is the link's own lstat.
void refuse_planted_link(const std::filesystem::path& link, const struct stat& link_info, const std::string& file_name);

// Follows symlinks from `path` to the file they stand for (which may not exist yet), each
// link by the rule of refuse_planted_link.
std::filesystem::path resolve_links(const std::filesystem::path& path, const std::string& file_name);

}  // namespace korvel
