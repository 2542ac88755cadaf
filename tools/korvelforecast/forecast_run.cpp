/*
 * Checks the command line's values, then sends the run down one path: a back-test, chances, CSV,
 * one team's needs, the fixtures or the table. read_forecast_options and read_chance_options fill
 * one ForecastOptions in that order, since the second checks its options against what the first
 * has set; both return a fault's text, or nothing when all is well. run_korvelforecast then stores
 * the league arguments, reads the season and hands it to the writers. The chances and the
 * back-test have runners of their own, whose result it passes on.
 */
#include "tools/korvelforecast/forecast_run.h"

#include <algorithm>
#include <climits>
#include <stdexcept>
#include <thread>

#include "common/file_error.h"
#include "common/menu.h"
#include "common/numbers.h"
#include "common/season_folder.h"
#include "common/text.h"
#include "import/completed_season.h"
#include "season/table_kind.h"
#include "tools/korvelforecast/backtest_run.h"
#include "tools/korvelforecast/forecast_needs.h"

namespace korvel {

namespace {

std::optional<std::string> read_kind(const std::string& word, TableKind& kind) {
    if (word == "football") kind = TableKind::football;
    else if (word == "nhl") kind = TableKind::nhl;
    else if (word == "nba") kind = TableKind::nba;
    else return "--table: '" + word + "' is not a table (football, nhl or nba)";
    return std::nullopt;
}

// Replaces the zones by the list, sorted and without repeats: 17,4,4,1 becomes 1,4,17. A place
// past the last team is accepted here, as the season has not been read yet; needs_places drops it
// later.
std::optional<std::string> read_zones(const std::string& list, Zones& zones) {
    zones.last_places.clear();
    for (std::size_t from = 0;;) {
        // Without a further comma the word runs to the end of the list. A trailing comma leaves
        // from at list.size(), which substr accepts, and the empty word is then refused.
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string word = list.substr(from, comma - from);
        // Five digits at most keep stoul and the 32-bit place from overflowing. A bad word becomes
        // 0, so it and a typed 0 end in the same message.
        const bool digits = !word.empty() && word.size() <= 5 &&
                            std::all_of(word.begin(), word.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        const std::uint32_t place = digits ? static_cast<std::uint32_t>(std::stoul(word)) : 0;
        if (place == 0) return "--zones: '" + word + "' is not a place (last places of the zones, as 1,4,17)";
        zones.last_places.push_back(place);
        if (comma == list.size()) break;
        from = comma + 1;
    }
    std::sort(zones.last_places.begin(), zones.last_places.end());
    zones.last_places.erase(std::unique(zones.last_places.begin(), zones.last_places.end()), zones.last_places.end());
    return std::nullopt;
}

// The team of --needs: its name as listed, else the one listed name that holds it,
// letters of either case alike.
std::optional<std::uint32_t> find_team(const ForecastSeason& season, const std::string& asked) {
    // Folds the letters A to Z alone and leaves other bytes as they are, so accented letters in
    // UTF-8 names have to be typed in their listed case.
    const auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
        return text;
    };
    // An empty text would be found in every name, so it is kept out of this search. Two or more
    // holders give no team rather than the first of them.
    std::vector<std::uint32_t> holding;
    for (std::uint32_t t = 0; t < season.teams.size(); ++t) {
        // An exact name wins at once, even when longer names hold it: with Rovers and Rovers B
        // listed, "Rovers" finds the first, while "rovers" is held by both and finds none.
        if (season.teams[t].name == asked) return t;
        if (!asked.empty() && lower(season.teams[t].name).find(lower(asked)) != std::string::npos) holding.push_back(t);
    }
    if (holding.size() == 1) return holding.front();
    return std::nullopt;
}

void write_source_line(Console& c, const ForecastSeason& season, const ForecastOptions& options) {
    switch (season.rest) {
        case ForecastSeason::Rest::fixture_list:
            c.write_text(
                "Still to play: " + count_of(season.games.size(), "game", "games") + " of fixtures.lst" +
                (options.schedule == RestSource::double_round_robin ? " (so --schedule double is not used)." : "."));
            break;
        case ForecastSeason::Rest::double_round_robin:
            c.write_text("Still to play: what a double round robin still lacks, " +
                         count_of(season.games.size(), "game", "games") + ", dates unknown.");
            break;
        case ForecastSeason::Rest::none:
            c.write_text("No fixtures.lst: no games are left to play.");
            c.end_line();
            c.write_text("(--schedule double takes the rest of a double round robin.)");
            break;
    }
    c.end_line();
}

// Warnings about what of the files is left out.
void write_warnings(Console& c, const ForecastSeason& season) {
    if (season.stray_bytes != 0) {
        write_line(c, Colour::red,
                   "Warning: results.kln ends with " + std::to_string(season.stray_bytes) +
                       " stray bytes that are not a whole record; they are left out");
    }
    // A league that ranks nothing here is told, so --league never goes unheeded in silence.
    if (!season.league.unknown_name.empty()) {
        write_line(c, Colour::red,
                   "Warning: season.cfg names the league " + fitted_name(season.league.unknown_name, 36) + ",");
        write_line(c, Colour::red, "which korvelforecast has no rules for: the table keeps its own order");
    } else if (!season.facts.league.empty() && season.league.rules != nullptr &&
               season.league.rules->kind != season.kind) {
        write_line(c, Colour::red,
                   "Warning: league " + std::string(season.league.rules->name) + " ranks --table " +
                       table_kind(season.league.rules->kind).word + "; this table keeps its own order");
    }
    for (const PointAdjustment& adjustment : adjustments_of_no_place(season.facts, season.teams)) {
        // The text before the name takes 42 columns; with 36 for the name and 1 for the comma the
        // line is 79 wide, so the rest of the sentence goes on a second line.
        write_line(c, Colour::red,
                   "Warning: season.cfg adjusts the points of " + fitted_name(adjustment.team, 36) + ",");
        write_line(c, Colour::red, "which teamlist.lst does not list: the adjustment counts for no team");
    }
    if (season.unlisted_fixtures != 0) {
        write_line(c, Colour::red,
                   "Warning: " + count_of(season.unlisted_fixtures, "fixture", "fixtures") + " of fixtures.lst " +
                       (season.unlisted_fixtures == 1 ? "names" : "name") +
                       " a team teamlist.lst does not list; left out");
    }
    c.set_colour(Colour::white);
}

// A whole number in decimal within low..high, else nothing.
std::optional<std::uint64_t> whole_number(const std::string& word, std::uint64_t low, std::uint64_t high) {
    if (word.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char ch : word) {
        const auto digit = static_cast<std::uint64_t>(ch - '0');
        // Tested before the step, since value * 10 + digit could wrap. After 1844674407370955161 a
        // 5 still fits and gives UINT64_MAX, while a 6 lowers the limit to 1844674407370955160 and
        // the word is refused.
        if (ch < '0' || ch > '9' || value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

// Puts the list in place of the default days. Unlike the zones, order and repeats are kept as
// typed: 29,19 stays 29,19.
std::optional<std::string> read_matchdays(const std::string& list, std::vector<int>& matchdays) {
    matchdays.clear();
    for (std::size_t from = 0;;) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string word = list.substr(from, comma - from);
        const std::optional<std::uint64_t> day = whole_number(word, 1, 999);
        if (!day) return "--at: '" + word + "' is not a matchday (matchdays from 1, as 19,29)";
        matchdays.push_back(static_cast<int>(*day));
        if (comma == list.size()) return std::nullopt;
        from = comma + 1;
    }
}

// The chances: on the screen, one team's, or as columns after the table's CSV.
int run_chances(Console& c, const ForecastSeason& season, const ForecastOptions& options) {
    std::optional<std::uint32_t> team;
    // The name is looked up before the proofs and the simulation, so a wrong one costs no work.
    // Without --team the test stops at its first half and team stays empty.
    if (options.team && !(team = find_team(season, *options.team))) {
        write_line(c, Colour::red, "No one team of teamlist.lst is called " + shown_text(*options.team));
        c.set_colour(Colour::white);
        return 2;
    }
    const std::vector<ForecastRow> rows = forecast_rows(season, options.limits);
    const ChancesReport report = season_chances(season, rows, options.zones, options.chance);
    if (options.csv) {
        // The lambda holds report by reference, so more must not outlive this function. The CSV
        // returns before the warnings and the source line, which keeps the output to rows a
        // program can read.
        const MoreCsvColumns more{chances_csv_header(static_cast<std::uint32_t>(season.teams.size())),
                                  [&report](std::uint32_t t) { return chances_csv_fields(report, t); }};
        write_forecast_csv(c, season, rows, more);
        return 0;
    }
    write_warnings(c, season);
    write_source_line(c, season, options);
    if (team) write_team_chances(c, report, *team);
    else write_chances(c, report);
    return 0;
}

// The files are all read before the back-test starts, so one that fails ends the run with 1 and no
// partial results.
int run_backtest_files(Console& c, const ForecastOptions& options) {
    std::vector<CompletedSeason> seasons;
    try {
        for (const std::filesystem::path& path : options.backtest_files) seasons.push_back(read_completed_season(path));
    } catch (const FileError& error) {
        report_file_error(c, error);
        return 1;
    } catch (const std::runtime_error& error) {
        write_line(c, Colour::red, error.what());
        c.set_colour(Colour::white);
        return 1;
    }
    // The values are given by position, so this line has to follow the order BacktestOptions
    // expects. Runs, seed and threads are the ones read for the chances.
    BacktestOptions backtest{options.matchdays, options.chance.runs, options.chance.seed, options.chance.threads,
                             nullptr};
    write_backtest(c, run_backtest(seasons, backtest), backtest);
    return 0;
}

}  // namespace

// Options that are not given leave the defaults of ForecastOptions, apart from fixtures and csv,
// which are set either way. The first fault ends the reading, so options may then be half filled.
std::optional<std::string> read_forecast_options(const std::map<std::string, std::string>& values,
                                                 ForecastOptions& options) {
    const auto given = [&values](const char* name) { return values.find(name); };
    if (const auto kind = given("--table"); kind != values.end()) {
        if (auto fault = read_kind(kind->second, options.kind)) return fault;
    }
    if (const auto zones = given("--zones"); zones != values.end()) {
        if (auto fault = read_zones(zones->second, options.zones)) return fault;
    }
    if (const auto schedule = given("--schedule"); schedule != values.end()) {
        if (schedule->second != "double") return "--schedule: '" + schedule->second + "' is not a schedule (double)";
        options.schedule = RestSource::double_round_robin;
    }
    if (const auto needs = given("--needs"); needs != values.end()) options.needs = needs->second;
    options.fixtures = values.count("--fixtures") != 0;
    options.csv = values.count("--csv") != 0;
    const int asked = (options.needs ? 1 : 0) + (options.fixtures ? 1 : 0) + (options.csv ? 1 : 0);
    if (asked > 1) return "--needs, --fixtures and --csv are one each: give only one of them";
    return std::nullopt;
}

// Relies on needs, fixtures and csv as set by read_forecast_options: run ahead of it, the checks
// at the end would see the defaults and let clashing options through.
std::optional<std::string> read_chance_options(const std::map<std::string, std::string>& values,
                                               const std::vector<std::string>& operands, ForecastOptions& options) {
    const auto given = [&values](const char* name) { return values.find(name); };
    if (const auto team = given("--team"); team != values.end()) options.team = team->second;
    // --team alone turns the chances on, so the checks below need to test chances only, whichever
    // of the two was typed.
    options.chances = values.count("--chances") != 0 || options.team;
    options.backtest = values.count("--backtest") != 0;
    if (const auto runs = given("--runs"); runs != values.end()) {
        const std::optional<std::uint64_t> n = whole_number(runs->second, 1, 10'000'000);
        if (!n) return "--runs: '" + runs->second + "' is not a number of runs (1 to 10000000)";
        options.chance.runs = *n;
    }
    if (const auto seed = given("--seed"); seed != values.end()) {
        const std::optional<std::uint64_t> n = whole_number(seed->second, 0, UINT64_MAX);
        if (!n) return "--seed: '" + seed->second + "' is not a seed (a whole number from 0)";
        options.chance.seed = *n;
    }
    if (const auto at = given("--at"); at != values.end()) {
        if (auto fault = read_matchdays(at->second, options.matchdays)) return fault;
        if (!options.backtest) return "--at is for --backtest";
    }
    for (const std::string& operand : operands) options.backtest_files.emplace_back(operand);
    if (options.backtest && options.backtest_files.empty()) return "--backtest needs the files of completed seasons";
    // Files are --backtest's alone: elsewhere a word is as unexpected as to every program.
    if (!options.backtest && !operands.empty()) return "unexpected argument '" + operands.front() + "'";
    if (options.backtest && (options.chances || options.csv || options.needs || options.fixtures))
        return "--backtest reads its own files: give it without the season's options";
    if (options.chances && (options.needs || options.fixtures))
        return "--chances goes with --csv, not --needs or --fixtures";
    if (options.team && options.csv) return "--team shows one team on the screen: give it without --csv";
    // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to 1; 16
    // becomes 8.
    options.chance.threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    return std::nullopt;
}

int run_korvelforecast(Console& c, const std::filesystem::path& folder, const ForecastOptions& options) {
    // The back-test leaves before the folder is touched, as it works on the operands alone.
    if (options.backtest) return run_backtest_files(c, options);
    ForecastSeason season;
    try {
        SeasonFolder season_folder(folder);
        // Stored before the season is read, because read_forecast_season takes the league and the
        // adjustments from the folder: the other way round, new arguments would not count in this
        // run.
        keep_league_arguments(season_folder, options.league, &c);
        season = read_forecast_season(folder, options.kind, options.schedule);
    } catch (const FileError& error) {
        report_file_error(c, error);
        return 1;
    }
    // Such a season has its teams and results but no games to play, so the outputs would show it
    // as finished; the run stops here before any of them is written.
    if (season.schedule_too_large) {
        write_line(c, Colour::red,
                   "--schedule double makes the rest of at most " + std::to_string(DOUBLE_SCHEDULE_TEAMS_MAX) +
                       " teams; teamlist.lst lists " + std::to_string(season.teams.size()));
        c.set_colour(Colour::white);
        return 1;
    }
    // Asked ahead of csv, because --chances --csv is the CSV with more columns and run_chances
    // writes it itself.
    if (options.chances) return run_chances(c, season, options);
    if (options.csv) {
        write_forecast_csv(c, season, forecast_rows(season, options.limits));
        return 0;
    }
    write_warnings(c, season);
    if (options.needs) {
        const std::optional<std::uint32_t> team = find_team(season, *options.needs);
        if (!team) {
            write_line(c, Colour::red, "No one team of teamlist.lst is called " + shown_text(*options.needs));
            c.set_colour(Colour::white);
            return 2;
        }
        write_team_needs(c, season, *team, options.zones, options.limits);
        return 0;
    }
    if (options.fixtures) {
        write_source_line(c, season, options);
        write_remaining_games(c, season, season.fixtures);
        return 0;
    }
    write_source_line(c, season, options);
    c.end_line();
    write_forecast_table(c, season, forecast_rows(season, options.limits), options.zones, options.limits);
    return 0;
}

}  // namespace korvel
