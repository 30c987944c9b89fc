// Failures that are not injected: a folder the program may not write, a log made
// read-only while it runs, a disk that is full at start-up or fills while QSOs are
// logged, and too few file descriptors. The program ends as its own rules say, and a
// later start loses nothing.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

#include "sweep/sweep_driver.h"

namespace talven::sweep {
namespace {

using pty::PtySession;

constexpr uid_t Nobody = 65534;
// The faked clock is given to the program only: set up by the root process in front, its
// shared memory would be out of the program's reach. The home is nobody's own, so that
// root's settings file, out of nobody's reach, is not looked for.
const std::vector<std::string> AsNobody = {"setpriv",
                                           "--reuid=65534",
                                           "--regid=65534",
                                           "--clear-groups",
                                           "--",
                                           "env",
                                           "HOME=/nonexistent",
                                           "XDG_CONFIG_HOME=",
                                           "LD_PRELOAD=" TALVEN_LIBFAKETIME,
                                           "FAKETIME=@2024-03-02 10:15:00",
                                           "FAKETIME_DONT_RESET=1"};

// Only root can run the program as another user, and only as one the system has; setpriv
// is util-linux's, on every Debian. Where it cannot, the test fails saying why.
bool CanDropPrivileges() {
    if (::geteuid() != 0) {
        ADD_FAILURE() << "only root can run the program as user nobody: run this test as root";
        return false;
    }
    if (::getpwuid(Nobody) == nullptr) {
        ADD_FAILURE() << "this system has no user " << Nobody << " (nobody) to run the program as";
        return false;
    }
    EXPECT_EQ(std::system("setpriv --version >/dev/null 2>&1"), 0) << "setpriv is not installed";
    return true;
}

// A copy of the program in a folder made for the test that every user may enter: the
// tree it was built in may stand under a folder nobody may enter (root's home, say).
class ReachableProgram {
public:
    ReachableProgram() {
        std::string made = (fs::temp_directory_path() / "talven-program-XXXXXX").string();
        if (::mkdtemp(made.data()) == nullptr) {
            ADD_FAILURE() << "no folder for a copy of the program in " << fs::temp_directory_path();
            return;
        }
        dir_ = made;
        const auto reachable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(dir_, reachable);
        fs::copy_file(TALVEN_BINARY, Binary());
        fs::permissions(Binary(), reachable);
        // The folders above it must let nobody through too.
        const std::string check = "setpriv --reuid=65534 --regid=65534 --clear-groups -- test -x '" + Binary() + "'";
        EXPECT_EQ(std::system(check.c_str()), 0)
            << "user nobody cannot run " << Binary() << ": a folder above it is out of nobody's reach";
    }
    ~ReachableProgram() {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    ReachableProgram(const ReachableProgram&) = delete;
    ReachableProgram& operator=(const ReachableProgram&) = delete;
    std::string Binary() const { return (dir_ / "talven").string(); }

private:
    fs::path dir_;
};

// A run as nobody, of the copy of the program nobody can reach.
pty::PtyOptions AsNobodyOptions(const RunFolder& folder, const ReachableProgram& program) {
    pty::PtyOptions options = Options(folder, AsNobody, false);
    options.binary = program.Binary();
    return options;
}

// A small file system of its own mounted on the folder, so that it can be filled.
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& dir) : dir_(dir) {
        mounted_ = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Takes every byte left.
    void Fill() const {
        std::ofstream filler(dir_ / "filler", std::ios::binary | std::ios::app);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler.write(block.data(), block.size()); ++i) filler.flush();
        for (int i = 0; i < 4096 && filler.put('x'); ++i) filler.flush();
    }
    void Free() const { fs::remove(dir_ / "filler"); }

private:
    fs::path dir_;
    bool mounted_ = false;
};

void ExpectRunTimeError(const RunResult& run, int code) {
    ASSERT_TRUE(run.status.has_value());
    EXPECT_TRUE(run.status->exited);
    EXPECT_EQ(run.status->code, code);
    EXPECT_NE(run.output.find("Runtime error " + std::to_string(code)), std::string::npos)
        << run.output.substr(run.output.size() > 300 ? run.output.size() - 300 : 0);
}

void ExpectCleanStartKeepsAll(const RunFolder& folder, const Expectations& expect) {
    RunResult restart = StartOnly(folder, {});
    ASSERT_TRUE(restart.completed) << restart.screen;
    EXPECT_EQ(Judge(folder.Read(LogName), expect), "");
}

TEST(RealFaults, AFolderThatCannotBeWrittenStopsTheStartWithTheLogKept) {
    if (!CanDropPrivileges()) return;
    const ReachableProgram program;
    RunFolder folder;
    fs::permissions(folder.parent(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    Expectations expect;
    const std::string log = MakeLog(40, expect);
    folder.Write(LogName, log);

    RunResult run = StartOnly(AsNobodyOptions(folder, program));
    EXPECT_FALSE(run.completed);
    ExpectRunTimeError(run, 5);
    EXPECT_EQ(folder.Read(LogName), log);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{LogName});

    // With no log at all the new one cannot be created either.
    RunFolder empty;
    fs::permissions(empty.parent(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    RunResult fresh = StartOnly(AsNobodyOptions(empty, program));
    EXPECT_FALSE(fresh.completed);
    ExpectRunTimeError(fresh, 5);
    EXPECT_EQ(empty.Names(), std::vector<std::string>{});

    ExpectCleanStartKeepsAll(folder, expect);
}

TEST(RealFaults, ALogMadeReadOnlyWhileLoggingEndsWithDiskWritingError) {
    if (!CanDropPrivileges()) return;
    const ReachableProgram program;
    RunFolder folder;
    fs::permissions(folder.parent(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    Expectations expect;
    folder.Write(LogName, MakeLog(40, expect));
    ASSERT_EQ(::chown(folder.path().c_str(), Nobody, Nobody), 0);
    ASSERT_EQ(::chown((folder.path() / LogName).c_str(), Nobody, Nobody), 0);

    PtySession s(AsNobodyOptions(folder, program));
    ASSERT_TRUE(StartUp(s));
    ASSERT_TRUE(LogOneQso(s, expect, "T5AAA", "0517"));
    const std::string before = folder.Read(LogName);
    fs::permissions(folder.path() / LogName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    LogOneQso(s, expect, "T5BBB", "2203");
    ASSERT_TRUE(s.WaitForExit(8000));
    EXPECT_TRUE(s.Status()->exited);
    EXPECT_EQ(s.Status()->code, 0);
    EXPECT_NE(s.Output().find("DISK WRITING ERROR 5"), std::string::npos);
    EXPECT_EQ(folder.Read(LogName), before);
    expect.qsos.pop_back();  // never shown as logged, and not in the log
    EXPECT_EQ(Judge(folder.Read(LogName), expect), "");
}

TEST(RealFaults, ADiskFullAtStartUpKeepsTheQsosInTheBackup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
    RunFolder folder;
    SmallDisk disk(folder.path());
    if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here";
    Expectations expect;
    const std::string log = MakeLog(300, expect);
    folder.Write(LogName, log);
    disk.Fill();

    RunResult run = StartOnly(folder, {});
    EXPECT_FALSE(run.completed);
    ExpectRunTimeError(run, 101);
    EXPECT_EQ(JudgeEitherFile(folder.Read(LogName), folder.Read(BackupName), expect), "");
    EXPECT_TRUE(folder.Read(BackupName) == log || folder.Read(LogName) == log);

    disk.Free();
    ExpectCleanStartKeepsAll(folder, expect);
}

TEST(RealFaults, ADiskThatFillsWhileLoggingLosesNoShownQso) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small file system";
    RunFolder folder;
    SmallDisk disk(folder.path());
    if (!disk.mounted()) GTEST_SKIP() << "a small tmpfs cannot be mounted here";
    Expectations expect;
    folder.Write(LogName, MakeLog(40, expect));
    {
        PtySession s(Options(folder, {}));
        ASSERT_TRUE(StartUp(s));
        disk.Fill();
        // Each QSO takes 63 bytes of the log's last page; one of them needs a page more.
        int logged = 0;
        while (logged < 80 &&
               LogOneQso(s, expect,
                         "T" + std::to_string(logged % 10) + "Q" + std::string(1, char('A' + logged / 10)) + "Z",
                         "1234"))
            ++logged;
        ASSERT_LT(logged, 80);
        ASSERT_TRUE(s.WaitForExit(8000));
        EXPECT_TRUE(s.Status()->exited);
        EXPECT_EQ(s.Status()->code, 101);
        EXPECT_NE(s.Output().find("Runtime error 101"), std::string::npos);
    }
    const std::string log = folder.Read(LogName);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");  // no part of a line
    EXPECT_EQ(Judge(log, expect), "");
    disk.Free();
    ExpectCleanStartKeepsAll(folder, expect);
}

// However few file descriptors the start is given, it says that they are short, never
// that memory is: the call that found none says so, or the start's check of the limit
// against what the run needs. The limits are tried from the least the loader can start the program
// with (what the test's own process hands down varies) up to one that reaches the memory
// prompt.
TEST(RealFaults, TooFewFileDescriptorsAreSaidSo) {
    ASSERT_EQ(std::system("prlimit --version >/dev/null 2>&1"), 0) << "prlimit (util-linux) is not installed";
    int told = 0;
    bool started = false;
    for (int limit = 4; limit <= 32 && !started; ++limit) {
        SCOPED_TRACE(limit);
        RunFolder folder;
        PtySession s(Options(folder, {"prlimit", "--nofile=" + std::to_string(limit)}, false));
        started = s.WaitForText(26, 12, " OK ?    Any key to continue,");
        if (started) {
            s.Signal(SIGTERM);
            EXPECT_TRUE(s.WaitForExit());
            break;
        }
        ASSERT_TRUE(s.WaitForExit());
        if (s.Output().find("error while loading shared libraries") != std::string::npos) continue;
        EXPECT_NE(s.Status()->code, 0);
        // Said by the call that found none, or by the start's check of the limit.
        const bool saidShort = s.Output().find("Too many open files") != std::string::npos ||
                               s.Output().find("the limit of open files (ulimit -n) is ") != std::string::npos;
        EXPECT_TRUE(saidShort) << s.Output();
        EXPECT_EQ(s.Output().find("Not enough free memory"), std::string::npos);
        ++told;
    }
    EXPECT_TRUE(started);
    // The folder, the signals and the memory figure each need one more.
    EXPECT_GE(told, 3);
}

}  // namespace
}  // namespace talven::sweep
