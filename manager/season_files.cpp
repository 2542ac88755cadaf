#include "manager/operations.h"

namespace korvel {

void warn_stray_bytes(Session& session, std::uint64_t stray_bytes) {
    std::string message = "Warning: ";
    message.append(session.results_path().filename().string());
    message.append(" ends with ").append(std::to_string(stray_bytes));
    message.append(" stray bytes that are not a whole record; they are left out");
    session.console.show_error(message);
}

bool open_results_for_listing(Session& session, ResultsFile& file) {
    file.open(session.results_path());
    const std::uint64_t stray = file.lasting_stray_bytes();
    if (stray == 0) return false;
    warn_stray_bytes(session, stray);
    return true;
}

void refuse_while_edited(Session& session) {
    Console& c = session.console;
    c.show_error("results.kln is being edited in another window; try again when that edit is done");
    c.wait_for_enter();
}

}  // namespace korvel
