// Seeded random sessions against the built korvel2 in a scratch season: menu keys,
// numbers (huge, negative, hexadecimal, junk), names, empty lines and short pauses, with
// the input ending (or Ctrl-C coming) at a random point. Whatever the keys, the program
// ends by itself with 0, 1 or 255, the results file stays a whole number of records, and
// every day confirmed with "y" is in it.
//
// A fixed set of seeds runs by default; KORVEL_SESSION_SEEDS picks others: a count ("500"
// runs seeds 1 to 500), a range ("1000-1999") or a list ("3,17,42").
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/numbers.h"
#include "common/results_file.h"
#include "support/live_program.h"
#include "support/screen.h"

namespace korvel {
namespace {

std::vector<unsigned> session_seeds() {
    std::vector<unsigned> seeds;
    const char* chosen = std::getenv("KORVEL_SESSION_SEEDS");
    if (chosen == nullptr || *chosen == '\0') {
        for (unsigned seed = 1; seed <= 40; ++seed) seeds.push_back(seed);
        return seeds;
    }
    const std::string text = chosen;
    if (text.find_first_not_of("0123456789") == std::string::npos) {
        for (unsigned seed = 1; seed <= std::stoul(text); ++seed) seeds.push_back(seed);
    } else if (const std::size_t dash = text.find('-'); dash != std::string::npos) {
        for (unsigned seed = static_cast<unsigned>(std::stoul(text.substr(0, dash)));
             seed <= std::stoul(text.substr(dash + 1)); ++seed)
            seeds.push_back(seed);
    } else {
        std::istringstream list(text);
        for (std::string item; std::getline(list, item, ',');)
            if (!item.empty()) seeds.push_back(static_cast<unsigned>(std::stoul(item)));
    }
    return seeds;
}

class Generator {
public:
    explicit Generator(unsigned seed) : random_(seed) {}

    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    bool chance(int percent) { return below(100) < percent; }

    std::string menu_key() {
        static const char* const keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "0", "", " 1", "x", "22", "  2"};
        if (chance(2)) return "9";
        return keys[below(static_cast<int>(std::size(keys)))];
    }
    std::string number() {
        static const char* const odd[] = {"99999999999999",
                                          "2147483647",
                                          "2147483648",
                                          "-2147483648",
                                          "32768",
                                          "65536",
                                          "-1",
                                          "0",
                                          "-0",
                                          "$1F",
                                          "$ffff",
                                          "-$7FFFFFFF",
                                          "$",
                                          "-",
                                          "+",
                                          "12a",
                                          "x",
                                          "1.5",
                                          "  7  junk",
                                          "+3",
                                          "300",
                                          "-129",
                                          "$G",
                                          ""};
        if (chance(70)) return std::to_string(below(34));
        return odd[below(static_cast<int>(std::size(odd)))];
    }
    // Names start with a letter, so no prefix of one is ever a whole number.
    std::string name() {
        std::string text(1, static_cast<char>('A' + below(26)));
        const int length = chance(10) ? 150 + below(100) : below(20);
        for (int i = 0; i < length; ++i) {
            const int kind = below(20);
            if (kind == 0) text.push_back(static_cast<char>(below(32) == 10 ? 7 : below(32)));
            else if (kind == 1) text.append("\xc3\xa9");
            else if (kind == 2) text.push_back('\x7f');
            else text.push_back(static_cast<char>(' ' + below(95)));
        }
        for (char& c : text)
            if (c == '\n') c = '#';
        return text;
    }
    std::string yes_no() {
        static const char* const answers[] = {"y", "n", "Y", "N", "yes", "", "q"};
        return answers[below(static_cast<int>(std::size(answers)))];
    }

    // A day typed in well enough to be stored now and then.
    void add_day(std::vector<std::string>& lines, int teams) {
        lines.push_back("2");
        lines.push_back(std::to_string(1 + below(31)));
        lines.push_back(std::to_string(1 + below(12)));
        const int games = 1 + below(3);
        for (int g = 0; g < games; ++g) {
            lines.push_back(std::to_string(1 + below(std::max(teams, 1))));
            lines.push_back(number());
            lines.push_back(std::to_string(1 + below(std::max(teams, 1))));
            lines.push_back(number());
            lines.push_back(yes_no());
            lines.push_back(g + 1 == games ? "y" : "n");
        }
    }

    std::vector<std::string> session(int teams) {
        std::vector<std::string> lines;
        const int length = 20 + below(200);
        while (static_cast<int>(lines.size()) < length) {
            switch (below(10)) {
                case 0:
                case 1: add_day(lines, teams); break;
                case 2:
                case 3: lines.push_back(menu_key()); break;
                case 4:
                case 5: lines.push_back(number()); break;
                case 6: lines.push_back(name()); break;
                case 7: lines.push_back(yes_no()); break;
                default: lines.push_back(""); break;  // Enter at a pause
            }
        }
        return lines;
    }

    std::mt19937& engine() { return random_; }

private:
    std::mt19937 random_;
};

struct Date {
    std::int8_t day;
    std::int8_t month;
};

// What read_whole_number took after `prompt` at `pos` in the echoed transcript: the first
// line holding a whole number that was not refused, past empty lines and past bad words
// and numbers out of range (each followed by its red line and the prompt again).
std::optional<std::int32_t> number_answer(const std::string& out, std::size_t& pos, std::string_view prompt) {
    for (;;) {
        const std::size_t end = out.find('\n', pos);
        if (end == std::string::npos) return std::nullopt;
        const std::string line = out.substr(pos, end - pos);
        pos = end + 1;
        std::size_t start = 0;
        while (start < line.size() && static_cast<unsigned char>(line[start]) <= 32) ++start;
        if (start == line.size()) continue;
        std::size_t stop = start;
        while (stop < line.size() && static_cast<unsigned char>(line[stop]) > 32) ++stop;
        const auto value = parse_whole_number(std::string_view(line).substr(start, stop - start));
        const bool refused = out.compare(pos, 14, "Out of range: ") == 0;
        if (value && !refused) return value;
        if (!refused && out.compare(pos, 20, "Not a whole number: ") != 0) return std::nullopt;
        const std::size_t error_end = out.find('\n', pos);
        if (error_end == std::string::npos) return std::nullopt;
        pos = error_end + 1;
        if (out.compare(pos, prompt.size(), prompt) == 0) pos += prompt.size();
    }
}

// The dates of the days the transcript shows confirmed with "y", in order.
std::vector<Date> confirmed_days(const std::string& out) {
    std::vector<Date> days;
    std::optional<Date> date;
    const std::string confirm = "That\"s all for this day? y/n\n";
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at_day = out.find("Enter day: ", pos);
        const std::size_t at_confirm = out.find(confirm, pos);
        if (at_day == std::string::npos && at_confirm == std::string::npos) break;
        if (at_day < at_confirm) {
            pos = at_day + 11;
            date.reset();
            const auto day = number_answer(out, pos, "Enter day: ");
            if (!day || out.compare(pos, 13, "Enter month: ") != 0) continue;
            pos += 13;
            const auto month = number_answer(out, pos, "Enter month: ");
            if (month) date = Date{low8(*day), low8(*month)};
        } else {
            pos = at_confirm + confirm.size();
            if (pos < out.size() && (out[pos] == 'y' || out[pos] == 'Y') && date) days.push_back(*date);
        }
    }
    return days;
}

std::vector<std::string> team_names(Generator& g) {
    std::vector<std::string> names;
    const int count = g.chance(5) ? 0 : 1 + g.below(12);
    for (int i = 0; i < count; ++i) names.push_back(g.chance(80) ? "Team " + std::to_string(i + 1) : g.name());
    return names;
}

class RandomSession : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomSession, EndsCleanlyAndKeepsEveryConfirmedDay) {
    const unsigned seed = GetParam();
    Generator g(seed);
    test::Scratch folder;
    const std::vector<std::string> teams = team_names(g);
    test::write_team_list(folder / "teamlist.lst", teams);
    std::vector<DayRecord> season = {sentinel_record()};
    for (int d = g.below(4); d > 0; --d)
        season.push_back(
            test::day_of(1 + g.below(28), 1 + g.below(12),
                         {test::game(teams.empty() ? "A" : teams[0], "Team 2", g.below(120), g.below(120))}));
    test::write_results(folder / "results.kln", season);
    const std::string before = test::read_file(folder / "results.kln");

    const std::vector<std::string> lines = g.session(static_cast<int>(teams.size()));
    const bool interrupt = g.chance(25);
    const std::size_t stop = static_cast<std::size_t>(g.below(static_cast<int>(lines.size()) + 1));

    test::LiveProgram korvel2(KORVEL2_PATH, folder.path(), test::LiveProgram::Wiring::pipes);
    // A signal before the program has set itself up would meet the system's default.
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   ")) << "seed " << seed;
    for (std::size_t i = 0; i < stop; ++i) {
        korvel2.type(lines[i] + "\n");
        if (g.chance(3)) std::this_thread::sleep_for(std::chrono::milliseconds(1 + g.below(3)));
    }
    if (interrupt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(g.below(20)));
        korvel2.send_signal(SIGINT);  // standard input stays open: the signal alone must end it
    } else {
        korvel2.close_input();
    }
    const test::ExitStatus status = korvel2.wait_exit(60);
    const std::string out = korvel2.output();
    const std::string err = korvel2.errors();
    const std::string seed_note =
        "seed " + std::to_string(seed) + " (KORVEL_SESSION_SEEDS=" + std::to_string(seed) + ")";

    ASSERT_TRUE(status.finished) << seed_note << ": hung\n" << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_EQ(status.signal_number, 0) << seed_note << "\n" << err;
    EXPECT_TRUE(status.code == 0 || status.code == 1 || status.code == 255) << seed_note << ": " << status.code;
    EXPECT_EQ(err.find("Sanitizer"), std::string::npos) << seed_note << "\n" << err;
    EXPECT_EQ(err.find("runtime error"), std::string::npos) << seed_note << "\n" << err;
    if (status.code == 1) {
        EXPECT_NE(err.find("korvel2: standard input ended"), std::string::npos) << seed_note << err;
    }
    if (status.code == 255) {
        EXPECT_NE(out.find("^C\n"), std::string::npos) << seed_note;
    }
    if (status.code == 0) {
        EXPECT_NE(out.find("  Choose 0-9   9"), std::string::npos) << seed_note;  // a line that begins with 9
    }
    for (char c : out) {
        if (static_cast<unsigned char>(c) < 32 && c != '\n') {
            ADD_FAILURE() << seed_note << ": control byte " << int(c) << " reached the screen";
            break;
        }
    }

    const std::string after = test::read_file(folder / "results.kln");
    ASSERT_EQ(after.size() % RECORD_SIZE, 0u) << seed_note << ": not a whole number of records";
    ASSERT_GE(after.size(), before.size()) << seed_note;
    // An edit pass may re-date days and replace games, but keeps every day in its place
    // and copies `complete` as it stands.
    const bool edited = out.find("  Choose 0-9   6") != std::string::npos;
    if (!edited) {
        EXPECT_EQ(after.substr(0, before.size()), before) << seed_note << ": stored days changed";
    }
    const std::vector<DayRecord> records = test::read_results(folder / "results.kln");
    std::vector<Date> stored;
    for (std::size_t i = season.size(); i < records.size(); ++i)
        if (records[i].complete == 1) stored.push_back(Date{records[i].day, records[i].month});
    const std::vector<Date> confirmed = confirmed_days(out);
    ASSERT_EQ(stored.size(), confirmed.size()) << seed_note << ": days confirmed and days stored differ";
    for (std::size_t i = 0; i < stored.size() && !edited; ++i) {
        EXPECT_EQ(stored[i].day, confirmed[i].day) << seed_note << " day " << i;
        EXPECT_EQ(stored[i].month, confirmed[i].month) << seed_note << " day " << i;
    }
    // kalen1.kln is kept on purpose after an edit pass that was left or found nothing.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "results.kln" || name == "teamlist.lst" || name == "schedule.tbl" ||
                    name == ".korvel.lock" || (edited && name == "kalen1.kln"))
            << seed_note << ": left " << name;
    }
}

// The same in a pseudo-terminal, key by key: the line editor gets arrows, function keys,
// Backspace, Ctrl-U, stray escapes, UTF-8 and bytes that are not, and the session ends
// with Ctrl-C or a hang-up. The program ends by itself or by that signal, the terminal's
// mode comes back, and the results file stays whole records.
std::string random_keys(Generator& g, const std::string& line) {
    static const char* const specials[] = {"\x1b[A",   "\x1b[B",   "\x1b[15~", "\x1bOP", "\x1b[[A", "\x1b[1;5D",
                                           "\x7f",     "\b",       "\x15",     "\x1b",   "\x01",    "\x04",
                                           "\xc3\xa9", "\xe0\x80", "\xff",     "\t",     "\x1b\x1b"};
    std::string keys;
    for (char c : line) {
        if (g.chance(8)) keys.append(specials[g.below(static_cast<int>(std::size(specials)))]);
        // Ctrl-C comes only at the end. Ctrl-Z and Ctrl-\ (byte 28) are left out too: once the
        // program has put the terminal back on its way out after "9", the terminal itself
        // would turn them into signals for it.
        if (c != '\x03' && c != '\x1a' && c != '\x1c') keys.push_back(c);
    }
    keys.push_back(g.chance(10) ? '\n' : '\r');
    return keys;
}

class RandomKeys : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomKeys, InATerminalEndCleanlyWithTheModeBack) {
    const unsigned seed = GetParam();
    Generator g(seed + 100000);
    test::Scratch folder;
    const std::vector<std::string> teams = team_names(g);
    test::write_team_list(folder / "teamlist.lst", teams);
    test::write_results(folder / "results.kln", {sentinel_record()});
    const std::vector<std::string> lines = g.session(static_cast<int>(teams.size()));
    const std::size_t stop = static_cast<std::size_t>(g.below(static_cast<int>(lines.size()) + 1));
    const bool hang_up = g.chance(30);
    const std::string seed_note =
        "seed " + std::to_string(seed) + " (KORVEL_SESSION_SEEDS=" + std::to_string(seed) + ")";

    test::LiveProgram korvel2(KORVEL2_PATH, folder.path());
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   ")) << seed_note;
    for (std::size_t i = 0; i < stop; ++i) {
        korvel2.type(random_keys(g, lines[i]));
        if (g.chance(3)) std::this_thread::sleep_for(std::chrono::milliseconds(1 + g.below(3)));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(g.below(20)));
    if (hang_up) korvel2.send_signal(SIGHUP);
    else korvel2.type("\x03");
    const test::ExitStatus status = korvel2.wait_exit(60);
    ASSERT_TRUE(status.finished) << seed_note << ": hung";
    const std::string screen = korvel2.screen();
    // The closing Ctrl-C may come while the program, left with "9", has already put the
    // terminal back: the terminal then sends it SIGINT.
    const bool left = screen.find("  Choose 0-9   9") != std::string::npos;
    EXPECT_TRUE(status.code == 0 || status.code == 255 || (hang_up && status.signal_number == SIGHUP) ||
                (left && status.signal_number == SIGINT))
        << seed_note << ": code " << status.code << ", signal " << status.signal_number;
    EXPECT_TRUE(test::same_mode(korvel2.terminal_mode(), korvel2.mode_at_start())) << seed_note;
    EXPECT_EQ(screen.find("Sanitizer"), std::string::npos) << seed_note;
    EXPECT_EQ(screen.find("runtime error"), std::string::npos) << seed_note;
    EXPECT_EQ(test::read_file(folder / "results.kln").size() % RECORD_SIZE, 0u) << seed_note;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeys, ::testing::ValuesIn([] {
                             std::vector<unsigned> seeds = session_seeds();
                             if (std::getenv("KORVEL_SESSION_SEEDS") == nullptr && seeds.size() > 12) seeds.resize(12);
                             return seeds;
                         }()),
                         [](const ::testing::TestParamInfo<unsigned>& seed) {
                             return "seed_" + std::to_string(seed.param);
                         });

INSTANTIATE_TEST_SUITE_P(Seeds, RandomSession, ::testing::ValuesIn(session_seeds()),
                         [](const ::testing::TestParamInfo<unsigned>& seed) {
                             return "seed_" + std::to_string(seed.param);
                         });

}  // namespace
}  // namespace korvel
