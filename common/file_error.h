// A data file that cannot be opened, read or written.
#pragma once

#include <stdexcept>
#include <string>

namespace korvel {

class Console;

struct FileError : std::runtime_error {
    FileError(std::string file_name, std::string action, int error_number);
    // A fault that no errno names ("it is not a regular file"), or one told with its cause.
    FileError(std::string file_name, std::string action, std::string reason, int error_number = 0);
    std::string file_name;  // the file's name as the user knows it, e.g. "results.kln"
    std::string action;     // "open", "read", "write", "create", "replace", ...
    int error_number;       // errno, 0 when the fault is the file's contents
    std::string reason;     // said after the name in place of errno's text, when not empty
    bool replaced = false;  // the file was put in place, but its folder could not be flushed
};

// The clear message: a red line naming the file and the reason (and, for a missing
// results.kln or teamlist.lst, the program to run first), then the colour in force before.
std::string describe_file_error(const FileError& error);
void report_file_error(Console& console, const FileError& error);

}  // namespace korvel
