// The states a crash or a power loss could leave a season folder in, built from the folder
// as it was before a run and the log of the run's file calls (support/syscall_recorder.cpp).
//
// The model: files are inodes with bytes; the folder maps names to inodes. A run's calls
// are applied in order. At every point between two calls the program may die:
//   - a process crash keeps everything done so far;
//   - a power loss keeps, of each file, the bytes of its last fsync (or fdatasync), with
//     the changes since then (writes, truncations) all there, all gone, or, for one file,
//     only the first few, or all but the last write torn at a 4096-byte boundary; and of
//     the folder the entries of its last fsync, plus any subset of the
//     changes since (a create, link, rename or unlink), since a file system that does not
//     order its metadata may keep a later change and lose an earlier one. With more than
//     four changes pending, the subsets are the prefixes and the sets missing just one.
// An fsync of a file makes its bytes durable, not its name; only an fsync of the folder
// makes the folder's entries durable. Only the season folder is modelled: calls on other
// paths are followed for their descriptors and otherwise left out. Everything the
// folder held before the run counts as on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace korvel::test {

// One logged call.
struct RecordedCall {
    enum class Kind { start, open, write, pwrite, ftruncate, fsync, fdatasync, close, fchmod, rename, link, unlink };
    Kind kind = Kind::start;
    long long fd = -1;     // open: the descriptor it gave; the others: the one they used
    long long dir = 0;     // the folder descriptor of a path (AT_FDCWD = -100)
    std::string path;      // start: the working folder
    long long to_dir = 0;  // rename and link: the second path
    std::string to_path;
    long long flags = 0;    // open, rename, link, unlink; ftruncate: the length; fchmod: the mode
    long long offset = -1;  // write: the position (-1 where there is none); pwrite: the offset
    long long result = 0;
    int error = 0;
    std::uint64_t inode = 0;  // open: the inode opened
    bool directory = false;   // open: a folder was opened
    std::string bytes;        // write and pwrite: the bytes written
};

// Reads a log; throws std::runtime_error on a malformed one.
std::vector<RecordedCall> parse_recording(std::string_view log);

// The regular files of a folder, with their inodes.
struct FolderSnapshot {
    std::filesystem::path folder;  // absolute and without symlinks
    struct File {
        std::string name;
        std::uint64_t inode = 0;
        std::string bytes;
    };
    std::vector<File> files;
};
FolderSnapshot snapshot_folder(const std::filesystem::path& folder);

// What a state's folder holds: name -> bytes.
using FolderFiles = std::map<std::string, std::string>;

struct CrashState {
    std::size_t calls = 0;  // how many of the run's calls had been made
    std::string how;        // what reached the disk, for messages
    FolderFiles files;
};

// Calls `visit` with every state; stops early when it returns false. Throws
// std::runtime_error where the log does not agree with the model (a call the model does
// not know on the folder, an inode that is not the one the model expects).
void for_each_crash_state(const FolderSnapshot& before, const std::vector<RecordedCall>& calls,
                          const std::function<bool(const CrashState&)>& visit);

// The folder after every call, as a process crash at the end would leave it.
FolderFiles final_files(const FolderSnapshot& before, const std::vector<RecordedCall>& calls);

// What the program had written to standard output and standard error after the first
// `calls` calls.
std::string shown_after(const std::vector<RecordedCall>& calls, std::size_t count);
// The number of calls after which `text` had been shown; calls.size() + 1 if it never was.
std::size_t calls_until_shown(const std::vector<RecordedCall>& calls, std::string_view text);

}  // namespace korvel::test
