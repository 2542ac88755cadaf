// korvel2, the results manager: works on the season's files in the current folder.
#include "common/terminal.h"
#include "manager/operations.h"

int main() {
    return korvel::run_on_terminal("korvel2", [](korvel::Console& console) {
        korvel::Session session(console, ".");
        return korvel::run_shell(session);
    });
}
