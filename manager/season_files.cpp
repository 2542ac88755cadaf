/*
 * Shared messages of the menu operations: a listing that opens the results file warns about stray
 * bytes, and an edit in progress is answered with a message.
 */
#include "common/messages.h"
#include "manager/operations.h"

namespace korvel {

void warn_stray_bytes(Session& session, std::uint64_t stray_bytes) {
    session.console.show_error(stray_bytes_warning(stray_bytes));
}

// True only says that the warning was shown; the file is left open for the caller either way.
bool open_results_for_listing(Session& session, ResultsFile& file) {
    file.open(session.results_path());
    const std::uint64_t stray = file.lasting_stray_bytes();
    if (stray == 0) return false;
    warn_stray_bytes(session, stray);
    return true;
}

void refuse_while_edited(Session& session) {
    Console& c = session.console;
    c.show_error(BEING_EDITED_MESSAGE);
    c.wait_for_enter();
}

}  // namespace korvel
