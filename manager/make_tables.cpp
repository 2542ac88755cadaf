#include "manager/operations.h"

namespace korvel {

void make_tables(Session& session) {
    session.console.write_text("Not available yet");
    session.console.end_line();
    session.console.wait_for_enter();
}

}  // namespace korvel
