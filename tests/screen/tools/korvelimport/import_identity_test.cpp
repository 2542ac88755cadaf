// One game, once, and the season's order whatever the order of the files: korvelimport's
// identity rule (the stored season, every file of the run, a file given twice), its
// conflicts and --update, and the first-day and month rules, in process.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/results_file.h"
#include "common/season_facts.h"
#include "common/season_folder.h"
#include "import/add_imported.h"
#include "import/game_identity.h"
#include "import/results_source.h"
#include "support/screen.h"
#include "tools/korvelimport/import_run.h"

namespace korvel {
namespace {

const std::string HEADER = "Date,HomeTeam,AwayTeam,FTHG,FTAG\n";
// korvelcsv's own shape has no year, but it has record and slot numbers, so it can hold one
// pairing twice on one date. The overtime field is empty or OT here.
const std::string KORVEL_HEADER = "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\n";
// Built from HEADER and so defined after it: strings at namespace scope in one file are
// initialised in the order they are defined.
const std::string FIRST_HALF = HEADER + "09/08/2019,Ash,Birch,1,0\n10/08/2019,Cedar,Dale,2,2\n";
// Repeats both rows of FIRST_HALF and adds one, so a run given both files reads 2 + 3 = 5 rows for
// 3 different games.
const std::string WHOLE_SEASON = FIRST_HALF + "14/03/2020,Ash,Cedar,3,1\n";
const std::string SUNDERLAND = "Sunderland AFC";
const std::string BRIGHTON = "Brighton & Hove Albion";

// What one run is given: file names with their texts, and --update. The order counts, since the
// messages name the files in it.
struct ImportRun {
    std::vector<std::pair<std::string, std::string>> files;
    bool update = false;
};

// A season folder and korvelimport's runs on it.
struct Season {
    test::ScreenTest t;
    // Writes the files into the season folder and imports them. The result is the exit code, 0 for
    // done and 1 for refused. A further run on the same Season works on what the earlier ones
    // left.
    int run(const ImportRun& run, bool check_only = false) {
        ImportRequest request;
        request.update = run.update;
        request.check_only = check_only;
        for (const auto& [name, text] : run.files) {
            test::write_file(t.folder / name.c_str(), text);
            request.files.push_back(t.folder / name.c_str());
        }
        return run_import(t.console, t.folder.path(), request);
    }
    // The screen is not cleared between runs, so after a second run this holds the output of both.
    std::string text() const { return t.screen().text(); }
    // The days after the sentinel, as text.
    std::vector<std::string> days() const {
        // One text per record, not per date: a date kept in two records gives two texts, as "14.3:
        // Lions-Tigers 1:1" and "14.3: Lions-Tigers 2:0".
        std::vector<std::string> texts;
        const std::vector<DayRecord> records = test::read_results(t.folder / "results.kln");
        for (std::size_t i = 1; i < records.size(); ++i) texts.push_back(test::games_text(records[i]));
        return texts;
    }
    // Makes a season that exists before the import. The team list must name the teams of the files
    // to come, since run() does not ask for --add-teams and an unlisted name stops the import with
    // code 1.
    void store(const std::vector<DayRecord>& days, const std::vector<std::string>& teams) {
        std::vector<DayRecord> records = {sentinel_record()};
        records.insert(records.end(), days.begin(), days.end());
        test::write_results(t.folder / "results.kln", records);
        test::write_team_list(t.folder / "teamlist.lst", teams);
    }
};

// said is matched as adjacent lines, while days is compared whole, so a case that is refused lists
// the stored days unchanged.
struct IdentityCase {
    const char* what;
    std::vector<DayRecord> stored;  // none: a fresh folder
    ImportRun run;
    int code;
    std::vector<std::string> said;  // lines the screen holds, in order
    std::vector<std::string> days;  // results.kln after the run, the sentinel left out
};

// Ends each line with a newline, so {"a", "b"} becomes "a\nb\n": the lines must follow one another
// on the screen, and the last must end where the case says.
std::string said_text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).push_back('\n');
    return text;
}

TEST(GameIdentity, EachGameGoesInOnceAndAnotherScoreIsAConflict) {
    // The stored game has a day and a month but no year, so the files' 14/03/2020 is matched to it
    // by 14.3.
    const DayRecord stored_draw = test::day_of(14, 3, {test::game(SUNDERLAND, BRIGHTON, 1, 1)});
    const std::string spring = HEADER + "14/03/2020," + SUNDERLAND + "," + BRIGHTON + ",2,1\n15/03/2020," + BRIGHTON +
                               "," + SUNDERLAND + ",0,0\n";
    const std::string conflict =
        "14.3 Sunderland AFC-Brighton & Hove Albion: results.kln holds 1:1, spring.csv line 2 says 2:1";
    // Two games of one pairing on one date, paired off with the stored ones. Against 1:1 and 2:0
    // both are known; against 1:1 alone, 2:0 is left over and is added; against 1:1 and 3:3, the
    // leftovers 2:0 and 3:3 face each other as a conflict.
    const std::string korvel_two = KORVEL_HEADER + "1,14,3,1,Lions,Tigers,1,1,,1\n1,14,3,2,Lions,Tigers,2,0,,1\n";
    // Files that share a date join in one record: first.csv's Cedar-Dale stands before Ash-Dale
    // even when spring.csv is given first. Games counted once are the rows less the games:
    // whole.csv twice gives 6 rows and 3 games, so 3. Files that disagree are refused under
    // --update although b.csv's 1:1 equals the stored score, and a different overtime mark alone
    // is a conflict as well.
    const std::vector<IdentityCase> cases = {
        {"the first half and the whole season in one run",
         {},
         {{{"first.csv", FIRST_HALF}, {"whole.csv", WHOLE_SEASON}}},
         0,
         {"Added 3 days, 3 games from first.csv and whole.csv; 2 games that more than one row gives were counted once"},
         {"9.8: Ash-Birch 1:0", "10.8: Cedar-Dale 2:2", "14.3: Ash-Cedar 3:1"}},
        {"two halves that part on a match day, in either order",
         {},
         {{{"spring.csv", HEADER + "10/08/2019,Ash,Dale,1,1\n14/03/2020,Ash,Cedar,3,1\n"}, {"first.csv", FIRST_HALF}}},
         0,
         {"Added 3 days, 4 games from spring.csv and first.csv"},
         {"9.8: Ash-Birch 1:0", "10.8: Cedar-Dale 2:2 Ash-Dale 1:1", "14.3: Ash-Cedar 3:1"}},
        {"a half and the season, the half ending within the season's match day",
         {},
         {{{"first.csv", FIRST_HALF},
           {"whole.csv", HEADER + "09/08/2019,Ash,Birch,1,0\n10/08/2019,Ash,Dale,1,1\n" +
                             "10/08/2019,Cedar,Dale,2,2\n14/03/2020,Ash,Cedar,3,1\n"}}},
         0,
         {"Added 3 days, 4 games from first.csv and whole.csv; 2 games that more than one row gives were counted once"},
         {"9.8: Ash-Birch 1:0", "10.8: Cedar-Dale 2:2 Ash-Dale 1:1", "14.3: Ash-Cedar 3:1"}},
        {"a file given twice under two names",
         {},
         {{{"whole.csv", WHOLE_SEASON}, {"copy.csv", WHOLE_SEASON}}},
         0,
         {"Added 3 days, 3 games from whole.csv and copy.csv; 3 games that more than one row gives were counted once"},
         {"9.8: Ash-Birch 1:0", "10.8: Cedar-Dale 2:2", "14.3: Ash-Cedar 3:1"}},
        {"a row repeated in one file",
         {},
         {{{"whole.csv", WHOLE_SEASON + "14/03/2020,Ash,Cedar,3,1\n"}}},
         0,
         {"Added 3 days, 3 games from whole.csv; 1 game that more than one row gives was counted once"},
         {"9.8: Ash-Birch 1:0", "10.8: Cedar-Dale 2:2", "14.3: Ash-Cedar 3:1"}},
        {"a corrected score",
         {stored_draw},
         {{{"spring.csv", spring}}},
         1,
         {conflict,
          "Nothing added: 1 game is in results.kln with other scores. To take the files' scores, run it "
          "again with --update; or fix the file"},
         {"14.3: Sunderland AFC-Brighton & Hove Albion 1:1"}},
        {"a corrected score with --update",
         {stored_draw},
         {{{"spring.csv", spring}}, true},
         0,
         {"Added 1 day, 1 game from spring.csv; 1 game corrected"},
         {"14.3: Sunderland AFC-Brighton & Hove Albion 2:1", "15.3: Brighton & Hove Albion-Sunderland AFC 0:0"}},
        {"two files that disagree, even with --update",
         {stored_draw},
         {{{"a.csv", HEADER + "14/03/2020," + SUNDERLAND + "," + BRIGHTON + ",2,1\n"},
           {"b.csv", HEADER + "14/03/2020," + SUNDERLAND + "," + BRIGHTON + ",1,1\n"}},
          true},
         1,
         {"14.3 Sunderland AFC-Brighton & Hove Albion: a.csv line 2 says 2:1, b.csv line 2 says 1:1",
          "Nothing added: 1 problem in a.csv and b.csv, of which 1 game the files give with other scores; fix the file "
          "that is wrong (--update does not choose between files)"},
         {"14.3: Sunderland AFC-Brighton & Hove Albion 1:1"}},
        {"an overtime mark alone",
         {test::day_of(14, 3, {test::game("Lions", "Tigers", 2, 1)})},
         {{{"x.csv", KORVEL_HEADER + "1,14,3,1,Lions,Tigers,2,1,OT,1\n"}}},
         1,
         {"14.3 Lions-Tigers: results.kln holds 2:1, x.csv line 2 says 2:1 OT"},
         {"14.3: Lions-Tigers 2:1"}},
        {"korvelcsv's copies matched one to one",
         {test::day_of(14, 3, {test::game("Lions", "Tigers", 1, 1), test::game("Lions", "Tigers", 2, 0)})},
         {{{"x.csv", korvel_two}, {"y.csv", korvel_two}}},
         0,
         {"Added 0 days, 0 games from x.csv and y.csv; 2 games already in results.kln were left out; 2 games that "
          "more than one row gives were counted once"},
         {"14.3: Lions-Tigers 1:1 Lions-Tigers 2:0"}},
        {"korvelcsv's copy left over is a game of its own",
         {test::day_of(14, 3, {test::game("Lions", "Tigers", 1, 1)})},
         {{{"x.csv", korvel_two}}},
         0,
         {"Added 1 day, 1 game from x.csv; 1 game already in results.kln was left out"},
         {"14.3: Lions-Tigers 1:1", "14.3: Lions-Tigers 2:0"}},
        {"korvelcsv's copy that matches none",
         {test::day_of(14, 3, {test::game("Lions", "Tigers", 1, 1), test::game("Lions", "Tigers", 3, 3)})},
         {{{"x.csv", korvel_two}}},
         1,
         {"14.3 Lions-Tigers: results.kln holds 3:3, x.csv line 3 says 2:0"},
         {"14.3: Lions-Tigers 1:1 Lions-Tigers 3:3"}},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.what);
        Season season;
        if (!c.stored.empty()) season.store(c.stored, {"Ash", BRIGHTON, "Lions", SUNDERLAND, "Tigers"});
        // Read before the run, since the backup is compared with it. A fresh folder has no
        // results.kln to read.
        const std::string before = c.stored.empty() ? "" : test::read_file(season.t.folder / "results.kln");
        EXPECT_EQ(season.run(c.run), c.code);
        EXPECT_NE(season.text().find(said_text(c.said)), std::string::npos) << season.text();
        EXPECT_EQ(season.days(), c.days);
        // A backup is expected just where stored scores are replaced. Adding days makes none: the
        // left-over copy case exits with 0, adds a day and must leave no results.kln.bak.
        const bool corrected = c.run.update && c.code == 0 && !c.stored.empty();
        EXPECT_EQ(std::filesystem::exists(season.t.folder / "results.kln.bak"), corrected);
        if (corrected) {
            EXPECT_EQ(test::read_file(season.t.folder / "results.kln.bak"), before);
        }
    }
}

// --check tells a conflict as the import does, and writes nothing.
TEST(GameIdentity, CheckTellsTheConflictAndWhatUpdateWouldCorrect) {
    Season season;
    season.store({test::day_of(14, 3, {test::game(SUNDERLAND, BRIGHTON, 1, 1)})}, {BRIGHTON, SUNDERLAND});
    const ImportRun run{{{"spring.csv", HEADER + "14/03/2020," + SUNDERLAND + "," + BRIGHTON + ",2,1\n"}}};
    // A conflict gives 1 under --check as well, so the code alone tells that the import would be
    // refused.
    EXPECT_EQ(season.run(run, true), 1);
    EXPECT_NE(season.text().find("Nothing would be added: 1 game is in results.kln with other scores"),
              std::string::npos);
    ImportRun update = run;
    update.update = true;
    EXPECT_EQ(season.run(update, true), 0);
    // The one row corrects a stored game, and corrections are counted apart from added games,
    // hence 0 days and 0 games.
    EXPECT_NE(
        season.text().find("Would add 0 days, 0 games from spring.csv; 1 game would be corrected; nothing was written"),
        std::string::npos)
        << season.text();
    EXPECT_EQ(season.days(), (std::vector<std::string>{"14.3: Sunderland AFC-Brighton & Hove Albion 1:1"}));
}

// The runs follow one another in one folder; days and first_day describe it after the last of
// them.
struct OrderCase {
    const char* what;
    std::vector<DayRecord> stored;  // none: the first run makes the season
    std::vector<ImportRun> runs;    // the last one's code and screen are checked
    int code;
    std::vector<std::string> said;
    std::vector<std::string> days;
    const char* first_day;  // season.cfg's, "" for none
};

TEST(ImportOrder, FilesGoInInSeasonOrderAndGamesBeforeTheFirstDayAreRefused) {
    const std::string autumn = HEADER + "09/08/2019,Ash,Birch,1,0\n10/08/2019,Cedar,Dale,2,2\n";
    const std::string spring = HEADER + "14/03/2020,Ash,Cedar,3,1\n";
    // As the real 2019/20 file dates its July 2020 games: a year off, after its own rows.
    const std::string year_off = autumn + "14/03/2020,Ash,Cedar,3,1\n26/07/2019,Birch,Ash,0,4\n";
    // Within one run the files are put in order by date, so spring.csv first still gives a first
    // day of 2019-08-09. In two runs the first one fixes 2020-03-14, and autumn's August 2019 is
    // refused. In whole.csv 26/07/2019 lies before the first day, yet it is taken and stored after
    // March. With no year kept, the file's own 01/12 row shows that 30/11 comes before the stored
    // 1.12; without that row nothing shows it, and 30.11 is stored last.
    const std::vector<OrderCase> cases = {
        {"the second half first in one run",
         {},
         {{{{"spring.csv", spring}, {"autumn.csv", autumn}}}},
         0,
         {"Made results.kln for a new season", "Kept the season's first day, 2019-08-09, in season.cfg"},
         {"9.8: Ash-Birch 1:0", "10.8: Cedar-Dale 2:2", "14.3: Ash-Cedar 3:1"},
         "2019-08-09"},
        {"the second half first in two runs",
         {},
         {{{{"spring.csv", spring}}}, {{{"autumn.csv", autumn}}}},
         1,
         {"autumn.csv has games dated before the season's first day, 2020-03-14 (kept in season.cfg): 2019-08-09, "
          "2019-08-10",
          "Nothing added: 2 games would be out of the season's order, since results.kln keeps no years. To import "
          "them, import all the season's files in one run into a new folder"},
         {"14.3: Ash-Cedar 3:1"},
         "2020-03-14"},
        {"a file a year off for part of the season",
         {},
         {{{{"autumn.csv", autumn}}}, {{{"whole.csv", year_off}}}},
         0,
         {"Added 2 days, 2 games from whole.csv; 2 games already in results.kln were left out"},
         {"9.8: Ash-Birch 1:0", "10.8: Cedar-Dale 2:2", "14.3: Ash-Cedar 3:1", "26.7: Birch-Ash 0:4"},
         "2019-08-09"},
        {"two seasons in one run",
         {},
         {{{{"a.csv", autumn}, {"b.csv", HEADER + "15/08/2020,Ash,Dale,1,1\n"}}}},
         1,
         {"b.csv has games dated in August 2020 or later, a year or more after the run's first day, 2019-08-09: a "
          "season holds no month twice: 2020-08-15"},
         {},
         ""},
        {"no year kept: the months prove it",
         {test::day_of(1, 12, {test::game("Ash", "Birch", 1, 0)})},
         {{{{"late.csv", HEADER + "30/11/2019,Cedar,Dale,0,0\n01/12/2019,Ash,Birch,1,0\n"}}}},
         1,
         {"late.csv has games dated before December 2019, the month results.kln begins with: 2019-11-30"},
         {"1.12: Ash-Birch 1:0"},
         ""},
        {"no year kept and no month to tell by",
         {test::day_of(1, 12, {test::game("Ash", "Birch", 1, 0)})},
         {{{{"late.csv", HEADER + "30/11/2019,Cedar,Dale,0,0\n"}}}},
         0,
         {"Added 1 day, 1 game from late.csv"},
         {"1.12: Ash-Birch 1:0", "30.11: Cedar-Dale 0:0"},
         ""},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Season season;
        // Without stored days just the team list is written: results.kln must be missing for the
        // first run to make a new season.
        if (!c.stored.empty()) season.store(c.stored, {"Ash", "Birch", "Cedar", "Dale"});
        else test::write_team_list(season.t.folder / "teamlist.lst", {"Ash", "Birch", "Cedar", "Dale"});
        // The runs overwrite the code, so the last one's is left; no case expects -1, so a case
        // without runs would fail.
        int code = -1;
        for (const ImportRun& run : c.runs) code = season.run(run);
        EXPECT_EQ(code, c.code);
        EXPECT_NE(season.text().find(said_text(c.said)), std::string::npos) << season.text();
        // A first import that is refused leaves no results.kln, as with two seasons in one run, so
        // the days are read just when the file is there.
        const bool made = std::filesystem::exists(season.t.folder / "results.kln");
        EXPECT_EQ(made ? season.days() : std::vector<std::string>{}, c.days);
        const SeasonFolder folder(season.t.folder.path());
        const SeasonFacts facts = read_season_facts(folder);
        // A missing first day compares as "", so a case with "" fails if one was kept.
        EXPECT_EQ(facts.first_day ? iso_date_text(*facts.first_day) : "", c.first_day);
    }
}

// A season made again (mkresults) while an older season.cfg stays: its first day is not
// the new season's, and the import that begins the new season keeps its own.
TEST(ImportOrder, AFirstDayOfAnotherResultsFileDoesNotCount) {
    Season season;
    // Writes a results.kln of the sentinel alone: the season exists but holds no game, so the
    // import below begins it.
    season.store({}, {"Ash", "Birch", "Cedar", "Dale"});
    // The old first day lies more than a year before FIRST_HALF's 9 August 2019. The second line
    // has to survive when the first is replaced.
    test::write_file(season.t.folder / "season.cfg", "first-day 2018-08-01\n# mine\n");
    EXPECT_EQ(season.run({{{"autumn.csv", FIRST_HALF}}}), 0);
    EXPECT_EQ(test::read_file(season.t.folder / "season.cfg"), "first-day 2019-08-09\n# mine\n");
    EXPECT_NE(season.text().find("Kept the season's first day, 2019-08-09, in season.cfg\n"), std::string::npos);
}

// Of two imports into one fresh folder, only the one that made results.kln says so: the
// other finds it made when it holds the lock.
TEST(ImportOrder, OnlyTheImportThatMadeTheSeasonSaysSo) {
    test::Scratch folder;
    SeasonFolder season(folder.path());
    // The plan goes straight to add_imported_days, without run_import, so that make_season can be
    // set for a folder that already has its season.
    ImportPlan plan;
    plan.files = {"first.csv"};
    read_results_text(FIRST_HALF, ImportShape::football_csv, 0, ImportOptions{}, plan);
    AddRequest request;
    request.make_season = true;  // both saw no results.kln
    EXPECT_TRUE(add_imported_days(season, plan, request).made_season);
    // The same request again, with make_season still set: it finds results.kln, makes nothing and
    // leaves out the two games the first call stored.
    const AddedDays second = add_imported_days(season, plan, request);
    EXPECT_FALSE(second.made_season);
    EXPECT_FALSE(second.first_day_kept);
    EXPECT_EQ(second.games_left_out, 2u);
}

}  // namespace
}  // namespace korvel
