// Numbers typed outside what their field holds are refused where they are typed: the
// word in red, then the same prompt again; a day or a month must fit its byte.
#include <gtest/gtest.h>

#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

// Each case holds a dialogue, the answers typed into it and the stretch of screen that must
// result: prompt, refusal, then the same prompt with an answer that fits. Many values lie one step
// outside a range, such as 128 and -129 for a byte or 32768 and -32769 for a score. 65537 would
// wrap to 1 in 16 bits, which would pass for a valid choice.
TEST(NumberRange, EveryDialogueRefusesANumberItsFieldCannotHold) {
    struct Case {
        void (*operation)(Session&);
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {
             Case{add_results, "128\n12\n", "Enter day: 128\nOut of range: 128\nEnter day: 12\n"},
             Case{add_results, "1\n-129\n3\n", "Enter month: -129\nOut of range: -129\nEnter month: 3\n"},
             Case{add_results, "1\n3\n65537\n2\n",
                  "Enter number 1-2: 65537\nOut of range: 65537\nEnter number 1-2: 2\n"},
             Case{add_results, "1\n3\n1\n32768\n5\n",
                  "Enter score of home team \n32768\nOut of range: 32768\nEnter score of home team \n5\n"},
             Case{add_results, "1\n3\n1\n5\n2\n-32769\n7\n",
                  "Enter score of guests team \n-32769\nOut of range: -32769\nEnter score of guests team \n7\n"},
             Case{view_results, "1000\n1\n", "Enter day: 1000\nOut of range: 1000\nEnter day: 1\n"},
             Case{edit_results, "1\n10\n1\n300\n2\n",
                  "   Enter new day: 300\nOut of range: 300\n   Enter new day: 2\n"},
             Case{edit_results, "1\n10\n1\n2\n$80\n11\n",
                  "   Enter new month: $80\nOut of range: $80\n   Enter new month: 11\n"},
             Case{edit_results, "1\n10\n2\n$10000\n1\n",
                  "   Enter number of match you want to edit: $10000\nOut of range: $10000\n"
                  "   Enter number of match you want to edit: 1\n"},
         }) {
        test::ScreenTest t(c.typed);
        test::write_team_list(t.session.team_list_path(), {"Alpha", "Beta"});
        // The edit cases type the date 1 and 10, so a record of that day must exist for them to
        // reach the prompt under test.
        test::write_results(t.session.results_path(),
                            {sentinel_record(), test::day_of(1, 10, {test::game("Alpha", "Beta", 1, 2)})});
        try {
            // The answers run out soon after the refusal, and the screen written until then is
            // kept. Just InputEnded is caught, so a FileError would still fail the test.
            c.operation(t.session);
        } catch (const InputEnded&) {  // each case types only as far as the refusal
        }
        const test::Screen screen = t.screen();
        EXPECT_NE(screen.text().find(c.shown), std::string::npos) << c.typed << "\n" << screen.text();
        EXPECT_EQ(screen.colour_at("Out of range: "), Colour::red) << c.typed;
    }
}

}  // namespace
}  // namespace korvel
