// The real program in a pseudo-terminal: what the start-up prompts show, keys reaching
// the program, and every way out leaving the terminal as it was.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <vector>

#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

namespace fs = std::filesystem;
using pty::PtyOptions;
using pty::PtySession;
using namespace talven::testing;

// Text and CellAt read the screen as last pumped and wait for nothing themselves, so a WaitForText
// has to come before the checks that rely on it.
TEST_F(TerminalTest, StartUpPromptsShowTheirTextsInTheirColours) {
    PtySession s(Options());
    ASSERT_TRUE(s.WaitForText(26, 12, " OK ?    Any key to continue,"));
    EXPECT_EQ(s.Text(26, 13, 24), "      \"Alt+X\" to EXIT...");
    // Columns 24 to 29 are blank, which makes 30 the cell whose colour is checked below. The
    // amount of memory itself is not compared, so the test does not depend on its value.
    EXPECT_EQ(s.Text(24, 10, 6), "      ");
    EXPECT_NE(s.Text(24, 10, 33).find(" kB of free memory"), std::string::npos);
    EXPECT_EQ(s.Text(24, 11, 19), "     for more than ");
    EXPECT_EQ(s.CellAt(30, 10).fgIndex, AnsiWhite);
    EXPECT_EQ(s.CellAt(30, 10).bgIndex, AnsiBlack);
    // The awaited text starts with a blank at column 26, so column 27 holds the O of "OK".
    EXPECT_EQ(s.CellAt(27, 12).fgIndex, AnsiLightGray);
    EXPECT_EQ(s.CellAt(27, 12).bgIndex, AnsiBlack);

    s.Send(" ");
    ASSERT_TRUE(s.WaitForText(32, 7, "OWN CALL:"));
    EXPECT_EQ(s.CellAt(32, 7).fgIndex, AnsiLightGray);
    EXPECT_EQ(s.CellAt(32, 7).bgIndex, AnsiBlue);
    for (auto [x, y] : {std::pair{29, 7}, std::pair{43, 9}, std::pair{29, 9}})
        EXPECT_EQ(s.CellAt(x, y).bgIndex, AnsiBlue) << x << "," << y;
    // Column 28 is still black while 29 is blue, which pins the left edge of the blue area to
    // column 29.
    EXPECT_EQ(s.CellAt(28, 7).bgIndex, AnsiBlack);
    // The memory prompt is gone.
    EXPECT_EQ(s.Text(26, 12, 5), "     ");

    // A typed call reaches the field, upper-cased, White on Blue, the cursor after it.
    s.Send("oh2abc");
    ASSERT_TRUE(s.WaitForText(42, 7, "OH2ABC"));
    EXPECT_EQ(s.CellAt(42, 7).fgIndex, AnsiWhite);
    EXPECT_EQ(s.CellAt(42, 7).bgIndex, AnsiBlue);
    // The field starts at column 42 and six letters were typed: 42 + 6 = 48.
    EXPECT_EQ(s.Cursor(), (std::pair{48, 7}));
}

// A direct colour has the palette index -1, so this test compares the RGB values instead of the
// indices used above.
TEST_F(TerminalTest, ExactVgaColoursOnATrueColourTerminal) {
    PtyOptions o = Options();
    o.env = {{"COLORTERM", "truecolor"}};
    PtySession s(o);
    PassMemoryPrompt(s);
    EXPECT_EQ(s.CellAt(32, 7).fg, (pty::Rgb{0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(s.CellAt(32, 7).bg, (pty::Rgb{0x00, 0x00, 0xAA}));
}

TEST_F(TerminalTest, AltXAtThePromptEndsWithZeroAndTheTerminalRestored) {
    struct Form {
        const char* bytes;
        bool xterm;  // xterm's 8-bit form, which only xterm sends
    };
    // The last form is x with its eighth bit set: 0x78 + 0x80 = 0xF8, which is C3 B8 in UTF-8. It
    // is tried with XTERM_VERSION set, as the program is expected to take it for Alt+X under
    // xterm.
    for (const Form form : {Form{"\x1bx", false}, Form{"\x1bX", false}, Form{"\xc3\xb8", true}}) {
        PtyOptions o = Options();
        if (form.xterm) o.env = {{"XTERM_VERSION", "XTerm(379)"}};
        PtySession s(o);
        ASSERT_TRUE(s.WaitForText(26, 12, " OK ?"));
        // The session's flag starts out false, so the later check that the alternate screen was
        // left means something only once it has been seen on.
        EXPECT_TRUE(s.AltScreen());
        s.Send(form.bytes);
        ASSERT_TRUE(s.WaitForExit()) << form.bytes;
        EXPECT_TRUE(s.Status()->exited);
        EXPECT_EQ(s.Status()->code, 0);
        ExpectTerminalRestored(s);
    }
}

TEST_F(TerminalTest, CtrlCEndsWithCaretCAnd255) {
    PtySession s(Options());
    PassMemoryPrompt(s);
    s.Send("\x03");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.Status()->code, 255);
    ExpectTerminalRestored(s);
    // Printed on the restored main screen, where its cursor stood.
    EXPECT_EQ(s.Text(1, 1, 3), "^C ");
    // The main screen's cursor stood at (1, 1), so "^C" fills the start of row 1 and the newline
    // after it leaves the cursor at the start of row 2.
    EXPECT_EQ(s.Cursor(), (std::pair{1, 2}));
}

// A normal exit is required, not a death by the signal: the program has to catch it, restore the
// terminal and then exit with 143 for SIGTERM (128 + 15) or 129 for SIGHUP (128 + 1).
TEST_F(TerminalTest, TerminateAndHangUpEndWith128PlusTheSignal) {
    for (int signal : {SIGTERM, SIGHUP}) {
        PtySession s(Options());
        PassMemoryPrompt(s);
        s.Signal(signal);
        ASSERT_TRUE(s.WaitForExit()) << signal;
        EXPECT_TRUE(s.Status()->exited) << signal;
        EXPECT_EQ(s.Status()->code, 128 + signal);
        ExpectTerminalRestored(s);
    }
}

TEST_F(TerminalTest, ATooSmallTerminalShowsANoticeUntilItIsLargeEnough) {
    PtyOptions o = Options();
    o.cols = 70;
    o.rows = 20;
    PtySession s(o);
    ASSERT_TRUE(s.WaitForText(1, 1, "The terminal is too small"));
    s.Resize(100, 30);
    // The prompt appears at the same place as on an 80x25 screen, so a larger terminal does not
    // shift the layout. The blanks in row 1 show that the notice was erased.
    ASSERT_TRUE(s.WaitForText(26, 12, " OK ?    Any key to continue,"));
    EXPECT_EQ(s.Text(1, 1, 10), "          ");
    EXPECT_EQ(s.CellAt(27, 12).fgIndex, AnsiLightGray);
}

// The process's state letter in /proc: 'T' while it is stopped.
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The program's name stands in parentheses and may itself hold blanks or a ")", so the search
    // runs from the end. In "12 (talven) T 1" the state is two places after the last ")". A
    // missing file or a short line gives '?'.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// Gives the first child the kernel lists for the parent's main thread, or -1 when the list is
// empty or cannot be opened.
pid_t OnlyChild(pid_t parent) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = -1;
    children >> child;
    return child;
}

std::vector<std::string> Rows(const PtySession& s) {
    std::vector<std::string> rows;
    for (int y = 1; y <= 25; ++y) rows.push_back(s.Text(1, y, 80));
    return rows;
}

TEST_F(TerminalTest, AStopGivesTheTerminalBackAndForegroundTakesItAgain) {
    // The binary is appended after the -c script, so bash sees it as $0. Job control puts it in a
    // process group of its own, which fg can resume.
    PtyOptions o = Options();
    // A shell with job control above the program, as at a prompt: the stopped program is
    // brought back by fg once a line is typed at it.
    o.commandPrefix = {"bash", "-c", "set -m; \"$0\"; read -r; fg"};
    PtySession s(o);
    PassMemoryPrompt(s);
    // Ctrl+Z typed is a key like any other, not a stop.
    s.Send("\x1aq");
    ASSERT_TRUE(s.WaitForText(42, 7, "Q"));
    const std::vector<std::string> before = Rows(s);
    // With the prefix in front, the session's process is the shell, and the program is its child.
    const pid_t talven = OnlyChild(s.Pid());
    // This guards the kill below: a pid of -1 would send the signal to every process the user may
    // signal.
    ASSERT_GT(talven, 0);

    ::kill(talven, SIGTSTP);
    // Pumping instead of sleeping keeps taking what the program writes on its way to the stop. The
    // limit is 250 rounds of at most 20 ms, about 5 seconds.
    for (int i = 0; i < 250 && ProcessState(talven) != 'T'; ++i) s.Pump(20);
    ASSERT_EQ(ProcessState(talven), 'T');
    s.Pump(50);
    EXPECT_FALSE(s.AltScreen());
    termios t = s.Settings();
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(t.c_lflag & ECHO);
    EXPECT_TRUE(t.c_oflag & OPOST);

    // Enter completes the shell's read, and the fg after it continues the program.
    s.Send("\r");
    ASSERT_TRUE(s.WaitForText(42, 7, "Q"));
    s.Pump(100);
    EXPECT_TRUE(s.AltScreen());
    EXPECT_EQ(Rows(s), before);
    EXPECT_EQ(s.Cursor(), (std::pair{43, 7}));
    t = s.Settings();
    EXPECT_FALSE(t.c_lflag & ICANON);
    EXPECT_FALSE(t.c_lflag & ECHO);
    EXPECT_FALSE(t.c_lflag & ISIG);
    // Keys reach it again.
    s.Send("1");
    ASSERT_TRUE(s.WaitForText(42, 7, "Q1"));
    s.Send("\x1bx");
    ASSERT_TRUE(s.WaitForExit());
    // This is the shell's exit status, which is that of its last command, fg, and so the program's
    // own.
    EXPECT_EQ(s.Status()->code, 0);
}

// Words are kept whole: "The terminal is too small:" takes 26 of 30 columns, leaving no room for
// "talven", and the second row takes 28, leaving none for "is". The rest of each row is blank.
TEST_F(TerminalTest, TheNoticeWrapsToANarrowTerminalAndSaysItsSize) {
    PtyOptions o = Options();
    o.cols = 30;
    o.rows = 10;
    PtySession s(o);
    ASSERT_TRUE(s.WaitForText(1, 1, "The terminal is too small:    "));
    EXPECT_EQ(s.Text(1, 2, 30), "talven needs 80x22, this one  ");
    EXPECT_EQ(s.Text(1, 3, 30), "is 30x10.                     ");
}

TEST_F(TerminalTest, NoTermOrADumbOneIsRefusedBeforeAnythingIsDrawnOrWritten) {
    PtyOptions dumb = Options();
    dumb.env = {{"TERM", "dumb"}};
    PtyOptions unset = Options();
    // The env option adds variables but cannot take one away, so env -u removes TERM before the
    // program starts.
    unset.commandPrefix = {"env", "-u", "TERM"};
    for (const PtyOptions& o : {dumb, unset}) {
        PtySession s(o);
        ASSERT_TRUE(s.WaitForExit());
        EXPECT_TRUE(s.Status()->exited);
        EXPECT_NE(s.Status()->code, 0);
        EXPECT_NE(s.Output().find("TERM"), std::string::npos);
        EXPECT_EQ(s.Output().find('\x1b'), std::string::npos);
        // One newline means the refusal is a single line.
        EXPECT_EQ(std::count(s.Output().begin(), s.Output().end(), '\n'), 1);
        EXPECT_TRUE(fs::is_empty(dir_));
    }
}

TEST_F(TerminalTest, WithoutATerminalItSaysSoAndWritesNothing) {
    const pty::PlainRun run = pty::RunWithoutTerminal(dir_.string());
    EXPECT_TRUE(run.status.exited);
    EXPECT_NE(run.status.code, 0);
    EXPECT_NE(run.err.find("terminal"), std::string::npos);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
}  // namespace talven
