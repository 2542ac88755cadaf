/*
 * Turns a failed file operation into the sentence a user reads. The text is made once, at
 * construction, and kept as what(); the parts stay beside it so that describe_file_error can
 * choose another sentence or add a hint. report_file_error then shows the result on the console.
 */
#include "common/file_error.h"

#include <cerrno>
#include <cstring>

#include "common/console.h"
#include "common/season_file_names.h"

namespace korvel {

namespace {
std::string what_text(const std::string& file, const std::string& action, int error_number) {
    std::string text = "Cannot ";
    text.append(action).append(" ").append(file);
    if (error_number != 0) text.append(": ").append(std::strerror(error_number));
    return text;
}

std::string reason_text(const std::string& file, const std::string& action, const std::string& reason) {
    std::string text = "Cannot ";
    text.append(action).append(" ").append(file).append(": ").append(reason);
    return text;
}
}  // namespace

// The base class is built before the members, so what_text reads both strings before they are
// moved from. "results.kln", "open" and ENOENT give "Cannot open results.kln: " and strerror's
// text.
FileError::FileError(std::string file, std::string act, int err)
    : std::runtime_error(what_text(file, act, err)),
      file_name(std::move(file)),
      action(std::move(act)),
      error_number(err) {}

FileError::FileError(std::string file, std::string act, std::string why, int err)
    : std::runtime_error(reason_text(file, act, why)),
      file_name(std::move(file)),
      action(std::move(act)),
      error_number(err),
      reason(std::move(why)) {}

std::string describe_file_error(const FileError& error) {
    // Here the new contents are already under the name, so what()'s "Cannot ..." would mislead.
    if (error.replaced) {
        std::string text = error.file_name;
        text.append(" was replaced, but it may not be on disk yet: ").append(std::strerror(error.error_number));
        text.push_back('.');
        return text;
    }
    std::string text = error.what();
    // An error with its own reason gets no hint: folder_refused may carry ENOENT about the folder.
    if (error.error_number == ENOENT && error.reason.empty()) {
        if (error.file_name == RESULTS_FILE) text.append(". Run mkresults first");
        else if (error.file_name == TEAM_LIST_FILE) text.append(". Run mkteams first");
    }
    text.push_back('.');
    return text;
}

void report_file_error(Console& console, const FileError& error) { console.show_error(describe_file_error(error)); }

}  // namespace korvel
