// A built program running while the test talks to it: in a pseudo-terminal (the test is
// the keyboard and the screen) or over pipes. The test waits for prompts, types keys,
// sends signals and collects the exit status, always with a time limit so that a hang
// fails the test instead of stopping it.
#pragma once

#ifndef KORVEL_E2E_TESTS
#error "this test starts the built programs: it is an end-to-end test and stands in tests/e2e/"
#endif

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace korvel::test {

struct ExitStatus {
    bool finished = false;  // false: it did not end in time and was killed
    int code = -1;          // exit code when it exited
    int signal_number = 0;  // the signal that ended it, if any
};

class LiveProgram {
public:
    enum class Wiring {
        pty,
        pipes,
        // In a pseudo-terminal as a shell with job control runs it: the test's child leads
        // the terminal's session and runs the program in a process group of its own in the
        // foreground, so that the program can stop; the test continues it as "fg" does.
        job,
    };

    LiveProgram(const std::string& program, const std::filesystem::path& folder, Wiring wiring = Wiring::pty)
        : wiring_(wiring) {
        if (wiring == Wiring::pipes) start_on_pipes(program, folder);
        else start_in_pty(program, folder);
    }
    LiveProgram(const LiveProgram&) = delete;
    LiveProgram& operator=(const LiveProgram&) = delete;
    ~LiveProgram() {
        if (job_ > 0 && !reaped_) ::kill(job_, SIGKILL);
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        for (int fd : {master_, slave_, in_, out_, err_, events_, commands_})
            if (fd >= 0) ::close(fd);
    }

    pid_t pid() const { return pid_; }
    // The terminal's settings as the program sees them (pty and job wiring).
    termios terminal_mode() const {
        termios mode{};
        if (::tcgetattr(slave_, &mode) != 0) throw std::runtime_error("tcgetattr");
        return mode;
    }
    const termios& mode_at_start() const { return mode_at_start_; }

    void type(std::string_view keys) {
        const int fd = wiring_ != Wiring::pipes ? master_ : in_;
        while (!keys.empty()) {
            const ssize_t n = ::write(fd, keys.data(), keys.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pump(10);
                continue;
            }
            if (n <= 0) return;  // the program is gone
            keys.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    // Standard input ends (pipes wiring).
    void close_input() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    void send_signal(int signal_number) const { ::kill(job_ > 0 ? job_ : pid_, signal_number); }

    // Job wiring: waits until the program has stopped and its shell has the terminal back;
    // false on timeout or when it ended instead.
    bool wait_stopped(int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            pollfd event{events_, POLLIN, 0};
            if (::poll(&event, 1, 0) > 0) {
                char stopped = 0;
                return ::read(events_, &stopped, 1) == 1;
            }
            if (std::chrono::steady_clock::now() >= deadline || reaped_) return false;
            if (!pump(20)) poll_exit();
        }
    }
    // Job wiring: gives the terminal back to the stopped program and continues it.
    void continue_job() {
        const char go = 'C';
        if (::write(commands_, &go, 1) != 1) throw std::runtime_error("continue_job");
    }

    // Waits until the output after the last thing waited for holds `text`; false on timeout.
    bool wait_for(std::string_view text, int seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            const std::size_t at = out_text_.find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() >= deadline || (reaped_ && !readable())) return false;
            if (!pump(50)) poll_exit();
        }
    }

    // Waits for the program to end, draining its output; kills it after `seconds`.
    ExitStatus wait_exit(int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!reaped_) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ::kill(pid_, SIGKILL);
                int status = 0;
                ::waitpid(pid_, &status, 0);
                reaped_ = true;
                status_ = ExitStatus{};
                return status_;
            }
            pump(20);
            poll_exit();
        }
        while (pump(20)) {}
        return status_;
    }

    // Everything written so far (standard output; in a pty also the echo and standard error).
    const std::string& output() {
        pump(0);
        return out_text_;
    }
    // Output with the terminal's CR LF line ends read as plain line ends.
    std::string screen() {
        std::string text;
        for (char c : output())
            if (c != '\r') text.push_back(c);
        return text;
    }
    const std::string& errors() {
        pump(0);
        return err_text_;
    }

private:
    void child_setup(const std::filesystem::path& folder) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT}) signal(s, SIG_DFL);
        if (::chdir(folder.c_str()) != 0) _exit(126);
    }

    void start_in_pty(const std::string& program, const std::filesystem::path& folder) {
        winsize size{};
        size.ws_row = 25;
        size.ws_col = 80;
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) throw std::runtime_error("openpty");
        if (::tcgetattr(slave_, &mode_at_start_) != 0) throw std::runtime_error("tcgetattr");
        int events[2] = {-1, -1}, commands[2] = {-1, -1};
        if (wiring_ == Wiring::job && (::pipe2(events, O_CLOEXEC) != 0 || ::pipe2(commands, O_CLOEXEC) != 0))
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(master_);
            if (::login_tty(slave_) != 0) _exit(125);
            if (wiring_ == Wiring::job) run_as_shell(program, folder, events[1], commands[0]);
            child_setup(folder);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        if (wiring_ == Wiring::job) {
            ::close(events[1]);
            ::close(commands[0]);
            events_ = events[0];
            commands_ = commands[1];
            if (::read(events_, &job_, sizeof job_) != static_cast<ssize_t>(sizeof job_))
                throw std::runtime_error("job");
        }
        // The slave stays open here too, so its settings can be read after the program ends.
        ::fcntl(master_, F_SETFL, O_NONBLOCK);
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    }

    // The child as a shell: the program in a process group of its own, in the foreground;
    // each stop is reported on `events`, and one byte on `commands` continues the program.
    // Ends with the program's exit code (128 and the signal when a signal ended it).
    [[noreturn]] void run_as_shell(const std::string& program, const std::filesystem::path& folder, int events,
                                   int commands) {
        ::signal(SIGTTOU, SIG_IGN);  // a shell hands the terminal over from the background
        const pid_t job = ::fork();
        if (job < 0) _exit(124);
        if (job == 0) {
            ::setpgid(0, 0);
            ::tcsetpgrp(STDIN_FILENO, ::getpid());
            for (int s : {SIGTSTP, SIGTTOU, SIGTTIN}) ::signal(s, SIG_DFL);
            child_setup(folder);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::setpgid(job, job);
        ::tcsetpgrp(STDIN_FILENO, job);
        if (::write(events, &job, sizeof job) != static_cast<ssize_t>(sizeof job)) _exit(123);
        for (;;) {
            int status = 0;
            if (::waitpid(job, &status, WUNTRACED) != job) _exit(122);
            if (!WIFSTOPPED(status)) _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
            ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
            const char stopped = 'S';
            char go = 0;
            if (::write(events, &stopped, 1) != 1 || ::read(commands, &go, 1) != 1) {
                ::kill(job, SIGKILL);
                _exit(121);
            }
            ::tcsetpgrp(STDIN_FILENO, job);
            ::kill(job, SIGCONT);
        }
    }

    void start_on_pipes(const std::string& program, const std::filesystem::path& folder) {
        int in_pipe[2], out_pipe[2], err_pipe[2];
        if (::pipe2(in_pipe, O_CLOEXEC) != 0 || ::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        ::signal(SIGPIPE, SIG_IGN);
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::dup2(in_pipe[0], 0);
            ::dup2(out_pipe[1], 1);
            ::dup2(err_pipe[1], 2);
            child_setup(folder);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        ::close(in_pipe[0]);
        ::close(out_pipe[1]);
        ::close(err_pipe[1]);
        in_ = in_pipe[1];
        out_ = out_pipe[0];
        err_ = err_pipe[0];
        for (int fd : {in_, out_, err_}) ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }

    bool readable() {
        pollfd fds[2];
        nfds_t n = 0;
        for (int fd : {wiring_ != Wiring::pipes ? master_ : out_, err_})
            if (fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};
        return n > 0 && ::poll(fds, n, 0) > 0 && ((fds[0].revents & POLLIN) || (n > 1 && (fds[1].revents & POLLIN)));
    }

    // Reads what is waiting (up to `ms` milliseconds for something to come); true if it got any.
    bool pump(int ms) {
        const int out_fd = wiring_ != Wiring::pipes ? master_ : out_;
        pollfd fds[2];
        nfds_t n = 0;
        if (out_fd >= 0) fds[n++] = pollfd{out_fd, POLLIN, 0};
        if (err_ >= 0) fds[n++] = pollfd{err_, POLLIN, 0};
        if (n == 0 || ::poll(fds, n, ms) <= 0) return false;
        bool got = false;
        char buffer[65536];
        for (nfds_t i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
            if (r > 0) {
                (fds[i].fd == err_ ? err_text_ : out_text_).append(buffer, static_cast<std::size_t>(r));
                got = true;
            } else if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) {
                if (fds[i].fd == err_) {
                    ::close(err_);
                    err_ = -1;
                } else if (wiring_ == Wiring::pipes) {
                    ::close(out_);
                    out_ = -1;
                }
            }
        }
        return got;
    }

    void poll_exit() {
        if (reaped_) return;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return;
        reaped_ = true;
        status_.finished = true;
        if (WIFEXITED(status)) status_.code = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) status_.signal_number = WTERMSIG(status);
    }

    Wiring wiring_;
    pid_t pid_ = -1;
    int master_ = -1, slave_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    pid_t job_ = -1;  // job wiring: the program, a child of pid_
    int events_ = -1, commands_ = -1;
    termios mode_at_start_{};
    std::string out_text_, err_text_;
    std::size_t seen_ = 0;
    bool reaped_ = false;
    ExitStatus status_;
};

inline bool same_mode(const termios& a, const termios& b) {
    if (a.c_iflag != b.c_iflag || a.c_oflag != b.c_oflag || a.c_cflag != b.c_cflag || a.c_lflag != b.c_lflag)
        return false;
    for (std::size_t i = 0; i < NCCS; ++i)
        if (a.c_cc[i] != b.c_cc[i]) return false;
    return true;
}

}  // namespace korvel::test
