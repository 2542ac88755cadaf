// The built programs in a real pseudo-terminal: the line editor in raw mode, colours and
// clears as escape sequences, Ctrl-C, Ctrl-Z and termination signals, and the terminal's
// settings put back on every way out.
#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <string>

#include "common/terminal.h"
#include "support/live_program.h"
#include "support/screen.h"

namespace korvel {
namespace {

using test::LiveProgram;

// Call this after `wait_exit`: it compares the terminal's present mode with the one recorded at
// the start, so a call while the program still runs would meet raw mode and fail. It uses EXPECT,
// so the rest of the test still runs after a mismatch.
void expect_mode_restored(LiveProgram& program) {
    EXPECT_TRUE(test::same_mode(program.terminal_mode(), program.mode_at_start()))
        << "the terminal was left in another mode";
}

TEST(Terminal, LineEditorBackspaceCapKeysAndCtrlU) {
    test::Scratch folder;
    LiveProgram mkteams(MKTEAMS_PATH, folder.path());
    ASSERT_TRUE(mkteams.wait_for("Enter number of teams: ")) << mkteams.screen();
    // Gives the last check its meaning: a program that never left the starting mode would also
    // pass `expect_mode_restored`.
    EXPECT_FALSE(test::same_mode(mkteams.terminal_mode(), mkteams.mode_at_start())) << "raw mode while it runs";
    // The DEL byte takes back the "x", so the answer is "3". The literal is split because a hex
    // escape runs on over hex digits: "\x7f3" would be read as one escape. The "c" of the next
    // answer is split off for the same reason.
    mkteams.type(
        "x\x7f"
        "3\r");
    ASSERT_TRUE(mkteams.wait_for("Enter name of team N 1"));
    mkteams.type(
        "Abx\x7f"
        "c\r");
    ASSERT_TRUE(mkteams.wait_for("Enter name of team N 2"));
    // 130 keys, then an arrow, function keys and more letters: all past the cap are ignored.
    mkteams.type(std::string(130, 'n') +
                 "\x1b[A\x1b[15~\x1bOPzz\x7f"
                 "q\r");
    ASSERT_TRUE(mkteams.wait_for("Enter name of team N 3"));
    // Ctrl-U erases the line; arrows (also the console's ESC [ [ A) and function keys vanish whole.
    // A lone Escape just before Enter does not swallow the Enter.
    mkteams.type(
        "junk\x15"
        "a\x1b[Ab\x1b[15~c\x1bOPd\x1b[[Ae\x1b[1;5Df\x1b\r");
    const test::ExitStatus status = mkteams.wait_exit();
    ASSERT_TRUE(status.finished);
    EXPECT_EQ(status.code, 0) << mkteams.screen();
    // 130 typed letters are cut to 126, "zz" is dropped, DEL leaves 125, and "q" fills the last
    // place again.
    const std::string name2 = std::string(125, 'n') + "q";
    EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "3\r\nAbc\r\n" + name2 + "\r\nabcdef\r\n");
    const std::string screen = mkteams.screen();
    // Erasing one character takes three bytes: step back, overwrite with a space, step back again.
    // Ctrl-U on "junk" therefore shows that group four times, once for each letter.
    EXPECT_NE(screen.find("Abx\b \bc\n"), std::string::npos) << "Backspace erases on the screen";
    EXPECT_NE(screen.find(std::string(126, 'n') + "\b \bq\n"), std::string::npos) << "only 126 characters echoed";
    EXPECT_NE(screen.find("junk\b \b\b \b\b \b\b \babcdef\n"), std::string::npos) << "Ctrl-U erases on the screen";
    EXPECT_EQ(screen.find("zz"), std::string::npos);
    expect_mode_restored(mkteams);
}

TEST(Terminal, ColoursByNameAndClearScreen) {
    test::Scratch folder;
    LiveProgram korvel2(KORVEL2_PATH, folder.path());
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   "));
    const std::string out = korvel2.output();
    // `rfind` with position 0 can match at the very start and nowhere else, so this means "begins
    // with" and does not search the whole output.
    EXPECT_EQ(out.rfind("\x1b[2J\x1b[H", 0), 0u) << "the screen is cleared first";
    EXPECT_NE(out.find("\x1b[97m      WELCOME TO KORVEL2 !!!"), std::string::npos);
    EXPECT_NE(out.find("\x1b[32m  Choose 0-9   "), std::string::npos);
    korvel2.type("9\r");
    const test::ExitStatus status = korvel2.wait_exit();
    EXPECT_EQ(status.code, 0);
    // The reset sequence is four bytes long (ESC, "[", "0", "m"), so the comparison demands that
    // nothing is written after it.
    EXPECT_EQ(korvel2.output().substr(korvel2.output().size() - 4), "\x1b[0m") << "colours put back at the end";
    expect_mode_restored(korvel2);

    LiveProgram mkteams(MKTEAMS_PATH, folder.path());
    ASSERT_TRUE(mkteams.wait_for("Enter number of teams: "));
    EXPECT_NE(mkteams.output().find("\x1b[32m      Program for making teamlists!"), std::string::npos);
    EXPECT_NE(mkteams.output().find("\x1b[31mEnter number of teams: "), std::string::npos);
    mkteams.type("0\r");
    EXPECT_EQ(mkteams.wait_exit().code, 0);
}

// There is deliberately no `wait_for` before the typing. Keys may reach the terminal before the
// program has switched it to raw mode, so that switch must not discard pending input, and a Return
// the terminal has already turned into a newline must still end an answer.
TEST(Terminal, TypeAheadIsKeptAndReadInOrder) {
    test::Scratch folder;
    LiveProgram mkteams(MKTEAMS_PATH, folder.path());
    // Every answer is typed before the first prompt shows.
    mkteams.type("3\rFirst\rSecond\rThird\r");
    const test::ExitStatus status = mkteams.wait_exit();
    ASSERT_TRUE(status.finished);
    EXPECT_EQ(status.code, 0) << mkteams.screen();
    EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "3\r\nFirst\r\nSecond\r\nThird\r\n");
    expect_mode_restored(mkteams);
}

TEST(Terminal, CtrlCPrintsCaretCAndExits255WithTheModeBack) {
    // Each case: the program, answers given first (prompt, keys), then the prompt where Ctrl-C comes.
    struct Case {
        const char* program;
        // Null when Ctrl-C comes at the program's first prompt; `first_keys` is then not used.
        const char* first_prompt;
        const char* first_keys;
        const char* prompt;
        // Ends in byte 3, which is Ctrl-C. Two cases put a half-typed answer before it, which must
        // be dropped and not taken as entered.
        const char* keys;
    };
    for (const Case& c :
         {Case{KORVEL2_PATH, nullptr, nullptr, "Choose 0-9   ", "12\x03"},
          Case{MKTEAMS_PATH, nullptr, nullptr, "Enter number of teams: ", "\x03"},
          Case{MKTEAMS_PATH, "Enter number of teams: ", "2\r", "Enter name of team N 1", "half a na\x03"},
          Case{MKRESULTS_PATH, nullptr, nullptr, "Press any key", "\x03"}}) {
        test::Scratch folder;
        // Existing files with known bytes, so that an interrupted run can be seen to leave them
        // alone. In the third case the count 2 has already been accepted, yet the old list must
        // survive: nothing may replace it before the last name is in.
        test::write_file(folder / "teamlist.lst", "1\r\nOld\r\n");
        test::write_file(folder / "results.kln", "old season");
        LiveProgram program(c.program, folder.path());
        if (c.first_prompt != nullptr) {
            ASSERT_TRUE(program.wait_for(c.first_prompt)) << c.program;
            program.type(c.first_keys);
        }
        ASSERT_TRUE(program.wait_for(c.prompt)) << c.program;
        program.type(c.keys);
        const test::ExitStatus status = program.wait_exit();
        ASSERT_TRUE(status.finished) << c.program;
        EXPECT_EQ(status.code, 255) << c.program;
        EXPECT_NE(program.screen().find("^C\n"), std::string::npos) << c.program;
        EXPECT_EQ(test::read_file(folder / "teamlist.lst"), "1\r\nOld\r\n") << c.program;
        EXPECT_EQ(test::read_file(folder / "results.kln"), "old season") << c.program;
        EXPECT_FALSE(std::filesystem::exists(folder / "teamlist.lst.tmp")) << c.program;
        EXPECT_FALSE(std::filesystem::exists(folder / "results.kln.tmp")) << c.program;
        expect_mode_restored(program);
    }
}

TEST(Terminal, InterruptSignalAtAPromptActsAsCtrlC) {
    test::Scratch folder;
    LiveProgram korvel2(KORVEL2_PATH, folder.path());
    ASSERT_TRUE(korvel2.wait_for("Choose 0-9   "));
    // No key is typed here, so the terminal has nothing to echo and the "^C" looked for below must
    // come from the program itself.
    korvel2.send_signal(SIGINT);
    const test::ExitStatus status = korvel2.wait_exit();
    EXPECT_EQ(status.code, 255);
    EXPECT_NE(korvel2.screen().find("^C\n"), std::string::npos);
    expect_mode_restored(korvel2);
}

TEST(Terminal, TerminationSignalsPutTheModeAndColoursBack) {
    for (int signal_number : {SIGTERM, SIGHUP}) {
        test::Scratch folder;
        LiveProgram korvel2(KORVEL2_PATH, folder.path());
        ASSERT_TRUE(korvel2.wait_for("Choose 0-9   "));
        korvel2.type("1");  // half a line typed
        ASSERT_TRUE(korvel2.wait_for("1"));
        korvel2.send_signal(signal_number);
        const test::ExitStatus status = korvel2.wait_exit();
        ASSERT_TRUE(status.finished);
        // A plain exit with some code would not do: the program has to clean up and then still die
        // of the signal it was sent.
        EXPECT_EQ(status.signal_number, signal_number) << "ends by the signal, as its sender expects";
        // The search starts at the prompt, so a reset written earlier, while the menu was drawn,
        // does not count.
        EXPECT_NE(korvel2.output().find("\x1b[0m", korvel2.output().find("Choose 0-9")), std::string::npos)
            << "colours put back";
        expect_mode_restored(korvel2);
    }
}

TEST(Terminal, CtrlZAndAStopSignalPutTheTerminalBackAndContinueAtThePrompt) {
    // Each case: the answer to the count first (or none), the keys typed at the prompt where
    // the stop comes, the stop as a key or as SIGTSTP from outside, what shows again after
    // "fg", and the keys that finish the list.
    struct Case {
        // Null makes the stop come at the count prompt itself; otherwise this answer leads on to
        // the first name prompt.
        const char* count;
        const char* typed;
        bool key;
        // Holds the colour sequence, the prompt and the keys typed so far, because all three must
        // be drawn again after the stop.
        const char* shown_again;
        // Carries on from the half-typed line: "Ab" before the stop and "c" after it must be
        // stored as "Abc".
        const char* rest;
        const char* file;
    };
    for (const Case& c :
         {Case{nullptr, "2", true, "\x1b[31mEnter number of teams: 2", "\rA\rB\r", "2\r\nA\r\nB\r\n"},
          Case{nullptr, "2", false, "\x1b[31mEnter number of teams: 2", "\rA\rB\r", "2\r\nA\r\nB\r\n"},
          Case{"2\r", "Ab", true, "\x1b[31mEnter name of team N 1\r\nAb", "c\rD\r", "2\r\nAbc\r\nD\r\n"},
          Case{"2\r", "Ab", false, "\x1b[31mEnter name of team N 1\r\nAb", "c\rD\r", "2\r\nAbc\r\nD\r\n"}}) {
        const std::string note = std::string(c.typed) + (c.key ? " and Ctrl-Z" : " and SIGTSTP");
        test::Scratch folder;
        // Stopping needs the `job` wiring: under POSIX job control, SIGTSTP does not stop a
        // process whose process group is orphaned.
        LiveProgram mkteams(MKTEAMS_PATH, folder.path(), LiveProgram::Wiring::job);
        ASSERT_TRUE(mkteams.wait_for("Enter number of teams: ")) << mkteams.screen();
        if (c.count != nullptr) {
            mkteams.type(c.count);
            ASSERT_TRUE(mkteams.wait_for("Enter name of team N 1")) << note;
        }
        mkteams.type(c.typed);
        ASSERT_TRUE(mkteams.wait_for(c.typed)) << note;
        if (c.key) mkteams.type("\x1a");
        else mkteams.send_signal(SIGTSTP);
        // The mode and the output are read only once the program has really stopped; sooner, it
        // might still be putting them back.
        ASSERT_TRUE(mkteams.wait_stopped()) << note << "\n" << mkteams.screen();
        EXPECT_TRUE(test::same_mode(mkteams.terminal_mode(), mkteams.mode_at_start()))
            << note << ": mode back while stopped";
        EXPECT_TRUE(mkteams.output().ends_with("\x1b[0m")) << note << ": colours put back while stopped";

        mkteams.continue_job();
        ASSERT_TRUE(mkteams.wait_for(c.shown_again)) << note << "\n" << mkteams.screen();
        // Read as soon as the prompt is back, so the program must enter raw mode before it draws
        // the prompt again.
        EXPECT_FALSE(test::same_mode(mkteams.terminal_mode(), mkteams.mode_at_start())) << note << ": raw mode again";
        mkteams.type(c.rest);
        const test::ExitStatus status = mkteams.wait_exit();
        ASSERT_TRUE(status.finished) << note;
        EXPECT_EQ(status.code, 0) << note << "\n" << mkteams.screen();
        EXPECT_EQ(test::read_file(folder / "teamlist.lst"), c.file) << note;
        expect_mode_restored(mkteams);
    }
}

TEST(Terminal, AnErrorNobodyCaughtStillLeavesTheColoursPutBack) {
    // The terminal layer itself in a child on a pseudo-terminal: a body that fails halfway
    // through a red line. What it wrote goes out before the colours are put back.
    int master = -1;
    // The child gets the new pseudo-terminal as its standard input, output and error; the parent
    // reads all of it from `master`.
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // `_exit` ends the child here, without running the exit handlers or flushing the stdio
        // buffers it copied from the test runner. The lambda needs its `-> int` because it has no
        // return statement to deduce the type from.
        _exit(run_on_terminal("test", [](Console& c) -> int {
            c.set_colour(Colour::red);
            c.write_text("half a line");
            throw std::runtime_error("no memory left");
        }));
    }
    std::string out;
    char chunk[4096];
    // Read to the end before waiting for the child: with nobody reading, a child that filled the
    // terminal's buffer would block and never exit.
    for (;;) {
        const ssize_t n = ::read(master, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // EIO once the child is gone
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exception has to become an ordinary exit with 1; if it escaped, the child would be ended
    // by a signal and WIFEXITED would be false.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    // The last reset splits the output: the red text must start before it and the error message
    // must follow it. If the red text is missing, `find` gives npos, the largest value, and the
    // less-than check fails as it should.
    const std::size_t reset = out.rfind("\x1b[0m");
    ASSERT_NE(reset, std::string::npos) << out;
    EXPECT_LT(out.find("\x1b[31mhalf a line"), reset) << out;
    EXPECT_NE(out.find("test: no memory left", reset), std::string::npos) << out;
}

}  // namespace
}  // namespace korvel
