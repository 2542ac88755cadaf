#include "common/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <sstream>
#include <streambuf>

namespace korvel {

namespace {

// What a signal handler needs to put the terminal back. Signal handlers can reach only
// static storage, so this is the one place that holds state outside a session.
struct TerminalState {
    volatile std::sig_atomic_t interrupted = 0;
    volatile std::sig_atomic_t stop_asked = 0;  // SIGTSTP came: stop at the next key or output
    int wake_read = -1;                         // a pipe the SIGINT handler writes to, so a waiting read wakes
    int wake_write = -1;
    volatile std::sig_atomic_t raw_active = 0;
    volatile std::sig_atomic_t colours_used = 0;
    termios saved{};
};
TerminalState terminal_state;

const char RESET_COLOUR[] = "\x1b[0m";

void restore_terminal_from_handler() {
    if (terminal_state.raw_active) tcsetattr(STDIN_FILENO, TCSANOW, &terminal_state.saved);
    if (terminal_state.colours_used) {
        ssize_t ignored = write(STDOUT_FILENO, RESET_COLOUR, sizeof RESET_COLOUR - 1);
        (void)ignored;
    }
}

void wake_reader() {
    if (terminal_state.wake_write >= 0) {
        const int saved_errno = errno;
        const char byte = 1;
        ssize_t ignored = write(terminal_state.wake_write, &byte, 1);
        (void)ignored;
        errno = saved_errno;
    }
}

extern "C" void on_interrupt(int) {
    terminal_state.interrupted = 1;
    wake_reader();
}

extern "C" void on_stop(int) {
    terminal_state.stop_asked = 1;
    wake_reader();
}

extern "C" void on_terminate(int signal_number) {
    restore_terminal_from_handler();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

bool signalled() { return terminal_state.interrupted != 0 || terminal_state.stop_asked != 0; }

class FdInBuf : public std::streambuf {
public:
    explicit FdInBuf(int fd) : fd_(fd) {}

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        for (;;) {
            // Waits for a key or for Ctrl-C, whichever comes first: a signal that arrives
            // just before the read would otherwise be seen only after the next key.
            // The console tells a stop from the end of input by its flag.
            if (signalled()) return traits_type::eof();
            if (terminal_state.wake_read >= 0) {
                pollfd fds[2] = {{fd_, POLLIN, 0}, {terminal_state.wake_read, POLLIN, 0}};
                if (::poll(fds, 2, -1) < 0 && errno != EINTR) return traits_type::eof();
                if (signalled()) return traits_type::eof();
                if (fds[0].revents == 0) continue;
            }
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n > 0) {
                setg(buffer_, buffer_, buffer_ + n);
                return traits_type::to_int_type(*gptr());
            }
            if (n < 0 && errno == EINTR && !signalled()) continue;
            return traits_type::eof();
        }
    }

private:
    int fd_;
    char buffer_[4096];
};

class FdOutBuf : public std::streambuf {
public:
    explicit FdOutBuf(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~FdOutBuf() override { sync(); }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    // Output that cannot be written is dropped and reported (-1), so the stream goes bad
    // and the console ends the program at its next read.
    int sync() override {
        const char* p = pbase();
        bool written = true;
        while (p < pptr()) {
            const ssize_t n = ::write(fd_, p, static_cast<std::size_t>(pptr() - p));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {  // a non-blocking screen: wait until it takes more
                pollfd ready{fd_, POLLOUT, 0};
                ::poll(&ready, 1, -1);
                continue;
            }
            if (n <= 0) {
                written = false;
                break;
            }
            p += n;
        }
        setp(buffer_, buffer_ + sizeof buffer_);
        return written ? 0 : -1;
    }

private:
    int fd_;
    char buffer_[1 << 16];
};

void enter_raw_mode() {
    if (tcgetattr(STDIN_FILENO, &terminal_state.saved) != 0) return;
    termios raw = terminal_state.saved;
    // The terminal keeps turning Ctrl-C into SIGINT, so that it ends a long listing at its
    // next line of output and not only at the next read; NOFLSH keeps typed-ahead answers.
    // The other signal keys are plain keys here.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
    raw.c_lflag |= ISIG | NOFLSH;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | INLCR | IGNCR));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // TCSANOW, not TCSAFLUSH: answers typed ahead must be kept.
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) terminal_state.raw_active = 1;
}

void leave_terminal(std::ostream& out) {
    if (terminal_state.colours_used) out << RESET_COLOUR;
    out.flush();
    if (terminal_state.raw_active) {
        tcsetattr(STDIN_FILENO, TCSANOW, &terminal_state.saved);
        terminal_state.raw_active = 0;
    }
}

void install_stop_handler() {
    struct sigaction stop {};
    stop.sa_handler = on_stop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = 0;
    sigaction(SIGTSTP, &stop, nullptr);
}

// Ctrl-Z or SIGTSTP, as other terminal programs take them: the terminal as it was, a stop
// by the default action, and on continuing raw mode again. The colours are the console's.
void stop_program(bool keyboard) {
    if (terminal_state.colours_used) {
        ssize_t ignored = write(STDOUT_FILENO, RESET_COLOUR, sizeof RESET_COLOUR - 1);
        (void)ignored;
    }
    if (terminal_state.raw_active) {
        tcsetattr(STDIN_FILENO, TCSANOW, &terminal_state.saved);
        terminal_state.raw_active = 0;
    }
    std::signal(SIGTSTP, SIG_DFL);
    std::raise(SIGTSTP);  // execution goes on here once continued
    install_stop_handler();
    terminal_state.stop_asked = 0;
    char drained[64];
    while (terminal_state.wake_read >= 0 && ::read(terminal_state.wake_read, drained, sizeof drained) > 0) {}
    if (terminal_state.interrupted) wake_reader();  // the pipe still wakes a read for Ctrl-C
    if (keyboard) enter_raw_mode();
}

// Whether the program may stop at all: false when it was started with SIGTSTP ignored, or
// when `stops` is false (a program that takes no answers keeps the default stop).
bool install_handlers(bool stops) {
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) {
        terminal_state.wake_read = wake[0];
        terminal_state.wake_write = wake[1];
    }
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns and sees the flag
    sigaction(SIGINT, &action, nullptr);
    struct sigaction terminate {};
    terminate.sa_handler = on_terminate;
    sigemptyset(&terminate.sa_mask);
    terminate.sa_flags = 0;
    sigaction(SIGTERM, &terminate, nullptr);
    sigaction(SIGHUP, &terminate, nullptr);
    // A closed pipe and a write past the file size limit (ulimit -f) make the write fail
    // as a full disk does, so that it is told, instead of ending the program unseen.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    if (!stops) return false;
    // A program started with stops ignored (by a shell without job control) keeps them so.
    struct sigaction inherited {};
    sigaction(SIGTSTP, nullptr, &inherited);
    const bool stops_ignored = inherited.sa_handler == SIG_IGN;
    if (!stops_ignored) install_stop_handler();
    return !stops_ignored;
}

void tell_lost_output(std::ostream& out, const char* program_name) {
    leave_terminal(out);
    std::fprintf(stderr, "%s: standard output cannot be written; nothing more was saved\n", program_name);
}

// The programs' one way out, whatever the body ends with.
int run_to_the_end(const char* program_name, Console& console, std::ostream& out,
                   const std::function<int(Console&)>& body) {
    int code = 0;
    try {
        code = body(console);
    } catch (const Interrupted&) {
        console.flush();
        out << "^C\n";
        code = 255;
    } catch (const InputEnded&) {
        console.flush();
        leave_terminal(out);
        std::fprintf(stderr, "%s: standard input ended; nothing more was saved\n", program_name);
        return 1;
    } catch (const OutputLost&) {
        tell_lost_output(out, program_name);
        return 1;
    } catch (const std::bad_alloc&) {
        // Said in words: "std::bad_alloc" tells a user nothing.
        console.flush();
        leave_terminal(out);
        std::fprintf(stderr, "%s: there is not enough memory to go on; nothing more was saved\n", program_name);
        return 1;
    } catch (const std::exception& error) {
        // Nothing else should come this far; if it does, the terminal still comes back,
        // after what was written (a colour in it would otherwise outlast the reset).
        console.flush();
        leave_terminal(out);
        std::fprintf(stderr, "%s: %s\n", program_name, error.what());
        return 1;
    }
    console.flush();
    leave_terminal(out);
    // The last lines, written after the last answer, may be what was lost.
    if (out.bad() && code != 255) {
        tell_lost_output(out, program_name);
        return 1;
    }
    return code;
}

}  // namespace

int run_on_terminal(const char* program_name, const std::function<int(Console&)>& body) {
    const bool stops = install_handlers(true);
    const bool keyboard = isatty(STDIN_FILENO) != 0;
    const bool screen = isatty(STDOUT_FILENO) != 0;
    if (keyboard) enter_raw_mode();
    terminal_state.colours_used = screen ? 1 : 0;

    FdInBuf in_buffer(STDIN_FILENO);
    FdOutBuf out_buffer(STDOUT_FILENO);
    std::istream in(&in_buffer);
    std::ostream out(&out_buffer);
    Console::Options options;
    options.keys = keyboard ? Console::Keys::raw : Console::Keys::lines;
    options.ansi = screen;
    options.interrupt_flag = &terminal_state.interrupted;
    if (stops) {
        options.stop_flag = &terminal_state.stop_asked;
        options.stop = [keyboard] { stop_program(keyboard); };
    }
    Console console(in, out, options);
    return run_to_the_end(program_name, console, out, body);
}

int run_without_input(const char* program_name, const std::function<int(Console&)>& body) {
    install_handlers(false);
    const bool screen = isatty(STDOUT_FILENO) != 0;
    terminal_state.colours_used = screen ? 1 : 0;

    std::istringstream in;  // no answers: a read would find the input ended
    FdOutBuf out_buffer(STDOUT_FILENO);
    std::ostream out(&out_buffer);
    Console::Options options;
    options.keys = Console::Keys::lines;
    options.ansi = screen;
    options.interrupt_flag = &terminal_state.interrupted;
    Console console(in, out, options);
    return run_to_the_end(program_name, console, out, body);
}

}  // namespace korvel
