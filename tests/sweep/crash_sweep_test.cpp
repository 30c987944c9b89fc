// No QSO is lost and no failure breaks the program: the real binary killed, or given an
// error, at the file system calls of the operator's sessions, then started again.
//
// How the fault points are chosen: a run of each session under strace, filtered to the
// calls on the folder's files (-P), lists every openat, read, write, fsync, fdatasync,
// rename*, unlink*, ftruncate and close the program makes on them, in order. Every one of
// these is a kill point while a session has at most MaxFilePoints of them; beyond that an
// even stride keeps MaxFilePoints, always including each call's first and last. Besides,
// TerminalWritePoints writes counted among all writes (the terminal's output) are killed
// at, spread evenly. Every DoubleKillEvery-th kill point is followed by a recovery start
// that is killed too, at a call of the start-up chosen in turn, before the clean start.
// The error sweep injects at the same file points, its error turning through ENOSPC, EIO
// and EACCES.
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <iostream>
#include <signal.h>
#include <string>
#include <sys/mount.h>

#include "sweep/sweep_driver.h"

namespace talven::sweep {
namespace {

constexpr std::size_t MaxFilePoints = 60;
constexpr int TerminalWritePoints = 4;
constexpr std::size_t DoubleKillEvery = 4;

bool HaveStrace() { return std::system("strace -V >/dev/null 2>&1") == 0; }

std::vector<FaultPoint> Sampled(std::vector<FaultPoint> points) {
    if (points.size() <= MaxFilePoints) return points;
    std::vector<FaultPoint> kept;
    for (std::size_t i = 0; i < MaxFilePoints; ++i)
        kept.push_back(points[i * (points.size() - 1) / (MaxFilePoints - 1)]);
    // Each call's first and last occurrence stays, wherever the stride falls.
    for (const FaultPoint& p : points) {
        const bool first = p.occurrence == 1;
        const bool last = std::none_of(points.begin(), points.end(), [&p](const FaultPoint& q) {
            return q.syscall == p.syscall && q.occurrence > p.occurrence;
        });
        const bool there = std::any_of(kept.begin(), kept.end(), [&p](const FaultPoint& q) {
            return q.syscall == p.syscall && q.occurrence == p.occurrence;
        });
        if ((first || last) && !there) kept.push_back(p);
    }
    return kept;
}

std::string Inject(const FaultPoint& p, const std::string& what) {
    return p.syscall + ":" + what + ":when=" + std::to_string(p.occurrence);
}

std::string Where(Session session, const FaultPoint& p, const std::string& what) {
    return std::string(SessionName(session)) + ", " + what + " at " + p.syscall + " #" + std::to_string(p.occurrence) +
           (p.onFilesOnly ? " on the folder's files" : " among all calls");
}

// Starts the program cleanly in the folder and checks what the fresh log holds.
void ExpectCleanRestartKeepsAll(const RunFolder& folder, const Expectations& expect, const std::string& where) {
    RunResult restart = StartOnly(folder, {});
    ASSERT_TRUE(restart.completed) << where << ": the clean start did not reach the main screen\n"
                                   << restart.output.substr(restart.output.size() > 400 ? restart.output.size() - 400
                                                                                        : 0)
                                   << "\n"
                                   << restart.screen;
    EXPECT_EQ(Judge(folder.Read(LogName), expect), "") << where;
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{}) << where;
}

// The figures of the sweep, printed once at the end for the README.
struct Figures {
    int killPoints = 0, killsReached = 0, doubleKills = 0, errorPoints = 0, errorsEnded = 0;
    ~Figures() {
        if (killPoints + errorPoints > 0)
            std::printf(
                "sweep figures: %d kill points (%d reached, %d double kills), %d errors injected (%d ended the run)\n",
                killPoints, killsReached, doubleKills, errorPoints, errorsEnded);
    }
};

class SweepTest : public testing::TestWithParam<Session> {
protected:
    void SetUp() override { ASSERT_TRUE(HaveStrace()) << "strace is not installed: the sweep needs it"; }
    Figures figures_;
};

TEST_P(SweepTest, KilledAtAnyCallLosesNoQso) {
    const Session session = GetParam();
    std::vector<FaultPoint> points = Sampled(FileCallsOf(session));
    const std::vector<FaultPoint> startPoints = FileCallsOf(Session::FirstStart);
    const int writes = AllWritesOf(session);
    for (int i = 1; i <= TerminalWritePoints; ++i)
        points.push_back(FaultPoint{"write", std::max(1, writes * i / (TerminalWritePoints + 1)), false});

    for (std::size_t n = 0; n < points.size(); ++n) {
        const FaultPoint& p = points[n];
        const std::string where = Where(session, p, "killed");
        RunFolder folder;
        Expectations expect;
        PrepareFolder(session, folder, expect);
        RunResult run =
            RunSession(session, folder,
                       StraceOnFiles(folder.path(), "/dev/null", Inject(p, "signal=SIGKILL"), p.onFilesOnly), expect);
        ++figures_.killPoints;
        if (!run.completed) ++figures_.killsReached;
        EXPECT_EQ(JudgeEitherFile(folder.Read(LogName), folder.Read(BackupName), expect), "") << where;

        if (n % DoubleKillEvery == 0) {
            const FaultPoint& second = startPoints[(n / DoubleKillEvery) % startPoints.size()];
            RunResult recovery =
                StartOnly(folder, StraceOnFiles(folder.path(), "/dev/null", Inject(second, "signal=SIGKILL")));
            if (!recovery.completed) ++figures_.doubleKills;
            EXPECT_EQ(JudgeEitherFile(folder.Read(LogName), folder.Read(BackupName), expect), "")
                << where << ", then the recovery killed at " << second.syscall << " #" << second.occurrence;
        }
        ExpectCleanRestartKeepsAll(folder, expect, where);
        if (HasFatalFailure()) return;
    }
}

// A run that ends on an injected error ends as the program's own rules say: the run-time
// error report with its number, the message of a log that cannot be opened for
// appending, or a start-up stopped with the files kept.
std::string JudgeEnd(const RunResult& run) {
    if (run.completed) return "";
    if (!run.status) return "the program neither went on nor ended";
    if (!run.status->exited) return "the program died of signal " + std::to_string(run.status->signal);
    const int code = run.status->code;
    if (code == 0) {
        return run.output.find("DISK WRITING ERROR ") != std::string::npos ? "" : "ended with 0 but without a message";
    }
    static const int Numbers[] = {2, 3, 4, 5, 100, 101, 103};
    if (std::find(std::begin(Numbers), std::end(Numbers), code) == std::end(Numbers))
        return "ended with code " + std::to_string(code) + ", no run-time error number";
    if (run.output.find("Runtime error " + std::to_string(code)) == std::string::npos)
        return "ended with " + std::to_string(code) + " without \"Runtime error " + std::to_string(code) + "\"";
    return "";
}

TEST_P(SweepTest, AnErrorAtAnyCallEndsInOrderAndLosesNoQso) {
    const Session session = GetParam();
    static const char* const Errors[] = {"ENOSPC", "EIO", "EACCES"};
    const std::vector<FaultPoint> points = Sampled(FileCallsOf(session));
    for (std::size_t n = 0; n < points.size(); ++n) {
        const FaultPoint& p = points[n];
        const std::string error = Errors[n % 3];
        const std::string where = Where(session, p, error);
        RunFolder folder;
        Expectations expect;
        PrepareFolder(session, folder, expect);
        RunResult run =
            RunSession(session, folder, StraceOnFiles(folder.path(), "/dev/null", Inject(p, "error=" + error)), expect);
        ++figures_.errorPoints;
        if (!run.completed) ++figures_.errorsEnded;
        EXPECT_EQ(JudgeEnd(run), "") << where << "\n" << run.screen;
        EXPECT_EQ(JudgeEitherFile(folder.Read(LogName), folder.Read(BackupName), expect), "") << where;
        ExpectCleanRestartKeepsAll(folder, expect, where);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, SweepTest, testing::ValuesIn(AllSessions),
                         [](const testing::TestParamInfo<Session>& tested) {
                             std::string name;
                             for (char c : std::string(SessionName(tested.param)))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

TEST(SweepFolder, NothingIsWrittenOutsideTheFolder) {
    ASSERT_TRUE(HaveStrace()) << "strace is not installed";
    for (Session session : AllSessions)
        EXPECT_EQ(WritesOutsideFolder(session), std::vector<std::string>{}) << SessionName(session);
}

}  // namespace
}  // namespace talven::sweep
