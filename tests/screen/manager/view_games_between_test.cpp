// The games between two chosen teams, over small fixture files.
#include <gtest/gtest.h>

#include "common/file_error.h"
#include "manager/operations.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// The banner as show_welcome writes it, clear included.
std::string cleared_banner() { return test::banner().insert(0, 1, '\f'); }

// The two-column list of the three teams of season(), followed by the echoed number k and the
// chosen name. The text is fixed to that list, so a change to the teams there needs the same
// change here.
std::string chooser_screen(int k, const std::string& name) {
    return "     Choose team\n"
           "1.Alpha      " +
           std::string(12, ' ') +
           "2.Beta\n"
           "3.Gamma      " +
           std::string(12, ' ') +
           "\n"
           "\n"
           "Enter number 1-3: " +
           std::to_string(k) +
           "\n"
           "You choose........ " +
           name + "\n";
}

// A season with games of Alpha and Beta both ways round, among others.
void season(test::ScreenTest& t) {
    test::write_team_list(t.session.team_list_path(), {"Alpha", "Beta", "Gamma"});
    DayRecord sentinel = sentinel_record();
    sentinel.games[0] = game("Alpha", "Beta", 1, 1);  // skipped with its record
    // Among the records are near misses: games with Gamma, the name "Alpha " with a space at its
    // end and "alpha" in small letters. None of them may be listed, because names must match
    // exactly. Day 200 does not fit a signed byte and comes back as 200 - 256 = -56.
    test::write_results(t.session.results_path(),
                        {sentinel,
                         day_of(1, 3,
                                {game("Alpha", "Beta", 80, 70), game("Gamma", "Alpha", 5, 6),
                                 game("Beta", "Alpha", 90, 91, "OT"), game("Alpha", "Beta", 33, 20)}),
                         day_of(200, 4, {game("Alpha", "Gamma", 1, 2), game("Beta", "Alpha", 60, 61)}),
                         day_of(2, 3, {game("Alpha ", "Beta", 7, 7), game("alpha", "Beta", 8, 8)})});
}

// In file order, not calendar order. The overtime field follows one space, so a game without "OT"
// ends in two spaces. The 33:20 game is listed like the others.
const char* const ALPHA_BETA_GAMES =
    "        1.3 Alpha-Beta   80:70  \n"
    "        1.3 Beta-Alpha   90:91 OT\n"
    "        1.3 Alpha-Beta   33:20  \n"
    "        -56.4 Beta-Alpha   60:61  \n";

TEST(ViewGamesBetween, ListsTheirGamesEitherWayRoundInFileOrder) {
    // Two team numbers, then one Enter for the wait at the end.
    test::ScreenTest t("1\n2\n\n");
    season(t);
    view_games_between(t.session);
    const test::Screen screen = t.screen();
    EXPECT_EQ(screen.text(), cleared_banner() + "\n        Games between 2 teams\n\n           Choose 1st team!\n" +
                                 chooser_screen(1, "Alpha") + "           Choose 2nd team!\n" +
                                 chooser_screen(2, "Beta") + cleared_banner() + "    Games between Alpha and Beta\n\n" +
                                 ALPHA_BETA_GAMES + "      Press any key to continue\n\n");
    EXPECT_EQ(screen.colour_at("        Games between 2 teams"), Colour::green);
    EXPECT_EQ(screen.colour_at("           Choose 1st team!"), Colour::green);
    EXPECT_EQ(screen.colour_at("           Choose 2nd team!"), Colour::green);
    EXPECT_EQ(screen.colour_at("    Games between Alpha"), Colour::green);
    EXPECT_EQ(screen.colour_at("        1.3 Alpha-Beta"), Colour::white);
    EXPECT_EQ(screen.colour_at("      Press any key"), Colour::white);
    // The choices stay in the session after the listing.
    EXPECT_EQ(t.session.chosen_team, "Alpha");
    EXPECT_EQ(t.session.second_team, "Beta");

    // The other order of choosing lists the same games under another heading.
    test::ScreenTest u("2\n1\n\n");
    season(u);
    view_games_between(u.session);
    EXPECT_EQ(u.screen().last_page(), test::banner() + "    Games between Beta and Alpha\n\n" + ALPHA_BETA_GAMES +
                                          "      Press any key to continue\n\n");
}

TEST(ViewGamesBetween, NoGameAndTheSameTeamTwice) {
    // Beta and Gamma do not meet in season(), and no game has Beta on both sides, so the heading
    // is followed directly by the closing prompt, without a message.
    for (const char* typed : {"2\n3\n\n", "2\n2\n\n"}) {
        test::ScreenTest t(typed);
        season(t);
        view_games_between(t.session);
        const std::string page = t.screen().last_page();
        EXPECT_TRUE(page.ends_with(" and " + t.session.second_team + "\n\n      Press any key to continue\n\n"))
            << page;
    }
}

TEST(ViewGamesBetween, PlaceholderNamesQualifyAndLongListsDoNotPause) {
    test::ScreenTest t("1\n2\n\n");
    // These are the names an unused game slot carries. With such teams in the list the unused
    // slots pass for their games.
    test::write_team_list(t.session.team_list_path(), {"a", "s"});
    std::vector<DayRecord> days;
    for (int d = 1; d <= 3; ++d) days.push_back(day_of(d, 5, {game("s", "a", 10, 11)}));
    test::write_results(t.session.results_path(), days);
    view_games_between(t.session);  // one Enter only: no pause among 48 lines
    const std::string page = t.screen().last_page();
    std::size_t lines = 0;
    for (std::size_t at = page.find("a-s   33:33  \n"); at != std::string::npos;
         at = page.find("a-s   33:33  \n", at + 1))
        ++lines;
    // Each of the 3 days has one real game and 15 unused slots, which show as a-s 33:33: 3 * 15 =
    // 45 lines, or 48 with the real games.
    EXPECT_EQ(lines, 45u);
    EXPECT_NE(page.find("        1.5 s-a   10:11  \n        1.5 a-s   33:33  \n"), std::string::npos) << page;
}

TEST(ViewGamesBetween, BadTeamListGoesOnWithTheNamesHeldBefore) {
    test::ScreenTest t("\n\n\n");
    season(t);
    // The first line is not a number, so the list gives no teams to choose from. The names put
    // into the session below must then pass through unchanged to the heading and the listing.
    test::write_file(t.session.team_list_path(), "three\r\nAlpha\r\n");
    t.session.chosen_team = "Beta";
    t.session.second_team = "Alpha";
    view_games_between(t.session);
    EXPECT_EQ(t.screen().last_page(), test::banner() + "    Games between Beta and Alpha\n\n" + ALPHA_BETA_GAMES +
                                          "      Press any key to continue\n\n");
}

TEST(ViewGamesBetween, MissingResultsFileIsToldBeforeTheTeamsAreChosen) {
    test::ScreenTest t("1\n2\n\n");
    test::write_team_list(t.session.team_list_path(), {"Alpha", "Beta", "Gamma"});
    // No results file was written. The error must come before the first chooser, so that nobody
    // picks teams for a listing that cannot follow.
    EXPECT_THROW(view_games_between(t.session), FileError);
    EXPECT_EQ(t.screen().text().find("Choose"), std::string::npos);
}

}  // namespace
}  // namespace korvel
