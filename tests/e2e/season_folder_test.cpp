// The built programs on season folders that are not plain: a folder without unnamed files
// or hard links (a FAT stick, as a preloaded library makes any folder look), a season file
// reached through a symlink, a snapshot of hard links, a folder shared by its group, a
// limit on the size of a written file, and folders or files this user may not write.
// Whatever comes, no stored day and no backup is lost, and a refusal is told before
// anything is typed for it.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/results_file.h"
#include "common/season_lock.h"
#include "support/live_program.h"
#include "support/run_program.h"
#include "support/screen.h"
#include "support/teams.h"
#include "tools/korvelcsv/season_csv.h"

extern char** environ;

namespace korvel {
namespace {

namespace fs = std::filesystem;
using test::day_of;
using test::game;
using test::ProgramRun;

using test::TEAMS;

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// ---------------------------------------------------------------------------------------
// Starting a program as someone else, with more in its environment or a limit on the size
// of the files it writes. Standard output and error are pipes, which no file size limit
// reaches.

struct Account {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

struct Launch {
    std::vector<std::string> env;  // "NAME=value", in place of any NAME already there
    std::optional<Account> as;
    std::optional<rlim_t> file_size;
    std::optional<mode_t> umask;
};

bool reachable_by(const Account& who, const std::vector<fs::path>& paths);

// The built programs may lie where another user cannot get to them (a checkout under
// /root): such a user runs a copy from a folder of the test run's own, open to all.
class ProgramCopies {
public:
    ProgramCopies() : folder_(fs::temp_directory_path() / ("korvel-programs-" + std::to_string(::getpid()))) {}
    ProgramCopies(const ProgramCopies&) = delete;
    ProgramCopies& operator=(const ProgramCopies&) = delete;
    ~ProgramCopies() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string for_user(const Account& who, const char* program) {
        if (reachable_by(who, {program})) return program;
        fs::create_directories(folder_);
        fs::permissions(folder_, fs::perms(0755));
        const fs::path copy = folder_ / fs::path(program).filename();
        fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
        fs::permissions(copy, fs::perms(0755));
        return copy.string();
    }

private:
    fs::path folder_;
};

ProgramCopies& program_copies() {
    static ProgramCopies copies;
    return copies;
}

ProgramRun launch(const char* built_program, const fs::path& folder, const std::string& typed, const Launch& how = {}) {
    const std::string program_path = how.as ? program_copies().for_user(*how.as, built_program) : built_program;
    const char* program = program_path.c_str();
    test::Scratch io;
    test::write_file(io / "typed", typed);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& extra : how.env)
            if (entry.substr(0, entry.find('=') + 1) == extra.substr(0, extra.find('=') + 1)) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    env.insert(env.end(), how.env.begin(), how.env.end());
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string in = (io / "typed").string(), dir = folder.string();
    char* argv[] = {const_cast<char*>(program), nullptr};
    int out_pipe[2], err_pipe[2];
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        const int in_fd = ::open(in.c_str(), O_RDONLY);
        if (in_fd < 0) ::_exit(126);
        ::dup2(in_fd, 0);
        ::dup2(out_pipe[1], 1);
        ::dup2(err_pipe[1], 2);
        for (int fd : {in_fd, out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) ::close(fd);
        if (how.as) {
            if (::setgroups(how.as->groups.size(), how.as->groups.data()) != 0 || ::setgid(how.as->gid) != 0 ||
                ::setuid(how.as->uid) != 0)
                ::_exit(125);
        }
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        // Whatever the test runner does with these, the program starts as from a shell.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGXFSZ, SIGPIPE, SIGINT, SIGTERM}) ::signal(s, SIG_DFL);
        if (how.umask) ::umask(*how.umask);
        if (how.file_size) {
            const rlimit limit{*how.file_size, *how.file_size};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(124);
        }
        ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    ProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool killed = false;
    for (int open_pipes = 2; open_pipes > 0;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // A closed pipe (-1) is passed over by poll.
        pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
        if (::poll(fds, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
            char buffer[65536];
            const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(fds[i].fd);
                (i == 0 ? out_pipe[0] : err_pipe[0]) = -1;
                --open_pipes;
            }
        }
    }
    for (int fd : {out_pipe[0], err_pipe[0]})
        if (fd >= 0) ::close(fd);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (killed) return run;
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal_number = WTERMSIG(status);
    return run;
}

// Whether `who` can get to each of `paths` (a folder on the way closed to others, such as
// a checkout under /root, keeps the programs from starting as anybody else).
bool reachable_by(const Account& who, const std::vector<fs::path>& paths) {
    std::vector<std::string> names;
    for (const fs::path& path : paths) names.push_back(path.string());
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        if (::setgroups(who.groups.size(), who.groups.data()) != 0 || ::setgid(who.gid) != 0 || ::setuid(who.uid) != 0)
            ::_exit(2);
        for (const std::string& name : names)
            if (::access(name.c_str(), X_OK) != 0) ::_exit(1);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The preloaded library: KORVEL_FAT=1 takes unnamed files and hard links away, `fault`
// makes one call fail.
Launch shimmed(bool fat, const std::string& fault = "none:none:0") {
    Launch how;
    how.env = {std::string("LD_PRELOAD=") + KORVEL_FAULT_SHIM_PATH, "KORVEL_FAULT=" + fault,
               std::string("KORVEL_FAT=") + (fat ? "1" : "0"),
               // A sanitizer runtime would refuse to load behind the preloaded library.
               "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    return how;
}

// The environment of this test process for a scope (for a program in a pseudo-terminal).
class ScopedEnv {
public:
    explicit ScopedEnv(const std::vector<std::string>& entries) {
        for (const std::string& entry : entries) {
            const std::string name = entry.substr(0, entry.find('='));
            ::setenv(name.c_str(), entry.substr(entry.find('=') + 1).c_str(), 1);
            names_.push_back(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        for (const std::string& name : names_) ::unsetenv(name.c_str());
    }

private:
    std::vector<std::string> names_;
};

// ---------------------------------------------------------------------------------------
// Fixtures and checks.

DayRecord added_day(int day, int month, int n) { return day_of(day, month, {game("Alpha", "Beta", 100 + n, 80)}); }
// What korvel2 is typed to add that day.
std::string typed_day(int day, int month, int n) {
    return "2\n" + std::to_string(day) + "\n" + std::to_string(month) + "\n1\n" + std::to_string(100 + n) +
           "\n2\n80\nn\ny\n";
}
// An edit that moves the day `day`.`month` to `new_day`.`month`.
std::string typed_redate(int day, int month, int new_day) {
    const std::string m = std::to_string(month);
    return "6\n" + std::to_string(day) + "\n" + m + "\n1\n" + std::to_string(new_day) + "\n" + m + "\n";
}
// The menu comes again after an empty line, and after a file error's Enter.
std::string then_quit(const std::string& typed) { return typed + "\n9\n"; }

std::vector<DayRecord> first_days() {
    return {sentinel_record(), day_of(12, 3, {game("Alpha", "Beta", 87, 80, "OT")})};
}
std::string bytes_of(const std::vector<DayRecord>& days) { return test::season_bytes(days); }

void make_season(const fs::path& folder) {
    test::write_results(folder / "results.kln", first_days());
    test::write_team_list(folder / "teamlist.lst", TEAMS);
}

// A file's bytes; one that is not there reads as "(no file)", so that a lost backup fails
// its check instead of the whole table.
std::string contents(const fs::path& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return "(no file)";
    return test::read_file(path);
}

struct stat status_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info;
}
mode_t mode_of(const fs::path& path) { return status_of(path).st_mode & 07777; }

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

void expect_no_temporaries(const fs::path& folder, const std::string& what) {
    for (const std::string& name : names_in(folder)) {
        EXPECT_FALSE(name.ends_with(".tmp")) << what << ": left " << name;
        EXPECT_NE(name, "kalen1.kln") << what;
    }
}

// Ended by itself, with the code and no sanitizer report.
void expect_ended(const ProgramRun& run, int code, const std::string& what) {
    EXPECT_EQ(run.signal_number, 0) << what << ": killed by signal " << run.signal_number << "\n" << run.out;
    EXPECT_EQ(run.exit_code, code) << what << "\n" << run.out << run.err;
    EXPECT_FALSE(contains(run.err, "Sanitizer") || contains(run.err, "runtime error")) << what << "\n" << run.err;
}

const std::string SENTINEL_SEASON = test::season_bytes({sentinel_record()});

// ---------------------------------------------------------------------------------------
// A folder with no unnamed files and no hard links.

// mkresults and mkteams, each run twice: the backup is a copy of the file each run
// replaced (not a second name of it), with its mode, and nothing is left beside it.
TEST(SeasonFolderFat, TwoRunsOfEachKeepTheReplacedFileAsACopy) {
    struct Case {
        const char* program;
        const char* file;
        std::string first_typed, first_bytes;
        std::string between;  // what the file holds before the second run
        std::string second_typed, second_bytes;
    };
    const std::string day_added = bytes_of({sentinel_record(), added_day(5, 11, 1)});
    for (const Case& c : {
             Case{MKRESULTS_PATH, "results.kln", "\n", SENTINEL_SEASON, day_added, "\n", SENTINEL_SEASON},
             Case{MKTEAMS_PATH, "teamlist.lst", "2\nNorth\nSouth\n", "2\r\nNorth\r\nSouth\r\n",
                  "2\r\nNorth\r\nEast\r\n", "1\nWest\n", "1\r\nWest\r\n"},
         }) {
        SCOPED_TRACE(c.file);
        test::Scratch folder;
        make_season(folder.path());
        const fs::path file = folder / c.file, backup = folder.path() / (std::string(c.file) + ".bak");
        test::write_file(backup, "an older backup");
        ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
        const auto run_once = [&](const std::string& typed, const std::string& expected, mode_t mode,
                                  const std::string& what) {
            SCOPED_TRACE(what);
            const std::string before = contents(file);
            const ino_t old_inode = status_of(file).st_ino;
            const ProgramRun run = launch(c.program, folder.path(), typed, shimmed(true));
            expect_ended(run, 0, what);
            EXPECT_TRUE(contains(run.err, "fat: O_TMPFILE") && contains(run.err, "fat: link"))
                << "the folder refused both: " << run.err;
            EXPECT_FALSE(contains(run.out, "Cannot")) << run.out;
            EXPECT_FALSE(contains(run.out, "kept as")) << "the backup is beside the name typed";
            EXPECT_EQ(contents(file), expected);
            EXPECT_EQ(mode_of(file), mode);
            EXPECT_EQ(contents(backup), before);
            EXPECT_EQ(mode_of(backup), mode);
            EXPECT_NE(status_of(backup).st_ino, old_inode) << "a copy, where there are no hard links";
            EXPECT_EQ(status_of(backup).st_nlink, 1u);
            expect_no_temporaries(folder.path(), what);
        };
        run_once(c.first_typed, c.first_bytes, 0640, "first run");
        test::write_file(file, c.between);
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        run_once(c.second_typed, c.second_bytes, 0600, "second run");
    }
}

// Adding a day appends in place; an edit writes its new results.kln under a name of its
// own and renames it in.
TEST(SeasonFolderFat, AnAddAndAnEditWork) {
    test::Scratch folder;
    make_season(folder.path());
    const ProgramRun add = launch(KORVEL2_PATH, folder.path(), then_quit(typed_day(5, 11, 1)), shimmed(true));
    expect_ended(add, 0, "add");
    EXPECT_FALSE(contains(add.out, "Cannot")) << add.out;
    std::vector<DayRecord> days = first_days();
    days.push_back(added_day(5, 11, 1));
    EXPECT_EQ(contents(folder / "results.kln"), bytes_of(days));

    const ProgramRun edit = launch(KORVEL2_PATH, folder.path(), then_quit(typed_redate(5, 11, 6)), shimmed(true));
    expect_ended(edit, 0, "edit");
    EXPECT_TRUE(contains(edit.err, "fat: O_TMPFILE")) << edit.err;
    EXPECT_FALSE(contains(edit.out, "Cannot")) << edit.out;
    days.back().day = 6;
    EXPECT_EQ(contents(folder / "results.kln"), bytes_of(days));
    expect_no_temporaries(folder.path(), "edit");
}

// ---------------------------------------------------------------------------------------
// The old backup is never lost: every failing step of keeping the new one, on a folder
// with hard links and on one without, leaves results.kln as it was and a whole
// results.kln.bak (the older backup, or once the new backup has its name, the very
// file still in place).

TEST(SeasonFolderBackup, AFailingStepLeavesTheOldFileAndAWholeBackup) {
    struct Case {
        bool fat;
        const char* program;
        const char* file;
        const char* fault;
        const char* message;
        bool backup_renamed;  // the fault comes after the new backup took the name
    };
    for (const Case& c : {
             Case{true, MKRESULTS_PATH, "results.kln", "open:results.kln.bak.*.tmp:1",
                  "Cannot create results.kln.bak: No space left on device.", false},
             Case{true, MKRESULTS_PATH, "results.kln", "write:results.kln.bak.*.tmp:1",
                  "Cannot write results.kln.bak: No space left on device.", false},
             Case{true, MKRESULTS_PATH, "results.kln", "fsync:results.kln.bak.*.tmp:1",
                  "Cannot write results.kln.bak: Input/output error.", false},
             Case{true, MKRESULTS_PATH, "results.kln", "rename:results.kln.bak:1",
                  "Cannot replace results.kln.bak: Input/output error.", false},
             Case{true, MKRESULTS_PATH, "results.kln", "fsync:.:1",
                  "Cannot replace results.kln.bak: Input/output error.", true},
             Case{true, MKRESULTS_PATH, "results.kln", "rename:results.kln:1",
                  "Cannot replace results.kln: Input/output error.", true},
             Case{false, MKRESULTS_PATH, "results.kln", "rename:results.kln.bak:1",
                  "Cannot replace results.kln.bak: Input/output error.", false},
             // The first fsync on "." is the new file's, made unnamed in the folder.
             Case{false, MKRESULTS_PATH, "results.kln", "fsync:.:2",
                  "Cannot replace results.kln.bak: Input/output error.", true},
             Case{false, MKRESULTS_PATH, "results.kln", "rename:results.kln:1",
                  "Cannot replace results.kln: Input/output error.", true},
             Case{true, MKTEAMS_PATH, "teamlist.lst", "write:teamlist.lst.bak.*.tmp:1",
                  "Cannot write teamlist.lst.bak: No space left on device.", false},
             Case{false, MKTEAMS_PATH, "teamlist.lst", "rename:teamlist.lst.bak:1",
                  "Cannot replace teamlist.lst.bak: Input/output error.", false},
         }) {
        const std::string what = std::string(c.fault) + (c.fat ? " fat" : "");
        SCOPED_TRACE(what);
        test::Scratch folder;
        make_season(folder.path());
        const fs::path file = folder / c.file, backup = folder.path() / (std::string(c.file) + ".bak");
        test::write_file(backup, "the older backup");
        ASSERT_EQ(::chmod(backup.c_str(), 0604), 0);
        const std::string before = contents(file);
        const ProgramRun run =
            launch(c.program, folder.path(), c.file == std::string("results.kln") ? "\n" : "1\nNew\n",
                   shimmed(c.fat, c.fault));
        expect_ended(run, 1, what);
        EXPECT_TRUE(contains(run.err, "fault: ")) << "the fault fired: " << run.err;
        EXPECT_TRUE(contains(run.out, c.message)) << run.out;
        EXPECT_EQ(contents(file), before) << "the file stays as it was";
        const std::string kept = contents(backup);
        if (c.backup_renamed) {
            EXPECT_EQ(kept, before) << "the new backup is the file still in place";
        } else {
            EXPECT_EQ(kept, "the older backup");
            EXPECT_EQ(mode_of(backup), 0604u);
        }
        expect_no_temporaries(folder.path(), what);
    }
}

// On the screen, the refusal is a red line.
TEST(SeasonFolderBackup, TheRefusalIsRedOnTheScreen) {
    test::Scratch folder;
    make_season(folder.path());
    test::write_file(folder / "results.kln.bak", "the older backup");
    const std::string before = contents(folder / "results.kln");
    std::optional<test::LiveProgram> program;
    {
        const ScopedEnv env(shimmed(true, "write:results.kln.bak.*.tmp:1").env);
        program.emplace(MKRESULTS_PATH, folder.path());
    }
    ASSERT_TRUE(program->wait_for("Press any key"));
    program->type("\n");
    const test::ExitStatus status = program->wait_exit();
    EXPECT_TRUE(status.finished && status.code == 1) << program->screen();
    const test::Screen screen{program->output()};
    const std::string message = "Cannot write results.kln.bak: No space left on device.";
    ASSERT_TRUE(contains(screen.text(), message)) << screen.text();
    EXPECT_EQ(screen.colour_at(message), Colour::red) << screen.coloured();
    EXPECT_EQ(contents(folder / "results.kln"), before);
    EXPECT_EQ(contents(folder / "results.kln.bak"), "the older backup");
}

// ---------------------------------------------------------------------------------------
// A season file reached through a symlink: the backup is kept beside the file the link
// leads to, the program says where, and the README's mv there brings the season back.

TEST(SeasonFolderLinks, TheBackupIsBesideTheLinkedFileAndTheProgramSaysWhere) {
    enum class Link { other_folder, same_folder, absolute };
    struct Case {
        const char* program;
        const char* file;
        const char* typed;
        const char* stored_as;  // the real file's name
        Link link;
    };
    for (const Case& c : {
             Case{MKRESULTS_PATH, "results.kln", "\n", "2026.kln", Link::other_folder},
             Case{MKRESULTS_PATH, "results.kln", "\n", "2026.kln", Link::same_folder},
             Case{MKRESULTS_PATH, "results.kln", "\n", "2026.kln", Link::absolute},
             Case{MKTEAMS_PATH, "teamlist.lst", "1\nNew\n", "2026.lst", Link::other_folder},
         }) {
        SCOPED_TRACE(std::string(c.file) + " link " + std::to_string(static_cast<int>(c.link)));
        test::Scratch scratch;
        const fs::path season = scratch / "season", store = scratch / "store";
        fs::create_directories(season);
        fs::create_directories(store);
        make_season(season);
        const fs::path real_folder = c.link == Link::same_folder ? season : store;
        fs::rename(season / c.file, real_folder / c.stored_as);
        std::string target;
        switch (c.link) {
            case Link::other_folder: target = std::string("../store/") + c.stored_as; break;
            case Link::same_folder: target = c.stored_as; break;
            case Link::absolute: target = (store / c.stored_as).string(); break;
        }
        fs::create_symlink(target, season / c.file);
        const std::string old = contents(real_folder / c.stored_as);

        const ProgramRun run = launch(c.program, season, c.typed);
        expect_ended(run, 0, c.file);
        EXPECT_TRUE(contains(run.out, std::string("\nThe ") + c.file + " it replaced is kept as " + target + ".bak\n"))
            << run.out;
        EXPECT_TRUE(fs::is_symlink(season / c.file)) << "the link stays";
        EXPECT_NE(contents(season / c.file), old);
        EXPECT_EQ(contents(real_folder / (std::string(c.stored_as) + ".bak")), old);
        EXPECT_FALSE(fs::exists(season / (std::string(c.file) + ".bak"))) << "no backup beside the link";
        expect_no_temporaries(season, "season");
        expect_no_temporaries(store, "store");

        // Getting it back as the README says, with the name the program told.
        const ProgramRun mv = test::run_program("/bin/mv", season, "", {target + ".bak", target});
        ASSERT_EQ(mv.exit_code, 0) << mv.err;
        EXPECT_EQ(contents(season / c.file), old) << "the season is back through the link";
        EXPECT_TRUE(fs::is_symlink(season / c.file));
    }
}

// Where the backup is beside the name typed, the screens are what they always were: the
// same whether or not a file was replaced, and nothing about a backup.
TEST(SeasonFolderLinks, APlainFolderShowsNothingMore) {
    struct Case {
        const char* program;
        const char* typed;
        const char* screen;
    };
    for (const Case& c : {
             Case{MKRESULTS_PATH, "\n",
                  "KORVEL 2\nWeb site: none yet, read README.md that came with the program\n"
                  "Program for making new results file\nPress any key\n\n"},
             Case{MKTEAMS_PATH, "1\nNew\n",
                  "      Program for making teamlists!\nEnter number of teams: 1\nEnter name of team N 1\nNew\n"},
         }) {
        SCOPED_TRACE(c.program);
        test::Scratch folder;
        const ProgramRun first = launch(c.program, folder.path(), c.typed);
        expect_ended(first, 0, "first");
        EXPECT_EQ(first.out, c.screen);
        const ProgramRun second = launch(c.program, folder.path(), c.typed);
        expect_ended(second, 0, "second, keeping a backup");
        EXPECT_EQ(second.out, c.screen);
        EXPECT_EQ(names_in(folder.path()).size(), 3u) << "the file, its backup and the lock";
    }
}

// ---------------------------------------------------------------------------------------
// A snapshot made of hard links (cp -al season snapshot): whatever writes the season
// replaces its results.kln, and the snapshot keeps its bytes.

TEST(SeasonFolderLinks, AHardLinkedSnapshotKeepsItsBytes) {
    struct Case {
        const char* what;
        const char* program;
        std::string typed;
        std::vector<DayRecord> after;
    };
    std::vector<DayRecord> added = first_days(), imported = first_days(), edited = first_days();
    added.push_back(added_day(5, 11, 1));
    imported.push_back(day_of(5, 11, {game("Alpha", "Gamma", 3, 2)}));
    edited[1].day = 13;
    for (const Case& c : {
             Case{"add", KORVEL2_PATH, then_quit(typed_day(5, 11, 1)), added},
             Case{"import", KORVELCSV_PATH, "2\n\n3\n", imported},
             Case{"edit", KORVEL2_PATH, then_quit(typed_redate(12, 3, 13)), edited},
         }) {
        SCOPED_TRACE(c.what);
        test::Scratch scratch;
        const fs::path season = scratch / "season", snapshot = scratch / "snapshot";
        fs::create_directories(season);
        fs::create_directories(snapshot);
        make_season(season);
        test::write_file(season / "results.csv", season_csv_header() + "1,5,11,1,Alpha,Gamma,3,2,,1\r\n");
        ASSERT_EQ(::chmod((season / "results.kln").c_str(), 0640), 0);
        for (const char* name : {"results.kln", "teamlist.lst"}) fs::create_hard_link(season / name, snapshot / name);
        const std::string before = contents(snapshot / "results.kln");

        const ProgramRun run = launch(c.program, season, c.typed);
        expect_ended(run, 0, c.what);
        EXPECT_FALSE(contains(run.out, "Cannot")) << run.out;
        EXPECT_EQ(contents(snapshot / "results.kln"), before) << "the snapshot keeps its bytes";
        EXPECT_EQ(contents(season / "results.kln"), bytes_of(c.after)) << "the season has the change";
        EXPECT_EQ(status_of(snapshot / "results.kln").st_nlink, 1u);
        EXPECT_EQ(mode_of(season / "results.kln"), 0640u);
        expect_no_temporaries(season, c.what);
    }
}

// ---------------------------------------------------------------------------------------
// A season folder shared through its group, with the setgid bit and without: every member
// of the group takes the lock, adds, edits and makes a table, whatever its umask.

constexpr gid_t SHARED_GROUP = 4321;
const Account FIRST_MEMBER{1001, 1001, {SHARED_GROUP, 1001}};
const Account SECOND_MEMBER{1002, 1002, {SHARED_GROUP, 1002}};

Launch as_member(const Account& who) {
    Launch how;
    how.as = who;
    how.umask = 077;
    return how;
}

TEST(SeasonFolderShared, EveryMemberOfTheFoldersGroupWritesTheSeason) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the programs as two members of one group";
    for (const mode_t folder_mode : {mode_t{0775}, mode_t{02775}}) {
        SCOPED_TRACE(std::to_string(folder_mode));
        test::Scratch scratch;
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        for (const Account& member : {FIRST_MEMBER, SECOND_MEMBER})
            if (!reachable_by(member, {scratch.path()}))
                GTEST_SKIP() << scratch.path() << " is out of reach of user " << member.uid;
        const fs::path season = scratch / "season";
        fs::create_directories(season);
        make_season(season);
        ASSERT_EQ(::chown(season.c_str(), 0, SHARED_GROUP), 0);
        ASSERT_EQ(::chmod(season.c_str(), folder_mode), 0);
        for (const char* name : {"results.kln", "teamlist.lst"}) {
            ASSERT_EQ(::chown((season / name).c_str(), 0, SHARED_GROUP), 0);
            ASSERT_EQ(::chmod((season / name).c_str(), 0664), 0);
        }
        std::vector<DayRecord> days = first_days();

        const ProgramRun first = launch(KORVEL2_PATH, season, then_quit(typed_day(5, 11, 1)), as_member(FIRST_MEMBER));
        expect_ended(first, 0, "first member adds");
        EXPECT_FALSE(contains(first.out, "Cannot")) << first.out;
        days.push_back(added_day(5, 11, 1));
        const struct stat lock = status_of(season / SEASON_LOCK_NAME);
        EXPECT_EQ(lock.st_uid, FIRST_MEMBER.uid);
        EXPECT_EQ(lock.st_gid, SHARED_GROUP) << "the folder's group";
        EXPECT_NE(lock.st_mode & S_IWGRP, 0u) << std::oct << lock.st_mode;

        const std::string typed = typed_day(6, 11, 2) + typed_redate(5, 11, 7) + "8\n1\n2\n\n\n";
        const ProgramRun second = launch(KORVEL2_PATH, season, then_quit(typed), as_member(SECOND_MEMBER));
        expect_ended(second, 0, "second member adds, edits and makes a table");
        EXPECT_FALSE(contains(second.out, "Permission denied") || contains(second.out, "Cannot")) << second.out;
        EXPECT_TRUE(contains(second.out, "-----NHL-----")) << second.out;
        days.push_back(added_day(6, 11, 2));
        days[2].day = 7;
        EXPECT_EQ(contents(season / "results.kln"), bytes_of(days));
        EXPECT_TRUE(fs::exists(season / "schedule.tbl"));
        const struct stat replaced = status_of(season / "results.kln");
        EXPECT_EQ(replaced.st_gid, SHARED_GROUP);
        EXPECT_EQ(replaced.st_mode & 07777, 0664u);

        // The season the second member replaced is the first member's still.
        const ProgramRun again = launch(KORVEL2_PATH, season, then_quit(typed_day(8, 11, 3)), as_member(FIRST_MEMBER));
        expect_ended(again, 0, "first member adds again");
        EXPECT_FALSE(contains(again.out, "Cannot")) << again.out;
        days.push_back(added_day(8, 11, 3));
        EXPECT_EQ(contents(season / "results.kln"), bytes_of(days));
        expect_no_temporaries(season, "shared");
    }
}

// ---------------------------------------------------------------------------------------
// No write through another member's link. In a shared season folder the second member
// plants links at the files the programs write, each to a file of the first member's own
// outside the season (schedule.tbl -> ~first/.bashrc); whatever the first member runs
// refuses with one line naming the link and its owner, and the file the link points at
// keeps its bytes. A member's own links, and the folder owner's (the season kept in a
// store), are followed for every member.

// What the refusal names the link's owner by: the system's name for the number, if any.
std::string user_text(uid_t uid) {
    const struct passwd* entry = ::getpwuid(uid);
    return entry != nullptr ? std::string("user ") + entry->pw_name : "user " + std::to_string(uid);
}

// A shared season folder of the first member's, and a folder of the first member's own.
struct SharedSeason {
    explicit SharedSeason(const test::Scratch& scratch) : season(scratch / "season"), home(scratch / "home") {
        for (const fs::path& folder : {season, home}) fs::create_directories(folder);
        make_season(season);
        EXPECT_EQ(::chown(season.c_str(), FIRST_MEMBER.uid, SHARED_GROUP), 0);
        EXPECT_EQ(::chmod(season.c_str(), 02775), 0);
        EXPECT_EQ(::chown(home.c_str(), FIRST_MEMBER.uid, FIRST_MEMBER.gid), 0);
        for (const char* name : {"results.kln", "teamlist.lst"}) {
            EXPECT_EQ(::chown((season / name).c_str(), FIRST_MEMBER.uid, SHARED_GROUP), 0);
            EXPECT_EQ(::chmod((season / name).c_str(), 0664), 0);
        }
    }
    // A link at `name` in the season, made by `who`, to `target`.
    void link(const char* name, const fs::path& target, const Account& who) const {
        std::error_code gone;
        fs::remove(season / name, gone);
        fs::create_symlink(target, season / name);
        EXPECT_EQ(::lchown((season / name).c_str(), who.uid, who.gid), 0);
    }
    // A file of the first member's own, outside the season.
    fs::path own_file(const std::string& name, const std::string& bytes) const {
        test::write_file(home / name, bytes);
        EXPECT_EQ(::chown((home / name).c_str(), FIRST_MEMBER.uid, FIRST_MEMBER.gid), 0);
        return home / name;
    }
    fs::path season;
    fs::path home;
};

TEST(SeasonFolderShared, NoProgramWritesThroughAnotherMembersLink) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the programs as two members of one group";
    struct Case {
        const char* program;
        const char* file;
        std::string typed;
        int exit_code;
    };
    for (const Case& c : {
             Case{KORVEL2_PATH, "schedule.tbl", then_quit("8\n1\n2\n\n\n"), 0},
             Case{KORVELWEB_PATH, "season.html", "", 1},
             Case{KORVELCSV_PATH, "results.csv", "1\ny\n\n3\n", 0},
             Case{KORVEL2_PATH, "kalen1.kln", then_quit("6\n12\n3\n"), 0},
             Case{KORVEL2_PATH, "results.kln", then_quit("2\n"), 0},  // refused before the date
             Case{MKRESULTS_PATH, "results.kln", "\n", 1},
             Case{MKTEAMS_PATH, "teamlist.lst", "1\nNew\n", 1},
         }) {
        const std::string what = std::string(fs::path(c.program).filename()) + " " + c.file;
        SCOPED_TRACE(what);
        test::Scratch scratch;
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        if (!reachable_by(FIRST_MEMBER, {scratch.path()})) GTEST_SKIP() << scratch.path() << " is out of reach";
        const SharedSeason shared(scratch);
        // The season file's own bytes, so that only the link stands in the way.
        const std::string season_file =
            fs::exists(shared.season / c.file) ? contents(shared.season / c.file) : "mine\n";
        const fs::path target = shared.own_file(".bashrc", season_file);
        shared.link(c.file, target, SECOND_MEMBER);

        const ProgramRun run = launch(c.program, shared.season, c.typed, as_member(FIRST_MEMBER));
        expect_ended(run, c.exit_code, what);
        EXPECT_TRUE(contains(run.out, std::string("Cannot write ") + c.file + ": the link " + c.file + " belongs to " +
                                          user_text(SECOND_MEMBER.uid) +
                                          ", not to you or the folder's owner, in a folder others may write.\n"))
            << run.out;
        EXPECT_EQ(contents(target), season_file) << "the file the link points at keeps its bytes";
        EXPECT_TRUE(fs::is_symlink(shared.season / c.file));
        for (const std::string& name : names_in(shared.home)) EXPECT_EQ(name, ".bashrc") << "nothing made beside it";
    }
}

TEST(SeasonFolderShared, TheOwnersLinksAndEachMembersOwnAreFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to run the programs as two members of one group";
    test::Scratch scratch;
    ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
    for (const Account& member : {FIRST_MEMBER, SECOND_MEMBER})
        if (!reachable_by(member, {scratch.path()})) GTEST_SKIP() << scratch.path() << " is out of reach";
    const SharedSeason shared(scratch);
    // The folder's owner keeps the season in a store of the group's, behind two links.
    const fs::path store = scratch / "store";
    fs::create_directories(store);
    ASSERT_EQ(::chown(store.c_str(), FIRST_MEMBER.uid, SHARED_GROUP), 0);
    ASSERT_EQ(::chmod(store.c_str(), 02775), 0);
    for (const char* name : {"results.kln", "teamlist.lst"}) {
        fs::rename(shared.season / name, store / name);
        shared.link(name, fs::path("..") / "store" / name, FIRST_MEMBER);
    }
    // The second member's own table goes to a file of his, through his link.
    const fs::path his = scratch / "his";
    fs::create_directories(his);
    ASSERT_EQ(::chown(his.c_str(), SECOND_MEMBER.uid, SECOND_MEMBER.gid), 0);
    shared.link("schedule.tbl", his / "table.txt", SECOND_MEMBER);

    const ProgramRun second =
        launch(KORVEL2_PATH, shared.season, then_quit(typed_day(5, 11, 1) + "8\n1\n2\n\n\n"), as_member(SECOND_MEMBER));
    expect_ended(second, 0, "second member adds and makes a table");
    EXPECT_FALSE(contains(second.out, "Cannot")) << second.out;
    std::vector<DayRecord> days = first_days();
    days.push_back(added_day(5, 11, 1));
    EXPECT_EQ(contents(store / "results.kln"), bytes_of(days));
    EXPECT_TRUE(contents(his / "table.txt").starts_with("Alpha")) << contents(his / "table.txt");
    EXPECT_TRUE(fs::is_symlink(shared.season / "results.kln"));
    EXPECT_TRUE(fs::exists(store / SEASON_LOCK_NAME)) << "the lock lies beside the real results.kln";
    // The first member's table does not go through the second member's link.
    const ProgramRun first = launch(KORVEL2_PATH, shared.season, then_quit("8\n1\n2\n\n\n"), as_member(FIRST_MEMBER));
    EXPECT_TRUE(contains(first.out, "Cannot write schedule.tbl: the link schedule.tbl belongs to")) << first.out;
}

// ---------------------------------------------------------------------------------------
// A limit on the size of written files (ulimit -f): a write past it fails as on a full
// disk, and the program goes on as it does then.

TEST(SeasonFolderLimits, AWritePastTheFileSizeLimitIsAFileError) {
    struct Case {
        const char* what;
        const char* program;
        std::string typed;
        rlim_t limit;
        int exit_code;
    };
    const std::string season = bytes_of(first_days());
    for (const Case& c : {
             // The record is written in part, then refused; it must not stay in part.
             Case{"add", KORVEL2_PATH, then_quit(typed_day(5, 11, 1)), season.size() + RECORD_SIZE - 1, 0},
             Case{"edit", KORVEL2_PATH, then_quit(typed_redate(12, 3, 13)), season.size() - 1, 0},
             Case{"mkresults", MKRESULTS_PATH, "\n", RECORD_SIZE - 1, 1},
         }) {
        SCOPED_TRACE(c.what);
        test::Scratch folder;
        make_season(folder.path());
        test::write_file(folder / "results.kln.bak", "the older backup");
        Launch how;
        how.file_size = c.limit;
        const ProgramRun run = launch(c.program, folder.path(), c.typed, how);
        expect_ended(run, c.exit_code, c.what);
        EXPECT_TRUE(contains(run.out, "Cannot write results.kln: File too large.")) << run.out;
        EXPECT_EQ(contents(folder / "results.kln"), season) << "exactly as before";
        EXPECT_EQ(contents(folder / "results.kln.bak"), "the older backup");
        expect_no_temporaries(folder.path(), c.what);
    }
}

// ---------------------------------------------------------------------------------------
// A season this user may not write: adding is refused right after the date, before any
// game is typed; mkresults and mkteams refuse with the reason and change nothing.

// Not root where the test runs as root, so that modes count.
std::optional<Account> plain_user() {
    if (::geteuid() != 0) return std::nullopt;
    return FIRST_MEMBER;
}
Launch as_plain_user() {
    Launch how;
    how.as = plain_user();
    return how;
}
// Skips the test where the programs cannot start as that user.
#define REQUIRE_REACHABLE(program, folder)                                                        \
    if (const std::optional<Account> user = plain_user(); user && !reachable_by(*user, {folder})) \
    GTEST_SKIP() << (folder) << " is out of reach of user " << user->uid << " (for " << (program) << ")"

void give_to_plain_user(const fs::path& path) {
    if (const std::optional<Account> user = plain_user()) {
        ASSERT_EQ(::lchown(path.c_str(), user->uid, user->gid), 0);
    }
}

TEST(SeasonFolderRefusals, AddingIsRefusedRightAfterTheDate) {
    enum class Setup { read_only_file, read_only_folder_linked_file, fifo };
    struct Case {
        Setup setup;
        const char* message;
    };
    for (const Case& c : {
             Case{Setup::read_only_file, "Cannot write results.kln: Permission denied."},
             // A file with another name is replaced, which its folder must allow.
             Case{Setup::read_only_folder_linked_file,
                  "Cannot replace results.kln: its folder cannot be written (Permission denied)."},
             Case{Setup::fifo, "Cannot open results.kln: it is not a regular file."},
         }) {
        SCOPED_TRACE(c.message);
        test::Scratch scratch;
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        REQUIRE_REACHABLE(KORVEL2_PATH, scratch.path());
        const fs::path season = scratch / "season";
        fs::create_directories(season);
        make_season(season);
        test::write_file(season / SEASON_LOCK_NAME, "");
        for (const char* name : {"", "results.kln", "teamlist.lst", SEASON_LOCK_NAME})
            give_to_plain_user(season / name);
        switch (c.setup) {
            case Setup::read_only_file: ASSERT_EQ(::chmod((season / "results.kln").c_str(), 0444), 0); break;
            case Setup::read_only_folder_linked_file:
                fs::create_directories(scratch / "snapshot");
                fs::create_hard_link(season / "results.kln", scratch / "snapshot" / "results.kln");
                ASSERT_EQ(::chmod((season / "results.kln").c_str(), 0666), 0);
                ASSERT_EQ(::chmod(season.c_str(), 0555), 0);
                break;
            case Setup::fifo:
                fs::remove(season / "results.kln");
                ASSERT_EQ(::mkfifo((season / "results.kln").c_str(), 0644), 0);
                give_to_plain_user(season / "results.kln");
                break;
        }
        const std::string before = c.setup == Setup::fifo ? "" : contents(season / "results.kln");
        const ProgramRun run = launch(KORVEL2_PATH, season, then_quit("2\n12\n3\n"), as_plain_user());
        expect_ended(run, 0, c.message);
        EXPECT_TRUE(contains(run.out, std::string("Enter month: 3\n") + c.message + "\n")) << run.out;
        EXPECT_FALSE(contains(run.out, "Choose home team")) << "told before a game is asked for";
        if (c.setup != Setup::fifo) {
            EXPECT_EQ(contents(season / "results.kln"), before);
        }
        ASSERT_EQ(::chmod(season.c_str(), 0755), 0);
    }
}

TEST(SeasonFolderRefusals, AFolderThatCannotBeWrittenKeepsItsFiles) {
    struct Case {
        const char* program;
        const char* file;
        const char* typed;
    };
    for (const Case& c : {
             Case{MKRESULTS_PATH, "results.kln", "\n"},
             Case{MKTEAMS_PATH, "teamlist.lst", "1\nNew\n"},
         }) {
        SCOPED_TRACE(c.file);
        test::Scratch scratch;
        ASSERT_EQ(::chmod(scratch.path().c_str(), 0755), 0);
        REQUIRE_REACHABLE(c.program, scratch.path());
        const fs::path season = scratch / "season";
        fs::create_directories(season);
        make_season(season);
        for (const char* name : {"", "results.kln", "teamlist.lst"}) give_to_plain_user(season / name);
        for (const char* name : {"results.kln", "teamlist.lst"}) ASSERT_EQ(::chmod((season / name).c_str(), 0666), 0);
        ASSERT_EQ(::chmod(season.c_str(), 0555), 0);
        const std::set<std::string> names = names_in(season);
        const std::string before = contents(season / c.file);
        const ProgramRun run = launch(c.program, season, c.typed, as_plain_user());
        ASSERT_EQ(::chmod(season.c_str(), 0755), 0);
        expect_ended(run, 1, c.file);
        EXPECT_TRUE(contains(
            run.out, std::string("Cannot replace ") + c.file + ": its folder cannot be written (Permission denied).\n"))
            << run.out;
        EXPECT_EQ(contents(season / c.file), before);
        EXPECT_EQ(names_in(season), names) << "nothing made, nothing kept";
    }
}

}  // namespace
}  // namespace korvel
