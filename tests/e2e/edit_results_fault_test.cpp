// The built korvel2 editing a season while its file calls fail one by one (a preloaded
// library makes the chosen call fail) or while it is killed: results.kln must always be
// the season before the edit or the season after it, whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include "support/screen.h"

extern char** environ;

namespace korvel {
namespace {

using test::day_of;
using test::game;

// korvel2 started in a season folder with typed lines on standard input.
class Program {
public:
    Program(const std::filesystem::path& folder, const std::string& typed, const std::vector<std::string>& extra_env) {
        test::write_file(io_ / "typed", typed);
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        env.insert(env.end(), extra_env.begin(), extra_env.end());
        std::vector<char*> envp;
        for (std::string& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        const std::string in = (io_ / "typed").string(), out = (io_ / "out").string(), err = (io_ / "err").string();
        const std::string dir = folder.string();
        char* argv[] = {const_cast<char*>("korvel2"), nullptr};
        pid_ = ::fork();
        if (pid_ == 0) {
            const int in_fd = ::open(in.c_str(), O_RDONLY);
            const int out_fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err_fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::chdir(dir.c_str()) != 0) ::_exit(126);
            ::dup2(in_fd, 0);
            ::dup2(out_fd, 1);
            ::dup2(err_fd, 2);
            ::execve(KORVEL2_PATH, argv, envp.data());
            ::_exit(127);
        }
    }
    ~Program() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    void kill() { ::kill(pid_, SIGKILL); }
    bool exited() {
        if (waited_) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        waited_ = true;
        status_ = status;
        return true;
    }
    int wait() {
        if (waited_) return status_;
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        waited_ = true;
        status_ = status;
        return status;
    }
    std::string out() const { return test::read_file(io_ / "out"); }
    std::string err() const { return test::read_file(io_ / "err"); }

private:
    test::Scratch io_;
    pid_t pid_ = -1;
    bool waited_ = false;
    int status_ = 0;
};

std::vector<std::string> shim_env(const std::string& fault) {
    return {std::string("LD_PRELOAD=") + KORVEL_FAULT_SHIM_PATH, "KORVEL_FAULT=" + fault,
            // A sanitizer runtime would refuse to load behind the preloaded library.
            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
}

// 100 days; the day to edit is the 11th, so the copy writes its first buffer after the
// menu and its last one when the pass is flushed.
struct Seasons {
    std::string before, after;
};
Seasons hundred_days() {
    std::vector<DayRecord> records;
    for (int n = 0; n < 100; ++n)
        records.push_back(day_of(1 + n % 28, 3 + n / 28, {game("Team" + std::to_string(n), "Other", n, 100 - n)}));
    records[10] = day_of(1, 10, {game("Bulls", "Lakers", 90, 80)});
    Seasons seasons{test::season_bytes(records), {}};
    records[10].day = 2;
    seasons.after = test::season_bytes(records);
    return seasons;
}

// The new results.kln is an unnamed file made in the folder ("."), so the folder's calls
// come in this order: open the folder to lock it while results.kln is opened, open the new
// file, write it, fsync it, open the folder to lock it for the write-back and again to look
// for what a killed writer left, then after the rename open and fsync the folder itself.
TEST(EditResultsFaults, EachFailingStepLeavesTheSeasonWhole) {
    struct Case {
        const char* fault;
        const char* typed;
        const char* message;
        bool replaced;  // the failure came after results.kln was replaced
    };
    const char* edit = "6\n1\n10\n1\n2\n10\n\n9\n";
    for (const Case& c : {
             Case{"open:kalen1.kln:1", "6\n\n9\n", "Cannot create kalen1.kln: No space left on device", false},
             // kalen1.kln is written only where it is kept: here after a date not found.
             Case{"write:kalen1.kln:1", "6\n31\n12\n\n9\n", "Cannot write kalen1.kln: No space left on device", false},
             Case{"open:.:2", "6\n\n9\n", "Cannot create results.kln: No space left on device", false},
             Case{"write:.:1", edit, "Cannot write results.kln: No space left on device", false},
             Case{"write:.:3", edit, "Cannot write results.kln: No space left on device", false},
             Case{"fsync:.:1", edit, "Cannot write results.kln: Input/output error", false},
             Case{"rename:results.kln:1", edit, "Cannot replace results.kln: Input/output error", false},
             Case{"open:.:5", edit, "results.kln was replaced, but it may not be on disk yet: No space left on device",
                  true},
             Case{"fsync:.:2", edit, "results.kln was replaced, but it may not be on disk yet: Input/output error",
                  true},
         }) {
        SCOPED_TRACE(c.fault);
        test::Scratch folder;
        const Seasons seasons = hundred_days();
        test::write_file(folder / "results.kln", seasons.before);
        Program program(folder.path(), c.typed, shim_env(c.fault));
        const int status = program.wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << program.err();
        EXPECT_NE(program.err().find(std::string("fault: ") + c.fault[0]), std::string::npos) << program.err();
        EXPECT_NE(program.out().find(c.message), std::string::npos) << program.out();
        EXPECT_EQ(program.out().find("Cannot replace") != std::string::npos, std::string(c.fault).starts_with("rename"))
            << "a replaced file is never told as not replaced";
        EXPECT_EQ(test::read_file(folder / "results.kln"), c.replaced ? seasons.after : seasons.before);
        // A failed pass or write-back takes its partial kalen1.kln away, and leaves no
        // temporary file.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "results.kln" || name == ".korvel.lock") << name;
        }
    }
}

// Without a fault the same run replaces the season and removes kalen1.kln.
TEST(EditResultsFaults, WithoutAFaultTheEditIsWrittenBack) {
    test::Scratch folder;
    const Seasons seasons = hundred_days();
    test::write_file(folder / "results.kln", seasons.before);
    Program program(folder.path(), "6\n1\n10\n1\n2\n10\n\n9\n", shim_env("none:none:1"));
    const int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(program.out().find("Cannot"), std::string::npos) << program.out();
    EXPECT_EQ(test::read_file(folder / "results.kln"), seasons.after);
    EXPECT_FALSE(std::filesystem::exists(folder / "kalen1.kln"));
}

std::string file_bytes(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error) return "(no file)";
    std::string bytes(size, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return bytes;
}

std::uintmax_t size_or_zero(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// Kill points: while kalen1.kln fills (at shares of its final size), while it is flushed
// (at shares of the time the first run took from a full kalen1.kln to the rename), and
// just after results.kln first changes.
TEST(EditResultsKilled, SeasonIsOldOrNewWholeWhereverTheProgramDies) {
    constexpr int DAYS = 3000;
    std::vector<DayRecord> records;
    for (int n = 0; n < DAYS; ++n) {
        records.push_back(day_of(1 + n % 29, 1 + (n / 29) % 9,
                                 {game("Home" + std::to_string(n), "Guest", n % 120, 77),
                                  game("Second" + std::to_string(n), "Third", 3, 4, "OT")}));
    }
    records[DAYS / 2] = day_of(1, 10, {game("Bulls", "Lakers", 90, 80)});
    const std::string before = test::season_bytes(records);
    records[DAYS / 2].day = 2;
    const std::string after = test::season_bytes(records);
    const char* typed = "6\n1\n10\n1\n2\n10\n9\n";

    test::Scratch folder, store;
    test::write_file(store / "before", before);
    const std::filesystem::path results = folder / "results.kln", scratch = folder / "kalen1.kln";
    const auto reset = [&] {
        std::filesystem::copy_file(store / "before", results, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(scratch);
    };
    const auto wait_until = [](Program& program, const auto& condition) {
        while (!program.exited() && !condition()) std::this_thread::sleep_for(std::chrono::microseconds(20));
    };
    const auto scratch_full = [&] { return size_or_zero(scratch) >= before.size(); };
    const auto scratch_gone = [&] { return !std::filesystem::exists(scratch); };
    // The first moment results.kln is no longer the file reset() put there.
    ino_t old_inode = 0;
    const auto inode_of = [&] {
        struct stat info {};
        return ::stat(results.c_str(), &info) == 0 ? info.st_ino : 0;
    };
    const auto results_touched = [&] { return inode_of() != old_inode || size_or_zero(results) != before.size(); };

    reset();
    Program first(folder.path(), typed, {});
    wait_until(first, scratch_full);
    const auto full = std::chrono::steady_clock::now();
    wait_until(first, scratch_gone);
    const auto flushing = std::chrono::steady_clock::now() - full;
    const int status = first.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(file_bytes(results), after);

    constexpr int COPYING = 20, FLUSHING = 20, RENAMED = 5;
    int old_seen = 0, new_seen = 0;
    for (int k = 0; k < COPYING + FLUSHING + RENAMED; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        reset();
        old_inode = inode_of();
        Program program(folder.path(), typed, {});
        if (k < COPYING) {
            wait_until(program,
                       [&] { return size_or_zero(scratch) >= before.size() * static_cast<std::size_t>(k) / COPYING; });
        } else if (k < COPYING + FLUSHING) {
            // Written out by the time the size is full, but the new season is not yet in place.
            wait_until(program, scratch_full);
            std::this_thread::sleep_for(flushing * (k - COPYING) / FLUSHING);
        } else {
            wait_until(program, results_touched);
            std::this_thread::sleep_for(std::chrono::microseconds(200) * (k - COPYING - FLUSHING));
        }
        program.kill();
        program.wait();
        const std::string now = file_bytes(results);
        if (now == before) ++old_seen;
        else if (now == after) ++new_seen;
        else ADD_FAILURE() << "results.kln is neither season: " << now.size() << " bytes";
        if (k >= COPYING + FLUSHING) {
            EXPECT_EQ(now, after);
        }
    }
    std::cout << "killed with the old season in place " << old_seen << " times, with the new one " << new_seen
              << " times\n";
    EXPECT_GT(old_seen, 0);
}

}  // namespace
}  // namespace korvel
