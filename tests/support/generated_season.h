// A generated season for korvelcsv's tests, in-process and of the built program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/results_file.h"
#include "support/screen.h"

namespace korvel::test {

// A season with what a CSV must carry through: names with commas, quotes, line feeds,
// UTF-8 and 255 bytes, blanks at the end; slots with gaps; overtime; complete 0 and 1;
// two days of one date; negative days and scores; empty days and a second 30.2 record.
struct GeneratedSeason {
    std::vector<std::string> teams;
    std::vector<DayRecord> records;  // the sentinel first
};

inline GeneratedSeason generate_season(int days, std::uint32_t seed) {
    GeneratedSeason season;
    season.teams = {"Harbour Hawks", "Hawks, Harbour",   "The \"Pine\" Lynx",   "Red\tRock",
                    "Brøndby Ørne",  "Harbour Hawks ",   std::string(255, 'L'), "",
                    "Ashford",       "Millbrook Falcons"};
    season.records.push_back(sentinel_record());
    std::uint32_t state = seed;
    auto next = [&](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    for (int d = 0; d < days; ++d) {
        DayRecord record =
            test::day_of(static_cast<int>(next(40)) - 5, static_cast<int>(next(14)), {}, static_cast<int>(next(2)));
        if (record.day == SENTINEL_DAY && record.month == SENTINEL_MONTH) record.day = 29;
        for (GameSlot& slot : record.games) {
            if (next(3) == 0) continue;  // a gap
            std::int16_t home = static_cast<std::int16_t>(static_cast<int>(next(200)) - 20);
            if (home == EMPTY_SCORE) home = 34;
            slot = test::game(season.teams[next(10)], season.teams[next(10)], home,
                              next(5) == 0 ? EMPTY_SCORE : static_cast<int>(next(120)), next(4) == 0 ? "OT" : " ");
        }
        if (record.games[7].is_empty()) record.games[7] = test::game(season.teams[0], season.teams[1], 1, 2);
        season.records.push_back(record);
        if (d == 3) season.records.push_back(record);  // two days of one date in a row
    }
    return season;
}

// The days of a season as the listings see them: date, complete and the used slots.
inline std::string games_of(const std::vector<DayRecord>& records) {
    std::string text;
    for (const DayRecord& record : records) {
        if (record.is_sentinel()) continue;
        std::string day = std::to_string(record.day) + "." + std::to_string(record.month) + " c" +
                          std::to_string(record.complete) + ":";
        bool any = false;
        for (int i = 0; i < GAMES_PER_DAY; ++i) {
            const GameSlot& g = record.games[static_cast<std::size_t>(i)];
            if (g.is_empty()) continue;
            any = true;
            day += " [" + std::to_string(i + 1) + " " + g.home.str() + "|" + g.guest.str() + " " +
                   std::to_string(g.home_score) + "-" + std::to_string(g.guest_score) + (g.is_overtime() ? " OT" : "") +
                   "]";
        }
        if (any) text += day + "\n";
    }
    return text;
}

}  // namespace korvel::test
