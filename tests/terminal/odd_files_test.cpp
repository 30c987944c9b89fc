// The real program started on files that are not what they seem: a symbolic link to a
// file outside the folder, a FIFO, a device, a folder, a file far too large. None may
// hold the start-up, be written through, or have its mode changed.
#include <cstdlib>
#include <fstream>
#include <map>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/types.h>

#include "terminal/terminal_fixture.h"

namespace talven::testing {
namespace {

enum class Kind { LinkOutside, Fifo, LinkToDevZero, Folder, TooLarge };

// What stands under a name of the folder, as far as a run could change it.
struct Entry {
    fs::file_type type;
    fs::perms perms;
    std::uintmax_t size;
    std::string target;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::map<std::string, Entry> Snapshot(const fs::path& dir) {
    std::map<std::string, Entry> entries;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        const fs::file_status status = e.symlink_status();
        const bool regular = fs::is_regular_file(status);
        entries[e.path().filename().string()] = Entry{status.type(), status.permissions(), regular ? e.file_size() : 0,
                                                      fs::is_symlink(status) ? fs::read_symlink(e).string() : ""};
    }
    return entries;
}

const std::string OutsideLog =
    "                             Q1ABC  log                            \r\n"
    "DEC.22.2026  14   CW  10:01  K1AA        0001     0712      1\r\n";

class OddFilesTest : public TerminalTest {
protected:
    void SetUp() override {
        TerminalTest::SetUp();
        outside_ = dir_.string() + "-outside";
        fs::create_directory(outside_);
    }
    void TearDown() override {
        fs::remove_all(outside_);
        TerminalTest::TearDown();
    }

    // Puts kind under name; a link outside leads to a read-only file holding content.
    void Make(const std::string& name, Kind kind, const std::string& content) {
        const fs::path path = dir_ / name;
        switch (kind) {
            case Kind::LinkOutside:
                WriteFile(outside_ / "file", content);
                fs::permissions(outside_ / "file", fs::perms::owner_read);
                fs::create_symlink(outside_ / "file", path);
                break;
            case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); break;
            case Kind::LinkToDevZero: fs::create_symlink("/dev/zero", path); break;
            case Kind::Folder: fs::create_directory(path); break;
            case Kind::TooLarge:
                WriteFile(path, "");
                fs::resize_file(path,
                                name.ends_with(".all") || name.ends_with(".bak") ? (64u << 20) + 1 : (1u << 20) + 1);
                break;
        }
    }

    // Through the memory prompt and, when the program gets there, the own call.
    void StartWithOwnCall(PtySession& s, bool callKept) {
        ASSERT_TRUE(s.WaitForText(26, 12, " OK ?    Any key to continue,"));
        s.Send(" ");
        if (s.WaitForText(32, 7, "OWN CALL:")) s.Send(callKept ? "\r" : "Q1ABC\r");
    }

    // The rest of the start-up, and a quit that writes every file.
    void RunToQuit(PtySession& s, bool logExists) {
        AnswerTheRestOfTheStart(s, logExists);
        s.Send("\x1bx");
        s.Pump(100);
        s.Send("y");
    }

    fs::path outside_;
};

TEST_F(OddFilesTest, EachFileThatIsNotWhatItSeemsIsReadOrRefusedAndNothingOutsideChanges) {
    struct Case {
        const char* name;
        Kind kind;
        const char* message;  // nullptr: the program runs as on a plain file
    };
    const std::string kept = "; Q1ABC.all and Q1ABC.bak are left as they were.";
    const std::string ini = "Q1ABC\r\n3\r\n0007\r\n";
    const Case cases[] = {
        {"Q1ABC.all", Kind::LinkOutside, nullptr},
        {"Q1ABC.bak", Kind::LinkOutside, nullptr},
        {"Talven.ini", Kind::LinkOutside, nullptr},
        {"Talven.lst", Kind::LinkOutside, nullptr},
        {"Q1ABC.all", Kind::Fifo, "Runtime error 5: Q1ABC.all is not a regular file"},
        {"Q1ABC.bak", Kind::Fifo, "Runtime error 5: Q1ABC.bak is not a regular file"},
        {"Talven.ini", Kind::Fifo, "Runtime error 5: Talven.ini is not a regular file"},
        {"Talven.lst", Kind::Fifo, "Runtime error 5: Talven.lst is not a regular file"},
        {"Q1ABC.all", Kind::LinkToDevZero, "Runtime error 5: Q1ABC.all is not a regular file"},
        {"Q1ABC.bak", Kind::LinkToDevZero, "Runtime error 5: Q1ABC.bak is not a regular file"},
        {"Talven.ini", Kind::LinkToDevZero, "Runtime error 5: Talven.ini is not a regular file"},
        {"Talven.lst", Kind::LinkToDevZero, "Runtime error 5: Talven.lst is not a regular file"},
        {"Q1ABC.all", Kind::Folder, "Runtime error 5: Q1ABC.all is not a regular file"},
        {"Q1ABC.bak", Kind::Folder, "Runtime error 5: Q1ABC.bak is not a regular file"},
        {"Talven.ini", Kind::Folder, "Runtime error 5: Talven.ini is not a regular file"},
        {"Talven.lst", Kind::Folder, "Runtime error 5: Talven.lst is not a regular file"},
        {"Q1ABC.all", Kind::TooLarge, "Runtime error 5: Q1ABC.all is larger than 64 MB"},
        {"Q1ABC.bak", Kind::TooLarge, "Runtime error 5: Q1ABC.bak is larger than 64 MB"},
        {"Talven.ini", Kind::TooLarge, "Runtime error 5: Talven.ini is larger than 1 MB"},
        {"Talven.lst", Kind::TooLarge, "Runtime error 5: Talven.lst is larger than 1 MB"},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        const bool isLog = name.starts_with("Q1ABC.");
        const bool isIni = name == "Talven.ini";
        SCOPED_TRACE(name + " kind " + std::to_string(static_cast<int>(c.kind)));
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        fs::remove_all(outside_ / "file");
        Make(name, c.kind, isLog ? OutsideLog : isIni ? ini : "K1AA\r\n");
        const auto before = Snapshot(dir_);

        PtySession s(Options());
        StartWithOwnCall(s, isIni && c.kind == Kind::LinkOutside);
        if (c.message == nullptr) RunToQuit(s, isLog);
        ASSERT_TRUE(s.WaitForExit());
        ASSERT_TRUE(s.Status()->exited);
        ExpectTerminalRestored(s);
        if (c.message != nullptr) {
            EXPECT_EQ(s.Status()->code, 5);
            const std::string message = c.message + (isLog ? kept : "");
            EXPECT_NE(s.Output().find(message + "\r\n"), std::string::npos)
                << s.Output().substr(s.Output().size() - 200);
            EXPECT_EQ(Snapshot(dir_), before);
            continue;
        }
        EXPECT_EQ(s.Status()->code, 0);
        EXPECT_EQ(ReadFile(outside_ / "file"), isLog ? OutsideLog : isIni ? ini : "K1AA\r\n");
        EXPECT_EQ(fs::status(outside_ / "file").permissions(), fs::perms::owner_read);
        // A file the program writes is replaced by a regular one of its own; one it only
        // reads is left a link.
        const bool written = name == "Q1ABC.all" || isIni;
        EXPECT_EQ(fs::is_symlink(dir_ / name), !written);
        if (written) {
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir_ / name)));
        }
        // The QSO read through the link is in the log written afresh.
        if (isLog) {
            EXPECT_NE(ReadFile(dir_ / "Q1ABC.all").find("K1AA"), std::string::npos);
        }
    }
}

// The process the tracer started: the program.
pid_t TracedChild(pid_t tracer) {
    std::ifstream children("/proc/" + std::to_string(tracer) + "/task/" + std::to_string(tracer) + "/children");
    pid_t child = 0;
    children >> child;
    return child;
}

// No file call waits, but one may still take long (a slow disk): a signal that comes while
// the start-up is in one is answered at the next wait, not lost. The tracer holds the open
// of the configuration for a second.
TEST_F(OddFilesTest, TerminateDuringASlowStartUpCallEndsWith143AndTheTerminalRestored) {
    ASSERT_EQ(::system("strace -V > /dev/null 2>&1"), 0) << "strace is not installed";
    PtyOptions o = Options();
    o.commandPrefix = {"strace",
                       "-f",
                       "-qq",
                       "-o",
                       "/dev/null",
                       "-P",
                       "Talven.ini",
                       "-e",
                       "trace=openat",
                       "-e",
                       "inject=openat:delay_enter=1000000"};
    // The leak check of a sanitized build does not run under a tracer, and would fail the exit.
    o.env = {{"ASAN_OPTIONS", "detect_leaks=0"}};
    PtySession s(o);
    ASSERT_TRUE(s.WaitForText(26, 12, " OK ?    Any key to continue,"));
    s.Send(" ");
    s.Pump(300);
    const pid_t program = TracedChild(s.Pid());
    ASSERT_GT(program, 0);
    ASSERT_EQ(::kill(program, SIGTERM), 0);
    ASSERT_TRUE(s.WaitForExit(5000));
    EXPECT_TRUE(s.Status()->exited);
    EXPECT_EQ(s.Status()->code, 143);
    ExpectTerminalRestored(s);
}

}  // namespace
}  // namespace talven::testing
