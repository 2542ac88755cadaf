// A program run once with its file calls logged (support/syscall_recorder.cpp), for the
// replay of every state a crash or a power loss could leave (support/crash_states.h).
#pragma once

#ifndef KORVEL_E2E_TESTS
#error "this test starts the built programs: it is an end-to-end test and stands in tests/e2e/"
#endif

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/crash_states.h"
#include "support/scratch.h"
#include "support/screen.h"

// Starts a program in a child process with a rebuilt environment, waits for it against a time
// limit and gathers what it left behind. The folder is snapshotted before the start, and the
// logged calls are parsed after the end, so a test has both the starting state and the steps that
// changed it. The two helpers at the end turn a snapshot into a map by file name and look up one
// file in it.
extern char** environ;

namespace korvel::test {

struct RecordedRun {
    // The raw status from waitpid, not an exit code: on Linux exit code 3 arrives here as 768. The
    // initial -1 does not count as a normal exit, so succeeded() is false until a run has filled
    // it in.
    int status = -1;
    std::string out, err;
    FolderSnapshot before;
    std::vector<RecordedCall> calls;
    bool succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

// Runs `program` in `folder` with `typed` on standard input (a file, so that it is not a
// terminal) and its file calls logged.
inline RecordedRun run_recorded(const char* program, const std::filesystem::path& folder, const std::string& typed,
                                const std::vector<std::string>& arguments) {
    RecordedRun run;
    // Must come before the fork, since the logged calls start from this state.
    run.before = snapshot_folder(folder);
    Scratch io;
    write_file(io / "typed", typed);
    const std::string log = (io / "log").string();
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        // Inherited entries of these names are dropped, or the environment would hold two values
        // for one name.
        if (entry.starts_with("LD_PRELOAD=") || entry.starts_with("KORVEL_RECORD=") ||
            entry.starts_with("ASAN_OPTIONS="))
            continue;
        env.emplace_back(entry);
    }
    env.push_back(std::string("LD_PRELOAD=") + KORVEL_RECORDER_PATH);
    env.push_back("KORVEL_RECORD=" + log);
    // A sanitizer runtime would refuse to load behind the preloaded library.
    env.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
    std::vector<char*> envp;
    // The pointers lead into the strings of env, so env must not grow or change from here until
    // the fork.
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string in = (io / "typed").string(), out = (io / "out").string(), err = (io / "err").string();
    const std::string dir = folder.string();
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The files are opened before chdir, so relative paths to them would still resolve from
        // the test's own folder.
        const int in_fd = ::open(in.c_str(), O_RDONLY);
        const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
        ::dup2(in_fd, 0);
        ::dup2(out_fd, 1);
        ::dup2(err_fd, 2);
        ::execve(program, argv.data(), envp.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    // WNOHANG returns 0 while the program runs, which lets the loop check the deadline between
    // short sleeps. After a kill, status holds SIGKILL, so succeeded() is false.
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.status = status;
    run.out = read_file(io / "out");
    run.err = read_file(io / "err");
    run.calls = parse_recording(read_file(io / "log"));
    return run;
}

inline FolderFiles files_of(const FolderSnapshot& snapshot) {
    FolderFiles files;
    for (const auto& file : snapshot.files) files[file.name] = file.bytes;
    return files;
}

// A missing file gives nullopt, which keeps it apart from a file that is there but empty.
inline std::optional<std::string> file_in(const FolderFiles& files, const std::string& name) {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second;
}

}  // namespace korvel::test
