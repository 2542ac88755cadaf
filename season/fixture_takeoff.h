// Taking the fixtures of newly stored games off fixtures.lst, so that a crash or a power
// loss at any point leaves at worst a fixture that the next run takes off, and never a
// fixture gone for a game that was not stored:
//   1. before results.kln is written, the list is written again with a pending take-off
//      for each game (common/fixture_list.h), the fixtures all still listed;
//   2. results.kln is written;
//   3. the list is written without the games' fixtures and without the pending lines.
// A run that finds pending take-offs settles them first: one whose game results.kln holds
// in more copies than it did takes its fixture off, the others are dropped. Readers that
// want the list as the next run leaves it call settled_fixtures.
//
// Nothing is written when no game has a fixture of its pair and nothing is pending (and no
// import brings fixtures), nor when fixtures.lst cannot be read (a line somebody typed
// wrong is not lost): the results are stored all the same. An import's own fixtures go in
// at step 3: a crash before it leaves them out until the import is run again.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "common/file_error.h"
#include "common/fixture_list.h"
#include "common/season_folder.h"
#include "common/season_lock.h"
#include "season/fixtures.h"
#include "season/season_order.h"

namespace korvel {

class FixtureTakeOff {
public:
    // Step 1, under the write lock, before results.kln is written with `games` (the games
    // the write newly stores).
    FixtureTakeOff(SeasonFolder& season, std::vector<GameIdentity> games, const WriteLock& held);
    // Step 3, once results.kln holds the games. An import gives the fixtures of its files
    // (`newer`, one list a file): they take the place of the old ones of their pairs
    // (with_newer_fixtures), and the list is made if there was none.
    void finish(const WriteLock& held, const std::vector<std::vector<Fixture>>& newer = {});
    // How many fixtures finish() took off, and how many of the newer lists it kept.
    std::size_t taken_off() const { return taken_off_; }
    std::size_t kept_from_newer() const { return kept_from_newer_; }
    // The list finish() would write, without writing it (what an import's check tells).
    MergedFixtures merged(const std::vector<std::vector<Fixture>>& newer) const;
    // What kept fixtures.lst from being read or written, if anything did.
    const std::optional<FileError>& problem() const { return problem_; }

private:
    void start(const std::vector<GameIdentity>& games, const WriteLock& held);
    std::vector<Fixture> after_take_offs(std::size_t& taken) const;
    SeasonFolder& season_;
    std::vector<Fixture> fixtures_;        // the list with what was pending settled
    std::vector<PendingTakeOff> pending_;  // the games' take-offs
    SeasonOrder order_;
    bool readable_ = false;  // fixtures.lst was read, or there is none
    bool started_ = false;
    std::size_t taken_off_ = 0;
    std::size_t kept_from_newer_ = 0;
    std::optional<FileError> problem_;
};

// The season's fixtures as the next run would leave them, what is pending settled against
// results.kln as it is now; nothing is written. Throws FileError.
std::vector<Fixture> settled_fixtures(const SeasonFolder& season);

}  // namespace korvel
