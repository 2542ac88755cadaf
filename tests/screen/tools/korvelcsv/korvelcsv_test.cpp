// korvelcsv in-process: export and import of a season and their screens (the CSV reader
// and writer: csv_test.cpp; the built program: e2e_korvelcsv_test.cpp).
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "common/results_file.h"
#include "import/csv.h"
#include "import/korvel_csv_shape.h"
#include "support/generated_season.h"
#include "support/screen.h"
#include "tools/korvelcsv/csv_menu.h"
#include "tools/korvelcsv/season_csv.h"

namespace korvel {
namespace {

// Ends in CR LF because export writes that line end. Import also takes a bare LF, as a later test
// shows, but the names must match exactly, capitals included. The wrong-header test cuts the last
// two characters off to get the bare header, so a change of line end here must change that cut
// too.
const std::string HEADER = "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\r\n";

// The rows of a results.csv text read as korvelcsv's import reads them, against the names of
// a team list.
ImportPlan plan_import(std::string_view text, const std::vector<std::string>& team_names) {
    // Teams are matched as exact strings, so a name that differs only in case or by a trailing
    // space is unknown. The set lives only for this call, so nothing in the returned plan may be
    // used to reach it.
    const std::unordered_set<std::string> teams(team_names.begin(), team_names.end());
    ImportPlan plan;
    // The plan gets one file entry before any row is read; the read itself then fills in either
    // days or problems. Callers tell the two apart with ok() and have to do so before they index
    // days.
    plan.files.emplace_back();
    read_korvel_csv(text, 0, plan, &teams);
    return plan;
}

using test::games_of;
using test::generate_season;
using test::GeneratedSeason;

TEST(SeasonCsv, ExportWritesOneRowPerGameInFileOrder) {
    test::Scratch folder;
    // Both names need quoting, one for its comma and the other for its quotes, and the inner
    // quotes come out doubled. The last argument is the complete mark, which ends up in the last
    // column: 1 here, 0 for the record dated -56.13.
    DayRecord first = test::day_of(3, 10, {test::game("Hawks, Harbour", "Pine \"Lynx\"", 101, 99, "OT")}, 1);
    // Index 4 is slot 5, and the row must say 5 and not 2, since slots are numbered by place and
    // not by games found. A guest score of 33 goes out as an ordinary score; it is a home score of
    // 33 that reads as an empty slot.
    first.games[4] = test::game("Ashford", "Red\nRock", -2, 33, " ");  // slot 5, after a gap
    const DayRecord empty_day = test::day_of(4, 10, {}, 0);
    // Day and month go out as the numbers stored, with no calendar check. An overtime text of "."
    // gives an empty cell, just as " " does above; OT is the one text that shows.
    DayRecord odd_overtime = test::day_of(-56, 13, {test::game("A", "B", 1, 0, ".")}, 0);
    DayRecord late_sentinel = test::day_of(30, 2, {test::game("A", "B", 1, 0)}, 1);
    // Record numbers count from 1 and include the opening sentinel, so these five are records 1 to
    // 5. Rows appear for 2 and 4 alone: record 3 has no games, and record 5 is dated 30.2, which
    // makes it a sentinel even with a game in it.
    test::write_results(folder / "results.kln", {sentinel_record(), first, empty_day, odd_overtime, late_sentinel});
    // Three bytes after the last whole record, too few to be a record. Export must still write the
    // whole records before them and report the rest as stray_bytes.
    test::write_file(folder / "results.kln", test::read_file(folder / "results.kln") + "cut");

    const ExportSummary summary = export_season(folder.path());
    EXPECT_EQ(test::read_file(folder / "results.csv"),
              HEADER +
                  "2,3,10,1,\"Hawks, Harbour\",\"Pine \"\"Lynx\"\"\",101,99,OT,1\r\n"
                  "2,3,10,5,Ashford,\"Red\nRock\",-2,33,,1\r\n"
                  "4,-56,13,1,A,B,1,0,,0\r\n");
    // Days counts the records that gave rows, here 2 and 4, with 2 + 1 = 3 games. Of the two
    // records dated 30.2 only one is counted under sentinel_days: a sentinel in the opening place
    // is normal and goes uncounted.
    EXPECT_EQ(summary.days, 2u);
    EXPECT_EQ(summary.games, 3u);
    EXPECT_EQ(summary.empty_days, 1u);
    EXPECT_EQ(summary.sentinel_days, 1u);
    EXPECT_EQ(summary.stray_bytes, 3u);
    EXPECT_FALSE(std::filesystem::exists(folder / "results.csv.tmp"));
}

TEST(SeasonCsv, RoundTripOfAGeneratedSeason) {
    // Fixed seeds keep a failure repeatable, and the seed is printed with the checks that depend
    // on it.
    for (std::uint32_t seed : {1u, 7u, 2026u}) {
        const GeneratedSeason season = generate_season(60, seed);
        test::Scratch old_season;
        test::write_team_list(old_season / "teamlist.lst", season.teams);
        test::write_results(old_season / "results.kln", season.records);
        export_season(old_season.path());
        const std::string csv = test::read_file(old_season / "results.csv");

        test::Scratch fresh;
        test::write_team_list(fresh / "teamlist.lst", season.teams);
        // The fresh season starts with the sentinel alone, so the first imported day becomes
        // record 2, as it was in the old season. Without it the record column of the second export
        // would be shifted and the two CSV texts would differ.
        test::write_results(fresh / "results.kln", {sentinel_record()});
        std::filesystem::copy_file(old_season / "results.csv", fresh / "results.csv");
        const ImportResult result = import_season(fresh.path());
        ASSERT_EQ(result.outcome, ImportResult::Outcome::added)
            << (result.plan.problems.empty() ? "" : result.plan.problems[0]);

        const std::vector<DayRecord> records = test::read_results(fresh / "results.kln");
        EXPECT_EQ(records.size(), season.records.size()) << "seed " << seed;
        EXPECT_EQ(games_of(records), games_of(season.records)) << "seed " << seed;
        EXPECT_EQ(test::read_file(fresh / "results.kln").substr(0, RECORD_SIZE),
                  test::season_bytes({sentinel_record()}));
        // One day is planned for each record after the sentinel. This relies on every generated
        // day having a game, because a day without games leaves no row and could not come back.
        EXPECT_EQ(result.plan.days.size(), season.records.size() - 1);

        // The copied CSV has to go before the export, or the comparison below could be met by the
        // copy itself and not by a newly written file.
        std::filesystem::remove(fresh / "results.csv");
        export_season(fresh.path());
        EXPECT_EQ(test::read_file(fresh / "results.csv"), csv) << "seed " << seed;
        EXPECT_FALSE(std::filesystem::exists(fresh / "results.kln.tmp"));
    }
}

// A name that a spreadsheet would take for a formula (= + - @), or whose first character it
// would drop or change (a tab, a carriage return, a '), goes out after a ' and comes back
// without it; every other name goes out exactly as it is.
TEST(SeasonCsv, NamesASpreadsheetWouldTakeForAFormulaGoOutMarkedAndComeBackAsTheyWere) {
    // The cell is the name exactly as it stands in the file, with the ' mark and any CSV quoting
    // already applied. Only a name that import must refuse sets comes_back to false.
    struct Case {
        std::string name;
        std::string cell;
        bool comes_back = true;
    };
    // The mark is put on first and the quoting goes around it, so =Comma, Club becomes "'=Comma,
    // Club" with the ' inside the quotes. A name that already starts with ' is marked as well,
    // otherwise import would strip a character that belongs to it. The name that fills NAME_ROOM
    // makes a cell one character longer than the room, so its length may be judged only after the
    // mark is off. In " =Space" the first character is a space, so no mark is needed.
    const std::vector<Case> cases = {
        {"=SUM(A1)", "'=SUM(A1)"},
        {"+1 Club", "'+1 Club"},
        {"-Minus", "'-Minus"},
        {"@Home", "'@Home"},
        {"\tTab", "'\tTab"},
        {"\rReturn", "\"'\rReturn\"", false},  // teamlist.lst could not give it back
        {"'Quote", "''Quote"},
        {"'", "''"},
        {"''", "'''"},
        {"=Comma, Club", "\"'=Comma, Club\""},
        {"=" + std::string(NAME_ROOM - 1, 'x'), "'=" + std::string(NAME_ROOM - 1, 'x')},  // the whole room
        {"Harbour Hawks", "Harbour Hawks"},
        {"A=B", "A=B"},
        {"O'Neill", "O'Neill"},
        {" =Space", " =Space"},
        {"\"=Quoted\"", "\"\"\"=Quoted\"\"\""},
        {"", ""},
        {"\xc3\x85land", "\xc3\x85land"},
    };
    for (const Case& c : cases) {
        // The name stands once as home and once as guest, so that both columns are checked for
        // marking and unmarking.
        const DayRecord day = test::day_of(1, 10, {test::game(c.name, "Ash", 2, 1), test::game("Ash", c.name, 1, 2)});
        std::string rows;
        // The 2 passed in is the record number to print; the 2 expected back is the number of rows
        // added to the text.
        ASSERT_EQ(append_day_rows(rows, 2, day), 2);
        EXPECT_EQ(rows, "2,1,10,1," + c.cell + ",Ash,2,1,,1\r\n2,1,10,2,Ash," + c.cell + ",1,2,,1\r\n") << c.cell;
        const ImportPlan plan = plan_import(HEADER + rows, {c.name, "Ash"});
        // A name with a carriage return is written correctly but refused on the way in, because
        // the team list holds one name to a line. The plan then has no days to look at, hence the
        // jump to the next case.
        if (!c.comes_back) {
            ASSERT_FALSE(plan.ok()) << c.cell;
            EXPECT_NE(plan.problems.front().find("holds a line break"), std::string::npos) << plan.problems.front();
            continue;
        }
        ASSERT_TRUE(plan.ok()) << c.cell << ": " << plan.problems.front();
        ASSERT_EQ(plan.days.size(), 1u);
        ASSERT_EQ(plan.days[0].games.size(), 2u);
        EXPECT_EQ(plan.names.name(plan.days[0].games[0].game.home()), c.name) << c.cell;
        EXPECT_EQ(plan.names.name(plan.days[0].games[1].game.guest()), c.name) << c.cell;
        // Writing the imported day once more must give the same text. This catches a mark that is
        // left on, which would be doubled here, and a ' taken off that was part of the name.
        std::string again;
        append_day_rows(again, 2, imported_record(plan.days[0], plan.names));
        EXPECT_EQ(again, rows) << c.cell;
    }
    // One ' comes off a name, and only one, whoever wrote the cell.
    const ImportPlan plan =
        plan_import(HEADER + ",1,10,,'Ash,''Ash,1,0,,\r\n,1,10,,Ash,''',0,1,,\r\n", {"Ash", "'Ash", "''"});
    // Neither row has a record number or a slot, and both have the same date, so they form one day
    // with games 1 and 2. The cell 'Ash gives Ash although export would not have marked that name,
    // ''Ash gives 'Ash, and ''' gives ''.
    ASSERT_TRUE(plan.ok()) << plan.problems.front();
    ASSERT_EQ(plan.days.at(0).games.size(), 2u);
    EXPECT_EQ(plan.names.name(plan.days[0].games[0].game.home()), "Ash");
    EXPECT_EQ(plan.names.name(plan.days[0].games[0].game.guest()), "'Ash");
    EXPECT_EQ(plan.names.name(plan.days[0].games[1].game.guest()), "''");
}

TEST(SeasonCsv, MarkedNamesGiveTheSameFileAfterARoundTrip) {
    const std::vector<std::string> teams = {"=SUM(A1)", "'Quote", "'", "''", "-1", "@x", "+", "\tTab", "Plain", "A'B"};
    std::vector<DayRecord> records = {sentinel_record()};
    for (std::size_t i = 0; i < teams.size(); ++i) {
        // Each team meets the next one in the list and the last meets the first, so each name
        // appears as home and as guest. The ten days run from 1.10 to 10.10, one date each, which
        // keeps them apart as days.
        const std::string& other = teams[(i + 1) % teams.size()];
        records.push_back(test::day_of(
            static_cast<int>(i) + 1, 10,
            {test::game(teams[i], other, static_cast<int>(i), 1), test::game(other, teams[i], 0, 0, "OT")}));
    }
    test::Scratch old_season;
    test::write_team_list(old_season / "teamlist.lst", teams);
    test::write_results(old_season / "results.kln", records);
    export_season(old_season.path());
    const std::string csv = test::read_file(old_season / "results.csv");
    // Two equal round trips would also come out of an export that marks nothing, so the marks are
    // looked for in the text itself. The first game has =SUM(A1) at home to 'Quote, which gives
    // '=SUM(A1) and ''Quote.
    EXPECT_NE(csv.find(",'=SUM(A1),''Quote,"), std::string::npos) << csv;

    test::Scratch fresh;
    test::write_team_list(fresh / "teamlist.lst", teams);
    test::write_results(fresh / "results.kln", {sentinel_record()});
    std::filesystem::copy_file(old_season / "results.csv", fresh / "results.csv");
    const ImportResult result = import_season(fresh.path());
    ASSERT_EQ(result.outcome, ImportResult::Outcome::added)
        << (result.plan.problems.empty() ? "" : result.plan.problems[0]);
    EXPECT_EQ(games_of(test::read_results(fresh / "results.kln")), games_of(records));
    std::filesystem::remove(fresh / "results.csv");
    export_season(fresh.path());
    EXPECT_EQ(test::read_file(fresh / "results.csv"), csv);
}

// An import beside the days already there: the old records stay byte for byte (bytes after
// a text's length included), and the new days follow, placed as their rows say.
TEST(SeasonCsv, ImportKeepsTheOldBytesAndPlacesTheNewGames) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"Harbour Hawks", "Pine Lynx", "Ashford"});
    std::string old_bytes =
        test::season_bytes({sentinel_record(), test::day_of(1, 10, {test::game("Harbour Hawks", "Ashford", 2, 1)})});
    // RECORD_SIZE skips the sentinel, 3 the bytes before the first slot and 1 the length byte of
    // the home name. Place 20 of the text lies beyond the 13 characters of Harbour Hawks, so the
    // name still reads the same.
    old_bytes[RECORD_SIZE + 3 + 1 + 20] = 'Z';  // junk after the home name: not significant, yet kept
    // Within the slot 516 is two names of 1 + 255 bytes and two scores of 2 bytes: 256 + 256 + 4.
    // A record that was read and written again might lose such a value, so import has to carry the
    // old bytes over as they are.
    old_bytes[RECORD_SIZE + 3 + 516] = 7;       // an overtime length past its room: kept as it is
    test::write_file(folder / "results.kln", old_bytes);
    test::write_file(folder / "results.csv",
                     "\xEF\xBB\xBF"
                     "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\n"
                     ",5,11,,Harbour Hawks,Pine Lynx,1,2,,\n"  // no slot: the first left free
                     ",5,11,1,Ashford,Harbour Hawks,3,3,,\n"   // an explicit slot first
                     "\n"
                     ",,,,,,,,,\n"  // blank rows hold nothing
                     ",5,11,,Pine Lynx,Ashford,0,1,OT,\n"
                     ",6,11,,Ashford,Pine Lynx,4,0,,0\n"  // another date: another day
                     "9,6,11,16,Pine Lynx,Harbour Hawks,-1,2,,1\n"
                     "9,6,11,,Harbour Hawks,Ashford,7,8,,1");  // no line end at the end
    // Rows without a record number are grouped by date, those with one by that number. So the 6.11
    // row without a number and the two of record 9 become two days, although their dates agree.
    // The 9 serves only to group: that day is stored as record 5. Explicit slots are given out
    // before free ones, so on 5.11 Ashford takes slot 1 from the second row, and the rows without
    // a slot get 2 and 3 in row order.
    const ImportResult result = import_season(folder.path());
    ASSERT_EQ(result.outcome, ImportResult::Outcome::added);
    EXPECT_EQ(result.plan.days.size(), 3u);
    EXPECT_EQ(result.plan.games, 6u);
    const std::string bytes = test::read_file(folder / "results.kln");
    // Two old records and three new ones. The size is asserted first because the checks below
    // index records up to 4.
    ASSERT_EQ(bytes.size(), 5 * RECORD_SIZE);
    EXPECT_EQ(bytes.substr(0, 2 * RECORD_SIZE), old_bytes);
    const std::vector<DayRecord> records = test::read_results(folder / "results.kln");
    // An empty complete cell counts as 1, as the day of 5.11 shows; only an explicit 0 gives c0.
    EXPECT_EQ(games_of({records[2], records[3], records[4]}),
              "5.11 c1: [1 Ashford|Harbour Hawks 3-3] [2 Harbour Hawks|Pine Lynx 1-2] [3 Pine Lynx|Ashford 0-1 OT]\n"
              "6.11 c0: [1 Ashford|Pine Lynx 4-0]\n"
              "6.11 c1: [1 Harbour Hawks|Ashford 7-8] [16 Pine Lynx|Harbour Hawks -1-2]\n");
    EXPECT_EQ(test::season_bytes({records[3]}).substr(3 + SLOT_SIZE, SLOT_SIZE),
              test::season_bytes({records[3]}).substr(3 + 2 * SLOT_SIZE, SLOT_SIZE))
        << "free slots hold the placeholder of adding results";
    EXPECT_EQ(records[3].games[1].home, "a");
    EXPECT_EQ(records[3].games[1].overtime, " ");
    // This slot holds a real game whose overtime cell was empty. It is stored as a single space,
    // the same text a free slot has, so overtime alone cannot tell a game from a free slot.
    EXPECT_EQ(records[2].games[1].overtime, " ");
}

// Each bad row, put after one good row, is refused with its message and nothing is added.
TEST(SeasonCsv, ImportRefusesBadRowsAndLeavesTheFileAsItWas) {
    const std::string good = "2,1,10,1,Harbour Hawks,Pine Lynx,1,0,,1\r\n";
    std::string day_of_17;
    for (int i = 0; i < 17; ++i) day_of_17 += "5,2,10,,Pine Lynx,Harbour Hawks,1,0,,1\r\n";
    // One byte more than a name can hold. The message shows only the first 60 bytes followed by
    // dots, but gives the full length.
    const std::string long_name(256, 'N');
    struct Case {
        std::string rows;
        std::string message;
    };
    // Each case must break one rule only, since the test also expects a problem count of 1. Values
    // sit just past their limits: 128 for a day, 17 for a slot, 32768 and -32769 for scores. A
    // line break inside a name is shown as ? so that the message stays on one line.
    const std::vector<Case> cases = {
        {"3,2,10,1,Harbour Hawks,Harbour Hawks ,1,0,,1\r\n", "line 3: guest 'Harbour Hawks ' is not in teamlist.lst"},
        {"3,2,10,1,harbour hawks,Pine Lynx,1,0,,1\r\n", "line 3: home 'harbour hawks' is not in teamlist.lst"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,33,0,,1\r\n", "line 3: home_score 33 would read as an empty slot"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,32768,0,,1\r\n",
         "line 3: home_score '32768' is not a whole number from -32768 to 32767"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,1,-32769,,1\r\n",
         "line 3: guest_score '-32769' is not a whole number from -32768 to 32767"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,,0,,1\r\n",
         "line 3: home_score '' is not a whole number from -32768 to 32767"},
        {"3,128,10,1,Harbour Hawks,Pine Lynx,1,0,,1\r\n", "line 3: day '128' is not a whole number from -128 to 127"},
        {"3,2,x,1,Harbour Hawks,Pine Lynx,1,0,,1\r\n", "line 3: month 'x' is not a whole number from -128 to 127"},
        {"3,2,10,17,Harbour Hawks,Pine Lynx,1,0,,1\r\n", "line 3: slot '17' is not a whole number from 1 to 16"},
        {"3,2,10,1.5,Harbour Hawks,Pine Lynx,1,0,,1\r\n", "line 3: slot '1.5' is not a whole number from 1 to 16"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,1,0,ot,1\r\n", "line 3: overtime 'ot' is not OT or empty"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,1,0, ,1\r\n", "line 3: overtime ' ' is not OT or empty"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,1,0,,2\r\n", "line 3: complete '2' is not 0, 1 or empty"},
        {"0,2,10,1,Harbour Hawks,Pine Lynx,1,0,,1\r\n", "line 3: record '0' is not empty or a whole number from 1 up"},
        {"3,30,2,1,Harbour Hawks,Pine Lynx,1,0,,1\r\n",
         "line 3: date 30.2 marks the first record of a fresh results.kln, not a day of games"},
        {"3,2,10,1,Harbour Hawks," + long_name + ",1,0,,1\r\n",
         "line 3: guest '" + std::string(60, 'N') + "...' is 256 bytes long, at most 255 fit"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,1,0,\r\n", "line 3: 9 fields, expected 10"},
        {"3,2,10,1,Harbour Hawks,Pine Lynx,1,0,,1,extra\r\n", "line 3: 11 fields, expected 10"},
        {"Totals: 1 game\r\n", "line 3: 1 field, expected 10"},
        {"2,1,10,1,Pine Lynx,Harbour Hawks,2,2,,1\r\n", "line 3: slot 1 is taken twice in one day (first on line 2)"},
        {"2,2,10,2,Pine Lynx,Harbour Hawks,2,2,,1\r\n", "line 3: record 2 is dated 1.10 on line 2, not 2.10"},
        {"2,1,10,2,Pine Lynx,Harbour Hawks,2,2,,0\r\n", "line 3: complete is 1 for this day on line 2, not 0"},
        {day_of_17, "line 19: game 17 of the day that starts on line 3: at most 16 games a day"},
        {"3,2,10,1,\"Harbour\" Hawks,Pine Lynx,1,0,,1\r\n", "line 3: text after the closing quote of field 5"},
        {"3,2,10,1,\"Harbour Hawks,Pine Lynx,1,0,,1\r\n",
         "line 3: a quoted field is not closed before the end of the file"},
        {"3,2,10,1,\"Harbour\nHawks\",Pine Lynx,1,0,,1\r\n",
         "line 3: home 'Harbour?Hawks' holds a line break, which would split it in two in teamlist.lst"},
    };
    for (const Case& c : cases) {
        test::Scratch folder;
        test::write_team_list(folder / "teamlist.lst", {"Harbour Hawks", "Pine Lynx"});
        const std::string old_bytes = test::season_bytes({sentinel_record(), test::day_of(9, 9, {})});
        test::write_file(folder / "results.kln", old_bytes);
        test::write_file(folder / "results.csv", HEADER + good + c.rows);
        const ImportResult result = import_season(folder.path());
        EXPECT_EQ(result.outcome, ImportResult::Outcome::bad_rows) << c.rows;
        ASSERT_FALSE(result.plan.problems.empty()) << c.rows;
        EXPECT_EQ(result.plan.problems[0], c.message);
        // One bad row must not bring further messages about the rows around it.
        EXPECT_EQ(result.plan.problem_count, 1u) << c.rows << result.plan.problems.back();
        EXPECT_TRUE(result.plan.days.empty());
        EXPECT_EQ(test::read_file(folder / "results.kln"), old_bytes) << c.rows;
        EXPECT_FALSE(std::filesystem::exists(folder / "results.kln.tmp"));
    }
}

// Ctrl-C while a file is written: the old one stays, the new one is not put in place.
TEST(SeasonCsv, CtrlCBeforeTheRenameLeavesTheOldFiles) {
    test::Scratch folder;
    test::write_team_list(folder / "teamlist.lst", {"A"});
    const std::string old_bytes = test::season_bytes({sentinel_record()});
    // The row is a game that results.kln does not hold yet, so import really has something to
    // write. With nothing new it would leave the file alone and never come to the interrupted
    // write.
    const std::string csv = HEADER + "2,1,10,1,A,A,1,0,,1\r\n";
    test::write_file(folder / "results.kln", old_bytes);
    test::write_file(folder / "results.csv", csv);
    // The flag is up before either call and is not raised again between them, so import must not
    // clear it, or export would run through. It is declared before the console that points to it
    // and so outlives it.
    volatile std::sig_atomic_t pressed = 1;
    std::istringstream in;
    std::ostringstream out;
    Console::Options options;
    options.interrupt_flag = &pressed;
    Console console(in, out, options);
    EXPECT_THROW(import_season(folder.path(), &console), Interrupted);
    EXPECT_THROW(export_season(folder.path(), &console), Interrupted);
    EXPECT_EQ(test::read_file(folder / "results.kln"), old_bytes);
    EXPECT_EQ(test::read_file(folder / "results.csv"), csv);
    EXPECT_FALSE(std::filesystem::exists(folder / "results.kln.tmp"));
    EXPECT_FALSE(std::filesystem::exists(folder / "results.csv.tmp"));
}

TEST(SeasonCsv, ImportRefusesAWrongHeaderAndAnEmptyFile) {
    const std::vector<std::string> names = {"A"};
    for (const std::string& text :
         {std::string(), std::string("record,day,month\r\n"),
          std::string("Record,day,month,slot,home,guest,home_score,guest_score,overtime,complete")}) {
        const ImportPlan plan = plan_import(text, names);
        ASSERT_EQ(plan.problems.size(), 1u) << text;
        EXPECT_EQ(plan.problems[0], "line 1: expected the header " + HEADER.substr(0, HEADER.size() - 2)) << text;
    }
    // The header alone is a valid file with no games, which is also what export writes for a
    // season without any.
    EXPECT_TRUE(plan_import(HEADER, names).ok());
    EXPECT_EQ(plan_import(HEADER, names).games, 0u);
}

// The screens, in process: the menu, both actions, their summaries and their refusals.
const char* const MENU_PAGE =
    "      KORVEL2 SEASON TO AND FROM CSV !!!\n"
    "      Program for taking results to spreadsheets and back!\n"
    "  Web site: none yet, read README.md that came with the program\n"
    "\n"
    "  1. Write results.csv from results.kln\n"
    "  2. Add days from results.csv to results.kln\n"
    "  3. Exit program\n"
    "  Choose 1-3   ";

TEST(KorvelcsvScreen, MenuShowsAgainForOtherKeysAndThreeEnds) {
    // Four answers, one of them an empty line, so the page is drawn four times. Each drawing
    // starts with a form feed, which stands for the cleared screen in the recorded text, and the
    // typed key is echoed after the prompt.
    test::ScreenTest t("\nx\n4\n3\n");
    EXPECT_EQ(run_korvelcsv(t.console, t.folder.path()), 0);
    const test::Screen screen = t.screen();
    const std::string page = std::string("\f") + MENU_PAGE;
    EXPECT_EQ(screen.text(), page + "\n" + page + "x\n" + page + "4\n" + page + "3\n");
    EXPECT_EQ(screen.colour_at("KORVEL2 SEASON"), Colour::white);
    EXPECT_EQ(screen.colour_at("  3. Exit program"), Colour::white);
    EXPECT_EQ(screen.colour_at("  Choose 1-3   "), Colour::green);
}

// Importing a file written from the same season adds nothing: every day is there.
TEST(KorvelcsvScreen, WritesAndAddsWithGreenSummaries) {
    // The empty line after each choice answers "Press any key to continue". The first action asks
    // nothing more because there is no results.csv yet, and the second one reads the file that the
    // first has just written.
    test::ScreenTest t("1\n\n2\n\n3\n");
    test::write_team_list(t.folder / "teamlist.lst", {"Harbour Hawks", "Pine Lynx"});
    test::write_results(t.folder / "results.kln",
                        {sentinel_record(), test::day_of(1, 10,
                                                         {test::game("Harbour Hawks", "Pine Lynx", 1, 0),
                                                          test::game("Pine Lynx", "Harbour Hawks", 3, 2)})});
    EXPECT_EQ(run_korvelcsv(t.console, t.folder.path()), 0);
    const test::Screen screen = t.screen();
    EXPECT_NE(screen.text().find("\f      Writing results.csv from results.kln\n\nWrote 1 day, 2 games to results.csv\n"
                                 "Press any key to continue\n"),
              std::string::npos)
        << screen.text();
    EXPECT_NE(
        screen.text().find("\f      Adding days from results.csv to results.kln\n\n"
                           "Added 0 days, 0 games from results.csv; 2 games already in results.kln were left out\n"
                           "Press any key to continue\n"),
        std::string::npos)
        << screen.text();
    EXPECT_EQ(screen.colour_at("      Writing"), Colour::green);
    EXPECT_EQ(screen.colour_at("Wrote 1 day"), Colour::green);
    EXPECT_EQ(screen.colour_at("Added 0 days"), Colour::green);
    EXPECT_EQ(screen.colour_at("Press any key"), Colour::white);
    EXPECT_EQ(test::read_results(t.folder / "results.kln").size(), 2u);
}

// Export, add a day by hand, import into the same folder: only the new day goes in, and
// importing once more adds nothing and leaves results.kln unwritten.
TEST(KorvelcsvScreen, GamesAlreadyInTheSeasonAreLeftOutAndCounted) {
    test::ScreenTest t("2\n\n2\n\n3\n");
    test::write_team_list(t.folder / "teamlist.lst", {"Harbour Hawks", "Pine Lynx"});
    std::vector<DayRecord> season = {sentinel_record()};
    for (int d = 1; d <= 5; ++d)
        season.push_back(test::day_of(d, 10, {test::game("Harbour Hawks", "Pine Lynx", d, 0)}));
    test::write_results(t.folder / "results.kln", season);
    const std::string old_bytes = test::season_bytes(season);
    export_season(t.folder.path());
    // The added rows carry no record number, as a row typed by hand would not, and share a date,
    // so they become one new day. The five exported rows before them match stored games and are
    // left out.
    test::write_file(t.folder / "results.csv", test::read_file(t.folder / "results.csv") +
                                                   ",6,10,,Pine Lynx,Harbour Hawks,2,1,,1\r\n"
                                                   ",6,10,,Harbour Hawks,Pine Lynx,3,3,OT,1\r\n");
    EXPECT_EQ(run_korvelcsv(t.console, t.folder.path()), 0);
    const test::Screen screen = t.screen();
    EXPECT_NE(
        screen.text().find("\nAdded 1 day, 2 games from results.csv; 5 games already in results.kln were left out\n"
                           "Press any key to continue\n"),
        std::string::npos)
        << screen.text();
    // The second import meets its own work: the 5 old games and the 2 just added make 7 left out.
    EXPECT_NE(
        screen.text().find("\nAdded 0 days, 0 games from results.csv; 7 games already in results.kln were left out\n"
                           "Press any key to continue\n"),
        std::string::npos)
        << screen.text();
    EXPECT_EQ(screen.colour_at("Added 1 day"), Colour::green);
    const std::string bytes = test::read_file(t.folder / "results.kln");
    // The sentinel, five old days and one new day make 7 records. The first 6 must match the old
    // bytes, which shows that the new day was put at the end.
    ASSERT_EQ(bytes.size(), 7 * RECORD_SIZE);
    EXPECT_EQ(bytes.substr(0, 6 * RECORD_SIZE), old_bytes);
    EXPECT_EQ(games_of({test::read_results(t.folder / "results.kln").back()}),
              "6.10 c1: [1 Pine Lynx|Harbour Hawks 2-1] [2 Harbour Hawks|Pine Lynx 3-3 OT]\n");
    EXPECT_FALSE(std::filesystem::exists(t.folder / "results.kln.tmp"));
}

// A row of a stored game with another score adds nothing, and names the way on.
TEST(KorvelcsvScreen, AGameStoredWithOtherScoresIsAConflict) {
    test::ScreenTest t("2\n\n3\n");
    test::write_team_list(t.folder / "teamlist.lst", {"Harbour Hawks", "Pine Lynx"});
    const std::vector<DayRecord> season = {sentinel_record(),
                                           test::day_of(14, 3, {test::game("Harbour Hawks", "Pine Lynx", 1, 1)})};
    test::write_results(t.folder / "results.kln", season);
    // The row for 15.3 is new and correct by itself, yet it is not added either: one conflict
    // holds back the whole file.
    test::write_file(t.folder / "results.csv",
                     "record,day,month,slot,home,guest,home_score,guest_score,overtime,complete\r\n"
                     ",14,3,,Harbour Hawks,Pine Lynx,2,1,,1\r\n,15,3,,Pine Lynx,Harbour Hawks,0,0,,1\r\n");
    EXPECT_EQ(run_korvelcsv(t.console, t.folder.path()), 0);
    EXPECT_NE(
        t.screen().text().find("14.3 Harbour Hawks-Pine Lynx: results.kln holds 1:1, results.csv line 2 says 2:1\n"
                               "Nothing added: 1 game is in results.kln with other scores. Correct results.csv, "
                               "or take its scores with korvelimport --update results.csv\n"),
        std::string::npos)
        << t.screen().text();
    EXPECT_EQ(test::read_file(t.folder / "results.kln"), test::season_bytes(season));
}

TEST(KorvelcsvScreen, AnExistingCsvIsWrittenOverOnlyAfterYes) {
    // The keys are 1, n and any key, then 1, y and any key, then 3. No teamlist.lst is written
    // here, as export does not need one.
    test::ScreenTest t("1\nn\n\n1\ny\n\n3\n");
    test::write_results(t.folder / "results.kln", {sentinel_record()});
    test::write_file(t.folder / "results.csv", "made by hand");
    EXPECT_EQ(run_korvelcsv(t.console, t.folder.path()), 0);
    const test::Screen screen = t.screen();
    EXPECT_NE(
        screen.text().find("results.csv is there already. Write over it? y/n n\nresults.csv was left as it was\n"),
        std::string::npos);
    EXPECT_EQ(screen.colour_at("results.csv is there already"), Colour::red);
    EXPECT_EQ(screen.colour_at("results.csv was left"), Colour::red);
    EXPECT_NE(screen.text().find("Write over it? y/n y\nWrote 0 days, 0 games to results.csv\n"), std::string::npos);
    EXPECT_EQ(test::read_file(t.folder / "results.csv"), HEADER);
}

TEST(KorvelcsvScreen, BadRowsAreListedTwentyAtMostWithARedSummary) {
    test::ScreenTest t("2\n\n3\n");
    test::write_team_list(t.folder / "teamlist.lst", {"Harbour Hawks", "Pine Lynx"});
    test::write_results(t.folder / "results.kln", {sentinel_record()});
    std::string csv = HEADER;
    for (int i = 0; i < 25; ++i)
        csv.append(",").append(std::to_string(i + 1)).append(",10,,Harbour Hawks,Pine Lynx,33,0,,1\r\n");
    test::write_file(t.folder / "results.csv", csv);
    EXPECT_EQ(run_korvelcsv(t.console, t.folder.path()), 0);
    const test::Screen screen = t.screen();
    std::string expected = "\f      Adding days from results.csv to results.kln\n\n";
    for (int line = 2; line <= 21; ++line)
        expected += "line " + std::to_string(line) + ": home_score 33 would read as an empty slot\n";
    expected += "and 5 more problems\nNothing added: 25 problems in results.csv\nPress any key to continue\n";
    EXPECT_NE(screen.text().find(expected), std::string::npos) << screen.text();
    EXPECT_EQ(screen.colour_at("line 2:"), Colour::white);
    EXPECT_EQ(screen.colour_at("Nothing added"), Colour::red);
    EXPECT_EQ(test::read_results(t.folder / "results.kln").size(), 1u);
}

TEST(KorvelcsvScreen, FileTroubleIsReportedInRedAndChangesNothing) {
    struct Case {
        // The first key also tells the loop below which heading to expect: 1 for writing, anything
        // else for adding.
        const char* typed;
        std::string lines;  // what the action shows after its heading
        bool results;       // results.kln there
        bool cut;           // with three stray bytes
        // Null means that no teamlist.lst is written at all, unlike a list that is there but
        // cannot be read.
        const char* team_list;
        bool temporary_dir;  // a folder in the place of results.csv
    };
    // The order of the messages is part of what is checked. Export asks about the existing
    // results.csv before it opens results.kln, so the question shows even when the season is
    // missing. The reasons such as "No such file or directory" are the system's own error texts,
    // so these cases depend on its wording.
    const std::vector<Case> cases = {
        {"2\n\n3\n",
         "Cannot open results.kln: No such file or directory. Run mkresults first.\nNothing added from results.csv\n",
         false, false, "1\r\nA\r\n", false},
        {"1\ny\n\n3\n",
         "results.csv is there already. Write over it? y/n y\n"
         "Cannot open results.kln: No such file or directory. Run mkresults first.\n"
         "results.csv was not written\n",
         false, false, "1\r\nA\r\n", false},
        {"2\n\n3\n",
         "Cannot open teamlist.lst: No such file or directory. Run mkteams first.\nNothing added from results.csv\n",
         true, false, nullptr, false},
        {"2\n\n3\n", "Nothing added: line 1 of teamlist.lst is not the number of teams\n", true, false, "x\r\nA\r\n",
         false},
        {"2\n\n3\n",
         "Cannot read teamlist.lst: its first line, 40000, is more teams than it can hold (at most 32767).\n"
         "Nothing added from results.csv\n",
         true, false, "40000\r\nA\r\n", false},
        {"1\ny\n\n3\n",
         "results.csv is there already. Write over it? y/n y\nCannot replace results.csv: Is a directory.\n"
         "results.csv was not written\n",
         true, false, "1\r\nA\r\n", true},
    };
    const std::string csv = HEADER + "2,1,10,1,A,A,1,0,,1\r\n";
    for (const Case& c : cases) {
        test::ScreenTest t(c.typed);
        std::string old_bytes = test::season_bytes({sentinel_record()});
        if (c.cut) old_bytes += "cut";
        if (c.results) test::write_file(t.folder / "results.kln", old_bytes);
        if (c.team_list) test::write_file(t.folder / "teamlist.lst", c.team_list);
        test::write_file(t.folder / "results.csv", csv);
        if (c.temporary_dir) {
            // results.csv itself is a folder: the file to be replaced is not a file.
            std::filesystem::remove(t.folder / "results.csv");
            // The name is still taken, so the question is asked as usual, and the trouble comes
            // only when the new file is to be put in place.
            std::filesystem::create_directory(t.folder / "results.csv");
        }
        EXPECT_EQ(run_korvelcsv(t.console, t.folder.path()), 0);
        const test::Screen screen = t.screen();
        const std::string heading = c.typed[0] == '1' ? "      Writing results.csv from results.kln\n\n"
                                                      : "      Adding days from results.csv to results.kln\n\n";
        EXPECT_NE(screen.text().find("\f" + heading + c.lines + "Press any key to continue\n"), std::string::npos)
            << screen.text();
        // Picks the last line of the expected text, the summary. The search starts at size - 2 to
        // step over the final line end. When there is only one line, as with the bad number of
        // teams, rfind gives npos and npos + 1 wraps to 0, so the whole text is used.
        EXPECT_EQ(screen.colour_at(c.lines.substr(c.lines.rfind('\n', c.lines.size() - 2) + 1)), Colour::red)
            << c.lines;
        if (c.results) {
            EXPECT_EQ(test::read_file(t.folder / "results.kln"), old_bytes);
        }
        // In the folder case there is no file of that name left to compare.
        if (!c.temporary_dir) {
            EXPECT_EQ(test::read_file(t.folder / "results.csv"), csv);
        }
    }
}

}  // namespace
}  // namespace korvel
