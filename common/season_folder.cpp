#include "common/season_folder.h"

#include <sys/stat.h>

#include <utility>
#include <vector>

#include "common/file_error.h"
#include "common/replace_file.h"

namespace korvel {

namespace {

struct Where {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::filesystem::path real;  // after symlinks, made absolute and plain
};

Where where_is(const std::filesystem::path& path) {
    Where where;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        where.exists = true;
        where.device = info.st_dev;
        where.inode = info.st_ino;
    }
    try {
        std::error_code error;
        where.real = std::filesystem::weakly_canonical(resolve_links(path, path.filename().string()), error);
        if (error) where.real.clear();
    } catch (const FileError&) {
        where.real.clear();  // a loop of links leads nowhere
    }
    return where;
}

bool same_file(const Where& a, const Where& b) {
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return !a.real.empty() && a.real == b.real;
}

}  // namespace

SeasonFolder::SeasonFolder(std::filesystem::path folder) : folder_(std::move(folder)), lock_(folder_ / RESULTS_FILE) {}

std::optional<std::string> SeasonFolder::season_file_at(const std::filesystem::path& target, SeasonFiles which,
                                                        std::string_view own) {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    // A file and its own backup may be one file under two names (a run stopped between
    // keeping the backup and putting the new file in place leaves them so); the file is
    // replaced by a rename, which leaves the backup's name alone.
    const std::string own_backup = own.empty() ? std::string() : std::string(own) + ".bak";
    auto add = [&](const std::string& name, const std::filesystem::path& path) {
        if (name != own && name != own_backup) files.emplace_back(name, path);
    };
    for (const char* name : {RESULTS_FILE, TEAM_LIST_FILE}) {
        const std::filesystem::path path = file(name);
        add(name, path);
        add(std::string(name) + ".bak", file(std::string(name) + ".bak"));
        // The backup of a linked file is kept beside the file the link leads to.
        try {
            std::filesystem::path real_backup = resolve_links(path, name);
            real_backup += ".bak";
            add(std::string(name) + ".bak", real_backup);
        } catch (const FileError&) {}
    }
    add(SEASON_FACTS_FILE, file(SEASON_FACTS_FILE));
    add(FIXTURE_FILE, file(FIXTURE_FILE));
    add(SEASON_LOCK_NAME, file(SEASON_LOCK_NAME));
    try {
        add(lock_.lock_path().filename().string(), lock_.lock_path());
    } catch (const FileError&) {}
    if (which == SeasonFiles::every) {
        for (const char* name : {SCRATCH_FILE, SCHEDULE_FILE, CSV_FILE}) add(name, file(name));
    }
    const Where written = where_is(target);
    for (const auto& [name, path] : files) {
        if (same_file(written, where_is(path))) return name;
    }
    return std::nullopt;
}

void SeasonFolder::refuse_writing_through(const std::filesystem::path& target, const std::string& name,
                                          SeasonFiles which, std::string_view own) {
    if (const std::optional<std::string> file = season_file_at(target, which, own))
        throw FileError(name, "write", "it leads to " + *file);
}

}  // namespace korvel
