// mkresults: starts a new season with a results.kln that holds only the sentinel day.
#include <filesystem>
#include <system_error>

#include "common/atomic_file.h"
#include "common/file_error.h"
#include "common/program_args.h"
#include "common/results_file.h"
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

// The fresh file is written under a temporary name and renamed into place, so an
// interrupted or failed run leaves the old results.kln whole.
void write_fresh_results(const std::filesystem::path& path) {
    const std::filesystem::path temporary = korvel::temporary_name(path);
    korvel::ResultsFile file;
    try {
        // The order matters: the sentinel record is written and committed, and the file closed,
        // before the rename, so results.kln is never replaced by a half-written file.
        korvel::results_create(file, temporary);
        korvel::results_write_next(file, korvel::sentinel_record());
        korvel::results_commit(file);
        korvel::results_close(file);
        korvel::replace_file(temporary, path);
    } catch (const korvel::FileError& error) {
        // Closed before the removal, since some platforms refuse to delete an open file. A failed
        // removal is ignored so that it can't hide the first error.
        korvel::results_close(file);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        // Thrown anew under the final name: the user is told about results.kln, not the temporary
        // file, while the action and error number stay those of the real failure.
        throw korvel::FileError(path.filename().string(), error.action, error.error_number);
    }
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
    // Nothing on disk is touched until this returns, so giving up at the prompt leaves the old
    // season in place.
    c.wait_for_enter();
    try {
        write_fresh_results("results.kln");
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
