// make_season: writes a generated season (teamlist.lst and results.kln) into a folder, for
// demonstrations and for timing the listings on large files.
//
//   make_season <folder> --days N [--teams T] [--seed S] [--games-min A --games-max B] [--step K]
//               [--football-csv FILE]
//
// results.kln starts with the sentinel day of a fresh file, then N days of A to B games
// (default 5 to 12) dated K days apart (default 1) from 1.10 on through the calendar, so
// the dates pass the new year and repeat when N is large. A fixed seed by default makes the
// output the same on every run and every machine. With --football-csv the same games are
// also written as a football results CSV (Date,HomeTeam,AwayTeam,FTHG,FTAG), every date in
// the leap year 2024 so that 29.2 is a day of the calendar, for timing korvelimport. The records are written one at a time:
// a season of any length needs no more memory than one day.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/data_file.h"
#include "common/file_error.h"
#include "common/results_file.h"
#include "common/team_list.h"

namespace {

// A small generator of our own (splitmix64): the same numbers from a seed everywhere,
// unlike the standard distributions, whose results differ between libraries.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from low to high, both included.
    int between(int low, int high) {
        const auto span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(next() % span);
    }

private:
    std::uint64_t state_;
};

// Places of at most 7 characters and mascots of at most 5, so that every name and the blank
// after it fit the 14 columns the tables give a team's name.
constexpr std::string_view PLACES[] = {
    "Harbour", "Ashford", "Millby", "Cedar",  "Northby", "Willow",  "Ironton", "Larkby", "Fairby", "Copper", "Eastmor",
    "Granite", "Silver",  "Oakley", "Foxley", "Kingsby", "Marlow",  "Thorne",  "Westby", "Amber",  "Frost",  "Dusk",
    "Cliffe",  "Ravenby", "Saltby", "Hollow", "Bluefen", "Redrock", "Pineby",  "Stone",  "Brook",  "Lakeby",
};
constexpr std::string_view MASCOTS[] = {
    "Hawks", "Lynx",  "Orcas", "Stars", "Ducks", "Bears", "Rooks", "Bucks", "Bison", "Swans", "Stags",
    "Owls",  "Pikes", "Foxes", "Rams",  "Elks",  "Storm", "Asps",  "Moose", "Hares", "Wasps", "Colts",
    "Kites", "Seals", "Cats",  "Bulls", "Pumas", "Terns", "Lions", "Suns",  "Kings", "Jets",
};
constexpr std::size_t TABLE_NAME_COLUMNS = 13;  // and one blank: 14
constexpr bool names_fit_the_tables() {
    for (const std::string_view place : PLACES) {
        for (const std::string_view mascot : MASCOTS) {
            if (place.size() + 1 + mascot.size() > TABLE_NAME_COLUMNS) return false;
        }
    }
    return true;
}
static_assert(names_fit_the_tables());
constexpr std::size_t PLACE_COUNT = std::size(PLACES);
constexpr std::size_t MASCOT_COUNT = std::size(MASCOTS);

// Team i (from 0): the first 32 pair each place with its own mascot; later ones take the
// next mascots round, so every name is different up to 32 x 32 teams.
std::string team_name(std::size_t i) {
    const std::size_t place = i % PLACE_COUNT;
    const std::size_t mascot = (place + i / PLACE_COUNT) % MASCOT_COUNT;
    std::string name(PLACES[place]);
    name.push_back(' ');
    name.append(MASCOTS[mascot]);
    return name;
}

constexpr int MONTH_DAYS[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};  // no year: February has 29

struct Options {
    std::filesystem::path folder;
    long long days = -1;
    long long teams = 32;
    std::uint64_t seed = 20261001;
    long long games_min = 5;
    long long games_max = 12;
    long long step = 1;                  // calendar days from one game day to the next
    std::filesystem::path football_csv;  // empty: none
};

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "make_season: " << problem << "\n"
              << "usage: make_season <folder> --days N [--teams T] [--seed S] [--games-min A --games-max B] [--step K]"
                 " [--football-csv FILE]\n";
    std::exit(2);
}

long long number_argument(const std::string& option, const char* text) {
    if (text == nullptr) usage(option + " needs a number");
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') usage(option + " needs a whole number, not \"" + text + "\"");
    return value;
}

Options parse_options(int argc, char** argv) {
    Options options;
    bool have_folder = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--days") {
            options.days = number_argument(arg, value), ++i;
        } else if (arg == "--teams") {
            options.teams = number_argument(arg, value), ++i;
        } else if (arg == "--seed") {
            options.seed = static_cast<std::uint64_t>(number_argument(arg, value)), ++i;
        } else if (arg == "--games-min") {
            options.games_min = number_argument(arg, value), ++i;
        } else if (arg == "--games-max") {
            options.games_max = number_argument(arg, value), ++i;
        } else if (arg == "--step") {
            options.step = number_argument(arg, value), ++i;
        } else if (arg == "--football-csv") {
            if (value == nullptr) usage(arg + " needs a file");
            options.football_csv = value, ++i;
        } else if (!arg.empty() && arg[0] == '-') {
            usage("unknown option " + arg);
        } else if (!have_folder) {
            options.folder = arg;
            have_folder = true;
        } else {
            usage("one folder only");
        }
    }
    if (!have_folder) usage("no folder given");
    if (options.days < 0) usage("--days is required (0 or more)");
    if (options.teams < 2 || options.teams > static_cast<long long>(PLACE_COUNT) * static_cast<long long>(MASCOT_COUNT))
        usage("--teams must be 2 to " + std::to_string(PLACE_COUNT * MASCOT_COUNT));
    if (options.games_min < 0 || options.games_max > korvel::GAMES_PER_DAY || options.games_min > options.games_max)
        usage("games a day must satisfy 0 <= A <= B <= " + std::to_string(korvel::GAMES_PER_DAY));
    if (options.step < 1 || options.step > 366) usage("--step must be 1 to 366");
    return options;
}

// One game between two different teams: mostly decided in regular time, a few in overtime
// (by one goal), a few drawn. Scores stay far from 33, the mark of an empty slot.
korvel::GameSlot make_game(Random& random, const std::vector<std::string>& names, int home, int guest) {
    korvel::GameSlot slot;
    slot.home.assign(names[static_cast<std::size_t>(home)]);
    slot.guest.assign(names[static_cast<std::size_t>(guest)]);
    const int kind = random.between(0, 99);
    int a = random.between(0, 6);
    int b = random.between(0, 6);
    if (kind < 6) {  // a draw
        b = a;
        slot.overtime.assign(" ");
    } else if (kind < 14) {  // decided in overtime by one goal
        b = a + 1;
        if (random.between(0, 1) == 0) std::swap(a, b);
        slot.overtime.assign("OT");
    } else {
        if (a == b) ++(random.between(0, 1) == 0 ? a : b);
        slot.overtime.assign(" ");
    }
    slot.home_score = static_cast<std::int16_t>(a);
    slot.guest_score = static_cast<std::int16_t>(b);
    return slot;
}

// The games of a day as rows of a football results CSV.
std::string football_rows(const korvel::DayRecord& record) {
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/2024", record.day, record.month);
    std::string rows;
    for (const korvel::GameSlot& slot : record.games) {
        if (slot.is_empty()) continue;
        rows.append(date).append(",").append(slot.home.view()).append(",").append(slot.guest.view()).append(",");
        rows.append(std::to_string(slot.home_score))
            .append(",")
            .append(std::to_string(slot.guest_score))
            .append("\r\n");
    }
    return rows;
}

void write_season(const Options& options) {
    std::filesystem::create_directories(options.folder);
    std::vector<std::string> names;
    for (long long i = 0; i < options.teams; ++i) names.push_back(team_name(static_cast<std::size_t>(i)));

    korvel::PlainFile team_file(options.folder / "teamlist.lst", "teamlist.lst");
    team_file.write(korvel::format_team_list(static_cast<std::int16_t>(options.teams), names));
    team_file.close();

    Random random(options.seed);
    const std::filesystem::path path = options.folder / "results.kln";
    korvel::PlainFile file(path, "results.kln");
    korvel::ResultsWriter records(file);
    records.write(korvel::sentinel_record());

    std::optional<korvel::PlainFile> csv;
    if (!options.football_csv.empty()) {
        csv.emplace(options.football_csv, options.football_csv.filename().string());
        csv->write("Date,HomeTeam,AwayTeam,FTHG,FTAG\r\n");
    }
    std::vector<int> order(names.size());
    korvel::DayRecord record;
    int day = 1;
    int month = 10;
    for (long long n = 0; n < options.days; ++n) {
        record.complete = 1;
        record.day = static_cast<std::int8_t>(day);
        record.month = static_cast<std::int8_t>(month);
        const int games = random.between(static_cast<int>(options.games_min), static_cast<int>(options.games_max));
        // A fresh shuffle a day: each team plays at most once a day while teams last.
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        for (std::size_t i = order.size() - 1; i > 0; --i)
            std::swap(order[i], order[static_cast<std::size_t>(random.between(0, static_cast<int>(i)))]);
        for (int g = 0; g < korvel::GAMES_PER_DAY; ++g) {
            korvel::GameSlot& slot = record.games[static_cast<std::size_t>(g)];
            if (g >= games) {
                slot = korvel::placeholder_slot();
                continue;
            }
            const std::size_t pair = (2 * static_cast<std::size_t>(g)) % (order.size() & ~std::size_t{1});
            slot = make_game(random, names, order[pair], order[pair + 1]);
        }
        records.write(record);
        if (csv) csv->write(football_rows(record));
        for (long long s = 0; s < options.step; ++s) {
            if (++day > MONTH_DAYS[month - 1]) {
                day = 1;
                month = month % 12 + 1;
            }
        }
    }
    file.close();
    if (csv) csv->close();
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = parse_options(argc, argv);
    try {
        write_season(options);
    } catch (const korvel::FileError& error) {
        std::cerr << "make_season: " << korvel::describe_file_error(error) << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "make_season: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
