// The one rule of which places of a table a game counts for, and the one reader of the
// team list as places: korvel2's tables and korvelweb's page both tally through them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "season/standings.h"
#include "support/places.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::places_named;

TEST(TallyRule, AGameCountsForItsHomeNameThenForItsGuestNameWhenThatIsAnother) {
    // "Ash" is listed twice: one group of two places.
    const std::vector<TeamStanding> places = places_named({"Ash", "Birch", "Ash", "Cedar"});
    const PlaceGroups groups(places);
    EXPECT_EQ(groups.size(), 3u);
    EXPECT_EQ((std::vector<std::uint32_t>{groups.group_of_place(0), groups.group_of_place(1), groups.group_of_place(2),
                                          groups.group_of_place(3)}),
              (std::vector<std::uint32_t>{0, 1, 0, 2}));
    for (const char* other : {"Dogwood", "ash", "Ash ", ""})
        EXPECT_EQ(groups.group_of(other), PlaceGroups::NONE) << other;

    using Sides = std::vector<std::pair<std::uint32_t, bool>>;
    struct Case {
        const char* home;
        const char* guest;
        Sides sides;
    };
    const std::vector<Case> cases = {
        {"Ash", "Birch", {{0, true}, {1, false}}},
        {"Birch", "Ash", {{1, true}, {0, false}}},
        {"Ash", "Ash", {{0, true}}},  // once, as the home side
        {"Dogwood", "Cedar", {{2, false}}},
        {"Cedar", "Dogwood", {{2, true}}},
        {"Dogwood", "Elm", {}},
        {"Dogwood", "Dogwood", {}},
    };
    for (const Case& c : cases) {
        Sides sides;
        for_each_counted_side(groups.group_of(c.home), groups.group_of(c.guest),
                              [&](std::uint32_t group, bool home) { sides.emplace_back(group, home); });
        EXPECT_EQ(sides, c.sides) << c.home << "-" << c.guest;
    }
}

TEST(TallyRule, TheTallyCountsEachSideOnceAndHandsItOnToEveryPlaceOfItsName) {
    std::vector<TeamStanding> places = places_named({"Ash", "Birch", "Ash"});
    StandingsTally tally(places);
    const PlaceGroups& groups = tally.groups();
    std::vector<std::tuple<std::uint32_t, bool, int, int>> also;
    auto count = [&](const char* home, const char* guest, int home_score, int guest_score, bool overtime) {
        tally.count(groups.group_of(home), groups.group_of(guest), static_cast<std::int16_t>(home_score),
                    static_cast<std::int16_t>(guest_score), overtime,
                    [&](std::uint32_t group, bool side, std::int16_t own, std::int16_t other) {
                        also.emplace_back(group, side, own, other);
                    });
    };
    count("Ash", "Birch", 3, 1, false);
    count("Birch", "Ash", 2, 2, true);  // a tie in overtime: an overtime loss for both
    count("Ash", "Ash", 5, 4, false);   // a win, once
    count("Elm", "Birch", 0, 7, false);
    EXPECT_EQ(
        also,
        (std::vector<std::tuple<std::uint32_t, bool, int, int>>{
            {0, true, 3, 1}, {1, false, 1, 3}, {1, true, 2, 2}, {0, false, 2, 2}, {0, true, 5, 4}, {1, false, 7, 0}}));
    tally.put_into(places);
    for (const std::size_t i : {std::size_t{0}, std::size_t{2}}) {
        EXPECT_EQ(places[i].name, "Ash");
        EXPECT_EQ(places[i].won, 2);
        EXPECT_EQ(places[i].overtime_lost, 1);
        EXPECT_EQ(places[i].own_points, 3 + 2 + 5);
        EXPECT_EQ(places[i].opponent_points, 1 + 2 + 4);
    }
    EXPECT_EQ(places[1].name, "Birch");
    EXPECT_EQ(places[1].won, 1);
    EXPECT_EQ(places[1].lost, 1);
    EXPECT_EQ(places[1].overtime_lost, 1);
    // A slot is counted by its names, its overtime by the mark "OT" alone.
    tally.count(RecordView::Slot{"Birch", "Ash", 1, 0, "ot"});
    tally.put_into(places);
    EXPECT_EQ(places[1].won, 2);
    EXPECT_EQ(places[0].lost, 1);
    EXPECT_EQ(places[0].overtime_lost, 1);
}

TEST(TeamListPlaces, ThePlacesOfTheCountedLinesFromTheListAsItWasOpened) {
    struct Case {
        std::string text;
        std::int16_t count;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"3\r\nAsh\r\nBirch\r\nCedar\r\nDogwood\r\n", 3, {"Ash", "Birch", "Cedar"}},
        {"  4\r\nAsh\r\nBirch\r\n", 4, {"Ash", "Birch", "", ""}},  // missing lines: places without names
        {"12 \r\nAsh\r\n", 0, {}},                                 // no whole number
        {"-2\r\nAsh\r\n", -2, {}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        test::Scratch folder;
        test::write_file(folder / "teamlist.lst", c.text);
        TeamListPlaces list(folder / "teamlist.lst");
        EXPECT_EQ(list.count(), c.count) << c.text;
        // A list put in its place meanwhile is another file: the open one is read on.
        test::write_file(folder / "new.lst", "1\r\nZed\r\n");
        std::filesystem::rename(folder / "new.lst", folder / "teamlist.lst");
        std::vector<std::string> names;
        for (const TeamStanding& place : list.places()) names.push_back(place.name);
        EXPECT_EQ(names, c.names) << c.text;
    }
}

}  // namespace
}  // namespace korvel
