// mkresults: starts a new season with a results.kln that holds only the sentinel day.
#include <filesystem>

#include "common/file_error.h"
#include "common/messages.h"
#include "common/program_args.h"
#include "common/replace_file.h"
#include "common/results_file.h"
#include "common/season_folder.h"
#include "common/terminal.h"

namespace {

const korvel::ProgramDescription PROGRAM{
    "mkresults",
    "Starts a new season: after one Enter, writes a fresh results.kln that holds only the\n"
    "sentinel day (30.2). The results.kln it replaces is kept as results.kln.bak.\n"
    "\n"
    "Works in the current folder.\n",
    {},
    "Files, in the current folder:\n"
    "  results.kln       written fresh\n"
    "  results.kln.bak   the season it replaced\n"
    "\n"
    "Exit codes: 0 done, 1 end of input or a file error, 2 a bad argument, 255 Ctrl-C.\n"
    "See mkresults(1) and korvel-files(5).\n",
};

// The fresh file is written beside and renamed into place, so an interrupted or failed
// run leaves the old results.kln whole; the old one stays as results.kln.bak. Not while
// an edit holds the season: its write-back would bring the old season back.
bool write_fresh_results(korvel::Console& c, korvel::SeasonFolder& season) {
    const std::filesystem::path path = season.results_path();
    season.refuse_writing_through(path, korvel::RESULTS_FILE, korvel::SeasonFiles::kept, korvel::RESULTS_FILE);
    korvel::ReplacedFile file(path, korvel::ReplaceOptions{.keep_backup = true});
    korvel::ResultsWriter records(file);
    records.write(korvel::sentinel_record());
    const korvel::EditHold hold(season.lock());
    if (!hold.held()) {
        c.show_error(korvel::BEING_EDITED_MESSAGE);
        return false;
    }
    const korvel::WriteLock held(season.lock(), &c);
    file.commit(held);
    korvel::tell_backup_place(c, path, file);
    return true;
}

int make_results(korvel::Console& c) {
    c.clear_screen();
    c.set_colour(korvel::Colour::red);
    c.write_text("KORVEL 2");
    c.end_line();
    c.write_text(korvel::WEB_SITE_TEXT);
    c.end_line();
    c.write_text("Program for making new results file");
    c.end_line();
    c.write_text("Press any key");
    c.end_line();
    c.wait_for_enter();
    try {
        korvel::SeasonFolder season(".");
        if (!write_fresh_results(c, season)) return 1;
    } catch (const korvel::FileError& error) {
        korvel::report_file_error(c, error);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const korvel::ProgramArguments arguments = korvel::read_program_arguments(PROGRAM, argc, argv);
    // Tests whether an exit code is set, not its value: a set 0 also ends the program here, before
    // the terminal is started.
    if (arguments.exit_code) return *arguments.exit_code;
    return korvel::run_on_terminal("mkresults", make_results);
}
