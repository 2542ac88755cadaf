// The names of the files of a season folder, without anything else, so that the lowest
// pieces (the file error's message, the lock) can name them without the folder above them.
#pragma once

namespace korvel {

constexpr const char* RESULTS_FILE = "results.kln";
constexpr const char* TEAM_LIST_FILE = "teamlist.lst";
constexpr const char* SCRATCH_FILE = "kalen1.kln";
constexpr const char* SCHEDULE_FILE = "schedule.tbl";
constexpr const char* CSV_FILE = "results.csv";
constexpr const char* PAGE_FILE = "season.html";
constexpr const char* SEASON_FACTS_FILE = "season.cfg";  // common/season_facts.h
constexpr const char* FIXTURE_FILE = "fixtures.lst";     // common/fixture_list.h

}  // namespace korvel
