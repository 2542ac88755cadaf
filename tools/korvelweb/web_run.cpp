#include "tools/korvelweb/web_run.h"

#include "common/atomic_file.h"
#include "common/file_error.h"
#include "tools/korvelweb/season_data.h"
#include "tools/korvelweb/season_page.h"

namespace korvel {

namespace {

std::string count_of(std::uint64_t n, const char* one, const char* many) {
    std::string text = std::to_string(n);
    text.push_back(' ');
    text.append(n == 1 ? one : many);
    return text;
}

void line(Console& c, Colour colour, const std::string& text) {
    c.set_colour(colour);
    c.write_text(text);
    c.end_line();
}

}  // namespace

WebArguments parse_web_arguments(const std::vector<std::string>& arguments) {
    WebArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--help" || word == "-h") {
            parsed.help = true;
        } else if (word == "--output" || word == "-o") {
            if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
                parsed.error = "--output needs the name of a file";
                return parsed;
            }
            parsed.output = arguments[++i];
        } else if (word.rfind("--output=", 0) == 0 && word.size() > 9) {
            parsed.output = word.substr(9);
        } else {
            parsed.error = "Unknown argument: " + word;
            return parsed;
        }
    }
    return parsed;
}

std::string web_help() {
    return "Usage: korvelweb [--output FILE]\n"
           "Writes the season of the current folder (results.kln and teamlist.lst) as one page,\n"
           "season.html: the NBA, NHL and football standings of all teams, the race as charts,\n"
           "every result by month and one section per team with its games and statistics.\n"
           "The page is one file that needs no network and runs no script.\n"
           "\n"
           "  --output FILE  write the page to FILE instead of season.html\n"
           "  --help         show this text and end\n";
}

int write_season_page(Console& c, const std::filesystem::path& folder, const std::string& output) {
    const std::filesystem::path target = folder / output;
    try {
        const SeasonData season = read_season(folder);
        if (season.stray_bytes != 0) {
            line(c, Colour::red, "Warning: results.kln ends with " + std::to_string(season.stray_bytes) +
                                     " stray bytes that are not a whole record; they are left out");
        }
        AtomicFile file(target);
        stream_season_page(season, [&file](std::string_view piece) { file.write(piece); });
        file.commit();
        line(c, Colour::green, "Wrote " + output + ": " + count_of(season.days.size(), "day", "days") + ", " +
                                   count_of(season.games, "game", "games") + ", " +
                                   count_of(season.places.size(), "team", "teams"));
        c.set_colour(Colour::white);
        return 0;
    } catch (const FileError& error) {
        report_file_error(c, error);
        return 1;
    }
}

int run_korvelweb(Console& c, const std::filesystem::path& folder, const std::vector<std::string>& arguments) {
    const WebArguments parsed = parse_web_arguments(arguments);
    if (!parsed.error.empty()) {
        line(c, Colour::red, "korvelweb: " + parsed.error + " (korvelweb --help tells the options)");
        c.set_colour(Colour::white);
        return 2;
    }
    if (parsed.help) {
        const std::string help_text = web_help();
        std::string_view help = help_text;
        while (!help.empty()) {
            const std::size_t end = help.find('\n');
            c.write_text(help.substr(0, end));
            c.end_line();
            help.remove_prefix(end + 1);
        }
        return 0;
    }
    return write_season_page(c, folder, parsed.output);
}

}  // namespace korvel
