// Which names are likely one team, the team they would join, and the --rename arguments
// that join them, ready for a shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/team_likeness.h"

namespace korvel {
namespace {

TEST(TeamLikeness, NamesApartOnlyInCaseBlanksPunctuationOrAClubAffixShareAKey) {
    struct Case {
        const char* a;
        const char* b;
        bool alike;
    };
    // City, United and Wednesday are no affixes, so clubs of one town stay apart. An accented
    // letter is not folded to its plain one: "Köln" and "Koln" get different keys.
    const std::vector<Case> cases = {
        {"Leeds United", "Leeds United FC", true},
        {"Leeds United", "leeds  united", true},
        {"Leeds United", "Leeds-United.", true},
        {"Leeds United", "LeedsUnited", true},
        {"Leeds United", "Leeds\xC2\xA0United", true},
        {"AFC Bournemouth", "Bournemouth", true},
        {"1. FC Union Berlin", "Union Berlin", true},
        {"FC Koln", "1. FC Koln", true},
        {"Real Madrid CF", "Real Madrid", true},
        {"Brighton & Hove Albion", "Brighton and Hove Albion", true},
        {"Watford Football Club", "Watford", true},
        {"HC Davos", "Davos", true},
        {"Leeds United", "Leeds City", false},
        {"Manchester United", "Manchester City", false},
        {"FC Koln", "FC K\xc3\xb6ln", false},
        {"Sheffield United", "Sheffield Wednesday", false},
        {"FC", "AFC", false},  // a name of affixes alone keeps them
    };
    for (const Case& c : cases) EXPECT_EQ(likeness_key(c.a) == likeness_key(c.b), c.alike) << c.a << " / " << c.b;
    // Lower case, with the "1." and "FC" in front and the blank between the words gone.
    EXPECT_EQ(likeness_key("1. FC Union Berlin"), "unionberlin");
    // If its affix were dropped, "FC" would have an empty key, and so would "AFC", making them
    // alike.
    EXPECT_EQ(likeness_key("FC"), "fc");
    EXPECT_EQ(likeness_key("--"), "");
}

TEST(TeamLikeness, GroupsJoinIntoAKeptNameOrTheOneOfMostRows) {
    // Each entry is a name, its number of rows and whether it is kept. Fulham has no lookalike and
    // so forms no group.
    const std::vector<NameInUse> names = {
        {"Leeds United FC", 2, false}, {"Leeds United", 44, false}, {"leeds united", 1, false},
        {"Hull City", 46, false},      {"Hull City AFC", 0, true},  {"Stoke City", 46, true},
        {"Stoke City FC", 0, true},    {"Fulham", 46, false},
    };
    const std::vector<LikelyOneTeam> groups = likely_one_team(names);
    ASSERT_EQ(groups.size(), 2u) << "Stoke City's names are both kept: nothing to join";
    ASSERT_EQ(groups[0].names.size(), 3u);
    // The first name of a group is the one the others join. With none kept, 44 rows beat 2 and 1.
    EXPECT_EQ(groups[0].names[0].name, "Leeds United");
    EXPECT_EQ(groups[0].names[1].name, "Leeds United FC");
    EXPECT_EQ(groups[0].names[2].name, "leeds united");
    ASSERT_EQ(groups[1].names.size(), 2u);
    // A kept name leads even with 0 rows against 46.
    EXPECT_EQ(groups[1].names[0].name, "Hull City AFC");
    EXPECT_EQ(groups[1].names[1].name, "Hull City");
}

TEST(TeamLikeness, RenameArgumentsAreReadyForAShell) {
    EXPECT_EQ(rename_argument("Leeds United FC", "Leeds United"), "--rename 'Leeds United FC=Leeds United'");
    // A single-quoted shell word cannot hold an apostrophe, so '\'' closes the word, adds an
    // escaped apostrophe and opens it again.
    EXPECT_EQ(rename_argument("Nott'm Forest", "Nottingham Forest"), "--rename 'Nott'\\''m Forest=Nottingham Forest'");
    // Without the quotes an empty argument would vanish from the command line.
    EXPECT_EQ(shell_quoted(""), "''");
}

}  // namespace
}  // namespace korvel
