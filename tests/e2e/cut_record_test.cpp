// Readers meeting another window's append: results.kln's length, seen while that window's
// one write is under way, ends in a cut record. korvel2's listings, korvelweb (its screen
// and its page), korvelcsv and the readers in-process say nothing of it while the writer
// holds the write lock, and read the whole records; a cut record that stays (its writer
// killed in its write) is still warned of.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/results_file.h"
#include "common/season_lock.h"
#include "support/live_program.h"
#include "support/run_program.h"
#include "support/scratch.h"
#include "support/screen.h"
#include "support/windows_fixture.h"

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::contains;
using test::day_of;
using test::game;
using test::LiveProgram;

constexpr const char* STRAY = "stray bytes";
const DayRecord NEW_DAY = day_of(20, 3, {game("Beta", "Gamma", 71, 70)});

// Another window in the middle of its append: a child process that holds the season's
// write lock and has written the first `written` bytes of NEW_DAY. finish() lets it write
// the rest and end; kill() ends it where it is, the cut record left behind.
class HalfWrittenAppend {
public:
    HalfWrittenAppend(const fs::path& results, std::size_t written) {
        int ready[2], go[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            SeasonLock lock(results);
            const WriteLock held(lock);
            const RecordBytes bytes = encode_record(NEW_DAY);
            std::FILE* file = std::fopen(results.c_str(), "ab");
            if (file == nullptr || std::fwrite(bytes.data(), 1, written, file) != written || std::fflush(file) != 0)
                ::_exit(3);
            char byte = 'r';
            if (::write(ready[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(4);
            if (std::fwrite(bytes.data() + written, 1, bytes.size() - written, file) != bytes.size() - written ||
                std::fclose(file) != 0)
                ::_exit(5);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1) throw std::runtime_error("the writer did not start");
        ::close(ready[0]);
    }
    HalfWrittenAppend(const HalfWrittenAppend&) = delete;
    HalfWrittenAppend& operator=(const HalfWrittenAppend&) = delete;
    ~HalfWrittenAppend() { kill(); }

    int finish() {
        const char byte = 'g';
        if (::write(go_, &byte, 1) != 1) return -1;
        return reap();
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        reap();
    }

private:
    int reap() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
        if (go_ >= 0) ::close(go_);
        go_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t pid_ = -1;
    int go_ = -1;
};

// korvel2's list of all results, the games of two teams, and key 1 on the new day's date
// (a table would wait for the lock, to write schedule.tbl).
const std::string LISTINGS = "3\n" + std::string(20, '\n') + "5\n1\n2\n" + std::string(20, '\n') + "1\n20\n3\n\n9\n";

TEST(CutRecords, AnAppendUnderWayIsNotWarnedOfAndACutRecordThatStaysIs) {
    test::Scratch folder;
    test::make_season(folder.path());
    const fs::path results = folder / "results.kln";
    const std::string before = test::read_file(results);
    {
        HalfWrittenAppend writer(results, 3000);
        ASSERT_EQ(fs::file_size(results) % RECORD_SIZE, 3000u);
        const test::ProgramRun listed = test::run_program(KORVEL2_PATH, folder.path(), LISTINGS);
        EXPECT_EQ(listed.exit_code, 0) << listed.out;
        EXPECT_FALSE(contains(listed.out, STRAY)) << listed.out;
        EXPECT_TRUE(contains(listed.out, "Gamma-Alpha")) << "the whole records are read\n" << listed.out;
        // korvelweb and korvelcsv read, then wait for the lock to put their files in place.
        LiveProgram page(KORVELWEB_PATH, folder.path(), LiveProgram::Wiring::pipes);
        LiveProgram csv(KORVELCSV_PATH, folder.path(), LiveProgram::Wiring::pipes);
        csv.type("1\n\n3\n");
        ASSERT_TRUE(page.wait_for("Waiting for another window")) << page.screen();
        ASSERT_TRUE(csv.wait_for("Waiting for another window")) << csv.screen();
        EXPECT_EQ(writer.finish(), 0);
        EXPECT_EQ(page.wait_exit().code, 0) << page.screen();
        EXPECT_EQ(csv.wait_exit().code, 0) << csv.screen();
        EXPECT_FALSE(contains(page.screen(), STRAY)) << page.screen();
        EXPECT_FALSE(contains(csv.screen(), STRAY)) << csv.screen();
        EXPECT_FALSE(contains(test::read_file(folder / "season.html"), STRAY));
        EXPECT_EQ(test::read_file(results), before + test::season_bytes({NEW_DAY}));
    }
    test::write_file(results, before);
    {
        HalfWrittenAppend writer(results, 5000);
        writer.kill();  // killed in its write: the cut record stays, the lock is free
    }
    const test::ProgramRun listed = test::run_program(KORVEL2_PATH, folder.path(), LISTINGS);
    EXPECT_TRUE(contains(listed.out, "Warning: results.kln ends with 5000 stray bytes")) << listed.out;
    const test::ProgramRun page = test::run_program(KORVELWEB_PATH, folder.path(), "");
    EXPECT_TRUE(contains(page.out, "Warning: results.kln ends with 5000 stray bytes")) << page.out;
    EXPECT_TRUE(contains(test::read_file(folder / "season.html"), "5000 stray bytes"));
    const test::ProgramRun csv = test::run_program(KORVELCSV_PATH, folder.path(), "1\ny\n\n3\n");
    EXPECT_TRUE(contains(csv.out, "Warning: results.kln ends with 5000 stray bytes")) << csv.out;
}

// Windows appending day after day while readers open the file over and over, in this
// process and as korvelweb: a reader may see a record half written, but never tells of it.
TEST(CutRecords, ConcurrentAppendsGiveReadersNoFalseWarning) {
    constexpr int WINDOWS = 4, DAYS = 30;
    test::Scratch folder;
    test::make_season(folder.path());
    const fs::path results = folder / "results.kln";
    std::vector<std::unique_ptr<LiveProgram>> windows;
    for (int w = 0; w < WINDOWS; ++w) {
        windows.push_back(std::make_unique<LiveProgram>(KORVEL2_PATH, folder.path(), LiveProgram::Wiring::pipes));
        std::string typed;
        for (int d = 0; d < DAYS; ++d)
            typed.append("2\n" + std::to_string(d % 28 + 1) + "\n" + std::to_string(w + 1) + "\n1\n" +
                         std::to_string(100 + d) + "\n2\n80\nn\ny\n");
        windows.back()->type(typed + "9\n");
    }
    std::atomic<bool> done{false};
    std::atomic<long> opened{0}, seen_cut{0}, warned{0};
    std::thread reader([&] {
        while (!done) {
            ResultsFile file;
            file.open(results);
            ++opened;
            if (file.stray_bytes() != 0) ++seen_cut;
            if (file.lasting_stray_bytes() != 0) ++warned;
        }
    });
    std::vector<std::string> pages;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (bool all = false; !all && std::chrono::steady_clock::now() < deadline;) {
        const test::ProgramRun page = test::run_program(KORVELWEB_PATH, folder.path(), "");
        pages.push_back(page.out + test::read_file(folder / "season.html"));
        all = true;
        for (auto& window : windows) all = contains(window->output(), "Choose 0-9   9") && all;
    }
    done = true;
    reader.join();
    for (auto& window : windows) EXPECT_EQ(window->wait_exit(120).code, 0) << window->screen();
    EXPECT_EQ(warned, 0) << seen_cut << " of " << opened << " opens saw a record being written";
    for (const std::string& page : pages) EXPECT_FALSE(contains(page, STRAY));
    EXPECT_EQ(fs::file_size(results), (test::season_days().size() + std::size_t{WINDOWS} * DAYS) * RECORD_SIZE);
}

}  // namespace
}  // namespace korvel
