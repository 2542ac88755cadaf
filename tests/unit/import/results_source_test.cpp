// Reading a file of any shape into a plan, as korvelimport and korvelcsv do: every shape
// refuses a name that teamlist.lst would give back as other names, the published shapes
// trim names and refuse empty ones, control characters and a team against itself, and
// --dates mdy reads football CSV and is refused where no date is slashed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/results_file.h"
#include "import/korvel_csv_shape.h"
#include "import/results_source.h"

namespace korvel {
namespace {

// korvel is the lenient shape and the other three are the published ones, so the loops below split
// their expectations on Shape::korvel.
enum class Shape { korvel, football, columns, json };
const char* shape_word(Shape shape) {
    switch (shape) {
        case Shape::korvel: return "korvel";
        case Shape::football: return "football";
        case Shape::columns: return "columns";
        case Shape::json: return "json";
    }
    // Comes after a switch without a default, so a compiler that warns about unhandled enumerators
    // can point here when a Shape is added.
    return "";
}

std::string csv_cell(const std::string& name, char separator) {
    // The separator is a parameter because the columns shape splits on ';' and the others on ','.
    // A plain, blank-edged or empty name goes out unquoted, so the trimming tests hand the reader
    // bare blanks.
    if (name.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) return name;
    std::string cell = "\"";
    // A quote inside a quoted cell is doubled: A"B becomes "A""B".
    for (char c : name) cell.append(c == '"' ? "\"\"" : std::string(1, c));
    return cell + "\"";
}

std::string json_text(const std::string& name) {
    std::string text = "\"";
    for (char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC2 is negative and would pass the test for
        // being under 32. As unsigned it is 194 and is copied through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            text.append(escaped);
        } else {
            if (c == '"' || c == '\\') text.push_back('\\');
            text.push_back(c);
        }
    }
    return text + "\"";
}

// A file of the shape with one game, home against guest 1:0 on 9.8.2019 (line 2).
std::string one_game(Shape shape, const std::string& home, const std::string& guest) {
    switch (shape) {
        case Shape::korvel:
            return season_csv_header() + ",9,8,," + csv_cell(home, ',') + "," + csv_cell(guest, ',') + ",1,0,,\r\n";
        case Shape::football:
            // Day first: 09/08/2019 is 9 August. Read month first it would still be a valid date,
            // so this row cannot show which order was used.
            return "Date,HomeTeam,AwayTeam,FTHG,FTAG\n09/08/2019," + csv_cell(home, ',') + "," + csv_cell(guest, ',') +
                   ",1,0\n";
        case Shape::columns:
            // The header names have to match the column choice that plan_of parses: D, H, G, HS
            // and GS.
            return "D;H;G;HS;GS\n2019-08-09;" + csv_cell(home, ';') + ";" + csv_cell(guest, ';') + ";1;0\n";
        case Shape::json:
            return "{\"matches\": [\n{\"date\": \"2019-08-09\", \"team1\": " + json_text(home) +
                   ", \"team2\": " + json_text(guest) + ", \"score\": {\"ft\": [1, 0]}}]}\n";
    }
    return "";
}

// Writes a one-game file, lets find_shape recognise it and reads it into a new plan. The guest
// defaults to a valid name, so a bad home name is the one thing that can be refused.
ImportPlan plan_of(Shape shape, const std::string& home, const std::string& guest = "Ash", bool month_first = false) {
    ImportOptions options;
    options.month_first = month_first;
    std::string error;
    if (shape == Shape::columns)
        options.columns = parse_column_choice("date=D,home=H,guest=G,home_score=HS,guest_score=GS", error);
    ImportPlan plan;
    // Has to come before the read: the 0 passed to read_results_text is the index of this entry,
    // and problems begin with its name.
    plan.files.push_back("f");
    const std::string text = one_game(shape, home, guest);
    const std::optional<ImportShape> found = find_shape(text, options);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns a plan. The if below keeps an empty optional from being dereferenced.
    EXPECT_TRUE(found.has_value()) << text;
    if (found) read_results_text(text, *found, 0, options, plan);
    return plan;
}

const std::vector<Shape> EVERY_SHAPE = {Shape::korvel, Shape::football, Shape::columns, Shape::json};
const std::vector<Shape> PUBLISHED = {Shape::football, Shape::columns, Shape::json};

TEST(ImportNames, EachShapeRefusesANameTeamlistCouldNotGiveBack) {
    struct Case {
        std::string name;
        std::string problem;
        bool korvel_takes;
    };
    // The first four names are refused by every shape. The last two, an escape character and an
    // empty name, are refused by the published shapes alone. The messages show a control byte as
    // '?', and the 256-byte name is one over NAME_ROOM.
    const std::vector<Case> cases = {
        {"Red\rRock", "'Red?Rock' holds a line break, which would split it in two in teamlist.lst", false},
        {"Red\nRock", "'Red?Rock' holds a line break, which would split it in two in teamlist.lst", false},
        {"Red\x1aRock", "'Red?Rock' holds byte 26, which would end teamlist.lst there", false},
        {std::string(NAME_ROOM + 1, 'x'), "is 256 bytes long, at most 255 fit", false},
        {"Red\x1b[1mRock", "'Red?[1mRock' holds a control character", true},
        {"", "is empty: a game needs both teams", true},
    };
    for (const Shape shape : EVERY_SHAPE) {
        for (const Case& c : cases) {
            const ImportPlan plan = plan_of(shape, c.name);
            const bool taken = shape == Shape::korvel && c.korvel_takes;
            EXPECT_EQ(plan.ok(), taken) << shape_word(shape) << " " << c.problem;
            if (taken) {
                ASSERT_EQ(plan.games, 1u);
                // Compares byte for byte: korvel's shape gives the escape character and the empty
                // name back as they were written.
                EXPECT_EQ(plan.names.name(plan.days.at(0).games.at(0).game.home()), c.name);
                continue;
            }
            ASSERT_EQ(plan.problems.size(), 1u) << shape_word(shape) << " " << c.problem;
            // rfind from position 0 can match at the very start alone, so this is a test for a
            // prefix.
            EXPECT_EQ(plan.problems[0].rfind("f line 2: ", 0), 0u) << plan.problems[0];
            // Looks for a part of the message, since what precedes it differs by shape, such as
            // team1 in JSON and HomeTeam in football CSV.
            EXPECT_NE(plan.problems[0].find(c.problem), std::string::npos)
                << shape_word(shape) << ": " << plan.problems[0];
            EXPECT_TRUE(plan.days.empty());
        }
    }
    // The other side of the limit: 255 bytes are taken, 256 were refused above.
    const ImportPlan room = plan_of(Shape::json, std::string(NAME_ROOM, 'x'));
    EXPECT_TRUE(room.ok()) << "the whole room is a name";
}

TEST(ImportNames, PublishedShapesTrimTheBlanksAroundANameAndKorvelcsvKeepsThem) {
    for (const Shape shape : EVERY_SHAPE) {
        // The home name has a blank and a tab at its ends, the guest no-break spaces (C2 A0 in
        // UTF-8) mixed with a plain blank. The blank inside "AFC Bournemouth" has to survive the
        // trimming.
        const ImportPlan plan = plan_of(shape, " AFC Bournemouth \t", "\xC2\xA0 Ash\xC2\xA0");
        ASSERT_TRUE(plan.ok()) << shape_word(shape) << ": " << plan.problems.front();
        const SeasonGame& game = plan.days.at(0).games.at(0).game;
        if (shape == Shape::korvel) {
            EXPECT_EQ(plan.names.name(game.home()), " AFC Bournemouth \t");
            EXPECT_EQ(plan.names.name(game.guest()), "\xC2\xA0 Ash\xC2\xA0");
        } else {
            EXPECT_EQ(plan.names.name(game.home()), "AFC Bournemouth") << shape_word(shape);
            EXPECT_EQ(plan.names.name(game.guest()), "Ash") << shape_word(shape);
        }
    }
    // Trimming comes before the check for an empty name: three blanks are reported as empty, not
    // taken as a name.
    const ImportPlan blanks = plan_of(Shape::json, "   ");
    ASSERT_EQ(blanks.problems.size(), 1u);
    EXPECT_EQ(blanks.problems[0], "f line 2: team1 is empty: a game needs both teams");
}

TEST(ImportNames, APublishedRowOfATeamAgainstItselfIsRefusedWithItsLine) {
    const std::vector<std::pair<Shape, std::string>> cases = {
        {Shape::football, "f line 2: HomeTeam and AwayTeam are both 'Ash': a team does not play itself"},
        {Shape::columns, "f line 2: H and G are both 'Ash': a team does not play itself"},
        {Shape::json, "f line 2: team1 and team2 are both 'Ash': a team does not play itself"},
    };
    for (const auto& [shape, problem] : cases) {
        // The two names are equal only once the blank after "Ash " is trimmed, so this fails if
        // the names are compared as written.
        const ImportPlan plan = plan_of(shape, "Ash ", "Ash");
        ASSERT_EQ(plan.problems.size(), 1u) << shape_word(shape);
        EXPECT_EQ(plan.problems[0], problem);
    }
    // Both names are written alike here, because this shape keeps blanks and would see "Ash " and
    // "Ash" as two teams.
    EXPECT_TRUE(plan_of(Shape::korvel, "Ash", "Ash").ok())
        << "korvel2 lets a user type it: its own shape takes it back";
}

TEST(ImportNames, DatesMonthFirstReadFootballCsvAndAreRefusedWhereNoDateIsSlashed) {
    ImportPlan plan;
    plan.files.push_back("us.csv");
    ImportOptions options;
    options.month_first = true;
    // 08/13/2019 has no day-first reading, as there is no month 13, so day 13 and month 8 show
    // that the option took effect. The shape is given directly, without find_shape.
    read_results_text("Date,HomeTeam,AwayTeam,FTHG,FTAG\n08/13/2019,Ash,Elm,1,0\n", ImportShape::football_csv, 0,
                      options, plan);
    ASSERT_TRUE(plan.ok()) << plan.problems.front();
    EXPECT_EQ(plan.days.at(0).day, 13);
    EXPECT_EQ(plan.days.at(0).month, 8);
    const ImportPlan json = plan_of(Shape::json, "Ash", "Elm", true);
    EXPECT_EQ(json.problems, std::vector<std::string>{"f line 1: --dates mdy is for CSV files of dd/mm dates; a season "
                                                      "in JSON dates its games yyyy-mm-dd"});
    const ImportPlan korvel = plan_of(Shape::korvel, "Ash", "Elm", true);
    EXPECT_EQ(korvel.problems, std::vector<std::string>{"f line 1: --dates mdy is for CSV files of dd/mm dates; "
                                                        "korvelcsv's shape has its day and month columns"});
}

}  // namespace
}  // namespace korvel
