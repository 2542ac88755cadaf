// Runs a built program in a folder with typed answers on standard input (a pipe) and
// collects what it wrote, with a time limit so that a hang fails the test.
#pragma once

#ifndef KORVEL_E2E_TESTS
#error "this test starts the built programs: it is an end-to-end test and stands in tests/e2e/"
#endif

#include <filesystem>
#include <string>
#include <vector>

namespace korvel::test {

struct ProgramRun {
    int exit_code = -1;     // -1 when it did not end in time (it was killed)
    int signal_number = 0;  // the signal that ended it, if any
    std::string out;
    std::string err;
};

ProgramRun run_program(const std::string& program, const std::filesystem::path& folder, const std::string& typed,
                       int timeout_seconds = 60);
// The same with arguments after the program's name.
ProgramRun run_program(const std::string& program, const std::filesystem::path& folder, const std::string& typed,
                       const std::vector<std::string>& arguments, int timeout_seconds = 60);

}  // namespace korvel::test
