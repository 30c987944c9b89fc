// The start-up's turn of the log into the backup: whatever the folder holds, and wherever
// the program is stopped, every QSO stays on disk.
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/keys.h"
#include "scenario/harness.h"
#include "scenario/log_lines.h"

namespace talven::testing {
namespace {

// The start-up runs on folders holding a log, a backup, both, neither or something in the way, and
// what is left is compared byte for byte. The order behind the expectations is that the log is
// first renamed to .bak, then a new one is written under .all.tmp and put in place, so a stop
// between the steps leaves the QSOs in one of these files. Tests that need folders or permission
// bits run on disk, and those without write access run in a child process that reports through a
// pipe.
const std::string Header = LogHeaderText("Q1ABC");
// Different stations on different bands, both worth a point, so a load writes these lines back
// unchanged.
const std::string TwoQsos = LogQsoLine("DEC.22.2026", "3.5", "10:00", "Q2AAA", "0001", "0101") +
                            LogQsoLine("DEC.22.2026", "7  ", "10:01", "Q2BBB", "0101", "0202");
// Another call and day than TwoQsos, so a comparison shows which log a backup holds.
const std::string OldLog = Header + LogQsoLine("DEC.21.2026", "14 ", "09:00", "Q3OLD", "0001", "0101");

// Runs the start-up up to the number-to-send prompt, where the log has just been loaded.
void StartToSentNumber(Scenario& sc) {
    // Whether the run has ended is left to the caller, as some tests expect the start-up to stop
    // with an error.
    sc.con.Type(" ").Type("Q1ABC").Key(EnterCode);
    sc.Run();
}

TEST(LogRotation, LogReplacesTheOldBackup) {
    Scenario sc(RunFiles::OnDisk());
    sc.WriteFile("Q1ABC.all", Header + TwoQsos + ScoreFooterText(2));
    sc.WriteFile("Q1ABC.bak", OldLog);
    ::chmod(sc.FilePath("Q1ABC.bak").c_str(), 0444);
    StartToSentNumber(sc);
    ASSERT_FALSE(sc.Ended());
    // The backup is the old log itself, footer included, while the new log is written without it.
    // The backup's read-only mode does not matter, since a rename needs write permission on the
    // folder and not on the file it replaces.
    EXPECT_EQ(sc.ReadFile("Q1ABC.bak"), Header + TwoQsos + ScoreFooterText(2));
    EXPECT_EQ(sc.ReadFile("Q1ABC.all"), Header + TwoQsos);
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 2);
}

TEST(LogRotation, BackupWithoutLogIsReadAgain) {
    Scenario sc;
    // The folder as it stands when a run stops after the rename and before the new log is in
    // place.
    sc.WriteFile("Q1ABC.bak", Header + TwoQsos);
    StartToSentNumber(sc);
    ASSERT_FALSE(sc.Ended());
    EXPECT_EQ(sc.ReadFile("Q1ABC.all"), Header + TwoQsos);
    EXPECT_EQ(sc.ReadFile("Q1ABC.bak"), Header + TwoQsos);
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 2);
}

TEST(LogRotation, StaleTemporaryLogIsRemoved) {
    Scenario sc;
    sc.WriteFile("Q1ABC.all", Header + TwoQsos);
    // The first 30 characters of a header, as a write that was cut off leaves them; they must not
    // be taken for the log.
    sc.WriteFile("Q1ABC.all.tmp", Header.substr(0, 30));
    StartToSentNumber(sc);
    ASSERT_FALSE(sc.Ended());
    EXPECT_FALSE(sc.FileExists("Q1ABC.all.tmp"));
    EXPECT_EQ(sc.ReadFile("Q1ABC.all"), Header + TwoQsos);
}

TEST(LogRotation, FileInTheWayStopsWithBothFilesKept) {
    struct Case {
        const char* directory;  // this name is a folder; the other holds a log
        const char* file;
        int code;
        std::string message;
    };
    // A rename onto a folder is refused by the system with code 101; a folder found where a log is
    // to be read gives code 5. The last case has no log at all, and the unreadable backup must
    // still stop the start.
    const Case cases[] = {
        {"Q1ABC.bak", "Q1ABC.all", 101,
         "Runtime error 101: cannot rename Q1ABC.all to Q1ABC.bak (Is a directory); "
         "Q1ABC.all and Q1ABC.bak are left as they were."},
        {"Q1ABC.all", "Q1ABC.bak", 5,
         "Runtime error 5: Q1ABC.all is not a regular file; Q1ABC.all and Q1ABC.bak are left as they were."},
        {"Q1ABC.bak", nullptr, 5,
         "Runtime error 5: Q1ABC.bak is not a regular file; Q1ABC.all and Q1ABC.bak are left as they were."},
    };
    for (const Case& c : cases) {
        Scenario sc(RunFiles::OnDisk());
        ASSERT_EQ(::mkdir(sc.FilePath(c.directory).c_str(), 0755), 0);
        // Makes the folder non-empty, so that it cannot be replaced or removed as an empty one
        // could, and gives the test something to find intact.
        sc.WriteFile(std::string(c.directory) + "/inside", "x");
        if (c.file != nullptr) sc.WriteFile(c.file, Header + TwoQsos);
        StartToSentNumber(sc);
        ASSERT_TRUE(sc.Ended()) << c.directory;
        EXPECT_EQ(sc.ExitCode(), c.code) << c.directory;
        EXPECT_EQ(sc.exit->message, c.message);
        EXPECT_EQ(sc.ReadFile(std::string(c.directory) + "/inside"), "x");
        if (c.file != nullptr) {
            EXPECT_EQ(sc.ReadFile(c.file), Header + TwoQsos) << c.directory;
        } else {
            // A fresh log beside a backup that could not be read would hide that QSOs may be
            // there.
            EXPECT_FALSE(sc.FileExists("Q1ABC.all"));
        }
        EXPECT_FALSE(sc.FileExists("Q1ABC.all.tmp"));
    }
}

// A folder under the new log's temporary name, which the start cannot remove as it
// removes a stale temporary file, is named as what is in the way; the QSOs are in the
// backup.
TEST(LogRotation, AFolderUnderTheTemporaryNameIsNamed) {
    Scenario sc(RunFiles::OnDisk());
    sc.WriteFile("Q1ABC.all", Header + TwoQsos);
    ASSERT_EQ(::mkdir(sc.FilePath("Q1ABC.all.tmp").c_str(), 0755), 0);
    StartToSentNumber(sc);
    ASSERT_TRUE(sc.Ended());
    EXPECT_EQ(sc.ExitCode(), 101);
    EXPECT_EQ(sc.exit->message, "Runtime error 101: cannot create Q1ABC.all.tmp (Is a directory)");
    // The rename came before the failed creation, so the folder is in the state that
    // BackupWithoutLogIsReadAgain starts from.
    EXPECT_EQ(sc.ReadFile("Q1ABC.bak"), Header + TwoQsos);
}

// The code stays -1 if the pipe cannot be made or the child dies from a signal.
struct ChildEnd {
    int code = -1;
    std::string message;
};

// Runs a start-up in a child process that may not write to the folder, and gives back
// how it ended. Permission bits do not stop root, so a root test drops to "nobody".
ChildEnd StartWithoutWriteAccess(const std::string& folder) {
    // The child's memory is its own after the fork, so the message comes back through a pipe and
    // the code through the exit status.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return {};
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group goes first: once the user is changed, the right to change the group is lost.
        // Codes 90, 91 and 92 mark failures of the child itself, apart from the program's 5 and
        // 101.
        if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0))
            ::_exit(90);
        Scenario sc(RunFiles::OnDisk(folder));
        StartToSentNumber(sc);
        std::string message = sc.Ended() ? sc.exit->message : "still running";
        if (::write(pipeEnds[1], message.data(), message.size()) < 0) ::_exit(91);
        ::_exit(sc.Ended() ? sc.ExitCode() : 92);
    }
    ::close(pipeEnds[1]);
    ChildEnd end;
    char buffer[512];
    // Reading ends when no write end is open, which is why the parent has just closed its own. It
    // comes before the wait, so a child blocked on a full pipe cannot hang the test.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) end.message.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) end.code = WEXITSTATUS(status);
    return end;
}

TEST(LogRotation, FolderThatCannotBeWrittenKeepsEveryFile) {
    Scenario sc(RunFiles::OnDisk());
    sc.WriteFile("Q1ABC.all", Header + TwoQsos);
    sc.WriteFile("Q1ABC.bak", OldLog);
    ::chmod(sc.FilePath("Q1ABC.all").c_str(), 0644);
    ::chmod(sc.FilePath("Q1ABC.bak").c_str(), 0644);
    ::chmod(sc.FolderPath().c_str(), 0555);
    // The files are readable by all because the child may be another user. Mode 0555 lets it open
    // them but not rename or create anything in the folder.
    ChildEnd end = StartWithoutWriteAccess(sc.FolderPath());
    ::chmod(sc.FolderPath().c_str(), 0700);
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(end.message,
              "Runtime error 5: cannot rename Q1ABC.all to Q1ABC.bak (Permission denied); "
              "Q1ABC.all and Q1ABC.bak are left as they were.");
    EXPECT_EQ(sc.ReadFile("Q1ABC.all"), Header + TwoQsos);
    EXPECT_EQ(sc.ReadFile("Q1ABC.bak"), OldLog);
    EXPECT_FALSE(sc.FileExists("Q1ABC.all.tmp"));
}

TEST(LogRotation, FirstStartInFolderThatCannotBeWrittenIsARunTimeError) {
    Scenario sc(RunFiles::OnDisk());
    ::chmod(sc.FolderPath().c_str(), 0555);
    ChildEnd end = StartWithoutWriteAccess(sc.FolderPath());
    ::chmod(sc.FolderPath().c_str(), 0700);
    // No key follows the own call, so the failed creation ends the run without an answer to the
    // missing-log question.
    EXPECT_EQ(end.code, 5);
    EXPECT_EQ(end.message, "Runtime error 5: cannot create Q1ABC.all (Permission denied)");
    EXPECT_FALSE(sc.FileExists("Q1ABC.all"));
}

}  // namespace
}  // namespace talven::testing
