// The replay of a logged run into crash states (support/crash_states.h), on hand-made logs.
#include <fcntl.h>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "support/crash_states.h"

namespace korvel::test {
namespace {

using Kind = RecordedCall::Kind;

constexpr long long HERE = AT_FDCWD;

RecordedCall start() {
    RecordedCall call;
    call.kind = Kind::start;
    call.path = "/season";
    return call;
}

RecordedCall open_call(const std::string& path, long long flags, long long fd, std::uint64_t inode,
                       bool directory = false) {
    RecordedCall call;
    call.kind = Kind::open;
    call.dir = HERE;
    call.path = path;
    call.flags = flags;
    call.fd = call.result = fd;
    call.inode = inode;
    call.directory = directory;
    return call;
}

RecordedCall write_call(long long fd, long long offset, const std::string& bytes, Kind kind = Kind::write) {
    RecordedCall call;
    call.kind = kind;
    call.fd = fd;
    call.offset = offset;
    call.bytes = bytes;
    call.result = static_cast<long long>(bytes.size());
    return call;
}

RecordedCall fd_call(Kind kind, long long fd) {
    RecordedCall call;
    call.kind = kind;
    call.fd = fd;
    return call;
}

RecordedCall names_call(Kind kind, const std::string& from, const std::string& to, long long flags = 0,
                        long long from_dir = HERE) {
    RecordedCall call;
    call.kind = kind;
    call.dir = from_dir;
    call.path = from;
    call.to_dir = HERE;
    call.to_path = to;
    call.flags = flags;
    return call;
}

RecordedCall unlink_call(const std::string& path) {
    RecordedCall call;
    call.kind = Kind::unlink;
    call.dir = HERE;
    call.path = path;
    return call;
}

FolderSnapshot season(std::vector<FolderSnapshot::File> files) { return FolderSnapshot{"/season", std::move(files)}; }

// The states after exactly `calls` calls (all of them by default), as their folders.
std::vector<FolderFiles> states_after(const FolderSnapshot& before, const std::vector<RecordedCall>& calls,
                                      std::optional<std::size_t> count = std::nullopt) {
    std::vector<FolderFiles> found;
    for_each_crash_state(before, calls, [&](const CrashState& state) {
        if (state.calls == count.value_or(calls.size())) found.push_back(state.files);
        return true;
    });
    return found;
}

std::vector<FolderFiles> all_states(const FolderSnapshot& before, const std::vector<RecordedCall>& calls) {
    std::vector<FolderFiles> found;
    for_each_crash_state(before, calls, [&](const CrashState& state) {
        found.push_back(state.files);
        return true;
    });
    return found;
}

bool has(const std::vector<FolderFiles>& states, const FolderFiles& wanted) {
    return std::find(states.begin(), states.end(), wanted) != states.end();
}

TEST(PowerLossReplay, ReadsTheRecordersLog) {
    const std::string log = std::string("start 12 7:/season 0:\n") + "open -100 11:results.kln 524288 5 0 77 0 0:\n" +
                            "write 1 -1 3 0 3:a \n\n" + "pwrite 5 4096 2 0 2:xy\n" +
                            "link 5 0: -100 7:new.tmp 4096 0 0 0:\n" +
                            "rename -100 7:new.tmp -100 11:results.kln 0 -1 2 0:\n" + "fsync 5 0 0 0:\n";
    const std::vector<RecordedCall> calls = parse_recording(log);
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[0].path, "/season");
    EXPECT_EQ(calls[1].kind, Kind::open);
    EXPECT_EQ(calls[1].path, "results.kln");
    EXPECT_EQ(calls[1].fd, 5);
    EXPECT_EQ(calls[1].inode, 77u);
    EXPECT_EQ(calls[2].bytes, "a \n");
    EXPECT_EQ(calls[2].offset, -1);
    EXPECT_EQ(calls[3].offset, 4096);
    EXPECT_EQ(calls[3].bytes, "xy");
    EXPECT_EQ(calls[4].dir, 5);
    EXPECT_EQ(calls[4].path, "");
    EXPECT_EQ(calls[4].flags, AT_EMPTY_PATH);
    EXPECT_EQ(calls[5].result, -1);
    EXPECT_EQ(calls[5].error, 2);
    EXPECT_EQ(calls[6].kind, Kind::fsync);
    for (const char* broken :
         {"open -100 11:results.kln", "write 1 -1 3 0 9:abc\n", "chmod 1 2 0 0 0:\n", "fsync x 0 0 0:\n"})
        EXPECT_THROW(parse_recording(broken), std::runtime_error) << broken;
}

// A new file renamed over the old one with no fsync at all: a power loss may keep the new
// name and lose the bytes. With the file and then the folder flushed, after the last call
// only the new file is left.
TEST(PowerLossReplay, ARenameIsDurableOnlyWithTheFileAndTheFolderFlushed) {
    const FolderSnapshot before = season({{"results.kln", 10, "old"}});
    std::vector<RecordedCall> calls = {
        start(), open_call("results.kln.tmp", O_CREAT | O_EXCL | O_WRONLY, 5, 20), write_call(5, 0, "new"),
        names_call(Kind::rename, "results.kln.tmp", "results.kln"), fd_call(Kind::close, 5)};
    const std::vector<FolderFiles> careless = states_after(before, calls);
    EXPECT_EQ(careless.front(), (FolderFiles{{"results.kln", "new"}})) << "a process crash keeps everything";
    EXPECT_TRUE(has(careless, {{"results.kln", ""}}));
    EXPECT_TRUE(has(careless, {{"results.kln", "old"}}));
    EXPECT_TRUE(has(careless, {{"results.kln", "old"}, {"results.kln.tmp", ""}}));
    EXPECT_TRUE(has(careless, {{"results.kln", "old"}, {"results.kln.tmp", "new"}}));

    calls.insert(calls.begin() + 3, fd_call(Kind::fsync, 5));
    calls.push_back(open_call("./.", O_RDONLY | O_DIRECTORY, 6, 1, true));
    const std::vector<FolderFiles> before_folder_sync = states_after(before, calls);
    EXPECT_TRUE(has(before_folder_sync, {{"results.kln", "old"}}));
    EXPECT_FALSE(has(before_folder_sync, {{"results.kln", ""}}));
    calls.push_back(fd_call(Kind::fsync, 6));
    EXPECT_EQ(states_after(before, calls), (std::vector<FolderFiles>{{{"results.kln", "new"}}}));
    for (const FolderFiles& state : all_states(before, calls)) EXPECT_NE(state.at("results.kln"), "");
}

// An fsync of a file makes its bytes durable, not its name.
TEST(PowerLossReplay, AFileFlushedInAFolderNotFlushedMayLoseItsName) {
    const FolderSnapshot before = season({});
    const std::vector<RecordedCall> calls = {start(), open_call("/season/teamlist.lst", O_CREAT | O_WRONLY, 3, 30),
                                             write_call(3, 0, "2\r\n"), fd_call(Kind::fsync, 3)};
    const std::vector<FolderFiles> states = states_after(before, calls);
    EXPECT_EQ(states, (std::vector<FolderFiles>{{{"teamlist.lst", "2\r\n"}}, {}}));
}

// mkresults' way with a backup: an unnamed file, named by linkat, the old backup unlinked,
// the old file linked as the backup and the new one renamed over it. A power loss before
// the folder's fsync may keep any of the four changes and not the others.
TEST(PowerLossReplay, PendingFolderChangesSurviveInAnySubset) {
    const FolderSnapshot before = season({{"r", 10, "season"}, {"r.bak", 11, "older"}});
    std::vector<RecordedCall> calls = {start(),
                                       open_call(".", O_TMPFILE | O_RDWR, 5, 40),
                                       write_call(5, 0, "fresh"),
                                       fd_call(Kind::fsync, 5),
                                       names_call(Kind::link, "/proc/self/fd/5", "r.9.tmp", AT_SYMLINK_FOLLOW),
                                       unlink_call("r.bak"),
                                       names_call(Kind::link, "r", "r.bak"),
                                       names_call(Kind::rename, "r.9.tmp", "r")};
    const std::vector<FolderFiles> states = states_after(before, calls);
    EXPECT_EQ(states.front(), (FolderFiles{{"r", "fresh"}, {"r.bak", "season"}}));
    EXPECT_TRUE(has(states, {{"r", "fresh"}})) << "the rename and the unlink kept, the link lost";
    EXPECT_TRUE(has(states, {{"r", "fresh"}, {"r.bak", "older"}})) << "only the rename kept";
    EXPECT_TRUE(has(states, {{"r", "season"}, {"r.bak", "season"}, {"r.9.tmp", "fresh"}}));
    EXPECT_TRUE(has(states, {{"r", "season"}}));
    std::set<FolderFiles> distinct(states.begin(), states.end());
    EXPECT_EQ(distinct.size(), states.size()) << "each state once";
    // Whether the backup is the season, missing or the older one; whether r is new; and
    // while r is old, whether the temporary name is there.
    EXPECT_EQ(states.size(), 9u);

    // Before the unnamed file has a name, the folder shows nothing of it.
    for (const FolderFiles& state : states_after(before, calls, 3))
        EXPECT_EQ(state, (FolderFiles{{"r", "season"}, {"r.bak", "older"}}));
    calls.push_back(open_call("/season/", O_RDONLY | O_DIRECTORY, 6, 1, true));
    calls.push_back(fd_call(Kind::fdatasync, 6));
    EXPECT_EQ(states_after(before, calls), (std::vector<FolderFiles>{{{"r", "fresh"}, {"r.bak", "season"}}}));
}

// Names of one inode show the same bytes, whichever name they were written through; an
// unnamed file given a name through its descriptor (AT_EMPTY_PATH) is that file.
TEST(PowerLossReplay, HardLinksAreOneFile) {
    const FolderSnapshot before = season({{"a", 10, "old"}, {"twin", 10, "old"}});
    const std::vector<RecordedCall> calls = {start(),
                                             open_call("a", O_WRONLY, 4, 10),
                                             write_call(4, 0, "XY", Kind::pwrite),
                                             names_call(Kind::link, "a", "b"),
                                             open_call("/season", O_TMPFILE | O_WRONLY, 5, 50),
                                             write_call(5, 0, "unnamed"),
                                             names_call(Kind::link, "", "c", AT_EMPTY_PATH, 5)};
    EXPECT_EQ(final_files(before, calls), (FolderFiles{{"a", "XYd"}, {"b", "XYd"}, {"c", "unnamed"}, {"twin", "XYd"}}));
    // A rename from one name of a file to another of the same file does nothing.
    std::vector<RecordedCall> same = calls;
    same.push_back(names_call(Kind::rename, "a", "twin"));
    EXPECT_EQ(final_files(before, same), final_files(before, calls));
    // The same name opened as another inode than the model's: the log and the model disagree.
    std::vector<RecordedCall> wrong = calls;
    wrong.push_back(open_call("b", O_RDONLY, 6, 99));
    EXPECT_THROW(final_files(before, wrong), std::runtime_error);
}

// The last unsynced write torn at each 4096-byte boundary inside it (at most three of
// them: the first, one in the middle, the last), the writes before it whole; and a file
// whose truncation reached the disk without the write after it.
TEST(PowerLossReplay, UnsyncedWritesAreKeptLostTornOrCutAfterTheFirstChanges) {
    const FolderSnapshot before = season({{"f", 10, "old"}});
    const std::vector<RecordedCall> calls = {start(), open_call("f", O_WRONLY | O_TRUNC, 3, 10),
                                             write_call(3, 0, std::string(5000, 'a')),
                                             write_call(3, 5000, std::string(8000, 'b'))};
    std::set<std::string> seen;
    for (const FolderFiles& state : states_after(before, calls)) seen.insert(state.at("f"));
    const std::string whole = std::string(5000, 'a') + std::string(8000, 'b');
    EXPECT_EQ(seen, (std::set<std::string>{"old", whole, "", std::string(5000, 'a'), whole.substr(0, 8192),
                                           whole.substr(0, 12288)}));

    std::set<std::size_t> sizes;
    const std::vector<RecordedCall> big = {start(), open_call("f", O_WRONLY, 3, 10),
                                           write_call(3, 0, std::string(40000, 'c'))};
    for (const FolderFiles& state : states_after(before, big)) sizes.insert(state.at("f").size());
    EXPECT_EQ(sizes, (std::set<std::size_t>{3, 4096, 20480, 36864, 40000}));
}

// Past four pending changes of the folder: every prefix of them, and all of them but one.
TEST(PowerLossReplay, ManyPendingChangesGivePrefixesAndSingleLosses) {
    std::vector<RecordedCall> calls = {start()};
    const std::string names = "abcdef";
    for (std::size_t i = 0; i < names.size(); ++i)
        calls.push_back(open_call(names.substr(i, 1), O_CREAT | O_WRONLY, 3 + static_cast<long long>(i), 60 + i));
    std::set<std::string> kept;
    for (const FolderFiles& state : states_after(season({}), calls)) {
        std::string present;
        for (const auto& entry : state) present += entry.first;
        EXPECT_TRUE(kept.insert(present).second) << present;
    }
    EXPECT_EQ(kept, (std::set<std::string>{"", "a", "ab", "abc", "abcd", "abcde", "abcdef", "bcdef", "acdef", "abdef",
                                           "abcef", "abcdf"}));
}

// Calls outside the season folder are followed for their descriptors only.
TEST(PowerLossReplay, CallsElsewhereAreLeftOut) {
    const FolderSnapshot before = season({{"f", 10, "old"}});
    const std::vector<RecordedCall> calls = {start(),
                                             open_call("/etc/localtime", O_RDONLY, 3, 5),
                                             open_call("/tmp", O_RDONLY | O_DIRECTORY, 4, 6, true),
                                             names_call(Kind::rename, "/tmp/x", "/tmp/y"),
                                             open_call("../season/f", O_WRONLY | O_APPEND, 5, 10),
                                             write_call(5, 0, "+"),
                                             write_call(3, 0, "not here")};
    EXPECT_EQ(final_files(before, calls), (FolderFiles{{"f", "old+"}}));
}

TEST(PowerLossReplay, TellsWhenTextWasShown) {
    const std::vector<RecordedCall> calls = {start(), write_call(1, -1, "Choose"),
                                             open_call("f", O_CREAT | O_WRONLY, 3, 7), write_call(3, 0, "Saved"),
                                             write_call(2, -1, " 1-3\nSaved")};
    EXPECT_EQ(calls_until_shown(calls, "Choose"), 2u);
    EXPECT_EQ(calls_until_shown(calls, "Choose 1-3"), 5u);
    EXPECT_EQ(calls_until_shown(calls, "Saved"), 5u) << "bytes written to a file are not shown";
    EXPECT_EQ(calls_until_shown(calls, "never"), 6u);
    EXPECT_EQ(shown_after(calls, 4), "Choose");
}

}  // namespace
}  // namespace korvel::test
