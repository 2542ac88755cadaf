// Paths of data files: the folder a file lies in, the file a chain of symlinks stands for,
// and the error of a folder that takes no new file.
#pragma once

#include <filesystem>
#include <string>

#include "common/file_error.h"

namespace korvel {

// The folder a file lies in ("." for a plain name).
std::filesystem::path folder_of(const std::filesystem::path& path);
// A file that is there, but whose folder takes no new file beside it (to replace it).
FileError folder_refused(const std::string& name, int error);

// Follows symlinks from `path` to the file they stand for (which may not exist yet).
std::filesystem::path resolve_links(const std::filesystem::path& path, const std::string& file_name);

}  // namespace korvel
