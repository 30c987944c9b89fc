// A test of the real program in a pseudo-terminal: a fresh working folder, the start-up
// prompts passed, and the checks that the terminal is left as it was found.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <termios.h>
#include <utility>

#include "support/temp_folder.h"
#include "terminal/pty_harness.h"

namespace talven::testing {

namespace fs = std::filesystem;
using pty::PtyOptions;
using pty::PtySession;

// The whole content of a file, empty when there is none.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Writes a file afresh, making the folders it stands in.
inline void WriteFile(const fs::path& path, const std::string& text) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// ANSI palette indices of the text-screen colours used below.
constexpr int AnsiBlack = 0, AnsiBlue = 4, AnsiLightGray = 7, AnsiWhite = 15;

class TerminalTest : public ::testing::Test {
protected:
    PtyOptions Options() const {
        PtyOptions o;
        o.workDir = dir_.string();
        return o;
    }

    // The program's clock faked by libfaketime: it starts at the moment given and runs on.
    static void FakeClock(PtyOptions& o, const char* startingAt) {
        EXPECT_TRUE(fs::exists(TALVEN_LIBFAKETIME)) << "libfaketime is not installed: no " TALVEN_LIBFAKETIME;
        o.env.push_back({"LD_PRELOAD", TALVEN_LIBFAKETIME});
        o.env.push_back({"FAKETIME", std::string("@") + startingAt});
        o.env.push_back({"FAKETIME_DONT_RESET", "1"});
        // A sanitized build would refuse a library loaded ahead of its runtime.
        o.env.push_back({"ASAN_OPTIONS", "verify_asan_link_order=0"});
    }

    // Started and past the memory prompt, at the own-call field.
    void PassMemoryPrompt(PtySession& s) {
        ASSERT_TRUE(s.WaitForText(26, 12, " OK ?    Any key to continue,"));
        s.Send(" ");
        ASSERT_TRUE(s.WaitForText(32, 7, "OWN CALL:"));
    }

    // After the own call Q1ABC: "not found" answered when there is no log, the number to
    // send given; returns when the main screen is up.
    void AnswerTheRestOfTheStart(PtySession& s, bool logExists) {
        if (!logExists) {
            ASSERT_TRUE(s.WaitForText(38, 10, "Q1ABC log is not found. OK?"));
            s.Send(" ");
        }
        ASSERT_TRUE(s.WaitForText(32, 8, "SENT  NR:"));
        // A lone Esc is told from a key sequence by a short silence: the digits go only once
        // the field shows it cleared, the cursor at its start, or under load they would
        // arrive with it as Alt+0.
        s.Send("\x1b");
        const auto cleared = [&] { return s.Text(42, 8, 4) == "    " && s.Cursor() == std::pair{42, 8}; };
        for (int waited = 0; waited < 10000 && !cleared(); waited += 10) s.Pump(10);
        ASSERT_TRUE(cleared()) << s.Text(41, 8, 11);
        s.Send("0007\r");
        ASSERT_TRUE(s.WaitForText(25, 1, "TALVEN CONTEST"));
    }

    // The whole dialogue with own call Q1ABC, to the main screen.
    // Started one row short of the least the program needs: it says so, and the start goes
    // on once the terminal grows to that least.
    void ExpectOneRowShortUntilItGrows(PtyOptions o, int leastRows) {
        o.rows = leastRows - 1;
        PtySession s(o);
        ASSERT_TRUE(s.WaitForText(1, 1,
                                  "The terminal is too small: talven needs 80x" + std::to_string(leastRows) +
                                      ", this one is 80x" + std::to_string(leastRows - 1) + "."))
            << s.Text(1, 1, 80);
        s.Resize(80, leastRows);
        ASSERT_TRUE(s.WaitForText(26, 12, " OK ?    Any key to continue,"));
    }

    void StartContest(PtySession& s, bool logExists) {
        PassMemoryPrompt(s);
        s.Send("Q1ABC\r");
        AnswerTheRestOfTheStart(s, logExists);
    }

    // Row y once it has stood still for so many looks 50 ms apart (a practice's row 24 grows
    // as each character is keyed), or as it stands after limit looks.
    static std::string RowWhenStill(PtySession& s, int y, int stillLooks = 30, int limit = 400) {
        std::string row = s.Text(1, y, 79);
        for (int i = 0, still = 0; i < limit && still < stillLooks; ++i) {
            s.Pump(50);
            const std::string now = s.Text(1, y, 79);
            still = now == row ? still + 1 : 0;
            row = now;
        }
        return row;
    }

    static void ExpectTerminalRestored(const PtySession& s) {
        EXPECT_FALSE(s.AltScreen());
        const termios t = s.Settings();
        EXPECT_TRUE(t.c_lflag & ICANON);
        EXPECT_TRUE(t.c_lflag & ECHO);
        EXPECT_TRUE(t.c_lflag & ISIG);
        EXPECT_TRUE(t.c_oflag & OPOST);
        // Auto-wrap and the colours were given back after the last frame.
        const std::string& out = s.Output();
        EXPECT_GT(out.rfind("\x1b[?7h"), out.rfind("\x1b[?7l"));
        EXPECT_GT(out.rfind("\x1b[0m"), out.rfind("\x1b[?1049h"));
    }

    support::TempFolder folder_{"talven-terminal"};
    const fs::path dir_ = folder_.path();
};

}  // namespace talven::testing
