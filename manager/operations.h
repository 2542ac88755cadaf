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

// Team chooser (choose_team.cpp). Returns the chosen name as listed, after confirming it
// cut to `capacity` bytes; nothing after "Bad file format".
std::optional<std::string> choose_team(Session& session, std::size_t capacity = 255);

// The chooser for a working variable of the session: the chosen name cut to 255 bytes or,
// after "Bad file format", `last`, the name the variable held before, with which the
// operation then goes on. This is the one place where a name carries over from an earlier
// choice: `session.chosen_team = choose_team_or_last(session, session.chosen_team)`.
std::string choose_team_or_last(Session& session, const std::string& last);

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

// Opens results.kln for a listing pass, which holds no lock; warns once, in red, when it
// ends in a cut record that stays (not one another window is writing: lasting_stray_bytes),
// and tells whether it did (season_files.cpp).
bool open_results_for_listing(Session& session, ResultsFile& file);
void warn_stray_bytes(Session& session, std::uint64_t stray_bytes);
// The red line for a write that waits for another window's edit, then a wait for Enter.
void refuse_while_edited(Session& session);

// make_tables' tally of the session's results.kln (make_tables.cpp): the file opened with
// its stray-bytes warning, then season/standings.h's tally_standings. With no places the
// file is not opened. Returns true when the file ends in stray bytes (the warning shown).
bool tally_season_results(Session& session, std::vector<TeamStanding>& places);

}  // namespace korvel
