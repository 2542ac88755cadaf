// The real terminal under a console: raw mode when standard input is a terminal, escape
// sequences when standard output is one, and the terminal put back at every way out.
#pragma once

#include <functional>

#include "common/console.h"

namespace korvel {

// Runs a program's body on a console over standard input and output and turns the ways
// out into exit codes: the body's own code, 255 after Ctrl-C ("^C" is printed), 1 when
// standard input ends (one line on standard error). The terminal mode and colours are
// restored on every path, SIGTERM and SIGHUP included; the last screen stays standing.
// Output that cannot be written (a closed pipe, a full disk, a write past `ulimit -f`)
// ends the program with 1 and one line on standard error, also when the body has returned.
int run_on_terminal(const char* program_name, const std::function<int(Console&)>& body);

// The same ways out for a program that takes no answers: standard input is never read or
// put in raw mode, and Ctrl-Z stops the program as it stops any other.
int run_without_input(const char* program_name, const std::function<int(Console&)>& body);

}  // namespace korvel
