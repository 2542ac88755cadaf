#include "import/add_imported.h"

#include <array>
#include <functional>
#include <system_error>
#include <unordered_map>

#include "common/file_error.h"
#include "common/replace_file.h"
#include "common/results_file.h"
#include "season/season_games.h"

namespace korvel {

namespace {

// The games results.kln holds on the dates of a plan, counted by what every listing reads
// of them: the date, both names, both scores and whether the mark is "OT".
class StoredGames {
public:
    explicit StoredGames(const ImportPlan& plan) {
        for (const ImportedDay& day : plan.days) dates_[date_number(day.day, day.month)] = true;
    }

    // The games of a record the season's readers take (every used slot, the sentinel day
    // left out), when its date is one of the plan's.
    void look_at(const RecordView& record) {
        if (!dates_[date_number(record.day(), record.month())] || !games_.takes_day(record)) return;
        RecordView::Slot slot;
        for (std::size_t i = 0; i < GAMES_PER_DAY; ++i) {
            if (!games_.takes_slot(record, i, slot)) continue;
            ++counts_[key(record.day(), record.month(), slot.home, slot.guest, slot.home_score, slot.guest_score,
                          slot.overtime == "OT")];
        }
    }

    // The day with the games that are not stored; each game found uses up one stored copy.
    ImportedDay games_not_stored(const ImportedDay& day, const NameTable& names, std::uint64_t& left_out) {
        ImportedDay kept = day;
        kept.games.clear();
        for (const ImportedGame& imported : day.games) {
            const SeasonGame& game = imported.game;
            const auto found = counts_.find(key(day.day, day.month, names.name(game.home()), names.name(game.guest()),
                                                game.home_score, game.guest_score, game.is_overtime()));
            if (found != counts_.end() && found->second > 0) {
                --found->second;
                ++left_out;
                continue;
            }
            kept.games.push_back(imported);
        }
        return kept;
    }

private:
    static std::size_t date_number(std::int8_t day, std::int8_t month) {
        return static_cast<std::size_t>(static_cast<std::uint8_t>(day)) << 8 | static_cast<std::uint8_t>(month);
    }
    static void put16(std::string& out, std::int16_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        out.push_back(static_cast<char>(bits & 0xFF));
        out.push_back(static_cast<char>(bits >> 8));
    }
    static std::string key(std::int8_t day, std::int8_t month, std::string_view home, std::string_view guest,
                           std::int16_t home_score, std::int16_t guest_score, bool overtime) {
        std::string out;
        out.reserve(8 + home.size() + guest.size());
        out.push_back(static_cast<char>(day));
        out.push_back(static_cast<char>(month));
        put16(out, home_score);
        put16(out, guest_score);
        out.push_back(overtime ? 'O' : '-');
        out.push_back(static_cast<char>(home.size()));  // names hold at most 255 bytes
        out.append(home).append(guest);
        return out;
    }

    const GameFilter games_ = GameFilter::every_game();
    std::array<bool, 1 << 16> dates_{};
    std::unordered_map<std::string, std::uint32_t> counts_;
};

bool file_exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// What would go in, reading results.kln (when there is one) without a lock.
AddedDays count_only(const std::filesystem::path& results, const ImportPlan& plan) {
    AddedDays added;
    StoredGames stored(plan);
    if (file_exists(results)) {
        ResultsFile file;
        file.open(results);
        added.stray_bytes = file.lasting_stray_bytes();
        while (!file.at_end()) stored.look_at(file.next_view());
    }
    for (const ImportedDay& day : plan.days) {
        const ImportedDay kept = stored.games_not_stored(day, plan.names, added.games_left_out);
        if (kept.games.empty()) continue;
        ++added.days;
        added.games += kept.games.size();
    }
    return added;
}

}  // namespace

AddedDays add_imported_days(SeasonFolder& season, const ImportPlan& plan, const AddRequest& request,
                            Console* console) {
    const std::filesystem::path results = season.results_path();
    if (request.check_only) return count_only(results, plan);
    season.refuse_writing_through(results, RESULTS_FILE, SeasonFiles::kept, RESULTS_FILE);
    std::optional<ReplacedFile> team_list;
    if (request.team_list) {
        season.refuse_writing_through(season.team_list_path(), TEAM_LIST_FILE, SeasonFiles::kept, TEAM_LIST_FILE);
        team_list.emplace(season.team_list_path(), ReplaceOptions{.keep_backup = true});
        team_list->write(*request.team_list);
        if (request.team_list_seen) team_list->replace_only(*request.team_list_seen);
    }
    // The stored days are copied and the new ones added under the write lock, so no day
    // appended meanwhile is lost by the rename; an edit under way copies these days too.
    const WriteLock held(season.lock(), console);
    if (team_list && !request.team_list_seen && file_exists(season.team_list_path()))
        throw FileError(TEAM_LIST_FILE, "create", "another window made it meanwhile; it was left as that window made it");
    ReplacedFile new_file(results);
    ResultsWriter records(new_file);
    StoredGames stored(plan);
    AddedDays added;
    const bool made = request.make_season && !file_exists(results);
    if (made) {
        records.write(sentinel_record());
    } else {
        ResultsFile old_file;
        old_file.open(results);
        // Bytes of a cut last record are dropped, as every appending window does.
        added.stray_bytes = old_file.stray_bytes();
        new_file.replace_only(old_file.identity());
        while (!old_file.at_end()) {
            stored.look_at(old_file.next_view());
            records.copy_last_read(old_file);
        }
    }
    for (const ImportedDay& day : plan.days) {
        const ImportedDay kept = stored.games_not_stored(day, plan.names, added.games_left_out);
        if (kept.games.empty()) continue;
        ++added.days;
        added.games += kept.games.size();
        records.write(imported_record(kept, plan.names));
    }
    // Ctrl-C during a long copy means "do not add": an import that went on to the end
    // unseen would be made twice by a user who thought it stopped. Once a new team list is
    // in place, the days it was made for follow it.
    const std::function<void()> last_check = [console] {
        if (console) console->check_interrupt();
    };
    if (team_list) team_list->commit(held, last_check);
    if (added.days == 0 && !made) return added;  // results.kln stays as it is
    new_file.commit(held, team_list ? std::function<void()>() : last_check);
    return added;
}

}  // namespace korvel
