// season.cfg: its facts read and written back, the lines it does not know kept, and the
// lines of a known fact that do not read as one refused.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/file_error.h"
#include "common/season_facts.h"
#include "common/season_folder.h"
#include "support/scratch.h"
#include "support/screen.h"

namespace korvel {
namespace {

using namespace std::chrono;

// Facts are turned to text, the text is parsed, and the two must agree. Known facts are written
// first and the other lines after them in their own order. A line of a known fact that does not
// read raises a FileError when parsed, and so does a fact that would not read back when formatted.
// The later tests take the same facts through a SeasonFolder on a scratch directory, where the
// write is done under the season's WriteLock, and check the dates by themselves.
TEST(SeasonFacts, TheFactsAndTheOtherLinesReadBackAsWritten) {
    SeasonFacts facts;
    facts.first_day = year_month_day{year(2019), month(8), day(9)};
    facts.league = "premier-league";
    // The team "A=B" gives the line "adjust A=B=3", so the split has to be at the last '='; at the
    // first, the points would be "B=3". An adjustment of 0 is written too.
    facts.adjustments = {{"Derby County", -21}, {"A=B", 3}, {"Bury FC", 0}};
    facts.other_lines = {"# kept by hand", "", "colour blue"};
    const std::string text = format_season_facts(facts);
    EXPECT_EQ(text,
              "first-day 2019-08-09\nleague premier-league\nadjust Derby County=-21\nadjust A=B=3\n"
              "adjust Bury FC=0\n# kept by hand\n\ncolour blue\n");
    const SeasonFacts back = parse_season_facts(text);
    EXPECT_EQ(back.first_day, facts.first_day);
    EXPECT_EQ(back.league, facts.league);
    ASSERT_EQ(back.adjustments.size(), 3u);
    EXPECT_EQ(back.adjustments[1].team, "A=B");
    EXPECT_EQ(back.adjustments[1].points, 3);
    EXPECT_EQ(back.adjustments[0].points, -21);
    EXPECT_EQ(back.other_lines, facts.other_lines);
    // The carriage returns are dropped and the blank first line is kept as another line, so it
    // moves below the league. The final line end adds no further empty line.
    EXPECT_EQ(format_season_facts(parse_season_facts("\r\nleague x\r\n")), "league x\n\n");
    EXPECT_EQ(format_season_facts(SeasonFacts{}), "");
}

TEST(SeasonFacts, ALineOfAKnownFactThatDoesNotReadIsAFileError) {
    struct Case {
        const char* text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"first-day 2019-13-01\n", "line 1, 'first-day 2019-13-01', is not a first day YYYY-MM-DD"},
        {"x\nfirst-day 2019-02-29\n", "line 2, 'first-day 2019-02-29', is not a first day YYYY-MM-DD"},
        {"first-day 19-08-09\n", "line 1, 'first-day 19-08-09', is not a first day YYYY-MM-DD"},
        {"first-day 2019-08-09\nfirst-day 2020-08-09", "line 2, 'first-day 2020-08-09', is a second first day"},
        {"league a\nleague b\n", "line 2, 'league b', is a second league"},
        {"league \n", "line 1, 'league ', names no league"},
        {"adjust Derby County\n", "line 1, 'adjust Derby County', is not adjust TEAM=POINTS"},
        {"adjust =3\n", "line 1, 'adjust =3', is not adjust TEAM=POINTS"},
        {"adjust A=3x\n", "line 1, 'adjust A=3x', is not adjust TEAM=POINTS"},
        {"adjust A=99999999\n", "line 1, 'adjust A=99999999', is not adjust TEAM=POINTS"},
        {"adjust A=1\nadjust A=-2\n", "line 2, 'adjust A=-2', adjusts a team a second time"},
    };
    for (const Case& c : cases) {
        try {
            (void)parse_season_facts(c.text);
            ADD_FAILURE() << c.text << " was read";
        } catch (const FileError& error) {
            EXPECT_EQ(describe_file_error(error), std::string("Cannot read season.cfg: ") + c.message + ".");
        }
    }
    // Not a known fact: kept as it is.
    EXPECT_EQ(parse_season_facts("first-day\nleagues x\n").other_lines,
              (std::vector<std::string>{"first-day", "leagues x"}));
}

TEST(SeasonFacts, WhatCannotBeReadBackIsNotWritten) {
    // Each case would come back as something else: the first as two league lines, of which the
    // second is refused, and the empty team as "adjust =1", which does not parse.
    std::vector<SeasonFacts> cases(4);
    cases[0].league = "a\nleague b";
    cases[1].adjustments = {{"A\rB", 1}};
    cases[2].adjustments = {{"", 1}};
    cases[3].other_lines = {"league sneaked in"};
    for (const SeasonFacts& facts : cases) EXPECT_THROW((void)format_season_facts(facts), FileError);
}

TEST(SeasonFacts, NoFileIsEmptyFactsAndAWrittenFileReadsBack) {
    test::Scratch scratch;
    SeasonFolder season(scratch.path());
    const SeasonFacts none = read_season_facts(season);
    EXPECT_FALSE(none.first_day);
    EXPECT_TRUE(none.league.empty() && none.adjustments.empty() && none.other_lines.empty());
    test::write_file(scratch / "season.cfg", "# mine\nfirst-day 2020-09-12\n");
    SeasonFacts facts = read_season_facts(season);
    facts.league = "premier-league";
    {
        // The inner block ends the lock before the file is read back below.
        const WriteLock held(season.lock());
        write_season_facts(season, facts, held);
    }
    // "# mine" was the first line and is now the last, since other lines follow the facts.
    EXPECT_EQ(test::read_file(scratch / "season.cfg"), "first-day 2020-09-12\nleague premier-league\n# mine\n");
    EXPECT_FALSE(std::filesystem::exists(scratch / "season.cfg.bak"));
}

TEST(SeasonFacts, ADateReadsOnlyWhenTheCalendarHasIt) {
    EXPECT_EQ(parse_iso_date("2020-02-29"), (year_month_day{year(2020), month(2), day(29)}));
    // Each part needs its full width and '-' between: "2019-1-10" fails for a one-digit month,
    // "2019-02-29" because 2019 is no leap year.
    for (const char* bad : {"2019-02-29", "2019-00-10", "2019-1-10", "2019/01/10", " 2019-01-10", "2019-01-1x"})
        EXPECT_FALSE(parse_iso_date(bad)) << bad;
    EXPECT_EQ(iso_date_text(year_month_day{year(2019), month(7), day(4)}), "2019-07-04");
}

}  // namespace
}  // namespace korvel
