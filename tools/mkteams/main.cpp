// mkteams: writes teamlist.lst from typed names.
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/numbers.h"
#include "common/replace_file.h"
#include "common/team_list.h"
#include "common/terminal.h"

namespace {

int make_teams(korvel::Console& c) {
    c.clear_screen();
    c.set_colour(korvel::Colour::green);
    c.write_text("      Program for making teamlists!");
    c.end_line();
    c.set_colour(korvel::Colour::red);
    c.write_text("Enter number of teams: ");
    const std::int16_t n = korvel::low16(c.read_whole_number());
    try {
        // The list is written beside and put in place when it is whole, so an interrupted
        // run leaves the old teamlist.lst as it was; the old one stays as teamlist.lst.bak.
        korvel::ReplacedFile file("teamlist.lst", korvel::ReplaceOptions{.keep_backup = true});
        file.write(korvel::format_team_list(n, {}));
        for (int i = 1; i <= n; ++i) {
            c.write_text("Enter name of team N ");
            c.write_whole_number(i);
            c.end_line();
            std::string name = c.read_text_line(255);
            name.append("\r\n");
            file.write(name);
        }
        korvel::SeasonLock lock(".");
        const korvel::WriteLock held(lock);
        file.commit(held);
    } catch (const korvel::FileError& error) {
        korvel::report_file_error(c, error);
        return 1;
    }
    return 0;
}

}  // namespace

int main() { return korvel::run_on_terminal("mkteams", make_teams); }
