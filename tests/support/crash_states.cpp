/*
 * Replays a recorded list of system calls on a model of one folder and works out which files a
 * crash could leave after any number of those calls. The log text becomes a list of calls, a
 * snapshot of the folder gives the starting state, and the model applies the calls in order. The
 * model keeps what is synced apart from what is still pending, for file bytes and for folder
 * entries separately, since a sync of a file does not save its name. From the pending parts it
 * builds the states that a dead process or a power loss could leave. A log or a call that does not
 * fit the model throws, so a wrong replay does not pass as a result.
 */
#include "support/crash_states.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>

namespace korvel::test {

namespace {

using Kind = RecordedCall::Kind;
namespace fs = std::filesystem;

constexpr std::uint64_t PAGE = 4096;
// Up to this many unsynced name changes every combination is tried, at most 16; above it
// name_subsets takes a selection that grows linearly.
constexpr std::size_t ALL_SUBSETS_UP_TO = 4;
constexpr const char* PROC_FD = "/proc/self/fd/";

// ---- the log ----

class LogReader {
public:
    // The reader keeps a view and not a copy, so the log's bytes must outlive it. A record is a
    // tag, then fields with one space before each, then a newline; a string is its length, a colon
    // and its raw bytes. So "close 3 0 0 0:" and a newline reads as descriptor 3, result 0, error
    // 0 and an empty string.
    explicit LogReader(std::string_view log) : log_(log) {}
    bool done() const { return at_ >= log_.size(); }
    std::string word() {
        const std::size_t start = at_;
        while (at_ < log_.size() && log_[at_] != ' ' && log_[at_] != '\n' && log_[at_] != ':') ++at_;
        // Two separators in a row, or the end of the log, would give an empty word; stopping here
        // keeps the byte position in the message close to the damage.
        if (at_ == start) fail("an empty field");
        return std::string(log_.substr(start, at_ - start));
    }
    long long number() {
        field();
        const std::string text = word();
        std::size_t used = 0;
        long long value = 0;
        try {
            value = std::stoll(text, &used);
        } catch (const std::exception&) {
            fail("not a number: " + text);
        }
        // stoll stops at the first character that is no digit, so "12x" would pass as 12;
        // comparing the used length with the word's length refuses it.
        if (used != text.size()) fail("not a number: " + text);
        return value;
    }
    std::string string() {
        field();
        const std::string length_text = word();
        if (at_ >= log_.size() || log_[at_] != ':') fail("a string without its length");
        ++at_;
        // The length decides where the string ends, so a path or written data may hold spaces,
        // colons and newlines without being taken for separators.
        const auto length = static_cast<std::size_t>(std::stoull(length_text));
        // The length is compared with what is left, not added to the position, so a huge length
        // cannot overflow the sum.
        if (log_.size() - at_ < length) fail("a string cut short");
        std::string bytes(log_.substr(at_, length));
        at_ += length;
        return bytes;
    }
    // Called after the last field of a record. A field too many or too few is found at its own
    // record and not some records later.
    void end_of_record() {
        if (at_ >= log_.size() || log_[at_] != '\n') fail("a record that does not end where it should");
        ++at_;
    }

private:
    void field() {
        if (at_ >= log_.size() || log_[at_] != ' ') fail("a missing field");
        ++at_;
    }
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("recording, byte " + std::to_string(at_) + ": " + what);
    }
    std::string_view log_;
    std::size_t at_ = 0;
};

void read_result(LogReader& in, RecordedCall& call) {
    call.result = in.number();
    call.error = static_cast<int>(in.number());
}

// ---- the model ----

struct Change {
    bool truncate = false;
    std::uint64_t offset = 0;  // a truncate: the length
    std::string bytes;
};

// Changes must be applied in the order they were made. Both resizes fill new room with zero bytes,
// as a file's hole reads: a write of 2 bytes at offset 5 to a file of 3 bytes gives 7 bytes, with
// bytes 3 and 4 zero.
void apply_change(std::string& file, const Change& change) {
    if (change.truncate) {
        file.resize(static_cast<std::size_t>(change.offset));
        return;
    }
    const auto offset = static_cast<std::size_t>(change.offset);
    if (file.size() < offset + change.bytes.size()) file.resize(offset + change.bytes.size());
    std::copy(change.bytes.begin(), change.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
}

// `durable` with `pending` applied in order always gives `current`. A sync moves `durable` up to
// `current` and empties `pending`; a power loss may leave something in between.
struct Inode {
    std::uint64_t real = 0;  // the file system's inode number
    std::string durable;
    std::vector<Change> pending;
    std::string current;
};

// One change of the folder's entries. It carries the index of the inode, so it can be applied even
// when an earlier change is dropped: for "create a" and "rename a to b" with just the rename kept,
// b still gets the file and erasing the missing a does nothing.
struct NameChange {
    enum class Type { add, remove, rename } type = Type::add;
    std::string name;  // a rename: the new name
    std::string from;
    std::size_t inode = 0;
    std::string label;
};

using Names = std::map<std::string, std::size_t>;

void apply_name_change(Names& names, const NameChange& change) {
    switch (change.type) {
        case NameChange::Type::add: names[change.name] = change.inode; break;
        case NameChange::Type::remove: names.erase(change.name); break;
        case NameChange::Type::rename:
            names.erase(change.from);
            names[change.name] = change.inode;
            break;
    }
}

// What a descriptor refers to. Descriptors of files that are not followed are kept as `outside`,
// so later writes and syncs on them are ignored.
struct OpenFile {
    enum class What { file, folder, other_folder, outside } what = What::outside;
    std::size_t inode = 0;
    bool append = false;
    fs::path path;  // a folder's
};

// What a path of a call means to the model. `outside` is the default, so a path that cannot be
// resolved counts as not followed.
struct Place {
    enum class What { folder, entry, descriptor, outside } what = What::outside;
    std::string name;   // an entry's
    long long fd = -1;  // /proc/self/fd/N
};

std::string describe(const RecordedCall& call) {
    switch (call.kind) {
        case Kind::start: return "start";
        case Kind::open: return "open " + call.path + " = " + std::to_string(call.fd);
        case Kind::write: return "write " + std::to_string(call.bytes.size()) + " bytes to " + std::to_string(call.fd);
        case Kind::pwrite:
            return "pwrite " + std::to_string(call.bytes.size()) + " bytes to " + std::to_string(call.fd) + " at " +
                   std::to_string(call.offset);
        // The new length of an ftruncate travels in `flags`, where parse_recording puts the number
        // after the descriptor.
        case Kind::ftruncate: return "ftruncate " + std::to_string(call.fd) + " to " + std::to_string(call.flags);
        case Kind::fsync: return "fsync " + std::to_string(call.fd);
        case Kind::fdatasync: return "fdatasync " + std::to_string(call.fd);
        case Kind::close: return "close " + std::to_string(call.fd);
        case Kind::fchmod: return "fchmod " + std::to_string(call.fd);
        case Kind::rename: return "rename " + call.path + " -> " + call.to_path;
        case Kind::link: return "link " + call.path + " -> " + call.to_path;
        case Kind::unlink: return "unlink " + call.path;
    }
    return "?";
}

// The ways the unsynced bytes can have fared in a power loss: those of every file kept or
// lost, but for one file of which only the first `first` unsynced changes reached the
// disk, and the next one, a write, up to `torn_at` if that is set.
struct DataFate {
    bool kept = true;
    std::optional<std::size_t> inode;
    std::size_t first = 0;
    std::optional<std::uint64_t> torn_at;
    std::string label;
};

class Model {
public:
    // Everything in the snapshot counts as synced: names and bytes start out equal in their
    // durable and current forms.
    explicit Model(const FolderSnapshot& before) : folder_(before.folder) {
        for (const FolderSnapshot::File& file : before.files) {
            const auto same = std::find_if(inodes_.begin(), inodes_.end(),
                                           [&](const Inode& inode) { return inode.real == file.inode; });
            // Taken before the push_back: for an inode not seen yet the distance to end() is the
            // index the new element will get. Two names with one inode number share one entry, so
            // a write through one hard link shows under the other.
            std::size_t id = static_cast<std::size_t>(same - inodes_.begin());
            if (same == inodes_.end()) {
                inodes_.push_back(Inode{file.inode, file.bytes, {}, file.bytes});
            }
            names_[file.name] = id;
        }
        durable_names_ = names_;
    }

    void apply(const RecordedCall& call) {
        switch (call.kind) {
            case Kind::start: cwd_ = call.path; break;
            case Kind::open: open(call); break;
            case Kind::write:
            case Kind::pwrite: write(call); break;
            case Kind::ftruncate:
                if (call.result == 0)
                    if (const auto inode = file_of(call.fd))
                        change(*inode, Change{true, static_cast<std::uint64_t>(call.flags), {}});
                break;
            case Kind::fsync:
            case Kind::fdatasync: sync(call); break;
            // A close does not sync: the pending changes stay with the inode, which lives on
            // without a descriptor.
            case Kind::close: fds_.erase(call.fd); break;
            case Kind::fchmod: break;  // modes are not modelled
            case Kind::rename: rename(call); break;
            case Kind::link: link(call); break;
            case Kind::unlink: unlink(call); break;
        }
    }

    // A number that changes whenever what a crash could leave changes.
    std::size_t generation() const { return generation_; }

    // A dead process loses nothing it handed to the kernel, so this takes the current names and
    // the current bytes, synced or not.
    FolderFiles crashed_process() const {
        FolderFiles files;
        for (const auto& [name, inode] : names_) files[name] = inodes_[inode].current;
        return files;
    }

    // Every state of a crash here, the process crash first, each one once.
    std::vector<CrashState> states(std::size_t calls) const {
        // For example, after creating a and writing "hi" to it, with no sync, there are three
        // states: a with "hi" (process died), no file at all (entry lost), and an empty a (entry
        // kept, bytes lost). After a sync of the file the empty one is gone; after a sync of the
        // folder one state is left.
        std::vector<CrashState> out;
        std::set<FolderFiles> seen;
        CrashState crashed{calls, "the process died", crashed_process()};
        seen.insert(crashed.files);
        out.push_back(std::move(crashed));
        const std::vector<DataFate> fates = data_fates();
        // Names and data are combined freely, because the model gives no order between an entry
        // reaching the disk and the bytes of its file doing so.
        for (const std::vector<bool>& kept : name_subsets()) {
            Names names = durable_names_;
            std::string folder_label;
            for (std::size_t i = 0; i < pending_names_.size(); ++i) {
                if (kept[i]) apply_name_change(names, pending_names_[i]);
                folder_label += (kept[i] ? " +" : " -") + pending_names_[i].label + ";";
            }
            // Without pending name changes there is still one subset, the empty one, so the loop
            // runs once over the synced names.
            if (pending_names_.empty()) folder_label = " as synced;";
            for (const DataFate& fate : fates) {
                FolderFiles files;
                for (const auto& [name, inode] : names) files[name] = bytes_of(inode, fate);
                // Equal folders are compared by names and bytes, so a state reached in several
                // ways keeps the label of the first. The process crash was put in beforehand, so a
                // power loss that loses nothing adds no second state.
                if (!seen.insert(files).second) continue;
                out.push_back(CrashState{calls, "power lost; folder entries" + folder_label + " data: " + fate.label,
                                         std::move(files)});
            }
        }
        return out;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { throw std::runtime_error("replaying the run: " + what); }

    Place resolve(long long dir, const std::string& path) const {
        Place place;
        if (path.starts_with(PROC_FD)) {
            place.what = Place::What::descriptor;
            place.fd = std::stoll(path.substr(std::string_view(PROC_FD).size()));
            return place;
        }
        // Paths are matched as text against the canonical folder; no symbolic link is followed
        // here. A file in a subfolder has another parent and so stays `outside`.
        const fs::path full = folder_path(dir, path);
        if (full.empty()) return place;  // somewhere not followed
        if (full == folder_) {
            place.what = Place::What::folder;
        } else if (full.parent_path() == folder_) {
            place.what = Place::What::entry;
            place.name = full.filename().string();
        }
        return place;
    }

    // A folder's absolute path, for the paths given relative to it; empty where unknown.
    fs::path folder_path(long long dir, const std::string& path) const {
        fs::path full;
        if (!path.empty() && path.front() == '/') {
            full = path;
        } else if (dir == AT_FDCWD) {
            full = cwd_ / path;
        } else {
            // A path relative to a descriptor needs that descriptor to be a known folder; files
            // have an empty `path` and end here too.
            const auto base = fds_.find(dir);
            if (base == fds_.end() || base->second.path.empty()) return {};
            full = base->second.path / path;
        }
        full = full.lexically_normal();
        // Normalizing "/a/b/." leaves "/a/b/", which has no file name and would not equal "/a/b";
        // the parent path drops the slash.
        return full.has_filename() ? full : full.parent_path();
    }

    std::optional<std::size_t> file_of(long long fd) const {
        const auto open = fds_.find(fd);
        if (open == fds_.end() || open->second.what != OpenFile::What::file) return std::nullopt;
        return open->second.inode;
    }

    // A new file has empty durable bytes, so if its entry survives a power loss but its writes do
    // not, the file is there with length 0.
    std::size_t new_inode(std::uint64_t real) {
        inodes_.push_back(Inode{real, {}, {}, {}});
        return inodes_.size() - 1;
    }

    // The one way file bytes change, apart from a sync: it updates `current`, queues the change
    // for a power loss and moves the generation, which must happen together.
    void change(std::size_t inode, Change what) {
        apply_change(inodes_[inode].current, what);
        inodes_[inode].pending.push_back(std::move(what));
        ++generation_;
    }

    // The counterpart of change() for folder entries. The order of the queue matters, since a
    // subset is replayed on the durable names from front to back.
    void change_names(NameChange what) {
        apply_name_change(names_, what);
        pending_names_.push_back(std::move(what));
        ++generation_;
    }

    void open(const RecordedCall& call) {
        if (call.result < 0) return;
        fds_.erase(call.fd);
        const Place place = resolve(call.dir, call.path);
        OpenFile file;
        if (call.directory) {
            file.what = place.what == Place::What::folder ? OpenFile::What::folder : OpenFile::What::other_folder;
            file.path = folder_path(call.dir, call.path);
            fds_[call.fd] = file;
            return;
        }
        // O_TMPFILE contains the O_DIRECTORY bit, so the whole mask is compared; a test for any
        // common bit would also match a plain O_DIRECTORY open.
        const bool tmpfile = (call.flags & O_TMPFILE) == O_TMPFILE;
        if (place.what == Place::What::folder && tmpfile) {
            file.what = OpenFile::What::file;
            // Such a file has no entry yet, so no name change is queued; until a link gives it a
            // name it appears in no crash state.
            file.inode = new_inode(call.inode);
        } else if (place.what == Place::What::entry) {
            file.what = OpenFile::What::file;
            const auto named = names_.find(place.name);
            if (named != names_.end()) {
                file.inode = named->second;
                // A different inode number means that the model and the recorded run no longer
                // agree on what this name stands for, and every later state would be wrong.
                if (inodes_[file.inode].real != call.inode)
                    fail(place.name + " was opened as inode " + std::to_string(call.inode) + ", the model has " +
                         std::to_string(inodes_[file.inode].real));
                // Emptying an existing file at open is an unsynced change like any other: after a
                // power loss the old bytes may still be there, or the file may be empty while the
                // writes that followed are lost.
                if ((call.flags & O_TRUNC) != 0 && (call.flags & O_ACCMODE) != O_RDONLY)
                    change(file.inode, Change{true, 0, {}});
            } else {
                if ((call.flags & O_CREAT) == 0) fail(place.name + " was opened but the model has no such file");
                file.inode = new_inode(call.inode);
                change_names(NameChange{NameChange::Type::add, place.name, {}, file.inode, "create " + place.name});
            }
        } else if (place.what != Place::What::outside) {
            // Reached for a reopen through a descriptor's path, or for the folder itself opened as
            // neither a directory nor a temporary file.
            fail("an open the model does not know: " + describe(call));
        }
        file.append = (call.flags & O_APPEND) != 0;
        fds_[call.fd] = file;
    }

    void write(const RecordedCall& call) {
        // A write that failed or wrote nothing leaves the file as it was, so it adds no change.
        if (call.result <= 0) return;
        const auto inode = file_of(call.fd);
        if (!inode) return;
        const bool append = fds_.at(call.fd).append;
        if (call.kind == Kind::write && !append && call.offset < 0) fail("a write at no position: " + describe(call));
        // A write to a descriptor opened for appending goes to the file's end at that moment,
        // which the model knows from `current`; other writes use the recorded position.
        const std::uint64_t offset = call.kind == Kind::write && append ? inodes_[*inode].current.size()
                                                                        : static_cast<std::uint64_t>(call.offset);
        change(*inode, Change{false, offset, call.bytes});
    }

    // A descriptor of a file saves just that file's bytes, and one of the folder saves just its
    // entries. So a new file is certain to survive only after both syncs. fsync and fdatasync
    // count the same here.
    void sync(const RecordedCall& call) {
        if (call.result != 0) return;
        const auto open = fds_.find(call.fd);
        if (open == fds_.end()) return;
        if (open->second.what == OpenFile::What::file) {
            Inode& inode = inodes_[open->second.inode];
            // With nothing pending the possible states do not change; leaving the generation alone
            // spares the caller from building them again.
            if (inode.pending.empty()) return;
            inode.durable = inode.current;
            inode.pending.clear();
            ++generation_;
        } else if (open->second.what == OpenFile::What::folder) {
            if (pending_names_.empty()) return;
            durable_names_ = names_;
            pending_names_.clear();
            ++generation_;
        }
    }

    // The inode a link's source stands for.
    std::size_t source_inode(const RecordedCall& call, const Place& from) const {
        // A link can name its source in three ways: an empty path with the descriptor in `dir`, a
        // path under /proc/self/fd, or an entry of the folder. The first two give a nameless
        // temporary file its name.
        if ((call.flags & AT_EMPTY_PATH) != 0 && call.path.empty()) {
            if (const auto inode = file_of(call.dir)) return *inode;
            fail("a link of a descriptor the model does not know: " + describe(call));
        }
        if (from.what == Place::What::descriptor) {
            if (const auto inode = file_of(from.fd)) return *inode;
            fail("a link of a descriptor the model does not know: " + describe(call));
        }
        if (from.what == Place::What::entry) {
            const auto named = names_.find(from.name);
            if (named != names_.end()) return named->second;
        }
        fail("a link from a file the model does not know: " + describe(call));
    }

    void rename(const RecordedCall& call) {
        if (call.result != 0) return;
        const Place from = resolve(call.dir, call.path);
        const Place to = resolve(call.to_dir, call.to_path);
        if (from.what == Place::What::outside && to.what == Place::What::outside) return;
        // A move into or out of the folder, or one with flags such as an exchange, would need
        // effects that the model lacks, so it stops instead of guessing.
        if (from.what != Place::What::entry || to.what != Place::What::entry || call.flags != 0)
            fail("a rename the model does not know: " + describe(call));
        const auto named = names_.find(from.name);
        if (named == names_.end()) fail("a rename of a file the model does not have: " + describe(call));
        // Two names of one file: rename does nothing.
        const auto target = names_.find(to.name);
        // POSIX defines this case as a success that leaves both names; applying it as a rename
        // would wrongly remove the old one.
        if (target != names_.end() && target->second == named->second) return;
        // The inode of a replaced target stays in `inodes_`, so a state in which this rename is
        // lost shows the old file again.
        change_names(NameChange{NameChange::Type::rename, to.name, from.name, named->second,
                                "rename " + from.name + " -> " + to.name});
    }

    void link(const RecordedCall& call) {
        if (call.result != 0) return;
        const Place from = resolve(call.dir, call.path);
        const Place to = resolve(call.to_dir, call.to_path);
        if (to.what == Place::What::outside) return;
        if (to.what != Place::What::entry) fail("a link the model does not know: " + describe(call));
        change_names(NameChange{NameChange::Type::add, to.name, {}, source_inode(call, from), "link " + to.name});
    }

    void unlink(const RecordedCall& call) {
        if (call.result != 0) return;
        const Place place = resolve(call.dir, call.path);
        if (place.what == Place::What::outside) return;
        if (place.what != Place::What::entry || names_.count(place.name) == 0)
            fail("an unlink the model does not know: " + describe(call));
        change_names(
            NameChange{NameChange::Type::remove, place.name, {}, names_.at(place.name), "unlink " + place.name});
    }

    // Gives one flag for each pending name change, true where it reached the disk.
    std::vector<std::vector<bool>> name_subsets() const {
        const std::size_t n = pending_names_.size();
        std::vector<std::vector<bool>> subsets;
        if (n <= ALL_SUBSETS_UP_TO) {
            for (std::size_t bits = 0; bits < (std::size_t{1} << n); ++bits) {
                std::vector<bool> kept(n);
                // Bit i stands for change i: with n = 3, bits = 5 keeps changes 0 and 2 and loses
                // change 1.
                for (std::size_t i = 0; i < n; ++i) kept[i] = ((bits >> i) & 1U) != 0;
                subsets.push_back(std::move(kept));
            }
            return subsets;
        }
        // With more changes it takes each prefix, as if the disk had stopped at some point, and
        // then each case of a single lost change. For n = 6 that is 7 + 6 = 13 subsets in place of
        // 64; repeats are dropped in states().
        for (std::size_t first = 0; first <= n; ++first) {
            std::vector<bool> kept(n, false);
            std::fill(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(first), true);
            subsets.push_back(std::move(kept));
        }
        for (std::size_t lost = 0; lost < n; ++lost) {
            std::vector<bool> kept(n, true);
            kept[lost] = false;
            subsets.push_back(std::move(kept));
        }
        return subsets;
    }

    // Apart from the first two, each fate singles out one file and keeps the current bytes of the
    // others, so the number of cases grows with the sum of the files' changes and not with their
    // product.
    std::vector<DataFate> data_fates() const {
        std::vector<DataFate> fates{{true, std::nullopt, 0, std::nullopt, "unsynced writes kept"},
                                    {false, std::nullopt, 0, std::nullopt, "unsynced writes lost"}};
        std::vector<std::size_t> unsynced;
        for (std::size_t i = 0; i < inodes_.size(); ++i)
            if (!inodes_[i].pending.empty()) unsynced.push_back(i);
        for (const std::size_t i : unsynced) {
            const std::string which = "inode " + std::to_string(inodes_[i].real);
            const std::vector<Change>& pending = inodes_[i].pending;
            // With a single unsynced file this would be the same as losing all unsynced writes,
            // which is already in the list.
            if (unsynced.size() > 1)
                fates.push_back({true, i, 0, std::nullopt, "unsynced writes of " + which + " lost"});
            // Some of them: the first few (a truncate without the writes after it, say).
            std::vector<std::size_t> firsts;
            // Keeping 0 or all of the changes is covered by the fates above, so k runs from 1 to
            // one less than the count.
            for (std::size_t k = 1; k < pending.size(); ++k) firsts.push_back(k);
            // Long queues are thinned to the first, a middle and the last value: 8 pending changes
            // give 1 to 7, cut down to 1, 4 and 7.
            if (firsts.size() > 3) firsts = {firsts.front(), firsts[firsts.size() / 2], firsts.back()};
            for (const std::size_t k : firsts)
                fates.push_back({true, i, k, std::nullopt,
                                 "the first " + std::to_string(k) + " of " + std::to_string(pending.size()) +
                                     " unsynced changes of " + which + " kept"});
            const Change& last = pending.back();
            if (last.truncate) continue;
            std::vector<std::uint64_t> cuts;
            const std::uint64_t end = last.offset + last.bytes.size();
            // Starts at the first page boundary after the write's offset, so a cut always leaves
            // at least one byte and loses at least one. A write of 10000 bytes at offset 100 ends
            // at 10100 and gives cuts at 4096 and 8192; one that fills exactly one page gives
            // none.
            for (std::uint64_t at = (last.offset / PAGE + 1) * PAGE; at < end; at += PAGE) cuts.push_back(at);
            if (cuts.size() > 3) cuts = {cuts.front(), cuts[cuts.size() / 2], cuts.back()};
            for (const std::uint64_t at : cuts)
                fates.push_back({true, i, pending.size() - 1, at,
                                 "last write to " + which + " torn at byte " + std::to_string(at)});
        }
        return fates;
    }

    std::string bytes_of(std::size_t id, const DataFate& fate) const {
        const Inode& inode = inodes_[id];
        // An empty `inode` differs from every id, so for the first two fates `kept` decides for
        // every file.
        if (fate.inode != id) return fate.kept ? inode.current : inode.durable;
        std::string bytes = inode.durable;
        for (std::size_t i = 0; i < fate.first; ++i) apply_change(bytes, inode.pending[i]);
        if (fate.torn_at) {
            Change torn = inode.pending[fate.first];
            // `torn_at` is a position in the file, so the write's own offset is taken off: a write
            // at 100 torn at 4096 keeps its first 3996 bytes. data_fates sets `torn_at` only for a
            // last change that is a write, so the index is in range and the length does not go
            // below zero.
            torn.bytes.resize(static_cast<std::size_t>(*fate.torn_at - torn.offset));
            apply_change(bytes, torn);
        }
        return bytes;
    }

    fs::path folder_;
    fs::path cwd_;
    // Nothing is ever removed, because names, descriptors and queued changes refer to the elements
    // by index, and an unlinked file may still come back in a power loss.
    std::vector<Inode> inodes_;
    Names names_;
    Names durable_names_;
    // Applied in order to `durable_names_` they give `names_`; a sync of the folder empties the
    // list.
    std::vector<NameChange> pending_names_;
    std::map<long long, OpenFile> fds_;
    std::size_t generation_ = 0;
};

}  // namespace

// The order of the reads in each case is the log's format, so it must match what the recorder
// writes, including strings that are read and thrown away to reach the record's end.
std::vector<RecordedCall> parse_recording(std::string_view log) {
    static const std::map<std::string, Kind> kinds = {
        {"start", Kind::start},         {"open", Kind::open},           {"write", Kind::write},
        {"pwrite", Kind::pwrite},       {"ftruncate", Kind::ftruncate}, {"fsync", Kind::fsync},
        {"fdatasync", Kind::fdatasync}, {"close", Kind::close},         {"fchmod", Kind::fchmod},
        {"rename", Kind::rename},       {"link", Kind::link},           {"unlink", Kind::unlink}};
    std::vector<RecordedCall> calls;
    LogReader in(log);
    while (!in.done()) {
        const std::string tag = in.word();
        const auto kind = kinds.find(tag);
        // The fields of an unknown call cannot be skipped, as their number and kinds depend on the
        // tag.
        if (kind == kinds.end()) throw std::runtime_error("recording: an unknown call " + tag);
        RecordedCall call;
        call.kind = kind->second;
        switch (call.kind) {
            case Kind::start:
                call.result = in.number();  // the process id
                call.path = in.string();
                in.string();
                break;
            case Kind::open:
                call.dir = in.number();
                call.path = in.string();
                call.flags = in.number();
                // An open's result is its descriptor, so one number fills both; a failed open has
                // a negative one, which Model::open tests.
                call.fd = call.result = in.number();
                call.error = static_cast<int>(in.number());
                call.inode = static_cast<std::uint64_t>(in.number());
                call.directory = in.number() != 0;
                in.string();
                break;
            case Kind::write:
            case Kind::pwrite:
                call.fd = in.number();
                call.offset = in.number();
                read_result(in, call);
                call.bytes = in.string();
                break;
            case Kind::ftruncate:
            case Kind::fchmod:
                call.fd = in.number();
                call.flags = in.number();
                read_result(in, call);
                in.string();
                break;
            case Kind::fsync:
            case Kind::fdatasync:
            case Kind::close:
                call.fd = in.number();
                read_result(in, call);
                in.string();
                break;
            case Kind::rename:
            case Kind::link:
                call.dir = in.number();
                call.path = in.string();
                call.to_dir = in.number();
                call.to_path = in.string();
                call.flags = in.number();
                read_result(in, call);
                in.string();
                break;
            case Kind::unlink:
                call.dir = in.number();
                call.path = in.string();
                call.flags = in.number();
                read_result(in, call);
                in.string();
                break;
        }
        in.end_of_record();
        calls.push_back(std::move(call));
    }
    return calls;
}

// Must be taken before the recorded run starts, as the model treats its content as already on the
// disk.
FolderSnapshot snapshot_folder(const std::filesystem::path& folder) {
    FolderSnapshot snapshot;
    // The canonical path is what the model compares the recorded paths with.
    snapshot.folder = fs::canonical(folder);
    for (const fs::directory_entry& entry : fs::directory_iterator(snapshot.folder)) {
        struct stat info {};
        // lstat does not follow links, so symbolic links are left out, as are subfolders and other
        // special files.
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        snapshot.files.push_back(
            {entry.path().filename().string(), static_cast<std::uint64_t>(info.st_ino), std::move(bytes)});
    }
    // The order of a directory_iterator is unspecified; sorting makes the inode order, and with it
    // the order of the crash states, the same from run to run.
    std::sort(snapshot.files.begin(), snapshot.files.end(),
              [](const FolderSnapshot::File& a, const FolderSnapshot::File& b) { return a.name < b.name; });
    return snapshot;
}

// Visits the states after 0, 1, up to all calls, and stops for good when `visit` returns false.
// The state passed in is reused for the next call, so a visitor that wants to keep it must copy
// it.
void for_each_crash_state(const FolderSnapshot& before, const std::vector<RecordedCall>& calls,
                          const std::function<bool(const CrashState&)>& visit) {
    Model model(before);
    std::vector<CrashState> states;
    std::vector<std::string> hows;
    std::size_t generation = 0;
    for (std::size_t done = 0; done <= calls.size(); ++done) {
        if (done > 0) model.apply(calls[done - 1]);
        // Where nothing reached the folder the states are those of the call before.
        if (done == 0 || model.generation() != generation) {
            states = model.states(done);
            generation = model.generation();
            // The bare descriptions are kept apart because `how` is overwritten below with the
            // place in front; building on the old `how` would pile up one prefix for each call
            // that changed nothing.
            hows.clear();
            for (const CrashState& state : states) hows.push_back(state.how);
        }
        const std::string where = done == 0
                                      ? "before the first call: "
                                      : "after call " + std::to_string(done) + " (" + describe(calls[done - 1]) + "): ";
        for (std::size_t i = 0; i < states.size(); ++i) {
            // States carried over from an earlier call are still visited again with the new count,
            // since what the program has shown by then may differ though the folder does not.
            states[i].calls = done;
            states[i].how = where + hows[i];
            if (!visit(states[i])) return;
        }
    }
}

// The folder as a reader finds it once every call is done, with unsynced changes included.
FolderFiles final_files(const FolderSnapshot& before, const std::vector<RecordedCall>& calls) {
    Model model(before);
    for (const RecordedCall& call : calls) model.apply(call);
    return model.crashed_process();
}

// Joins what was written to standard output and standard error, in order. `count` has the meaning
// of a CrashState's `calls`, so the two can be paired; a count past the end takes all calls.
std::string shown_after(const std::vector<RecordedCall>& calls, std::size_t count) {
    std::string shown;
    for (std::size_t i = 0; i < count && i < calls.size(); ++i) {
        const RecordedCall& call = calls[i];
        if (call.kind == Kind::write && (call.fd == 1 || call.fd == 2)) shown += call.bytes;
    }
    return shown;
}

// Returns a count of calls, not an index. The search runs over the joined output, so a text may be
// split over writes: "Sa" in call 4 and "ved" in call 7 give 7 for "Saved".
std::size_t calls_until_shown(const std::vector<RecordedCall>& calls, std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const RecordedCall& call = calls[i];
        if (call.kind != Kind::write || (call.fd != 1 && call.fd != 2)) continue;
        shown += call.bytes;
        if (shown.find(text) != std::string::npos) return i + 1;
    }
    // One more than the number of calls, which no crash state's count reaches, so "never shown"
    // compares as later than every state.
    return calls.size() + 1;
}

}  // namespace korvel::test
