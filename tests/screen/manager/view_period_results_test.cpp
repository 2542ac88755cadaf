/*
 * Tests the listing of games in a period, from the typed dates to the finished screen, together
 * with the calendar walk and the date index. Small seasons pin exact pages, pauses and colours.
 * Large random seasons are compared byte for byte with reference_listing, a slow second form that
 * reads the whole file again for every day. Both sides get the same records and plenty of Enters,
 * so a difference points to the order of days, the line count or the colours. A change to the
 * rules of the listing has to be made in the reference as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/numbers.h"
#include "manager/operations.h"
#include "season/calendar.h"
#include "season/classify.h"
#include "support/screen.h"
#include "support/teams.h"

namespace korvel {
namespace {

using test::FIVE_TEAMS;

using test::banner;

// The four answers in the order the dialogue asks for them: day and month of the start, then day
// and month of the end.
std::string date_lines(int first_day, int first_month, int last_day, int last_month) {
    return std::to_string(first_day) + "\n" + std::to_string(first_month) + "\n" + std::to_string(last_day) + "\n" +
           std::to_string(last_month) + "\n";
}

// More than the pauses of these seasons can use: 300 days of 16 games are 4800 lines, and a pause
// comes after at least 11 of them, so fewer than 440. Enters left over do no harm, since nothing
// reads them.
constexpr std::size_t ENTERS = 3000;

// Runs the item: the all-games listing (team 0) or the one-team listing of team n, and
// enough Enters for every pause and the final wait.
void run(test::ScreenTest& t, const std::vector<DayRecord>& season, const std::string& dates, int team = 0) {
    test::write_team_list(t.session.team_list_path(), FIVE_TEAMS);
    test::write_results(t.session.results_path(), season);
    std::string typed = team == 0 ? "1\n" : "2\n";
    typed += dates;
    // The team number comes after the dates, because the one-team item asks for the period first.
    if (team != 0) typed += std::to_string(team) + "\n";
    t.type(typed + std::string(ENTERS, '\n'));
    view_period_results(t.session);
}

// The listing after its heading.
std::string listing(const test::ScreenTest& t) {
    const std::string page = t.screen().last_page();
    const std::string head = banner();
    EXPECT_EQ(page.substr(0, head.size()), head);
    // The first line end after the banner closes the "Results from" heading. What is returned
    // therefore starts with the empty line of the first listed day, where there is one.
    const std::size_t end = page.find('\n', head.size());
    return page.substr(end + 1);
}

// The score repeats the date, so a listed line shows which record it came from: 20.12 would read
// 20:12.
DayRecord one_game(int day, int month, const std::string& home = "Hawks", const std::string& guest = "Lynx") {
    return test::day_of(day, month, {test::game(home, guest, day, month)});
}

TEST(PeriodResults, MenuAndDialogueThenTheListingInCalendarOrder) {
    test::ScreenTest t;
    // The records are out of calendar order on purpose. 19.12 and 6.1 lie one day outside the
    // period at either end, and the Foxes-Lynx game with home score 33 counts as an unused slot,
    // so none of these appear. The two records of 1.1 keep their file order and get an empty line
    // each.
    run(t,
        {test::day_of(30, 2, {}), one_game(6, 1), one_game(1, 1), one_game(19, 12), one_game(31, 12),
         test::day_of(20, 12,
                      {test::game("Otters", "Comets", 3, 2, "OT"), test::game("Foxes", "Lynx", 33, 1),
                       test::game("Foxes", "Hawks", 0, 0)}),
         one_game(5, 1), one_game(1, 1, "Comets", "Otters")},
        date_lines(20, 12, 5, 1));
    const std::string text = t.screen().text();
    const std::string menu = banner() +
                             "               View results\n\n"
                             "        1.During period:from date to date\n"
                             "        2.During period & one team\n"
                             "        3.Main menu\n"
                             "     Choose 1-3:  1\n\n"
                             "       Enter 1st date of period\n"
                             "     Enter day: 20\n"
                             "     Enter month: 12\n\n"
                             "       Enter 2nd date - the end of period\n"
                             "     Enter day: 5\n"
                             "     Enter month: 1\n";
    // The screen text has one form feed in front of the banner, hence the length plus 1.
    EXPECT_EQ(text.substr(0, menu.size() + 1), "\f" + menu);
    EXPECT_EQ(t.screen().last_page(), banner() +
                                          "        Results from 20.12 to 5.1\n"
                                          "\n"
                                          "        20.12 Otters-Comets   3:2 OT\n"
                                          "        20.12 Foxes-Hawks   0:0  \n"
                                          "\n"
                                          "        31.12 Hawks-Lynx   31:12  \n"
                                          "\n"
                                          "        1.1 Hawks-Lynx   1:1  \n"
                                          "\n"
                                          "        1.1 Comets-Otters   1:1  \n"
                                          "\n"
                                          "        5.1 Hawks-Lynx   5:1  \n"
                                          "\n");  // the final wait's Enter
    const test::Screen s = t.screen();
    EXPECT_EQ(s.colour_at("               View results"), Colour::green);
    EXPECT_EQ(s.colour_at("        1.During"), Colour::white);
    EXPECT_EQ(s.colour_at("        Results from"), Colour::red);
    EXPECT_EQ(s.colour_at("        20.12 Otters"), Colour::white);  // line count 1
    EXPECT_EQ(s.colour_at("        31.12"), Colour::white);         // 3
    EXPECT_EQ(s.colour_at("        1.1 Hawks"), Colour::green);     // 4
    EXPECT_EQ(s.colour_at("        1.1 Comets"), Colour::white);    // 5
    EXPECT_EQ(s.colour_at("        5.1"), Colour::green);           // 6
}

TEST(PeriodResults, OverTheNewYearFromMayToApril) {
    test::ScreenTest t;
    // The list turns at the new year, from 10.5 through 31.12 to 3.4. 9.5 and 4.4 miss it by a
    // day, 30.2 is left out because February is walked with 29 days, and 31.4 comes after the end.
    run(t,
        {one_game(3, 4), one_game(4, 4), one_game(9, 5), one_game(10, 5), one_game(29, 2), one_game(31, 1),
         one_game(1, 3), one_game(31, 12), one_game(30, 2), one_game(31, 4)},
        date_lines(10, 5, 3, 4));
    EXPECT_EQ(listing(t),
              "\n        10.5 Hawks-Lynx   10:5  \n"
              "\n        31.12 Hawks-Lynx   31:12  \n"
              "\n        31.1 Hawks-Lynx   31:1  \n"
              "\n        29.2 Hawks-Lynx   29:2  \n"
              "\n        1.3 Hawks-Lynx   1:3  \n"
              "\n        3.4 Hawks-Lynx   3:4  \n"
              "\n");
}

TEST(PeriodResults, TheCalendarWalk) {
    // Collects the visited dates in order. low8 brings a number to a signed byte first, just as a
    // date in a record is held.
    auto walked = [](int d1, int m1, int d2, int m2) {
        std::vector<std::pair<int, int>> days;
        const Period p{low8(d1), low8(m1), low8(d2), low8(m2)};
        walk_period(p, [&](int day, int month) { days.emplace_back(day, month); });
        return days;
    };
    using Days = std::vector<std::pair<int, int>>;
    EXPECT_EQ(walked(7, 3, 7, 3), (Days{{7, 3}}));
    EXPECT_EQ(walked(29, 4, 2, 5), (Days{{29, 4}, {30, 4}, {1, 5}, {2, 5}}));
    // In the last month the typed day is the limit, not the length of the month, so April can
    // reach 31 here but ends at 30 in the case above.
    EXPECT_EQ(walked(29, 4, 31, 4), (Days{{29, 4}, {30, 4}, {31, 4}}));  // a 31st of April
    EXPECT_EQ(walked(30, 12, 1, 1), (Days{{30, 12}, {31, 12}, {1, 1}}));
    EXPECT_EQ(walked(29, 1, 2, 2), (Days{{29, 1}, {30, 1}, {31, 1}, {1, 2}, {2, 2}}));
    EXPECT_EQ(walked(28, 2, 1, 3), (Days{{28, 2}, {29, 2}, {1, 3}}));      // 29 days of February
    EXPECT_EQ(walked(30, 13, 2, 14), (Days{{30, 13}, {1, 14}, {2, 14}}));  // 30 days outside 1 to 12
    // The start day 40 is already past the 30 days of June, so the walk begins with 1.7.
    EXPECT_EQ(walked(40, 6, 2, 7), (Days{{1, 7}, {2, 7}}));                // June gives no day
    EXPECT_TRUE(walked(20, 3, 5, 3).empty());
    // Over the new year through February: 29 days, and 31 of January and March.
    const Days winter = walked(1, 12, 31, 3);
    // All of December, January, February and March: 31 + 31 + 29 + 31 = 122 days. Index 31 is thus
    // the first of January, and index 31 + 31 + 28 = 90 the last of February.
    EXPECT_EQ(winter.size(), 31u + 31u + 29u + 31u);
    EXPECT_EQ(winter[31], (std::pair<int, int>(1, 1)));
    EXPECT_EQ(winter[31 + 31 + 28], (std::pair<int, int>(29, 2)));
    EXPECT_EQ(winter.back(), (std::pair<int, int>(31, 3)));
    // Byte values: 200 reads back as -56; the widest period walks every month of a byte.
    EXPECT_EQ(walked(200, 5, 200, 5), (Days{{-56, 5}}));
    const Days widest = walked(-128, -128, 127, 127);
    EXPECT_EQ(widest.front(), (std::pair<int, int>(-128, -128)));
    EXPECT_EQ(widest.back(), (std::pair<int, int>(127, 127)));
    // A period is refused when it runs backwards inside one month. 20.3 to 5.2 is accepted,
    // because an end month before the start month means the following year.
    EXPECT_TRUE((Period{low8(20), low8(3), low8(5), low8(3)}.refused()));
    EXPECT_FALSE((Period{low8(20), low8(3), low8(5), low8(2)}.refused()));
}

TEST(PeriodResults, AReversedPeriodWithinAMonthIsRefusedWithoutAMessage) {
    test::ScreenTest t;
    test::write_team_list(t.session.team_list_path(), FIVE_TEAMS);
    test::write_results(t.session.results_path(), {one_game(10, 3)});
    // The same reversed dates go through item 1 and then item 2, where the extra 2 picks the team.
    // The final 3 leaves the menu.
    t.type("1\n" + date_lines(20, 3, 5, 3) + "2\n" + date_lines(20, 3, 5, 3) + "2\n3\n");
    view_period_results(t.session);
    const std::string text = t.screen().text();
    EXPECT_EQ(text.find("Results from"), std::string::npos);
    EXPECT_EQ(t.session.chosen_team, "Lynx");  // the team was chosen before the period was tested
    // The form feed right after the echoed month shows that the menu returns at once, with no
    // message and no wait.
    EXPECT_NE(text.find("     Enter month: 3\n\f"), std::string::npos) << text;
    EXPECT_NE(text.find("       Choose team for results\n     Choose team\n"), std::string::npos) << text;
    EXPECT_NE(text.find("You choose........ Lynx\n\f"), std::string::npos) << text;
    EXPECT_EQ(t.screen().last_page().substr(banner().size()),
              "               View results\n\n"
              "        1.During period:from date to date\n"
              "        2.During period & one team\n"
              "        3.Main menu\n"
              "     Choose 1-3:  3\n\n");
}

TEST(PeriodResults, OtherKeysShowTheMenuAgain) {
    // x, the empty line and " 1" with a leading space name no item, and 3 leaves: four menus in
    // all.
    test::ScreenTest t("x\n\n 1\n3\n");
    test::write_results(t.session.results_path(), {one_game(10, 3)});
    view_period_results(t.session);
    const std::string text = t.screen().text();
    std::size_t menus = 0;
    for (std::size_t at = text.find("Choose 1-3:"); at != std::string::npos; at = text.find("Choose 1-3:", at + 1))
        ++menus;
    EXPECT_EQ(menus, 4u);
    EXPECT_EQ(text.find("Enter 1st date"), std::string::npos);
}

TEST(PeriodResults, TwelveOneGameDaysPauseAfterTheEleventh) {
    std::vector<DayRecord> season;
    for (int day = 1; day <= 12; ++day) season.push_back(one_game(day, 6));
    test::ScreenTest t;
    run(t, season, date_lines(1, 6, 30, 6));
    const std::string text = listing(t);
    // The line count starts at 1 and grows by one with each game, so it is 12 after the eleventh,
    // which is above 11 and brings the pause. Of the three line ends after the prompt, one closes
    // it, one echoes the Enter and one is the empty line before the next day.
    EXPECT_NE(text.find("        11.6 Hawks-Lynx   11:6  \n\n    Press any key to continue\n\n\n        12.6"),
              std::string::npos)
        << text;
    const test::Screen s = t.screen();
    for (int day = 1; day <= 11; ++day) {
        const std::string line = "        " + std::to_string(day) + ".6 ";
        // Day d is written while the line count is d, and an odd count gives white.
        EXPECT_EQ(s.colour_at(line), day % 2 == 1 ? Colour::white : Colour::green) << day;
    }
    EXPECT_EQ(s.colour_at("    Press any key"), Colour::white);  // the colour of the lines above it
    // The pause sets the count back to 1, so this line is white; without the reset the twelfth
    // line would be green.
    EXPECT_EQ(s.colour_at("        12.6 "), Colour::white);
}

TEST(PeriodResults, ADayOfSixteenGamesIsWrittenWholeBeforeThePause) {
    std::vector<DayRecord> season;
    for (int day = 1; day <= 10; ++day) season.push_back(one_game(day, 6));
    std::vector<GameSlot> games;
    // The home scores run from 40 to 55 and so keep clear of 33, which would mark a slot as
    // unused.
    for (int i = 0; i < 16; ++i) games.push_back(test::game("Otters", "Comets", i + 40, i));
    season.push_back(test::day_of(11, 6, games));
    season.push_back(one_game(12, 6));
    test::ScreenTest t;
    run(t, season, date_lines(1, 6, 12, 6));
    const std::string text = listing(t);
    // The ten days before bring the count to 11, not yet above the limit. The sixteen games then
    // take it to 27, but the limit is tested after a whole record, so the page breaks behind the
    // last game and not inside the day.
    EXPECT_NE(text.find("        11.6 Otters-Comets   55:15  \n\n    Press any key to continue\n\n\n        12.6"),
              std::string::npos)
        << text;
    // The first and the last match are the same one, so there is exactly one pause.
    EXPECT_EQ(text.find("Press any key"), text.rfind("Press any key"));
    const test::Screen s = t.screen();
    EXPECT_EQ(s.colour_at("        11.6 Otters-Comets   40:0"), Colour::white);  // line count 11
    EXPECT_EQ(s.colour_at("        11.6 Otters-Comets   55:15"), Colour::white);
    EXPECT_EQ(s.colour_at("    Press any key"), Colour::white);
}

TEST(PeriodResults, TheOneTeamListingWritesEmptyLinesOnlyOverTheNewYear) {
    const std::vector<DayRecord> season = {
        test::day_of(1, 12, {test::game("Hawks", "Lynx", 1, 0), test::game("Lynx", "Lynx", 2, 2)}),
        one_game(2, 12, "Otters", "Comets"),
        test::day_of(3, 12, {test::game("Comets", "Lynx", 0, 3, "OT"), test::game("Lynx", "Hawks", 33, 0)}),
        one_game(2, 1, "Lynx", "Foxes"),
        one_game(3, 1, "lynx", "Foxes"),
    };
    {
        test::ScreenTest t;
        // Within one year the games follow each other without empty lines. Lynx-Lynx matches on
        // both sides and still appears once, and the game with home score 33 is dropped although
        // Lynx plays in it.
        run(t, season, date_lines(1, 12, 31, 12), 2);
        EXPECT_EQ(listing(t),
                  "        1.12 Hawks-Lynx   1:0  \n"
                  "        1.12 Lynx-Lynx   2:2  \n"
                  "        3.12 Comets-Lynx   0:3 OT\n"
                  "\n");
    }
    {
        test::ScreenTest t;
        // Over the new year an empty line is written for each record on a walked date, whether or
        // not the team has a game in it. That explains the lone empty lines for 2.12 and 3.1.
        run(t, season, date_lines(1, 12, 3, 1), 2);
        EXPECT_EQ(listing(t),
                  "\n"
                  "        1.12 Hawks-Lynx   1:0  \n"
                  "        1.12 Lynx-Lynx   2:2  \n"
                  "\n"  // 2.12: Lynx did not play
                  "\n"
                  "        3.12 Comets-Lynx   0:3 OT\n"
                  "\n"
                  "        2.1 Lynx-Foxes   2:1  \n"
                  "\n"  // 3.1: "lynx" is another name
                  "\n");
    }
}

TEST(PeriodResults, MonthsOutsideTheYearAndEveryByteValue) {
    const std::vector<DayRecord> season = {one_game(-100, -128),   one_game(5, -56), one_game(31, -56),
                                           one_game(127, 127),     one_game(1, 13),  one_game(200, 200),
                                           test::day_of(30, 2, {})};
    test::ScreenTest t;
    // Months other than the first start at day 1, so a negative day is reached just in month -128.
    // Months outside 1 to 12 have 30 days, which shuts out 31.-56. The record of 30.2 would leave
    // an empty line if it were walked, but February stops at 29.
    run(t, season, date_lines(-128, -128, 127, 127));
    EXPECT_EQ(listing(t),
              "\n        -100.-128 Hawks-Lynx   -100:-128  \n"
              "\n        5.-56 Hawks-Lynx   5:-56  \n"  // not 31.-56, nor -56.-56 (typed 200.200)
              "\n        1.13 Hawks-Lynx   1:13  \n"
              "\n        127.127 Hawks-Lynx   127:127  \n"
              "\n");

    // The index finds a record under each of the 65536 dates a record can carry.
    std::vector<DayRecord> all;
    // Record d has day d and month 255 - d, so the 256 dates are all different and the record
    // number equals the day as an unsigned byte. 7.7 is not among them, since day 7 goes with
    // month 248; the two records added next have it to themselves.
    for (int d = 0; d < 256; ++d) all.push_back(test::day_of(d, 255 - d, {}));
    all.push_back(test::day_of(7, 7, {}));
    all.push_back(test::day_of(7, 7, {}));
    DateIndex index;
    for (std::size_t n = 0; n < all.size(); ++n) index.add(all[n].day, all[n].month, n);
    for (int d = -128; d < 128; ++d) {
        for (int m = -128; m < 128; ++m) {
            const auto found = index.records_of(d, m);
            const auto day = static_cast<std::uint8_t>(d);
            // Compared as unsigned bytes: d = -56 is 200, its month must be 55, and the record
            // found must be number 200.
            if (static_cast<std::uint8_t>(m) == 255 - day) {
                ASSERT_EQ(found.size(), 1u) << d << "." << m;
                EXPECT_EQ(found[0], day);
            } else if (d != 7 || m != 7) {
                ASSERT_TRUE(found.empty()) << d << "." << m;
            }
        }
    }
    ASSERT_EQ(index.records_of(7, 7).size(), 2u);
    // Two records on one date come back in the order they were added, which keeps the listing in
    // file order.
    EXPECT_EQ(index.records_of(7, 7)[0], 256u);
    EXPECT_EQ(index.records_of(7, 7)[1], 257u);
    // No record can hold day 300, so the answer is empty and the lookup must not fail on it.
    EXPECT_TRUE(index.records_of(300, 1).empty());
}

TEST(PeriodResults, AMissingResultsFileIsAFileError) {
    test::ScreenTest t("1\n");
    EXPECT_THROW(view_period_results(t.session), FileError);
}

// ---------------------------------------------------------------------------------------
// The listing as the calendar walk gives it: for every walked day the whole file is read
// from its first record, and the page check follows every record, listed or not.

void reference_game_line(Console& c, const DayRecord& record, const GameSlot& game) {
    c.write_text("        ");
    c.write_whole_number(record.day);
    c.write_text(".");
    c.write_whole_number(record.month);
    c.write_text(" ");
    c.write_text(game.home.view());
    c.write_text("-");
    c.write_text(game.guest.view());
    c.write_text("   ");
    c.write_whole_number(game.home_score);
    c.write_text(":");
    c.write_whole_number(game.guest_score);
    c.write_text(" ");
    // Follows one space. A game without overtime holds a space here, which gives such lines their
    // two closing spaces.
    c.write_text(game.overtime.view());
    c.end_line();
}

// A null team lists all games; otherwise a game is listed when the name is its home or its guest
// side. The end of the period is not checked here, so the caller has to leave out refused periods.
void reference_listing(Session& session, std::int8_t d1, std::int8_t m1, std::int8_t d2, std::int8_t m2,
                       const std::string* team) {
    Console& c = session.console;
    // A double, because the colour test below needs the half of an odd count.
    double line_count = 1;
    show_welcome(session);
    c.set_colour(Colour::red);
    c.write_text("        Results from ");
    c.write_whole_number(d1);
    c.write_text(".");
    c.write_whole_number(m1);
    c.write_text(" to ");
    c.write_whole_number(d2);
    c.write_text(".");
    c.write_whole_number(m2);
    c.end_line();
    c.set_colour(Colour::white);
    const bool over = m2 < m1;
    // Over the new year the end month moves up by 12, so that one rising loop covers both years:
    // from 12 to 1 it runs over 12 and 13, and 13 is turned back into 1. Sixteen bits are needed,
    // since m2 + 12 may pass 127 and a byte could not step beyond an end month of 127.
    const std::int16_t last_walked = over ? static_cast<std::int16_t>(m2 + 12) : m2;
    for (std::int16_t walked = m1; walked <= last_walked; ++walked) {
        // Without a new year in between, a month 13 is a real value in a record and must stay 13.
        const std::int16_t real = (over && walked > 12) ? static_cast<std::int16_t>(walked - 12) : walked;
        const std::int16_t from = walked == m1 ? d1 : 1;
        // Just the first month starts at d1, and just the last one ends at d2, even where d2 is
        // beyond the length of that month. The months between run from 1 to their full length.
        const std::int16_t to = walked == last_walked ? d2 : days_in_month(real);
        for (std::int16_t day = from; day <= to; ++day) {
            ResultsFile file;
            file.open(session.results_path());
            DayRecord record;
            while (!file.at_end()) {
                file.read_next(record);
                if (record.day == day && record.month == real) {
                    // Written before the games are looked at, so a record without a game to list
                    // still leaves its empty line.
                    if (team == nullptr || over) c.end_line();
                    for (const GameSlot& game : record.games) {
                        if (game.home_score == EMPTY_SCORE) continue;
                        if (team != nullptr && game.home.view() != *team && game.guest.view() != *team) continue;
                        reference_game_line(c, record, game);
                        line_count += 1;
                    }
                }
                // Stands outside the date test and runs after each record read. The count changes
                // just at matching records, so the pause follows directly behind the record that
                // passed the limit.
                if (line_count > 11) {
                    c.end_line();
                    c.write_text("    Press any key to continue");
                    c.end_line();
                    c.wait_for_enter();
                    line_count = 1;
                }
                // Half of an even count is whole and equals its rounded value: 4 gives 2.0 - 2.0 =
                // 0, green. An odd count leaves a rest: 5 gives 2.5 - 3.0 = -0.5, white.
                const bool even = line_count / 2.0 - std::round(line_count / 2.0) == 0.0;
                c.set_colour(even ? Colour::green : Colour::white);
            }
            file.close();
        }
    }
    c.wait_for_enter();
}

// Keeps the raw output from the last clear on, colour codes included, and so drops the dialogue,
// which the reference does not go through. Output without a clear would make substr throw.
std::string after_last_clear(const std::string& raw) { return raw.substr(raw.rfind("\x1b[2J")); }

TEST(PeriodResults, OnePassGivesTheScreensOfTheDayByDayWalk) {
    // The seed is fixed, so a failure can be repeated.
    std::mt19937 random(20261222);
    const int months[] = {1, 2, 3, 4, 5, 10, 11, 12, 12, 1, 13, 0, -3};
    std::vector<DayRecord> season;
    for (int n = 0; n < 300; ++n) {
        const int month = months[random() % std::size(months)];
        const int day = static_cast<int>(random() % 32);  // 0 to 31: a 31st of April, 30.2 too
        std::vector<GameSlot> games;
        const int used = static_cast<int>(random() % 17);
        for (int g = 0; g < GAMES_PER_DAY; ++g) {
            // A record is filled up to its full number of slots. Unused slots also fall between
            // real games, not just behind them, so skipping has to work slot by slot.
            if (g >= used || random() % 6 == 0) {
                games.push_back(placeholder_slot());
                continue;
            }
            const std::string& home = FIVE_TEAMS[random() % FIVE_TEAMS.size()];
            const std::string& guest = FIVE_TEAMS[random() % FIVE_TEAMS.size()];
            games.push_back(test::game(home, guest, static_cast<int>(random() % 120), static_cast<int>(random() % 120),
                                       random() % 4 == 0 ? "OT" : " "));
        }
        season.push_back(test::day_of(day, month, games));
        // std::vector allows push_back of its own element, even when it has to grow for it.
        if (random() % 25 == 0) season.push_back(season.back());  // a day stored twice
    }
    struct Case {
        int d1, m1, d2, m2;
    };
    // Among these are a whole year, two periods over the new year, a one-day period, a 31st of
    // April and month numbers outside 1 to 12.
    std::vector<Case> cases = {{1, 1, 31, 12}, {20, 12, 5, 1},  {10, 5, 3, 4},   {1, 4, 31, 4},
                               {15, 3, 15, 3}, {0, -3, 31, 13}, {25, 11, 30, 2}, {1, 13, 31, 13}};
    for (int i = 0; i < 4; ++i) {
        cases.push_back({static_cast<int>(random() % 33), months[random() % std::size(months)],
                         static_cast<int>(random() % 33), months[random() % std::size(months)]});
    }
    int with_pauses = 0;
    int with_green = 0;
    for (const Case& c : cases) {
        // c refers into the vector, so the pointer difference is the number of the case. The teams
        // are taken in turn: case 0 gets team 1, case 4 team 5 and case 5 team 1 again.
        const int one_team = static_cast<int>(&c - cases.data()) % static_cast<int>(FIVE_TEAMS.size()) + 1;
        for (const int team : {0, one_team}) {
            SCOPED_TRACE(std::to_string(c.d1) + "." + std::to_string(c.m1) + " to " + std::to_string(c.d2) + "." +
                         std::to_string(c.m2) + " team " + std::to_string(team));
            // A random case may be refused. The item would then go back to its menu and write no
            // listing to compare.
            if (Period{low8(c.d1), low8(c.m1), low8(c.d2), low8(c.m2)}.refused()) continue;
            test::ScreenTest actual;
            run(actual, season, date_lines(c.d1, c.m1, c.d2, c.m2), team);

            test::ScreenTest expected(std::string(ENTERS, '\n'));
            test::write_results(expected.session.results_path(), season);
            expected.console.set_colour(Colour::white);  // as the dialogue leaves it
            const std::string name = team == 0 ? std::string() : FIVE_TEAMS[static_cast<std::size_t>(team - 1)];
            reference_listing(expected.session, low8(c.d1), low8(c.m1), low8(c.d2), low8(c.m2),
                              team == 0 ? nullptr : &name);

            const std::string want = after_last_clear(expected.out.str());
            ASSERT_EQ(after_last_clear(actual.out.str()), want);
            if (want.find("Press any key") != std::string::npos) ++with_pauses;
            if (want.find("\x1b[32m") != std::string::npos) ++with_green;
        }
    }
    // The season is large enough for the comparison to reach pauses and both colours.
    EXPECT_GE(with_pauses, 10);
    EXPECT_GE(with_green, 10);
}

TEST(PeriodResults, ThousandsOfDistinctNamesGiveTheScreensOfTheDayByDayWalk) {
    // 300 days of names of their own, mixed with the team list's: over 4,096 distinct names.
    std::mt19937 random(8);
    std::vector<DayRecord> season;
    for (int n = 0; n < 300; ++n) {
        std::vector<GameSlot> games;
        for (int g = 0; g < GAMES_PER_DAY; ++g) {
            if (random() % 8 == 0) {
                games.push_back(placeholder_slot());
                continue;
            }
            // The number n * 16 + g differs for each slot, as in record 2, slot 3: Team 35. Up to
            // 39 leading x characters vary the length of the name.
            const std::string own = std::string(random() % 40, 'x') + "Team " + std::to_string(n * 16 + g);
            const std::string& known = FIVE_TEAMS[random() % FIVE_TEAMS.size()];
            const bool home_known = random() % 3 == 0;
            // Each game pairs a name of its own with a known team, which stands on the home side
            // in about one game of three, so the one-team listing has to look at both sides.
            games.push_back(test::game(home_known ? known : own, home_known ? own : known,
                                       static_cast<int>(random() % 130), static_cast<int>(random() % 130),
                                       random() % 5 == 0 ? "OT" : " "));
        }
        season.push_back(test::day_of(static_cast<int>(random() % 31) + 1, static_cast<int>(random() % 12) + 1, games));
    }
    for (const int team : {0, 1}) {
        SCOPED_TRACE("team " + std::to_string(team));
        test::ScreenTest actual;
        // From 20.12 to 19.11 the walk crosses the new year and covers eleven months, leaving out
        // just the days from 20.11 to 19.12.
        run(actual, season, date_lines(20, 12, 19, 11), team);

        test::ScreenTest expected(std::string(ENTERS, '\n'));
        test::write_results(expected.session.results_path(), season);
        expected.console.set_colour(Colour::white);
        // Team 1 in the dialogue is index 0 of the list, and the null pointer stands for the
        // listing of all games.
        reference_listing(expected.session, 20, 12, 19, 11, team == 0 ? nullptr : &FIVE_TEAMS[0]);
        ASSERT_EQ(after_last_clear(actual.out.str()), after_last_clear(expected.out.str()));
    }
}

}  // namespace
}  // namespace korvel
