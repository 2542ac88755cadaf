#include "tools/korvelweb/web_run.h"

#include <new>
#include <optional>
#include <string>

#include "common/file_error.h"
#include "common/menu.h"
#include "common/messages.h"
#include "common/replace_file.h"
#include "common/season_folder.h"
#include "tools/korvelweb/season_data.h"
#include "tools/korvelweb/season_page.h"

namespace korvel {

int write_season_page(Console& c, const std::filesystem::path& folder, const std::string& output,
                      const PageOptions& options) {
    const std::filesystem::path target = folder / output;
    SeasonFolder season_folder(folder);
    // An --output that is or leads to a file of the season would replace it with the page.
    if (const std::optional<std::string> data_file = season_folder.season_file_at(target, SeasonFiles::every)) {
        write_line(c, Colour::red, "The page would replace " + *data_file + "; choose another file");
        c.set_colour(Colour::white);
        return 1;
    }
    try {
        const SeasonData season = read_season(folder);
        if (season.stray_bytes != 0) {
            write_line(c, Colour::red, stray_bytes_warning(season.stray_bytes));
        }
        ReplacedFile file(target);
        // Ctrl-C gives the page up between two pieces; the old page stays as it was.
        stream_season_page(season, options, [&file, &c](std::string_view piece) {
            c.check_interrupt();
            file.write(piece);
        });
        const WriteLock held(season_folder.lock(), &c);
        file.commit(held, [&c] { c.check_interrupt(); });
        write_line(c, Colour::green,
                   "Wrote " + output + ": " + count_of(season.days.size(), "day", "days") + ", " +
                       count_of(season.games.size(), "game", "games") + ", " +
                       count_of(season.places.size(), "team", "teams"));
        c.set_colour(Colour::white);
        return 0;
    } catch (const FileError& error) {
        report_file_error(c, error);
        return 1;
    } catch (const SeasonTooLarge& error) {
        write_line(c, Colour::red,
                   "results.kln is too large for one page (" + std::to_string(error.days) + " days; at most " +
                       std::to_string(PAGE_DAYS_MAX) + ")");
        c.set_colour(Colour::white);
        return 1;
    } catch (const std::bad_alloc&) {
        // What the bound lets through may still be more than this machine gives the program.
        write_line(c, Colour::red, "results.kln is too large for one page: there is not enough memory for it");
        c.set_colour(Colour::white);
        return 1;
    }
}

}  // namespace korvel
