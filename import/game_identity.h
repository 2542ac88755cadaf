// One game, once. A game is its date (day and month), its home team and its guest team:
// two games of one date, home and guest are one game, wherever they come from (the stored
// season, any file of the run, one file given twice under two names).
//
// Copies with the same scores and overtime mark are one game, stored once. Copies with
// other scores (or another overtime mark alone, which changes an NHL table) are a
// conflict: between two files of the run it is a problem of the run that only fixing a file
// settles; between a file and results.kln, --update takes the file's scores for the stored
// game. korvelcsv's shape numbers each game's record and slot, and korvel2 lets a user type
// one pair twice on a date: its copies are matched one to one with the copies they meet,
// and only a copy that matches none, while the other side holds that game with other
// scores, is a conflict (a copy left over where the other side has none is a game of its
// own).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/results_file.h"
#include "import/import_plan.h"

namespace korvel {

struct GameOutcome {
    std::int16_t home_score = 0;
    std::int16_t guest_score = 0;
    bool overtime = false;
    bool operator==(const GameOutcome&) const = default;
};

// "2:1", "2:1 OT".
std::string outcome_text(const GameOutcome& outcome);

// Leaves one copy of each game the files of the run give more than once (the first, in
// the plan's order; plan.games_shared counts the rest) and drops days left without a game;
// two days of one date side by side from two files become one.
// Copies that disagree are problems of the plan ("14.3 A-B: spring.json line 118 says
// 2:1, copy.json line 40 says 1:1"; plan.disagreements counts them).
void take_each_game_once(ImportPlan& plan);

// A stored game that --update corrects: its record, its slot (from 0) and the new result.
struct Correction {
    std::uint64_t record = 0;
    std::uint8_t slot = 0;
    GameOutcome outcome;
};

// What the plan's games are against the stored season.
struct GamesDecided {
    std::vector<ImportedDay> days;  // the games to add, in their days
    std::uint64_t games = 0;
    std::uint64_t left_out = 0;               // games results.kln holds already
    std::uint64_t conflicts = 0;              // games results.kln holds with other scores
    std::vector<std::string> conflict_lines;  // the first SHOWN_PROBLEMS of them
    std::vector<Correction> corrections;      // with --update: in record order
};

// The stored copies of the games on the plan's dates, gathered record by record.
class StoredSeason {
public:
    explicit StoredSeason(const ImportPlan& plan);
    StoredSeason(const StoredSeason&) = delete;
    StoredSeason& operator=(const StoredSeason&) = delete;

    void look_at(std::uint64_t record_number, const RecordView& record);
    // The date of the first record that is not the sentinel: the season's first day.
    std::optional<RecordDate> first_day() const { return first_day_; }

    // Decides each game of the plan: left out (a stored copy with its result), a conflict
    // (a stored copy with another result: with `update` that copy is corrected, the first
    // one left in results.kln's order) or a game to add.
    GamesDecided decide(const ImportPlan& plan, bool update);

private:
    struct Copy {
        std::uint64_t record = 0;
        std::uint8_t slot = 0;
        GameOutcome outcome;
        bool used = false;
    };
    std::string key_of(const ImportedDay& day, const ImportedGame& game, const ImportPlan& plan) const;
    std::vector<bool> dates_;
    std::unordered_map<std::string, std::vector<Copy>> copies_;
    std::optional<RecordDate> first_day_;
};

}  // namespace korvel
