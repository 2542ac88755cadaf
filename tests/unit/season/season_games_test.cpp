// The read model of a season: what each filter takes, what a kept game keeps, the name
// table's numbers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/file_error.h"
#include "season/name_table.h"
#include "season/season_games.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::day_of;
using test::game;

// A slot with its texts as given, byte for byte (no cut at a character boundary).
GameSlot raw_slot(std::string_view home, std::string_view guest, int home_score, int guest_score,
                  std::string_view overtime) {
    GameSlot slot;
    // Generic because the name fields and the overtime field need not be of one type. The length
    // is stored in one byte, so a text may have at most 255 bytes, and it must fit the field it
    // goes to.
    auto put = [](auto& field, std::string_view text) {
        field.length = static_cast<std::uint8_t>(text.size());
        // Copying by index takes control bytes and zero bytes like any others.
        for (std::size_t i = 0; i < text.size(); ++i) field.chars[i] = text[i];
    };
    put(slot.home, home);
    put(slot.guest, guest);
    put(slot.overtime, overtime);
    slot.home_score = static_cast<std::int16_t>(home_score);
    slot.guest_score = static_cast<std::int16_t>(guest_score);
    return slot;
}

// Holds a results file in a scratch folder of its own, so that one fixture can be read with
// several filters. The records are written once, in the constructor; the tests also use the open
// file directly for streaming.
class SeasonFile {
public:
    explicit SeasonFile(const std::vector<DayRecord>& records) {
        test::write_results(folder_ / "results.kln", records);
        file.open(folder_ / "results.kln");
    }
    SeasonGames read(const GameFilter& filter) {
        // Opening the file again starts each reading afresh, whatever was read before, even when
        // the last reading ended in an error.
        file.open(folder_ / "results.kln");
        return read_season_games(file, filter);
    }
    std::filesystem::path path() const { return folder_ / "results.kln"; }
    ResultsFile file;

private:
    test::Scratch folder_;
};

// What a reading kept, one text a game: "day.month home-guest home:guest [mark]".
std::vector<std::string> kept(const SeasonGames& season) {
    // The texts are copied into new strings, so the result does not depend on the season it came
    // from. A game without an overtime mark given shows as "[ ]", its mark being one space.
    std::vector<std::string> games;
    season.for_each_game([&](const StoredGame& g) {
        games.push_back(std::to_string(g.day) + "." + std::to_string(g.month) + " " + std::string(g.home) + "-" +
                        std::string(g.guest) + " " + std::to_string(g.home_score) + ":" +
                        std::to_string(g.guest_score) + " [" + std::string(g.overtime) + "]");
    });
    return games;
}

// Taken from the list of days, not from the games, so a day kept without games shows up here while
// kept() has nothing for it.
std::vector<std::string> dates_of(const SeasonGames& season) {
    std::vector<std::string> dates;
    for (const SeasonDay& day : season.days) dates.push_back(std::to_string(day.day) + "." + std::to_string(day.month));
    return dates;
}

// The sentinel day holds a game of Hawks, and 3.10 an empty slot of theirs (home score
// 33): neither is a game of theirs. "hawks" is another name.
std::vector<DayRecord> fixture() {
    // The 9:9 score occurs nowhere else, so a filter that took the sentinel day would show it at
    // once. The other days fill 4, 0 and 2 of their 16 slots, which leaves the 12, 16 and 14
    // placeholders counted at the end of the first test.
    DayRecord sentinel = sentinel_record();
    sentinel.games[0] = game("Hawks", "Lynx", 9, 9);
    return {
        sentinel,
        day_of(3, 10,
               {game("Hawks", "Lynx", 1, 0), game("Otters", "Hawks", 2, 2, "OT"), game("Hawks", "Hawks", 3, 3),
                game("Hawks", "Lynx", 33, 1)}),
        day_of(4, 10, {}),
        day_of(5, 1, {game("Lynx", "Otters", 1, 2), game("hawks", "Lynx", 4, 0)}),
    };
}

TEST(SeasonGames, EachFilterTakesItsSlotsOfEveryDayButTheSentinel) {
    SeasonFile season(fixture());
    struct Case {
        const char* what;
        GameFilter filter;
        std::vector<std::string> games;
        std::vector<std::string> days;
    };
    // A team's game against itself belongs to the home list and to the away list, but must come
    // only once for either side. A day where a team has no game is dropped here, whereas
    // every_game() keeps the empty 4.10.
    const std::vector<Case> cases = {
        {"home",
         GameFilter::team_games("Hawks", TeamSide::home),
         {"3.10 Hawks-Lynx 1:0 [ ]", "3.10 Hawks-Hawks 3:3 [ ]"},
         {"3.10"}},
        {"away",
         GameFilter::team_games("Hawks", TeamSide::away),
         {"3.10 Otters-Hawks 2:2 [OT]", "3.10 Hawks-Hawks 3:3 [ ]"},
         {"3.10"}},
        {"either side",
         GameFilter::team_games("Hawks", TeamSide::either),
         {"3.10 Hawks-Lynx 1:0 [ ]", "3.10 Otters-Hawks 2:2 [OT]", "3.10 Hawks-Hawks 3:3 [ ]"},
         {"3.10"}},
        {"every game",
         GameFilter::every_game(),
         {"3.10 Hawks-Lynx 1:0 [ ]", "3.10 Otters-Hawks 2:2 [OT]", "3.10 Hawks-Hawks 3:3 [ ]",
          "5.1 Lynx-Otters 1:2 [ ]", "5.1 hawks-Lynx 4:0 [ ]"},
         {"3.10", "4.10", "5.1"}},  // a day without games is a day all the same
        // Either way round, the empty slot too: the pair is matched by names alone.
        {"pair",
         GameFilter::games_between("Lynx", "Hawks"),
         {"3.10 Hawks-Lynx 1:0 [ ]", "3.10 Hawks-Lynx 33:1 [ ]"},
         {"3.10"}},
        {"a team of no games", GameFilter::team_games("Foxes", TeamSide::either), {}, {}},
    };
    for (const Case& c : cases) {
        const SeasonGames read = season.read(c.filter);
        EXPECT_EQ(kept(read), c.games) << c.what;
        EXPECT_EQ(dates_of(read), c.days) << c.what;
        EXPECT_EQ(read.order.first_month(), 10) << c.what;  // from 3.10, taken or not
    }
    // The placeholders of adding results are slots of the pair "a" and "s": 12 + 16 + 14.
    EXPECT_EQ(season.read(GameFilter::games_between("s", "a")).games.size(), 42u);
}

// Reading into memory and streaming are two ways through the same filter and must agree on which
// slots they take, down to the empty slot that the pair filter accepts.
TEST(SeasonGames, StreamedGamesAreTheKeptOnesInFileOrder) {
    SeasonFile season(fixture());
    for (const GameFilter& filter : {GameFilter::every_game(), GameFilter::team_games("Hawks", TeamSide::away),
                                     GameFilter::games_between("Hawks", "Lynx")}) {
        std::vector<std::string> streamed;
        // read() opens the same file object again below, so the streaming has to be finished
        // before that call.
        season.file.open(season.path());
        stream_games(season.file, filter, [&](const RecordView& record, const RecordView::Slot& slot) {
            // The text must be built exactly as in kept(), since the two lists are compared as
            // strings.
            streamed.push_back(std::to_string(record.day()) + "." + std::to_string(record.month()) + " " +
                               std::string(slot.home) + "-" + std::string(slot.guest) + " " +
                               std::to_string(slot.home_score) + ":" + std::to_string(slot.guest_score) + " [" +
                               std::string(slot.overtime) + "]");
        });
        EXPECT_EQ(streamed, kept(season.read(filter)));
    }
}

TEST(SeasonGames, APeriodTakesTheDaysOfItsDatesOverTheNewYear) {
    // The season starts in October; the period runs over the new year, from 20.12 to 5.1.
    SeasonFile season({day_of(15, 10, {game("Hawks", "Lynx", 1, 0)}), day_of(19, 12, {game("Hawks", "Lynx", 2, 0)}),
                       day_of(20, 12, {game("Lynx", "Otters", 3, 0)}), day_of(5, 1, {game("Hawks", "Otters", 4, 0)}),
                       day_of(31, 12, {}), day_of(6, 1, {game("Hawks", "Lynx", 5, 0)}),
                       day_of(1, 1, {game("Otters", "Lynx", 6, 0), game("Hawks", "Lynx", 7, 0)}),
                       day_of(30, 2, {game("Hawks", "Lynx", 8, 0)})});
    // The four dates inside are 20.12, 5.1, 31.12 and 1.1; 19.12 and 6.1 lie one day outside at
    // either end and test that both limits are included.
    const Period winter{20, 12, 5, 1};
    SeasonGames all = season.read(GameFilter::every_game().within(winter));
    EXPECT_EQ(dates_of(all), (std::vector<std::string>{"20.12", "5.1", "31.12", "1.1"}));  // file order
    // One game on 20.12, one on 5.1, none on 31.12 and two on 1.1.
    EXPECT_EQ(all.games.size(), 4u);
    // Reading keeps the file's order; sorting is a separate step that changes the season in place.
    // December comes before January because the season's first month is October.
    all.put_in_season_order();
    EXPECT_EQ(dates_of(all), (std::vector<std::string>{"20.12", "31.12", "1.1", "5.1"}));
    // The games must move with their days: before the sorting the last game was one of 1.1, now it
    // is that of 5.1.
    EXPECT_EQ(kept(all).back(), "5.1 Hawks-Otters 4:0 [ ]");

    // One team: the days of the period without a game of theirs are kept, as days of no games.
    const SeasonGames hawks = season.read(GameFilter::team_games("Hawks", TeamSide::either).within(winter));
    // Without a period, a team filter drops the days on which the team has no game; with one,
    // 20.12 and 31.12 stay.
    EXPECT_EQ(dates_of(hawks), (std::vector<std::string>{"20.12", "5.1", "31.12", "1.1"}));
    EXPECT_EQ(kept(hawks), (std::vector<std::string>{"5.1 Hawks-Otters 4:0 [ ]", "1.1 Hawks-Lynx 7:0 [ ]"}));

    // A period that walks 30.2 takes a day of that date like any other.
    const SeasonGames end_of_february = season.read(GameFilter::every_game().within(Period{28, 2, 30, 2}));
    EXPECT_EQ(kept(end_of_february), (std::vector<std::string>{"30.2 Hawks-Lynx 8:0 [ ]"}));
}

TEST(SeasonGames, AKeptGameKeepsEveryByteTheListingsShow) {
    std::string long_name;
    // 255 bytes is the longest text that a one-byte length can tell. The values run from 1 to 254
    // and then start again with 1; the bytes 0 and 255 are covered by one of the marks below.
    for (int i = 0; i < 255; ++i) long_name.push_back(static_cast<char>(i % 254 + 1));  // control bytes too
    std::string other_long = long_name;
    // Only a comparison of the whole name tells the two apart; one of lengths and ends would give
    // them the same number.
    other_long[100] = 'x';  // same length, same ends
    // The mark with a zero byte needs its length given, or the string would end before that byte.
    // The three blank marks come first because the check below relies on i < 3.
    const std::vector<std::string> marks = {"", " ", "  ", "OT", "ot", "x", std::string("\xff\0", 2), "\x1b[", "O"};
    std::vector<GameSlot> slots;
    for (std::size_t i = 0; i < marks.size(); ++i)
        slots.push_back(
            raw_slot(i % 2 == 0 ? long_name : other_long, "Lynx", -32768 + static_cast<int>(i), 32767, marks[i]));
    // Days, months and scores sit at the limits of signed 8-bit and 16-bit numbers, so a narrower
    // field or a lost sign would show. The second day has an empty home name, which is kept as a
    // name like the others.
    SeasonFile season({day_of(-128, 127, slots), day_of(127, -128, {raw_slot("", long_name, 0, -1, "OT")})});
    const SeasonGames read = season.read(GameFilter::every_game());
    std::vector<StoredGame> games;
    read.for_each_game([&](const StoredGame& g) { games.push_back(g); });
    // Stops the test here on a wrong count, since the loop below indexes up to the last mark.
    ASSERT_EQ(games.size(), marks.size() + 1);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(games[i].home, i % 2 == 0 ? long_name : other_long) << i;
        EXPECT_EQ(games[i].guest, "Lynx");
        EXPECT_EQ(games[i].overtime, marks[i]) << i;
        EXPECT_EQ(games[i].home_score, -32768 + static_cast<int>(i));
        EXPECT_EQ(games[i].guest_score, 32767);
        EXPECT_EQ(games[i].day, -128);
        EXPECT_EQ(games[i].month, 127);
        // Only the exact text "OT" means overtime; "ot" and "O" do not.
        EXPECT_EQ(read.games[i].is_overtime(), marks[i] == "OT") << i;
        EXPECT_EQ(read.games[i].has_blank_mark(), i < 3) << i;
    }
    EXPECT_EQ(games.back().home, "");
    EXPECT_EQ(games.back().guest, long_name);
    EXPECT_EQ(games.back().day, 127);
    EXPECT_EQ(games.back().month, -128);
    // The two long names, "Lynx" and the empty name. The long name that returns as a guest on the
    // second day gets no second number.
    EXPECT_EQ(read.names.size(), 4u);
}

TEST(SeasonGames, NameNumbersAndMarksPackWholeAtTheirLimits) {
    constexpr std::uint32_t top = SeasonGame::MAX_NAMES - 1;
    // Pairing the highest number with 0, both ways round, shows a bit that spills from one name
    // into the other; the mixed values show a part stored in the wrong place.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs = {{0, 0},   {top, top},         {0, top},
                                                                        {top, 0}, {0x12345, 0xABCDE}, {4095, 4096}};
    for (const auto& [home, guest] : pairs) {
        // 255 is the highest number a mark can have in a table of 256.
        for (const std::uint8_t mark : {std::uint8_t{0}, std::uint8_t{3}, std::uint8_t{255}}) {
            // The negative score and day check that a sign does not spread into the packed
            // neighbours.
            const SeasonGame packed(home, guest, mark, -1, 33, -1, 12);
            EXPECT_EQ(packed.home(), home);
            EXPECT_EQ(packed.guest(), guest);
            EXPECT_EQ(packed.mark(), mark);
            EXPECT_EQ(packed.home_score, -1);
            EXPECT_EQ(packed.guest_score, 33);
            EXPECT_EQ(packed.day, -1);
            EXPECT_EQ(packed.month, 12);
        }
    }
}

TEST(SeasonGames, MoreThan65536NamesKeepTheirNumbersInTheOrderMet) {
    std::vector<DayRecord> records;
    // 2200 days of 16 games with two names each pass 65536, where a 16-bit number would start
    // again from 0 and give two names the same number.
    const int days = 2200;  // 70,400 names
    auto name = [](int day, int slot, int side) {
        std::string text = "N";
        // Day 3, slot 5, guest side gives "N3/11". The slash keeps day 1 with number 11 apart from
        // day 11 with number 1.
        text.append(std::to_string(day)).append("/").append(std::to_string(2 * slot + side));
        return text;
    };
    for (int d = 0; d < days; ++d) {
        std::vector<GameSlot> slots;
        // d % 30 keeps the home score below 33, the value that makes a slot count as empty.
        for (int s = 0; s < GAMES_PER_DAY; ++s) slots.push_back(game(name(d, s, 0), name(d, s, 1), d % 30, s, "OT"));
        // The dates repeat after 84 days, so the checks below go by file order, not by date.
        records.push_back(day_of(d % 28 + 1, d % 12 + 1, slots));
    }
    SeasonFile season(records);
    const SeasonGames read = season.read(GameFilter::every_game());
    ASSERT_EQ(read.names.size(), static_cast<std::uint32_t>(days * 32));
    ASSERT_EQ(read.games.size(), static_cast<std::size_t>(days * 16));
    // Works back from a game's number to its day and slot. Home is numbered before guest, so game
    // g has the names 2g and 2g + 1: game 37 is day 2, slot 5, and its home name, number 74, is
    // "N2/10".
    for (std::size_t g = 0; g < read.games.size(); ++g) {
        const int d = static_cast<int>(g / 16);
        const int s = static_cast<int>(g % 16);
        // ASSERT ends the test at the first wrong number, where EXPECT could report one for each
        // of the 35,200 games.
        ASSERT_EQ(read.games[g].home(), 2 * g) << g;
        ASSERT_EQ(read.games[g].guest(), 2 * g + 1) << g;
        ASSERT_EQ(read.names.name(read.games[g].home()), name(d, s, 0)) << g;
        ASSERT_EQ(read.names.name(read.games[g].guest()), name(d, s, 1)) << g;
    }
}

TEST(SeasonGames, MoreMarksThanAReadingKeepsAreAFileErrorNotAWrongMark) {
    // 4 usual marks and 252 others fit; the 253rd other mark does not.
    auto season_of_marks = [](int others) {
        std::vector<DayRecord> records;
        std::vector<GameSlot> slots;
        for (int i = 0; i < others; ++i) {
            // Capital then small letter, so no mark equals "OT". Number 251 is 9 * 26 + 17, which
            // gives "Jr". The array has no terminating zero, hence the explicit length below.
            const char mark[2] = {static_cast<char>('A' + i / 26), static_cast<char>('a' + i % 26)};
            // Home scores from 100 upwards stay clear of the 33 of an empty slot.
            slots.push_back(raw_slot("Hawks", "Lynx", 100 + i, 0, std::string_view(mark, 2)));
            // Closes a day when its slots are full and after the last mark, so that a part-filled
            // day is written too: 252 marks make 15 full days and one of 12 games.
            if (slots.size() == GAMES_PER_DAY || i + 1 == others) {
                records.push_back(day_of(1, 1, slots));
                slots.clear();
            }
        }
        return records;
    };
    SeasonFile fits(season_of_marks(252));
    const SeasonGames read = fits.read(GameFilter::every_game());
    EXPECT_EQ(read.marks.size(), MarkTable::MAX_MARKS);
    // The last mark has the number 4 + 251 = 255, the highest that fits one byte, and must still
    // lead back to its own text.
    EXPECT_EQ(read.marks.text(read.games.back().mark()), "Jr");  // other mark 251
    // Read twice below: the whole season is refused, then a filter that keeps no game succeeds,
    // which shows that the limit counts the marks of kept games and not those in the file.
    SeasonFile too_many(season_of_marks(253));
    // A plain try block, because the file name and the message are checked as well as the type;
    // the ADD_FAILURE is reached only if nothing was thrown.
    try {
        too_many.read(GameFilter::every_game());
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(error.file_name, "results.kln");
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read results.kln: its games hold more than 256 different overtime marks, more than one "
                  "reading keeps");
    }
    // The games of one team hold few marks: a reading of them is not refused.
    EXPECT_EQ(too_many.read(GameFilter::team_games("Lynx", TeamSide::home)).games.size(), 0u);
}

TEST(SeasonGames, TheWholeSeasonWithItsDatesAndNames) {
    test::Scratch folder;
    test::write_results(folder / "results.kln", fixture());
    const SeasonGames season = read_whole_season(folder / "results.kln");
    // The two seasons come from separate files with the same records, so the function that takes a
    // path must apply the same choice as every_game().
    EXPECT_EQ(kept(season), kept(SeasonFile(fixture()).read(GameFilter::every_game())));
    // Removing the file makes the second reading fail to open it; that must be an error and not a
    // season without games.
    std::filesystem::remove(folder / "results.kln");
    EXPECT_THROW(read_whole_season(folder / "results.kln"), FileError);
}

TEST(NameTable, NumbersInTheOrderFirstMetWhicheverNamesComeAgain) {
    NameTable names;
    std::vector<std::string> met;
    // Short and long names, names alike in their length and their first and last eight
    // bytes, the empty name, and more names than the table of recent ones holds.
    const std::string long_a = "Eight by" + std::string(20, 'a') + "te ends.";
    // Both names have 36 bytes and differ in one alone, the last before the common ending, so a
    // lookup that compares lengths and ends would mix them up.
    const std::string long_b = "Eight by" + std::string(19, 'a') + "b" + "te ends.";
    // "Hawks" with a zero byte after it is a name of its own, which needs the length given. The
    // runs of 16 and 17 letters have the same first and last eight bytes and differ only in
    // length.
    for (const std::string& name : {std::string("Hawks"), std::string(), long_a, long_b, std::string("Hawks\0", 6),
                                    std::string("Hawk"), std::string(16, 'x'), std::string(17, 'x')})
        met.push_back(name);
    // Eight names stand before these, so "Team i" has the number 8 + i.
    for (int i = 0; i < 5000; ++i) met.push_back("Team " + std::to_string(i));
    for (std::uint32_t i = 0; i < met.size(); ++i) {
        // Asking with find() must not add the name: number_of() on the next line still has to give
        // it the next free number.
        EXPECT_EQ(names.find(met[i]), NameTable::NONE);
        ASSERT_EQ(names.number_of(met[i]), i) << met[i];
    }
    // Met again, in another order, then again in the first one.
    for (std::size_t i = met.size(); i-- > 0;) ASSERT_EQ(names.number_of(met[i]), i) << met[i];
    // This pass follows one in reverse order, so numbers that moved with recent use would show
    // here.
    for (std::uint32_t i = 0; i < met.size(); ++i) {
        ASSERT_EQ(names.number_of(met[i]), i) << met[i];
        ASSERT_EQ(names.find(met[i]), i) << met[i];
        ASSERT_EQ(names.name(i), met[i]);
    }
    // Three rounds of lookups have added nothing to the 5008 names.
    EXPECT_EQ(names.size(), met.size());
    EXPECT_EQ(names.find("Team 5000"), NameTable::NONE);
    // A moved table keeps every name and number.
    const NameTable moved = std::move(names);
    EXPECT_EQ(moved.find(long_b), 3u);
    // The last of the 5008 names, number 5007.
    EXPECT_EQ(moved.name(4999 + 8), "Team 4999");
}

}  // namespace
}  // namespace korvel
