/*
 * Loads a file of results into memory, decides which shape its text has and hands it to the reader
 * of that shape, which fills an ImportPlan. The steps run in the order read_results_source,
 * find_shape, read_results_text. A file that cannot be read or is too large throws FileError,
 * while an option that does not fit the shape is counted as a problem of the plan. Renames work on
 * a plan already filled: game_renamed_into_itself tests them and rename_teams carries them out,
 * both through the same table of new numbers.
 */
#include "import/results_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/data_file.h"
#include "common/file_error.h"
#include "import/korvel_csv_shape.h"
#include "import/season_json.h"

namespace korvel {

namespace {

std::string size_text(std::uint64_t bytes) {
    char text[32];
    if (bytes >= (std::uint64_t{1} << 30))
        std::snprintf(text, sizeof text, "%.1f GiB", static_cast<double>(bytes) / (1 << 30));
    else std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return text;
}

// Closes the descriptor however the reading ends.
struct OpenSource {
    // Owned by this struct, which must not be copied: the copy would close the same descriptor a
    // second time.
    int fd;
    ~OpenSource() { ::close(fd); }
};

}  // namespace

std::optional<ImportShape> shape_named(std::string_view name) {
    if (name == "korvel") return ImportShape::korvel;
    if (name == "football-csv") return ImportShape::football_csv;
    if (name == "json") return ImportShape::json;
    if (name == "columns") return ImportShape::columns;
    if (name == "fixtures-csv") return ImportShape::fixtures_csv;
    return std::nullopt;
}

std::string read_results_source(const std::filesystem::path& path, const std::string& name) {
    const OpenSource source{open_data_file(path, O_RDONLY, name, "open")};
    struct stat info {};
    // Asks the open descriptor, not the path, so the size is that of the very file read below even
    // if the path is replaced meanwhile.
    if (::fstat(source.fd, &info) != 0) throw FileError(name, "read", errno);
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > IMPORT_FILE_MAX) {
        throw FileError(name, "read",
                        "it is " + size_text(size) + ", more than the " + size_text(IMPORT_FILE_MAX) +
                            " a file of results may hold");
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(source.fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) throw FileError(name, "read", errno);
        // A file that shrank after fstat ends here too, with fewer bytes than were reserved.
        if (n == 0) break;
        // A file that grows while it is read is held to the bound all the same.
        if (bytes.size() + static_cast<std::size_t>(n) > IMPORT_FILE_MAX)
            throw FileError(name, "read",
                            "it grew past the " + size_text(IMPORT_FILE_MAX) + " a file of results may hold");
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

// What the options give goes before what the text shows, and `shape` before `columns`. The
// football header is tried before the header of fixtures because it has the same Date, HomeTeam
// and AwayTeam and adds the goals.
std::optional<ImportShape> find_shape(std::string_view text, const ImportOptions& options) {
    if (options.shape) return options.shape;
    if (options.columns) return ImportShape::columns;
    if (looks_like_json(text)) return ImportShape::json;
    if (has_korvel_csv_header(text)) return ImportShape::korvel;
    if (has_football_header(text)) return ImportShape::football_csv;
    if (has_fixtures_header(text)) return ImportShape::fixtures_csv;
    return std::nullopt;
}

std::string expected_shapes_text() {
    // The last two characters of the header are its CR LF, cut off to keep the message on one
    // line.
    return "is not a file of results korvelimport reads: expected korvelcsv's header (" +
           season_csv_header().substr(0, season_csv_header().size() - 2) +
           "), a football header (Date, HomeTeam, AwayTeam, FTHG, FTAG), a header of fixtures (Date, HomeTeam, "
           "AwayTeam), a season in JSON (an object with "
           "\"matches\"), or --columns for another CSV";
}

void read_results_text(std::string_view text, ImportShape shape, std::uint32_t file, const ImportOptions& options,
                       ImportPlan& plan) {
    // Only slashed dates can be read either way round: --dates mdy for a file of other
    // dates would say something of it that is not so.
    if (options.month_first && (shape == ImportShape::korvel || shape == ImportShape::json)) {
        plan.problem(
            file, 1,
            shape == ImportShape::json
                ? "--dates mdy is for CSV files of dd/mm dates; a season in JSON dates its games yyyy-mm-dd"
                : "--dates mdy is for CSV files of dd/mm dates; korvelcsv's shape has its day and month columns");
        return;
    }
    switch (shape) {
        case ImportShape::korvel: read_korvel_csv(text, file, plan, options.teams); return;
        case ImportShape::football_csv: read_football_csv(text, file, plan, options.month_first); return;
        case ImportShape::fixtures_csv: read_fixtures_csv(text, file, plan, options.month_first); return;
        case ImportShape::json: read_season_json(text, file, plan); return;
        case ImportShape::columns:
            // `columns` can be empty here when `shape` named this shape by itself, since
            // find_shape returns a given shape untested.
            if (options.columns) read_columns_csv(text, file, plan, *options.columns, options.month_first);
            else plan.problem(file, 1, "the columns shape needs --columns");
            return;
    }
}

namespace {

// Each name's number after the renames, in `renamed`.
std::vector<std::uint32_t> renamed_numbers(const ImportPlan& plan, const std::map<std::string, std::string>& renames,
                                           NameTable& renamed) {
    // Indexed by the old number. Renames apply once and do not chain: with A to B and B to A the
    // two teams swap names, while with A to B alone both teams end up with the one number of B.
    std::vector<std::uint32_t> number(plan.names.size());
    for (std::uint32_t i = 0; i < plan.names.size(); ++i) {
        const std::string name(plan.names.name(i));
        const auto to = renames.find(name);
        number[i] = renamed.number_of(to == renames.end() ? name : to->second);
    }
    return number;
}

}  // namespace

// Leaves the plan as it is. It has to be asked before rename_teams, which makes no such test: once
// two names share a number, the game looks as if it had one team from the start.
std::optional<ImportedGame> game_renamed_into_itself(const ImportPlan& plan,
                                                     const std::map<std::string, std::string>& renames) {
    NameTable renamed;
    const std::vector<std::uint32_t> number = renamed_numbers(plan, renames, renamed);
    auto plays_itself = [&number](const SeasonGame& game) {
        // A game whose two numbers are equal already is passed over, for the renames did not cause
        // that.
        return game.home() != game.guest() && number[game.home()] == number[game.guest()];
    };
    for (const ImportedDay& day : plan.days) {
        for (const ImportedGame& imported : day.games)
            if (plays_itself(imported.game)) return imported;
    }
    for (const PlannedFixture& fixture : plan.fixtures)
        if (plays_itself(fixture.game.game)) return fixture.game;
    return std::nullopt;
}

void rename_teams(ImportPlan& plan, const std::map<std::string, std::string>& renames) {
    if (renames.empty()) return;
    NameTable renamed;
    const std::vector<std::uint32_t> number = renamed_numbers(plan, renames, renamed);
    auto renumber = [&number](ImportedGame& imported) {
        const SeasonGame& game = imported.game;
        imported.game = SeasonGame(number[game.home()], number[game.guest()], game.mark(), game.home_score,
                                   game.guest_score, game.day, game.month);
    };
    for (ImportedDay& day : plan.days) {
        for (ImportedGame& imported : day.games) renumber(imported);
    }
    for (PlannedFixture& fixture : plan.fixtures) renumber(fixture.game);
    // Comes last, after renamed_numbers has read the old table. From here on the numbers in the
    // games are places in the new one, so both days and fixtures must have been renumbered above.
    plan.names = std::move(renamed);
}

}  // namespace korvel
