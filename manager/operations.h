// The shell and the menu operations of the results manager. Each operation is a plain
// function of the session; it opens the files it needs and closes them before it returns.
// A FileError that leaves an operation is reported by the shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/results_file.h"
#include "manager/session.h"
#include "season/standings.h"

namespace korvel {

// Shell (shell.cpp): the main loop until "9"; returns the exit code 0.
int run_shell(Session& session);
void show_welcome(Session& session);  // show_welcome.cpp
void run_options(Session& session);   // options.cpp

// Team chooser (choose_team.cpp). Stores the chosen name, cut to `capacity` bytes, into
// `variable` and returns the whole name as listed; after "Bad file format" it returns
// nothing and leaves `variable` as it was.
std::optional<std::string> choose_team(Session& session, std::string& variable, std::size_t capacity = 255);

// The game-entry dialogue (game_entry.cpp): home team, score, guest team, score and the
// overtime question while overtimes are enabled. Adding and editing both run it.
GameSlot enter_game(Session& session);

void view_results(Session& session);         // key "1", view_results.cpp
void add_results(Session& session);          // key "2", add_results.cpp
void view_all_results(Session& session);     // key "3", view_all_results.cpp
void view_team_results(Session& session);    // key "4", view_team_results.cpp
void view_games_between(Session& session);   // key "5", view_games_between.cpp
void edit_results(Session& session);         // key "6", edit_results.cpp
void view_period_results(Session& session);  // key "7", view_period_results.cpp
void make_tables(Session& session);          // key "8", make_tables.cpp

// Opens results.kln for a listing pass; warns once, in red, when its size is not a whole
// number of records (season_files.cpp).
void open_results_for_listing(Session& session, ResultsFile& file);

// The tally of make_tables over results.kln (make_tables.cpp). With no places the file is
// not opened. Returns true when the file ends in stray bytes (a warning has then been shown).
bool tally_standings(Session& session, std::vector<TeamStanding>& places);

}  // namespace korvel
