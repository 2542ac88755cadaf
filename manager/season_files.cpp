#include "manager/operations.h"

namespace korvel {

void open_results_for_listing(Session& session, ResultsFile& file) {
    results_open(file, session.results_path());
    if (file.stray_bytes() != 0) {
        std::string message = "Warning: ";
        message.append(session.results_path().filename().string());
        message.append(" ends with ").append(std::to_string(file.stray_bytes()));
        message.append(" stray bytes that are not a whole record; they are left out");
        session.console.show_error(message);
    }
}

}  // namespace korvel
