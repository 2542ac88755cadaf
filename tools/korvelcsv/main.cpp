// korvelcsv: takes a season's results.kln to results.csv for spreadsheets, and adds the
// days of a results.csv (a league's published results, say) to results.kln.
#include "common/terminal.h"
#include "tools/korvelcsv/csv_menu.h"

int main() {
    return korvel::run_on_terminal("korvelcsv", [](korvel::Console& c) { return korvel::run_korvelcsv(c, "."); });
}
