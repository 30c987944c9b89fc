// Error paths of the program's file calls, on a folder held in memory that fails the call
// chosen: the append of a QSO, the start-up rotation, the rewrite and the files of the quit.
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>
#include <string>

#include "app/logger.h"
#include "app/main_loop.h"
#include "console/headless_console.h"
#include "console/keys.h"
#include "model/formats.h"
#include "scenario/harness.h"
#include "sys/memory_folder.h"
#include "sys/program_exit.h"

namespace talven::testing {
namespace {

const std::string OldLog = LogHeaderText("Q1ABC") +
                           MakeLogLine("DEC.22.2026", "14 ", "CW", "10:01", "K1AA     ", "0001", "0712", '1') + "\r\n" +
                           MakeLogLine("DEC.22.2026", "14 ", "CW", "10:02", "K2BB     ", "1201", "0934", '1') + "\r\n";

// The number to send, the last question of the start-up: typed only where the start-up's
// rotation of the log is to succeed.
void AnswerNumberToSend(HeadlessConsole& con) { con.Key(EscCode).Type("0001").Key(EnterCode); }

// The whole program on the headless console and a folder in memory that holds a log of
// two QSOs, given own call Q1ABC (the log is rotated when it is entered).
struct MemoryRun {
    MemoryRun() {
        dir.Write("Q1ABC.all", OldLog);
        con.Type(" ").Type("Q1ABC").Key(EnterCode);
    }
    void Run() {
        exit = RunScript(con, [this] { RunProgram(lg); });
    }
    // The screen left behind is the plain one: light gray on black, blank.
    bool ScreenReset() const {
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x) {
                const Cell& cell = con.screen.At(x, y);
                if (cell.glyph != ' ' || cell.attr.text() != LightGray || cell.attr.back() != Black) return false;
            }
        return true;
    }

    HeadlessConsole con{2026, 12, 22, 10, 5, 0};
    MemoryFolder dir;
    FixedMemory memory{500000};
    Logger lg{con, dir, memory};
    std::optional<ProgramExit> exit;
};

const std::string NewLog = OldLog;  // the start-up writes the log afresh, line for line

TEST(FolderErrors, AFailedCallEndsWithItsReportAndLosesNoQso) {
    struct Case {
        const char* what;
        FolderCall call;
        int err;
        const char* name;
        int occurrence;
        void (*keys)(HeadlessConsole&);
        int code;
        const char* message;
        bool screenReset;
    };
    auto logOne = [](HeadlessConsole& con) {
        AnswerNumberToSend(con);
        con.Type("K3CC").Key(TabCode).Type("599").Key(EnterCode);
    };
    // Alt+Y deletes at once: it asks nothing.
    auto deleteLast = [](HeadlessConsole& con) {
        AnswerNumberToSend(con);
        con.Extended(AltY);
    };
    auto quit = [](HeadlessConsole& con) {
        AnswerNumberToSend(con);
        con.Extended(AltX).Type("Y");
    };
    auto none = [](HeadlessConsole&) {};
    const Case cases[] = {
        {"append: write", FolderCall::Append, EIO, "Q1ABC.all", 1, logOne, 101,
         "Runtime error 101: cannot write Q1ABC.all (Input/output error)", true},
        {"append: disk full", FolderCall::Append, ENOSPC, "Q1ABC.all", 1, logOne, 101,
         "Runtime error 101: cannot write Q1ABC.all (No space left on device)", true},
        {"append: open", FolderCall::OpenToAppend, EACCES, "Q1ABC.all", 1, logOne, 0, "DISK WRITING ERROR 5", false},
        {"rotation: rename", FolderCall::Rename, EACCES, "Q1ABC.all", 1, none, 5,
         "Runtime error 5: cannot rename Q1ABC.all to Q1ABC.bak (Permission denied); "
         "Q1ABC.all and Q1ABC.bak are left as they were.",
         true},
        {"rotation: read", FolderCall::Read, EIO, "Q1ABC.all", 1, none, 100,
         "Runtime error 100: cannot read Q1ABC.all (Input/output error); "
         "Q1ABC.all and Q1ABC.bak are left as they were.",
         true},
        {"rotation: new log", FolderCall::Replace, ENOSPC, "Q1ABC.all", 1, none, 101,
         "Runtime error 101: cannot create Q1ABC.all (No space left on device)", true},
        {"rewrite", FolderCall::Replace, ENOSPC, "Q1ABC.all", 2, deleteLast, 101,
         "Runtime error 101: cannot write Q1ABC.all (No space left on device)", true},
        {"quit: configuration", FolderCall::Replace, EIO, "Talven.ini", 1, quit, 101,
         "Runtime error 101: cannot write Talven.ini (Input/output error)", true},
        {"quit: footer", FolderCall::OpenToAppend, ENOENT, "Q1ABC.all", 1, quit, 2,
         "Runtime error 2: cannot open Q1ABC.all (No such file or directory)", true},
        {"quit: summary", FolderCall::Replace, ENOSPC, "Q1ABC.sum", 1, quit, 101,
         "Runtime error 101: cannot write Q1ABC.sum (No space left on device)", true},
        {"quit: Cabrillo", FolderCall::Replace, ENOSPC, "Q1ABC.cbr", 1, quit, 0,
         "talven: cannot write Q1ABC.cbr: No space left on device", true},
    };
    for (const Case& c : cases) {
        MemoryRun run;
        run.dir.FailCall(c.call, c.err, c.name, c.occurrence);
        c.keys(run.con);
        run.Run();
        ASSERT_TRUE(run.exit.has_value()) << c.what;
        EXPECT_EQ(run.exit->code, c.code) << c.what;
        EXPECT_EQ(run.exit->message, c.message) << c.what;
        if (c.screenReset) {
            EXPECT_TRUE(run.ScreenReset()) << c.what;
        }
        // Every QSO of the old log is still in the log or, where the rotation stopped, in
        // the file that was to become the backup.
        const std::string log = run.dir.Has("Q1ABC.all") ? run.dir.Read("Q1ABC.all") : run.dir.Read("Q1ABC.bak");
        EXPECT_NE(log.find(OldLog.substr(OldLog.find("DEC.22"))), std::string::npos) << c.what << "\n" << log;
    }
}

TEST(FolderErrors, AFailedAppendCountsNothingAndAddsNothing) {
    MemoryRun run;
    run.dir.FailCall(FolderCall::Append, ENOSPC, "Q1ABC.all");
    AnswerNumberToSend(run.con);
    run.con.Type("K3CC").Key(TabCode).Type("599").Key(EnterCode);
    run.Run();
    EXPECT_EQ(run.dir.Read("Q1ABC.all"), NewLog);
    EXPECT_EQ(run.lg.st.contest.Totals.QSOs, 2);
    EXPECT_EQ(run.lg.st.contest.QsoCount, 2);
}

}  // namespace
}  // namespace talven::testing
