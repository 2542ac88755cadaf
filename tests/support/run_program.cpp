/*
 * Runs a program to its end over three pipes, feeding it the typed text while collecting its
 * standard output and errors. One poll loop serves all three pipes, because finishing one before
 * turning to the next could leave both processes waiting on a full pipe. The loop ends when both
 * outputs reach their end or the time is up; after that the child is reaped and its status is
 * split into exit code or signal.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace korvel::test {

ProgramRun run_program(const std::string& program, const std::filesystem::path& folder, const std::string& typed,
                       int timeout_seconds) {
    return run_program(program, folder, typed, {}, timeout_seconds);
}

ProgramRun run_program(const std::string& program, const std::filesystem::path& folder, const std::string& typed,
                       const std::vector<std::string>& arguments, int timeout_seconds) {
    // argv borrows the characters of program and arguments; execv wants the closing null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(in_pipe[0], 0);
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        // The child must drop its copies too: holding the write end of its own input, it would
        // never see that input end.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        if (chdir(folder.c_str()) != 0) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in_pipe[0]);
    // While the parent kept a write end open, reading the outputs would never report their end.
    close(out_pipe[1]);
    close(err_pipe[1]);
    // A program may end without reading all its input; the write then fails with an error instead
    // of killing the test process. The setting stays in force after the call.
    signal(SIGPIPE, SIG_IGN);
    // Keeps a long input from blocking the parent in write while the program itself waits for its
    // output to be read.
    fcntl(in_pipe[1], F_SETFL, O_NONBLOCK);

    ProgramRun run;
    std::size_t written = 0;
    int in_fd = in_pipe[1];
    // With nothing to type, the program meets the end of input at its first read.
    if (typed.empty()) {
        close(in_fd);
        in_fd = -1;
    }
    bool out_open = true, err_open = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
    bool killed = false;
    while (out_open || err_open) {
        pollfd fds[3];
        int n = 0;
        int out_index = -1, err_index = -1, in_index = -1;
        if (out_open) {
            fds[n] = {out_pipe[0], POLLIN, 0};
            out_index = n++;
        }
        if (err_open) {
            fds[n] = {err_pipe[0], POLLIN, 0};
            err_index = n++;
        }
        if (in_fd >= 0) {
            fds[n] = {in_fd, POLLOUT, 0};
            in_index = n++;
        }
        // Worked out anew in each round, so the limit covers the whole run and not a single wait.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        if (poll(fds, static_cast<nfds_t>(n), static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        char buffer[65536];
        // POLLHUP can come without POLLIN once the writer is gone; the read then returns 0 and
        // closes this side of the loop.
        if (out_index >= 0 && (fds[out_index].revents & (POLLIN | POLLHUP))) {
            const ssize_t got = read(out_pipe[0], buffer, sizeof buffer);
            if (got <= 0) out_open = false;
            else run.out.append(buffer, static_cast<std::size_t>(got));
        }
        if (err_index >= 0 && (fds[err_index].revents & (POLLIN | POLLHUP))) {
            const ssize_t got = read(err_pipe[0], buffer, sizeof buffer);
            if (got <= 0) err_open = false;
            else run.err.append(buffer, static_cast<std::size_t>(got));
        }
        if (in_index >= 0 && (fds[in_index].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // A write may take just a part: if 65536 of 100000 bytes go through, the next one
            // starts at 65536 with 34464 left.
            const ssize_t put = write(in_fd, typed.data() + written, typed.size() - written);
            if (put > 0) written += static_cast<std::size_t>(put);
            // Any error but a full pipe counts as everything written, so the input is closed and
            // the outputs are still read.
            if (put < 0 && errno != EAGAIN) written = typed.size();
            if (written == typed.size()) {
                close(in_fd);
                in_fd = -1;
            }
        }
    }
    if (in_fd >= 0) close(in_fd);
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // After a timeout the output read so far is returned, with exit_code and signal_number left at
    // their defaults.
    if (killed) return run;
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal_number = WTERMSIG(status);
    return run;
}

}  // namespace korvel::test
