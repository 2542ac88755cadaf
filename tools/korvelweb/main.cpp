// korvelweb: the season of the current folder as one page to look at and share.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "common/console.h"
#include "tools/korvelweb/web_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    korvel::Console::Options options;
    options.ansi = isatty(STDOUT_FILENO) != 0;
    korvel::Console console(std::cin, std::cout, options);
    int code = 1;
    try {
        code = korvel::run_korvelweb(console, ".", arguments);
        console.flush();
    } catch (const korvel::OutputLost&) {
        return 1;
    }
    return code;
}
