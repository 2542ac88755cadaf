// End-to-end runs of the built programs in a pseudo-terminal: raw keys in, the line
// editor, colours as escape sequences and Ctrl-C, as a user at a real terminal meets them.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include "common/results_file.h"
#include "support/screen.h"

namespace korvel {
namespace {

// One program on the slave side of a pseudo-terminal; the test types on the master side.
class TerminalRun {
public:
    TerminalRun(const char* program, const std::filesystem::path& folder) {
        pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            execl(program, program, static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;
    ~TerminalRun() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) close(master_);
    }
    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Reads what the program writes until `needle` has appeared (true) or time runs out.
    bool wait_for(const std::string& needle, int seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (screen().find(needle) == std::string::npos) {
            if (std::chrono::steady_clock::now() > until || !read_some(200)) return false;
        }
        return true;
    }
    void type(const std::string& keys) {
        ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }

    // Reads to the end of the output and gives the exit code (-1 when it did not end in time).
    int finish(int seconds = 20) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < until && read_some(200)) {}
        int status = 0;
        for (;;) {
            const pid_t done = waitpid(pid_, &status, WNOHANG);
            if (done == pid_) break;
            if (std::chrono::steady_clock::now() > until) return -1;
            usleep(10000);
        }
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The output as written, the terminal's carriage returns before line feeds removed.
    std::string screen() const {
        std::string text;
        for (std::size_t i = 0; i < raw_.size(); ++i) {
            if (raw_[i] == '\r' && i + 1 < raw_.size() && raw_[i + 1] == '\n') continue;
            text.push_back(raw_[i]);
        }
        return text;
    }

private:
    // False once the slave side is closed (the program ended).
    bool read_some(int milliseconds) {
        pollfd fd{master_, POLLIN, 0};
        const int ready = poll(&fd, 1, milliseconds);
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return true;
        char buffer[4096];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return n < 0 && errno == EINTR;
        raw_.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int master_ = -1;
    bool reaped_ = false;
    std::string raw_;
};

// Whether the process sits in a write (or writev) system call, as /proc/<pid>/syscall
// shows it, before `seconds` run out: a program whose output nobody reads stops there
// once the terminal's buffer is full.
bool blocked_in_write(pid_t pid, int seconds = 20) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const std::string path = "/proc/" + std::to_string(pid) + "/syscall";
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(path);
        std::string number;
        if (in >> number && (number == "1" || number == "20")) return true;
        usleep(1000);
    }
    return false;
}

const std::string CLEAR = "\x1b[2J\x1b[H";
const std::string GREEN = "\x1b[32m";
const std::string RED = "\x1b[31m";
const std::string WHITE = "\x1b[97m";

TEST(TerminalEndToEnd, MkteamsEditsTypedLinesAndEchoesInRed) {
    test::Scratch folder;
    TerminalRun run(MKTEAMS_PATH, folder.path());
    if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(run.wait_for("Enter number of teams: ")) << run.screen();
    // Backspace and an arrow key while the count is typed; then a name with an arrow key
    // and a Backspace, and one of 130 characters, of which 126 are kept.
    run.type(
        "3\x7f"
        "2\x1b[D\r");
    ASSERT_TRUE(run.wait_for("Enter name of team N 1")) << run.screen();
    run.type("Pine\x1b[ALynxx\x7f\r");
    ASSERT_TRUE(run.wait_for("Enter name of team N 2")) << run.screen();
    run.type(std::string(130, 'w') + "\r");
    ASSERT_EQ(run.finish(), 0) << run.screen();

    EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "2\r\nPineLynx\r\n" + std::string(126, 'w') + "\r\n");
    EXPECT_EQ(run.screen(), CLEAR + GREEN + "      Program for making teamlists!\n" + RED +
                                "Enter number of teams: 3\b \b2\n"
                                "Enter name of team N 1\nPineLynxx\b \b\n"
                                "Enter name of team N 2\n" +
                                std::string(126, 'w') +
                                "\n"
                                "\x1b[0m");
}

TEST(TerminalEndToEnd, MkresultsIsRedAndCtrlCLeavesTheOldSeason) {
    test::Scratch folder;
    test::write_file(folder / "results.kln", "old season");
    {
        TerminalRun run(MKRESULTS_PATH, folder.path());
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        ASSERT_TRUE(run.wait_for("Press any key\n")) << run.screen();
        run.type("x");
        ASSERT_TRUE(run.wait_for("Press any key\nx")) << run.screen();
        run.type("\x03");
        EXPECT_EQ(run.finish(), 255) << run.screen();
        EXPECT_EQ(run.screen(), CLEAR + RED +
                                    "KORVEL 2\nWeb site: none yet, read README.md that came with the program\n"
                                    "Program for making new results file\nPress any key\nx^C\n\x1b[0m");
        EXPECT_EQ(test::read_file(folder / "results.kln"), "old season");
    }
    {
        // A letter alone does not end the pause; Enter does.
        TerminalRun run(MKRESULTS_PATH, folder.path());
        if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
        ASSERT_TRUE(run.wait_for("Press any key\n")) << run.screen();
        run.type("q");
        ASSERT_TRUE(run.wait_for("Press any key\nq")) << run.screen();
        run.type("\r");
        EXPECT_EQ(run.finish(), 0) << run.screen();
        const RecordBytes sentinel = encode_record(sentinel_record());
        EXPECT_EQ(test::read_file(folder / "results.kln"), std::string(sentinel.begin(), sentinel.end()));
    }
}

TEST(TerminalEndToEnd, Korvel2MenuColoursAndNineEnds) {
    test::Scratch folder;
    TerminalRun run(KORVEL2_PATH, folder.path());
    if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(run.wait_for("  Choose 0-9   ")) << run.screen();
    run.type("\x1b[B9\r");
    EXPECT_EQ(run.finish(), 0) << run.screen();
    const std::string screen = run.screen();
    EXPECT_EQ(screen.find(CLEAR + WHITE + "      WELCOME TO KORVEL2 !!!\n"), 0u) << screen;
    EXPECT_TRUE(screen.ends_with("  0. Options\n" + GREEN + "  Choose 0-9   9\n" + WHITE + "\x1b[0m")) << screen;
}

TEST(TerminalEndToEnd, CtrlCEndsALongListingAtItsNextLineOfOutput) {
    // 4000 games between two teams scroll past without a pause; the test stops reading, so
    // the program blocks on its output, and presses Ctrl-C. The listing must end there,
    // not run on to its final pause.
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Alpha", "Beta"});
    std::vector<DayRecord> days{sentinel_record()};
    for (int i = 0; i < 250; ++i) {
        std::vector<GameSlot> games(16, test::game("Alpha", "Beta", 3, 2));
        days.push_back(test::day_of(i % 28 + 1, i % 12 + 1, games));
    }
    test::write_results(folder / "results.kln", days);
    TerminalRun run(KORVEL2_PATH, folder.path());
    if (!run.started()) GTEST_SKIP() << "no pseudo-terminal here";
    ASSERT_TRUE(run.wait_for("Choose 0-9   ")) << run.screen();
    run.type("5\r");
    ASSERT_TRUE(run.wait_for("Enter number 1-2: ")) << run.screen();
    run.type("1\r");
    ASSERT_TRUE(run.wait_for("Enter number 1-2: ", 20)) << run.screen();
    run.type("2\r");
    ASSERT_TRUE(run.wait_for("Alpha-Beta   3:2")) << run.screen();
    ASSERT_TRUE(blocked_in_write(run.pid())) << "the program never waited on its output";
    run.type("\x03");
    EXPECT_EQ(run.finish(), 255);
    const std::string screen = run.screen();
    EXPECT_NE(screen.find("^C"), std::string::npos);
    EXPECT_EQ(screen.find("      Press any key to continue"), std::string::npos) << "the listing ran to its end";
}

}  // namespace
}  // namespace korvel
