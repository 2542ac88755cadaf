// The shapes of published results and their checks, the adding of their games to a season
// (games stored already are left out one by one), and korvelimport's screen in process.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "common/data_file.h"
#include "common/file_error.h"
#include "common/results_file.h"
#include "common/season_folder.h"
#include "common/team_list.h"
#include "import/add_imported.h"
#include "import/korvel_csv_shape.h"
#include "import/published_rows.h"
#include "import/results_source.h"
#include "import/team_names_check.h"
#include "support/import_plans.h"
#include "support/screen.h"
#include "tools/korvelimport/import_run.h"

namespace korvel {
namespace {

using test::plan_of;
using test::problems_of;

// "d.m: home-guest a:b [OT] | ..." for each day of a plan.
std::string days_of(const ImportPlan& plan) {
    std::string text;
    // One line per ImportedDay, in the plan's order, so a date that the plan splits into two days
    // shows up twice.
    for (const ImportedDay& day : plan.days) {
        text.append(std::to_string(day.day)).append(".").append(std::to_string(day.month)).append(":");
        for (const ImportedGame& imported : day.games) {
            const SeasonGame& game = imported.game;
            text.append(" ").append(plan.names.name(game.home())).append("-").append(plan.names.name(game.guest()));
            text.append(" ")
                .append(std::to_string(game.home_score))
                .append(":")
                .append(std::to_string(game.guest_score));
            // The mark is written as OT whatever the file had there, so a row marked SO can end in
            // OT too.
            if (game.is_overtime()) text.append(" OT");
        }
        text.append("\n");
    }
    return text;
}

// Tries one date text with one set of forms; a case whose day is 0 is a text that must be refused.
TEST(PublishedDates, CalendarDatesInEachFormAndNothingElse) {
    struct Case {
        const char* text;
        DateForms forms;
        bool month_first;
        int day;
        int month;
    };
    // 29/02/00 is taken, which fits 2000, a leap year, and not 1900. The iso form wants two digits
    // for day and month, while day_first takes 9/8/19. Dots pass under any and not under
    // day_first. With month_first, 08/09/2019 is 9 August and 13/09/2019 fails for its month 13.
    // Blanks around a date are ignored, but a letter after it or a three-digit year refuses it.
    const std::vector<Case> cases = {
        {"09/08/2019", DateForms::day_first, false, 9, 8},  {"9/8/19", DateForms::day_first, false, 9, 8},
        {"29/02/2020", DateForms::day_first, false, 29, 2}, {"29/02/2019", DateForms::day_first, false, 0, 0},
        {"29/02/00", DateForms::day_first, false, 29, 2},   {"31/04/2020", DateForms::day_first, false, 0, 0},
        {"2019-08-09", DateForms::iso, false, 9, 8},        {"2019-8-9", DateForms::iso, false, 0, 0},
        {"09/08/2019", DateForms::iso, false, 0, 0},        {"2019-08-09", DateForms::day_first, false, 0, 0},
        {"09.08.2019", DateForms::any, false, 9, 8},        {"09.08.2019", DateForms::day_first, false, 0, 0},
        {"08/09/2019", DateForms::any, true, 9, 8},         {"13/09/2019", DateForms::any, true, 0, 0},
        {"9/8/2019x", DateForms::any, false, 0, 0},         {"", DateForms::any, false, 0, 0},
        {"1/2/3/4", DateForms::any, false, 0, 0},           {"00/08/2019", DateForms::any, false, 0, 0},
        {" 09/08/2019 ", DateForms::any, false, 9, 8},      {"9/8/219", DateForms::any, false, 0, 0},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarDate> date = parse_calendar_date(c.text, c.forms, c.month_first);
        EXPECT_EQ(date.has_value(), c.day != 0) << c.text;
        // Guards the dereference, and keeps a wrongly accepted date from being reported three
        // times. The year is not compared.
        if (date && c.day != 0) {
            EXPECT_EQ(date->day, c.day) << c.text;
            EXPECT_EQ(date->month, c.month) << c.text;
        }
    }
}

TEST(PublishedShapes, TheShapeIsFoundFromTheFirstLine) {
    // A byte order mark and blanks before the brace do not hide JSON.
    EXPECT_EQ(find_shape("\xEF\xBB\xBF  {\"name\":1}", {}), ImportShape::json);
    EXPECT_EQ(find_shape(season_csv_header() + "1,2,3\r\n", {}), ImportShape::korvel);
    EXPECT_EQ(find_shape("Div,Date,HomeTeam,AwayTeam,FTHG,FTAG,FTR\n", {}), ImportShape::football_csv);
    EXPECT_EQ(find_shape("Date;Home;Away;HG;AG\n", {}), ImportShape::football_csv);
    // Neither FTHG and FTAG nor HG and AG are there, so no shape is found; such a file needs its
    // columns chosen.
    EXPECT_EQ(find_shape("Date,Visitor,PTS,Home,PTS\n", {}), std::nullopt);
    EXPECT_EQ(find_shape("", {}), std::nullopt);
    ImportOptions given;
    // A shape given in the options wins over the text, which by itself starts like JSON.
    given.shape = ImportShape::football_csv;
    EXPECT_EQ(find_shape("{", given), ImportShape::football_csv);
}

TEST(PublishedShapes, FootballCsvWithEitherSeparatorAByteOrderMarkAndUnplayedRows) {
    // The row of bare commas is skipped without a count. Burnley-Southampton has teams and no
    // scores, so it counts in not_played and gives no game: 3 games and 1 unplayed from 5 rows.
    const std::string comma =
        "Div,Date,Time,HomeTeam,AwayTeam,FTHG,FTAG,FTR\r\n"
        "E0,09/08/2019,20:00,Liverpool,Norwich,4,1,H\r\n"
        "E0,10/08/2019,12:30,West Ham,Man City,0,5,A\r\n"
        "E0,10/08/2019,15:00,Bournemouth,Sheffield United,1,1,D\r\n"
        ",,,,,,,\r\n"
        "E0,11/08/2019,14:00,Burnley,Southampton,,,\r\n";
    const ImportPlan plan = plan_of(comma);
    ASSERT_TRUE(plan.ok()) << problems_of(plan);
    EXPECT_EQ(days_of(plan),
              "9.8: Liverpool-Norwich 4:1\n10.8: West Ham-Man City 0:5 Bournemouth-Sheffield United 1:1\n");
    EXPECT_EQ(plan.not_played, 1u);
    EXPECT_EQ(plan.games, 3u);

    // The byte order mark is a literal of its own because a hex escape runs on over hex digits:
    // joined to "Date", \xBF would take in the D and the a. The quotes keep the semicolon of "A;B"
    // inside the name.
    const ImportPlan semicolon = plan_of(
        "\xEF\xBB\xBF"
        "Date;Home;Away;HG;AG\n09/08/19;\"A;B\";C;2;0\n");
    ASSERT_TRUE(semicolon.ok()) << problems_of(semicolon);
    EXPECT_EQ(days_of(semicolon), "9.8: A;B-C 2:0\n");
}

TEST(PublishedShapes, BadRowsAreRefusedWithTheirColumnAndLine) {
    const std::string header = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n";
    struct Case {
        std::string row;
        std::string problem;
    };
    // A score goes up to 32767, yet an FTHG of 33 is refused because it would read as an empty
    // slot. A row with one score and one blank is an error, not an unplayed game. Names may have
    // 255 bytes; in the messages a control character is shown as ? and a long name is cut to 60
    // bytes and dots.
    const std::vector<Case> cases = {
        {"09/08/2019,A,B,-1,0", "f.csv line 2: FTHG '-1' is not a whole number from 0 to 32767"},
        {"09/08/2019,A,B,33,0", "f.csv line 2: FTHG 33 would read as an empty slot"},
        {"09/08/2019,A,B,1,40000", "f.csv line 2: FTAG '40000' is not a whole number from 0 to 32767"},
        {"09/08/2019,A,B,1,", "f.csv line 2: FTAG '' is not a whole number from 0 to 32767"},
        {"30/02/2020,A,B,1,0",
         "f.csv line 2: Date '30/02/2020' is not a date of the calendar written dd/mm/yyyy or dd/mm/yy"},
        {"09/08/2019,,B,1,0", "f.csv line 2: HomeTeam is empty: a game needs both teams"},
        {"09/08/2019,A\x01,B,1,0", "f.csv line 2: HomeTeam 'A?' holds a control character"},
        {"09/08/2019,A," + std::string(256, 'x') + ",1,0",
         "f.csv line 2: AwayTeam '" + std::string(60, 'x') + "...' is 256 bytes long, at most 255 fit"},
        {"09/08/2019,A,B", "f.csv line 2: 3 fields, expected at least 5"},
    };
    for (const Case& c : cases) {
        const ImportPlan plan = plan_of(header + c.row + "\n10/08/2019,C,D,1,0\n");
        EXPECT_EQ(problems_of(plan), c.problem + "\n") << c.row;
        EXPECT_TRUE(plan.days.empty()) << c.row;
    }
}

TEST(PublishedShapes, SeventeenGamesOfOneDateMakeTwoDaysAndDatesApartMakeTheirOwn) {
    std::string csv = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n";
    // One game more than a day takes: H0 to H15 fill 16 and H16 goes on into a second day of the
    // same date.
    for (int i = 0; i < 17; ++i) csv += "26/12/2019,H" + std::to_string(i) + ",G,1,0\n";
    // The 26th comes back after the 27th and gets a day of its own instead of joining the earlier
    // ones, which makes four days.
    csv += "27/12/2019,H,G,1,0\n26/12/2019,H,G,2,0\n";
    const ImportPlan plan = plan_of(csv);
    ASSERT_TRUE(plan.ok()) << problems_of(plan);
    ASSERT_EQ(plan.days.size(), 4u);
    EXPECT_EQ(plan.days[0].games.size(), 16u);
    EXPECT_EQ(plan.days[1].games.size(), 1u);
    EXPECT_EQ(plan.days[1].day, 26);
    // Cuts off the first two days, whose 17 games are counted above; the text left begins with the
    // newline before 27.12.
    EXPECT_EQ(days_of(plan).substr(days_of(plan).find("\n27.12")), "\n27.12: H-G 1:0\n26.12: H-G 2:0\n");
}

TEST(PublishedShapes, SeasonJson) {
    const std::string json = R"({"name": "League 2019/20", "matches": [
      {"round": "1", "date": "2019-08-09", "team1": "Caf\u00e9 \"A\"", "team2": "B", "score": {"ht": [0, 0], "ft": [2, 1]}},
      {"date": "2020-07-26", "team1": "B", "team2": "C", "score": {"ft": [0, 3]}, "extra": [{"x": [1, {"y": null}]}, true]},
      {"date": "2020-07-26", "team1": "C", "team2": "A"},
      {"date": "2020-07-26", "team1": "C", "team2": "A", "score": {}}
    ]})";
    const ImportPlan plan = plan_of(json);
    ASSERT_TRUE(plan.ok()) << problems_of(plan);
    EXPECT_EQ(days_of(plan), "9.8: Caf\xC3\xA9 \"A\"-B 2:1\n26.7: B-C 0:3\n");
    EXPECT_EQ(plan.not_played, 2u);

    struct Case {
        std::string text;
        std::string problem;
    };
    const std::vector<Case> bad = {
        {"{\"matches\": [\n{\"date\": \"2019-08-09\",\n \"team1\": \"A\" \"team2\": \"B\"}]}",
         "f.csv line 3: expected '}', found '\"'"},
        {"{\"name\": \"x\"}", "f.csv line 1: the object has no \"matches\""},
        {"{\"matches\": [{\"date\": \"2019-08-09\", \"team1\": \"A\", \"team2\": \"B\", \"score\": {\"ft\": [1]}}]}",
         "f.csv line 1: \"ft\" holds 1 scores, not 2"},
        {"{\"matches\": [{\"date\": \"9.8.2019\", \"team1\": \"A\", \"team2\": \"B\", \"score\": {\"ft\": [1, 0]}}]}",
         "f.csv line 1: date '9.8.2019' is not a date of the calendar written yyyy-mm-dd"},
        {"{\"matches\": []} x", "f.csv line 1: text after the end of the season's object"},
        {"{\"matches\": [{\"team1\": \"\\ud800\"}]}", "f.csv line 1: a \\u escape of half a character"},
        {"{\"m\": " + std::string(100, '['), "f.csv line 1: values nested more than 64 deep"},
    };
    for (const Case& c : bad) EXPECT_EQ(problems_of(plan_of(c.text)), c.problem + "\n") << c.text;
}

TEST(PublishedShapes, ChosenColumnsByNameOrNumberWithOvertimeMarks) {
    // Three date forms in one file, which chosen columns allow, and two columns named G, which can
    // be told apart by number alone.
    const std::string csv =
        "Date,Visitor,G,Home,G,Mark\n"
        "2021-10-12,Ash,2,Birch,3,\n"
        "12/10/2021,Cedar,4,Ash,3,OT\n"
        "12.10.2021,Birch,1,Cedar,2,SO\n";
    std::string error;
    ImportOptions options;
    // Names and numbers can be mixed. Numbers count from 1, so 5 is the home team's G and 3 the
    // visitor's: the first row gives Birch-Ash 3:2 although the file writes the visitor first.
    options.columns =
        parse_column_choice("date=Date,home=Home,guest=2,home_score=5,guest_score=3,overtime=Mark", error);
    ASSERT_TRUE(options.columns) << error;
    const ImportPlan plan = plan_of(csv, options);
    ASSERT_TRUE(plan.ok()) << problems_of(plan);
    // SO in the chosen overtime column counts as overtime, unlike the stored mark SO in
    // AGameDiffersByItsTeamsScoresOrOvertime.
    EXPECT_EQ(days_of(plan), "12.10: Birch-Ash 3:2 Ash-Cedar 3:4 OT Cedar-Birch 2:1 OT\n");

    options.columns = parse_column_choice("date=Date,home=Home,guest=Visitor,home_score=G,guest_score=3", error);
    EXPECT_EQ(problems_of(plan_of(csv, options)),
              "f.csv line 1: column 'G' is in the header twice (columns 3 and 5): choose it by its number\n");
    // Both wrong columns are reported at once, not just the first.
    options.columns = parse_column_choice("date=Day,home=Home,guest=9,home_score=5,guest_score=3", error);
    EXPECT_EQ(problems_of(plan_of(csv, options)),
              "f.csv line 1: column 'Day' is not in the header\nf.csv line 1: column 9 is past the 6 columns of the "
              "header\n");

    options.columns = parse_column_choice("date=1,home=4,guest=2,home_score=5,guest_score=3", error);
    // 10/12/2021 is now 12 October; read day first it would be 10 December.
    options.month_first = true;
    const ImportPlan us = plan_of("Date,Visitor,G,Home,G\n10/12/2021,Ash,2,Birch,3\n", options);
    EXPECT_EQ(days_of(us), "12.10: Birch-Ash 3:2\n");

    // Refused in turn for missing columns, for the unknown key when, and for a key without a
    // value.
    for (const char* bad : {"date=1,home=2", "date=1,home=2,guest=3,home_score=4,guest_score=5,when=6",
                            "date=,home=2,guest=3,home_score=4,guest_score=5"})
        EXPECT_FALSE(parse_column_choice(bad, error)) << bad;
}

// An export sorted by a column in a spreadsheet comes back as the same days, in the order
// of their record numbers.
TEST(PublishedShapes, KorvelRowsOfOneRecordMakeOneDayWhereverTheyStand) {
    // Record 3 stands before record 2, and record 2 is split around other rows. The two rows
    // without a record number share a date and make one day, placed after the numbered ones.
    const std::string csv = season_csv_header() +
                            "3,2,10,1,Birch,Ash,1,0,,1\r\n"
                            "2,1,10,2,Birch,Cedar,2,2,,1\r\n"
                            ",5,10,,Ash,Birch,1,1,,1\r\n"
                            ",5,10,,Birch,Ash,2,1,,1\r\n"
                            "2,1,10,1,Ash,Cedar,3,0,OT,1\r\n"
                            "3,2,10,2,Cedar,Ash,0,1,,1\r\n";
    const ImportPlan plan = plan_of(csv);
    ASSERT_TRUE(plan.ok()) << problems_of(plan);
    EXPECT_EQ(days_of(plan),
              "1.10: Birch-Cedar 2:2 Ash-Cedar 3:0 OT\n2.10: Birch-Ash 1:0 Cedar-Ash 0:1\n5.10: Ash-Birch 1:1 "
              "Birch-Ash 2:1\n");
    // The plan keeps the rows in file order, so Birch-Cedar of slot 2 comes first in it; the slot
    // takes effect when imported_record builds the day record.
    EXPECT_EQ(imported_record(plan.days[0], plan.names).games[0].home, "Ash");  // slot 1

    const ImportPlan clash =
        plan_of(season_csv_header() + "4,1,10,,A,B,1,0,,1\r\n,2,2,,A,B,1,0,,1\r\n4,2,10,,A,B,1,0,,1\r\n");
    EXPECT_EQ(problems_of(clash), "f.csv line 4: record 4 is dated 1.10 on line 2, not 2.10\n");
}

// A season folder for calling add_imported_days directly, without the console, the name check or a
// team list.
struct SeasonFixture {
    test::Scratch folder;
    SeasonFixture(const std::vector<DayRecord>& days) {
        std::vector<DayRecord> records = {sentinel_record()};
        records.insert(records.end(), days.begin(), days.end());
        test::write_results(folder / "results.kln", records);
    }
    AddedDays add(std::string_view csv, bool check_only = false) {
        // A new plan and a new SeasonFolder for each call, so a second add() works from what the
        // first left on disk.
        ImportPlan plan = plan_of(csv);
        EXPECT_TRUE(plan.ok()) << problems_of(plan);
        SeasonFolder season(folder.path());
        AddRequest request;
        request.check_only = check_only;
        return add_imported_days(season, plan, request);
    }
    // Holds the sentinel too: one stored day means size 2, and the first day is at index 1.
    std::vector<DayRecord> records() const { return test::read_results(folder / "results.kln"); }
};

// A team list that another window changed, or made, between its reading and the import's
// lock stays as that window made it, and nothing is added.
TEST(AddImported, ATeamListChangedMeanwhileIsNotReplaced) {
    SeasonFixture season({});
    const std::filesystem::path list = season.folder / "teamlist.lst";
    test::write_team_list(list, {"A"});
    struct stat info {};
    ASSERT_EQ(::stat(list.c_str(), &info), 0);
    // The identity of the list as this import read it; the next write puts a longer list there, so
    // the two no longer match.
    const FileIdentity seen = identity_of(info);
    test::write_team_list(list, {"A", "B", "C"});  // another window's mkteams
    const std::string results = test::read_file(season.folder / "results.kln");
    ImportPlan plan = plan_of("Date,HomeTeam,AwayTeam,FTHG,FTAG\n09/08/2019,A,B,1,0\n");
    SeasonFolder folder(season.folder.path());
    AddRequest request;
    request.team_list = format_team_list(2, {"A", "B"});
    request.team_list_seen = seen;
    EXPECT_THROW(add_imported_days(folder, plan, request), FileError);
    request.team_list_seen.reset();  // made from no list: but there is one now
    EXPECT_THROW(add_imported_days(folder, plan, request), FileError);
    EXPECT_EQ(test::read_file(list), "3\r\nA\r\nB\r\nC\r\n");
    EXPECT_EQ(test::read_file(season.folder / "results.kln"), results);
}

// A partly stored date gets its other games in a new record of that date; what is stored
// is left out one game at a time, so a second import adds nothing.
TEST(AddImported, GamesStoredAlreadyAreLeftOutOneByOne) {
    SeasonFixture season({test::day_of(26, 12, {test::game("A", "B", 1, 0), test::game("C", "D", 2, 2)})});
    // Stored games are used up as they match: the first A-B takes the stored one, the second finds
    // none left and is added. So 5 rows give 2 left out and 3 added. run_import counts a row
    // repeated in one file once, as import_identity_test.cpp shows; add_imported_days on this plan
    // does not.
    const std::string csv =
        "Date,HomeTeam,AwayTeam,FTHG,FTAG\n"
        "26/12/2019,A,B,1,0\n26/12/2019,C,D,2,2\n26/12/2019,E,F,3,1\n"
        "26/12/2019,A,B,1,0\n"  // the file holds this game twice: both are stored
        "28/12/2019,C,D,2,2\n";
    const AddedDays checked = season.add(csv, true);
    EXPECT_EQ(checked.games, 3u);
    EXPECT_EQ(checked.games_left_out, 2u);
    EXPECT_EQ(season.records().size(), 2u) << "a check writes nothing";

    const AddedDays added = season.add(csv);
    EXPECT_EQ(added.days, 2u);
    EXPECT_EQ(added.games, 3u);
    EXPECT_EQ(added.games_left_out, 2u);
    const std::vector<DayRecord> records = season.records();
    // The sentinel, the stored day untouched, the second record of 26.12 and the one of 28.12.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(test::games_text(records[2]), "26.12: E-F 3:1 A-B 1:0");
    EXPECT_EQ(test::games_text(records[3]), "28.12: C-D 2:2");

    const std::string before = test::read_file(season.folder / "results.kln");
    // By now both copies of A-B are stored, in two records of one date, so the 5 rows find 5
    // partners and the file keeps its bytes.
    const AddedDays again = season.add(csv);
    EXPECT_EQ(again.games, 0u);
    EXPECT_EQ(again.games_left_out, 5u);
    EXPECT_EQ(test::read_file(season.folder / "results.kln"), before);
}

TEST(AddImported, AGameDiffersByItsTeamsScoresOrOvertime) {
    SeasonFixture season({test::day_of(3, 11,
                                       {test::game("Ash", "Pine", 2, 1), test::game("Pine", "Ash", 0, 1, "OT"),
                                        test::game("Elm", "Oak", 1, 1, "SO")})});
    // Eight rows against three stored games: the first three are known, and the other five differ
    // from a stored game in one point each. Teams turned round or another letter case are enough
    // to make a new game.
    const std::string csv = season_csv_header() +
                            ",3,11,,Ash,Pine,2,1,,1\r\n"    // stored: left out
                            ",3,11,,Pine,Ash,0,1,OT,1\r\n"  // stored with its mark: left out
                            ",3,11,,Elm,Oak,1,1,,1\r\n"     // "SO" reads as no overtime: left out
                            ",3,11,,Pine,Ash,2,1,,1\r\n"    // other teams' order
                            ",3,11,,Ash,Pine,2,2,,1\r\n"    // other score
                            ",3,11,,Ash,Pine,2,1,OT,1\r\n"  // overtime
                            ",3,11,,ash,Pine,2,1,,1\r\n"    // another name
                            ",4,11,,Ash,Pine,2,1,,1\r\n";   // another date
    const AddedDays added = season.add(csv);
    EXPECT_EQ(added.games_left_out, 3u);
    EXPECT_EQ(added.games, 5u);
}

TEST(TeamNamesCheck, UnknownNamesWithTheirRowsAndClosestListedNames) {
    // Liverpool is in two rows, once at home and once away, and Everton in one; Norwich City and
    // Chelsea FC are listed as written and are not reported.
    const ImportPlan plan = plan_of(
        "Date,HomeTeam,AwayTeam,FTHG,FTAG\n09/08/2019,Liverpool,Norwich City,4,1\n"
        "10/08/2019,Norwich City,Liverpool,0,1\n11/08/2019,Chelsea FC,Everton,0,1\n");
    const std::vector<std::string> listed = {"Chelsea FC", "Liverpool FC", "Norwich City", "Everton FC",
                                             "Leicester City"};
    const std::vector<UnknownName> unknown = unknown_names(plan, listed);
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_EQ(unknown[0].name, "Liverpool");
    EXPECT_EQ(unknown[0].rows, 2u);
    EXPECT_EQ(unknown[0].closest, std::vector<std::string>{"Liverpool FC"});
    EXPECT_EQ(unknown[1].name, "Everton");
    EXPECT_EQ(unknown[1].closest, std::vector<std::string>{"Everton FC"});
    // A name with nothing near it gets no suggestion, and letter case does not keep chelsea from
    // Chelsea FC.
    EXPECT_TRUE(closest_names("Arsenal", listed).empty());
    EXPECT_EQ(closest_names("chelsea", listed), std::vector<std::string>{"Chelsea FC"});
    EXPECT_EQ(sorted_names(plan), (std::vector<std::string>{"Chelsea FC", "Everton", "Liverpool", "Norwich City"}));
}

// korvelimport's screen, in process.
struct ImportScreen {
    test::ScreenTest t;
    // Kept between runs, so renames, add_teams and distinct stay in force until the test changes
    // them; run() replaces the files alone.
    ImportRequest request;
    int run(const std::string& file, std::string_view text) {
        test::write_file(t.folder / file.c_str(), text);
        request.files = {t.folder / file.c_str()};
        return run_import(t.console, t.folder.path(), request);
    }
    std::string text() const { return t.screen().text(); }
};

// Two played games and one row without scores, a fixture. Liverpool is in all three rows, hence
// the "(3 rows)" in the message about its name.
const std::string EPL_ROWS =
    "Date,HomeTeam,AwayTeam,FTHG,FTAG\n09/08/2019,Liverpool,Norwich City,4,1\n"
    "10/08/2019,Norwich City,Liverpool,0,1\n17/08/2019,Liverpool,Norwich City,,\n";

TEST(KorvelimportScreen, AFreshFolderGetsItsSeasonAndTeamList) {
    ImportScreen s;
    // The check comes first, on the empty folder, so the files it must not make cannot be there
    // from a real import.
    s.request.check_only = true;
    EXPECT_EQ(s.run("E0.csv", EPL_ROWS), 0);
    EXPECT_FALSE(std::filesystem::exists(s.t.folder / "results.kln"));
    EXPECT_FALSE(std::filesystem::exists(s.t.folder / "teamlist.lst"));
    s.request.check_only = false;
    EXPECT_EQ(s.run("E0.csv", EPL_ROWS), 0);
    EXPECT_EQ(s.text(),
              "Would make results.kln for a new season\nWould keep the season's first day, 2019-08-09, in season.cfg\n"
              "Would make teamlist.lst of 2 teams\n"
              "Would add 2 days, 2 games from E0.csv; 1 fixture would be kept in fixtures.lst; nothing was written\n"
              "Made results.kln for a new season\nKept the season's first day, 2019-08-09, in season.cfg\n"
              "Made teamlist.lst of 2 teams\n"
              "Added 2 days, 2 games from E0.csv; 1 fixture kept in fixtures.lst\n");
    EXPECT_EQ(s.t.screen().colour_at("Added 2 days"), Colour::green);
    EXPECT_EQ(test::read_file(s.t.folder / "teamlist.lst"), "2\r\nLiverpool\r\nNorwich City\r\n");
    const std::vector<DayRecord> records = test::read_results(s.t.folder / "results.kln");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(test::season_bytes({records[0]}), test::season_bytes({sentinel_record()}));
    EXPECT_EQ(test::games_text(records[2]), "10.8: Norwich City-Liverpool 0:1");
}

TEST(KorvelimportScreen, UnknownNamesStopTheImportUntilRenamedOrAdded) {
    ImportScreen s;
    test::write_team_list(s.t.folder / "teamlist.lst", {"Liverpool FC", "Norwich City"});
    // The season exists but holds no day, so the import keeps a first day without saying that it
    // made results.kln.
    test::write_results(s.t.folder / "results.kln", {sentinel_record()});
    const std::string before = test::read_file(s.t.folder / "results.kln");
    EXPECT_EQ(s.run("E0.csv", EPL_ROWS), 1);
    EXPECT_EQ(s.text(),
              "'Liverpool' (3 rows): not in teamlist.lst; closest: --rename 'Liverpool=Liverpool FC'\n"
              "Nothing added: 1 name is not in teamlist.lst. Map a name to a listed one with "
              "--rename 'FROM=TO', or add the names to the list with --add-teams\n");
    EXPECT_EQ(s.t.screen().colour_at("Nothing added"), Colour::red);
    EXPECT_EQ(test::read_file(s.t.folder / "results.kln"), before);

    // Arsenal is in no file: a rename that finds nothing is told and does not stop the import.
    s.request.renames = {{"Liverpool", "Liverpool FC"}, {"Arsenal", "Arsenal FC"}};
    EXPECT_EQ(s.run("E0.csv", EPL_ROWS), 0);
    EXPECT_NE(s.text().find("No file has the name 'Arsenal' that --rename changes\n"
                            "Kept the season's first day, 2019-08-09, in season.cfg\n"
                            "Added 2 days, 2 games from E0.csv; 1 fixture kept in fixtures.lst\n"),
              std::string::npos)
        << s.text();
    EXPECT_EQ(test::games_text(test::read_results(s.t.folder / "results.kln").at(1)),
              "9.8: Liverpool FC-Norwich City 4:1");

    // Liverpool and Liverpool FC are likely one team: --distinct says they are not.
    s.request.renames.clear();
    // With the renames gone, Liverpool is a name outside the list again, and --add-teams would put
    // it next to Liverpool FC.
    s.request.add_teams = true;
    EXPECT_EQ(s.run("E0.csv", EPL_ROWS + "11/08/2019,Arsenal FC,Liverpool,1,1\n"), 1);
    EXPECT_NE(s.text().find("'Liverpool FC' (in teamlist.lst) and 'Liverpool' (4 rows) look like one team: "
                            "--rename 'Liverpool=Liverpool FC'\n"),
              std::string::npos)
        << s.text();
    s.request.distinct = true;
    // The rows now name Liverpool while the stored games name Liverpool FC, so none is left out: 2
    // + 1 new games on 3 dates.
    EXPECT_EQ(s.run("E0.csv", EPL_ROWS + "11/08/2019,Arsenal FC,Liverpool,1,1\n"), 0);
    EXPECT_NE(s.text().find("Added 2 teams to teamlist.lst (the old list is kept as teamlist.lst.bak)\n"
                            "Added 3 days, 3 games from E0.csv; 1 fixture kept in fixtures.lst\n"),
              std::string::npos)
        << s.text();
    // The listed names keep their places and the new ones follow in alphabetical order, so Arsenal
    // FC comes third.
    EXPECT_EQ(test::read_file(s.t.folder / "teamlist.lst"),
              "4\r\nLiverpool FC\r\nNorwich City\r\nArsenal FC\r\nLiverpool\r\n");
    EXPECT_EQ(test::read_file(s.t.folder / "teamlist.lst.bak"), "2\r\nLiverpool FC\r\nNorwich City\r\n");
}

TEST(KorvelimportScreen, BadRowsAndFilesOfNoShapeChangeNothing) {
    ImportScreen s;
    std::string rows = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n";
    for (int i = 0; i < 22; ++i) rows += "09/08/2019,A,B,-1,0\n";
    EXPECT_EQ(s.run("bad.csv", rows), 1);
    EXPECT_NE(s.text().find("bad.csv line 21: FTHG '-1' is not a whole number from 0 to 32767\n"
                            "and 2 more problems\nNothing added: 22 problems in bad.csv\n"),
              std::string::npos)
        << s.text();
    EXPECT_EQ(s.run("odd.csv", "a,b,c\n1,2,3\n"), 1);
    EXPECT_NE(s.text().find("odd.csv is not a file of results korvelimport reads: expected korvelcsv's header"),
              std::string::npos)
        << s.text();
    // A known header over a blank line: the shape is found, but an import of no games is refused.
    EXPECT_EQ(s.run("none.csv", "Date,HomeTeam,AwayTeam,FTHG,FTAG\n\n"), 1);
    EXPECT_NE(s.text().find("Nothing added: none.csv holds no games\n"), std::string::npos) << s.text();
    EXPECT_FALSE(std::filesystem::exists(s.t.folder / "results.kln"));
    EXPECT_FALSE(std::filesystem::exists(s.t.folder / "teamlist.lst"));
}

// A season without its team list gets one of the names of the files and of the season.
TEST(KorvelimportScreen, AMissingTeamListHoldsTheStoredNamesToo) {
    ImportScreen s;
    // Zeta and Alpha are in the season but not in the file; the new list must name them as well,
    // sorted in with the others.
    test::write_results(s.t.folder / "results.kln",
                        {sentinel_record(), test::day_of(1, 8, {test::game("Zeta", "Alpha", 1, 0)})});
    EXPECT_EQ(s.run("E0.csv", EPL_ROWS), 0);
    EXPECT_EQ(test::read_file(s.t.folder / "teamlist.lst"), "4\r\nAlpha\r\nLiverpool\r\nNorwich City\r\nZeta\r\n");
    EXPECT_EQ(test::read_results(s.t.folder / "results.kln").size(), 4u);
}

// Ctrl-C before the step that puts the new files in place leaves the folder as it was:
// no team list and no season made.
TEST(KorvelimportScreen, CtrlCBeforeTheNewFilesAreInPlaceChangesNothing) {
    test::Scratch folder;
    test::write_file(folder / "E0.csv", EPL_ROWS);
    // Already set when the run starts, as if Ctrl-C had come before it. Declared ahead of the
    // console, whose options point to it.
    volatile std::sig_atomic_t pressed = 1;
    std::istringstream in;
    std::ostringstream out;
    Console::Options options;
    options.interrupt_flag = &pressed;
    Console console(in, out, options);
    ImportRequest request;
    request.files = {folder / "E0.csv"};
    EXPECT_THROW(run_import(console, folder.path(), request), Interrupted);
    EXPECT_FALSE(std::filesystem::exists(folder / "results.kln"));
    EXPECT_FALSE(std::filesystem::exists(folder / "teamlist.lst"));
}

}  // namespace
}  // namespace korvel
