// mkteams: writes teamlist.lst from typed names.
#include <string>
#include <string_view>
#include <vector>

#include "common/file_error.h"
#include "common/numbers.h"
#include "common/program_args.h"
#include "common/replace_file.h"
#include "common/results_file.h"
#include "common/season_folder.h"
#include "common/team_list.h"
#include "common/terminal.h"
#include "common/text.h"

namespace {

// Asks until a name is accepted; there is no limit on the number of tries.
std::string read_team_name(korvel::Console& c) {
    for (;;) {
        std::string name = c.read_text_line(korvel::NAME_ROOM);
        // Empty names are kept, as mkteams always took them; control characters are not.
        if (korvel::may_store_name(name) && !korvel::has_control_byte(name)) return name;
        c.ask_again("A team name cannot hold control characters");
    }
}

const korvel::ProgramDescription PROGRAM{
    "mkteams",
    "Writes teamlist.lst from typed answers: the number of teams, then one name a line.\n"
    "The teamlist.lst it replaces is kept as teamlist.lst.bak.\n"
    "\n"
    "Works in the current folder.\n",
    {},
    "Files, in the current folder:\n"
    "  teamlist.lst       written\n"
    "  teamlist.lst.bak   the list it replaced\n"
    "\n"
    "Exit codes: 0 done, 1 end of input or a file error, 2 a bad argument, 255 Ctrl-C.\n"
    "See mkteams(1) and korvel-files(5).\n",
};

int make_teams(korvel::Console& c) {
    c.clear_screen();
    c.set_colour(korvel::Colour::green);
    c.write_text("      Program for making teamlists!");
    c.end_line();
    c.set_colour(korvel::Colour::red);
    c.write_text("Enter number of teams: ");
    // n is at most 32767. With zero or a negative number the loop below asks for no name, and the
    // file holds only what format_team_list writes for n.
    const std::int16_t n = korvel::low16(c.read_whole_number());
    try {
        // The list is written beside and put in place when it is whole, so an interrupted
        // run leaves the old teamlist.lst as it was; the old one stays as teamlist.lst.bak.
        korvel::SeasonFolder season(".");
        // Checked before the first name is asked for, so a refusal does not cost the user a typed
        // list.
        season.refuse_writing_through(season.team_list_path(), korvel::TEAM_LIST_FILE, korvel::SeasonFiles::kept,
                                      korvel::TEAM_LIST_FILE);
        korvel::ReplacedFile file(season.team_list_path(), korvel::ReplaceOptions{.keep_backup = true});
        // Passes no names, since none is known yet: the count goes first and the loop adds the n
        // lines that belong to it.
        file.write(korvel::format_team_list(n, {}));
        // i is an int on purpose: a 16-bit counter could not pass n = 32767, and the loop would
        // not end.
        for (int i = 1; i <= n; ++i) {
            c.write_text("Enter name of team N ");
            c.write_whole_number(i);
            c.end_line();
            file.write(korvel::team_list_line(read_team_name(c)));
        }
        // Taken after the last name, so the season is not locked while the program waits at the
        // keyboard. commit needs the lock as its argument.
        const korvel::WriteLock held(season.lock(), &c);
        file.commit(held);
        korvel::tell_backup_place(c, season.team_list_path(), file);
    } catch (const korvel::FileError& error) {
        // Reached by a failed write or commit as well as by the refusal above. Other exceptions
        // pass through to the caller.
        korvel::report_file_error(c, error);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    // Set when the arguments alone settle the run; the program then ends before the screen is
    // cleared or anything is asked.
    if (arguments.exit_code) return *arguments.exit_code;
    return korvel::run_on_terminal("mkteams", make_teams);
}
