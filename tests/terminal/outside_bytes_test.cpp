// The real program on what comes from outside it: control characters in Talven.ini's own
// call, in a log's header and in a path reach the terminal as text and never make a file
// name; exports that cannot be written or told end non-zero; a quit whose export is
// blocked ends as ever and says so on the standard error.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/formats.h"
#include "terminal/terminal_fixture.h"

namespace talven::testing {
namespace {

// Whether bytes are UTF-8 without a C1 control (U+0080-U+009F) and without a byte
// 0x80-0x9F of its own, which an 8-bit terminal would take for one.
bool FreeOfC1(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        if (b == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) <= 0x9F) return false;
        i += length;
    }
    return true;
}

// What the program printed once it had given the terminal back.
std::string AfterTheScreen(const std::string& output) {
    const std::size_t restored = output.rfind("\x1b[?1049l");
    return restored == std::string::npos ? output : output.substr(restored + 8);
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

struct ShellRun {
    int code = -1;
    std::string out, err;
};

// The binary without a terminal, in dir, HOME there: arguments as the shell reads them,
// standard output to outTo (a file of the folder when empty).
ShellRun RunTalven(const fs::path& dir, const std::string& arguments, const std::string& outTo = "") {
    const fs::path out = dir / ".out", err = dir / ".err";
    const std::string command = "cd " + Quoted(dir.string()) + " && HOME=. XDG_CONFIG_HOME= " + TALVEN_BINARY + " " +
                                arguments + " </dev/null >" + (outTo.empty() ? Quoted(out.string()) : outTo) + " 2>" +
                                Quoted(err.string());
    const int status = std::system(command.c_str());
    ShellRun run;
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

const std::string OneQsoLog = [] {
    return LogHeaderText("Q1ABC") + MakeLogLine("DEC.22.2026", "14 ", "CW", "10:01", "K1AA     ", "0001", "0712", '1') +
           "\r\n";
}();

class OutsideBytesTest : public TerminalTest {};

TEST_F(OutsideBytesTest, C1FormsInTheOwnCallAHeaderAndAPathReachTheTerminalAsText) {
    const struct {
        const char* what;
        std::string form;
        const char* escape;  // as a message shows it
    } forms[] = {
        {"CSI byte", "\x9b", "\\x9B"},
        {"CSI in UTF-8", "\xc2\x9b", "\\u009B"},
        {"DCS byte", "\x90", "\\x90"},
        {"NEL in UTF-8", "\xc2\x85", "\\u0085"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.what);
        const fs::path run = dir_ / "run";
        fs::remove_all(run);
        fs::create_directories(run);

        // The own call kept in Talven.ini: its log's name maps the control as it maps "/",
        // and the start stopped by a folder under that name says so in plain text.
        WriteFile(run / "Talven.ini", "Q1" + f.form + "AB\r\n1\r\n0001\r\n");
        fs::create_directories(run / "Q1-AB.all");
        PtyOptions options = Options();
        options.workDir = run.string();
        PtySession s(options);
        PassMemoryPrompt(s);
        s.Send("\r");
        ASSERT_TRUE(s.WaitForExit());
        EXPECT_EQ(s.Status()->code, 5);
        EXPECT_EQ(
            AfterTheScreen(s.Output()),
            "Runtime error 5: Q1-AB.all is not a regular file; Q1-AB.all and Q1-AB.bak are left as they were.\r\n");
        EXPECT_TRUE(FreeOfC1(s.Output()));
        ExpectTerminalRestored(s);

        // The own call of a log's header names the exports the same way.
        WriteFile(run / "old" / "old.all", LogHeaderText("Q1" + f.form + "AB"));
        const ShellRun exported = RunTalven(run, "--export old/old.all");
        EXPECT_EQ(exported.code, 0) << exported.err;
        EXPECT_EQ(exported.out, "old/Q1-AB.cbr\nold/Q1-AB.adi\n");
        EXPECT_TRUE(fs::exists(run / "old" / "Q1-AB.cbr"));
        EXPECT_TRUE(fs::exists(run / "old" / "Q1-AB.adi"));

        // A folder named so on the command line: its name is printed with the escape.
        const std::string folder = "x" + f.form + "y";
        WriteFile(run / folder / "Q1ABC.all", OneQsoLog);
        const ShellRun named = RunTalven(run, "--export " + Quoted(folder + "/Q1ABC.all"));
        EXPECT_EQ(named.code, 0) << named.err;
        const std::string shown = std::string("x") + f.escape + "y/";
        EXPECT_EQ(named.out, shown + "Q1ABC.cbr\n" + shown + "Q1ABC.adi\n");
        const ShellRun missing = RunTalven(run, "--export " + Quoted(folder + "/none.all"));
        EXPECT_EQ(missing.err, "talven: cannot open " + shown + "none.all: No such file or directory\n");
        for (const std::string& printed : {exported.out, named.out, missing.err}) EXPECT_TRUE(FreeOfC1(printed));
    }
}

// An export named as its own input is written beside it under names of its own.
TEST_F(OutsideBytesTest, AnExportOfAFileNamedAsItsOwnOutputLeavesTheFile) {
    WriteFile(dir_ / "Q1ABC.cbr", OneQsoLog);
    const ShellRun run = RunTalven(dir_, "--export Q1ABC.cbr");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Q1ABC.cbr.cbr\nQ1ABC.cbr.adi\n");
    EXPECT_EQ(ReadFile(dir_ / "Q1ABC.cbr"), OneQsoLog);
    EXPECT_NE(ReadFile(dir_ / "Q1ABC.cbr.cbr").find("K1AA"), std::string::npos);
}

TEST_F(OutsideBytesTest, HelpOrVersionThatCannotBeWrittenEndsNonZeroSayingWhy) {
    for (const auto& [option, what] : {std::pair{"--help", "help"}, {"--version", "version"}}) {
        const ShellRun run = RunTalven(dir_, option, "/dev/full");
        EXPECT_EQ(run.code, 1) << option;
        EXPECT_EQ(run.err, std::string("talven: cannot write the ") + what + " (No space left on device)\n");
        EXPECT_EQ(RunTalven(dir_, option).code, 0) << option;
    }
}

TEST_F(OutsideBytesTest, AnExportThatCannotBeWrittenOrToldEndsNonZero) {
    WriteFile(dir_ / "Q1ABC.all", OneQsoLog);
    const ShellRun untold = RunTalven(dir_, "--export Q1ABC.all", "/dev/full");
    EXPECT_EQ(untold.code, 1);
    EXPECT_EQ(untold.err, "talven: cannot write the name of Q1ABC.cbr (No space left on device)\n");

    // A folder on a small disk of its own, filled.
    const fs::path full = dir_ / "full";
    fs::create_directories(full);
    ASSERT_EQ(::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k"), 0)
        << "a small tmpfs cannot be mounted here (the test needs root)";
    WriteFile(full / "Q1ABC.all", OneQsoLog);
    // cat fails once no byte more fits.
    EXPECT_NE(std::system(("cat /dev/zero > " + Quoted((full / "filler").string()) + " 2>/dev/null").c_str()), 0);
    const ShellRun noRoom = RunTalven(dir_, "--export full/Q1ABC.all");
    const std::string leftOver = ReadFile(full / "Q1ABC.all");
    const bool anyExport = fs::exists(full / "Q1ABC.cbr") || fs::exists(full / "Q1ABC.adi");
    ::umount2(full.c_str(), MNT_DETACH);
    EXPECT_EQ(noRoom.code, 1);
    EXPECT_EQ(noRoom.out, "");
    EXPECT_EQ(noRoom.err,
              "talven: cannot write full/Q1ABC.cbr: No space left on device; "
              "cannot write full/Q1ABC.adi: No space left on device\n");
    EXPECT_EQ(leftOver, OneQsoLog);
    EXPECT_FALSE(anyExport);
}

// The Cabrillo file's place taken by a folder: the quit ends with 0, the other files
// written, and the failure said on the standard error once the screen is given back.
TEST_F(OutsideBytesTest, AQuitWithItsCabrilloFileBlockedEndsAsEverAndSaysSo) {
    fs::create_directories(dir_ / "Q1ABC.cbr");
    PtyOptions options = Options();
    options.commandPrefix = {"sh", "-c", "exec \"$0\" 2>.err"};
    PtySession s(options);
    StartContest(s, false);
    s.Send("\x1bx");
    ASSERT_TRUE(s.WaitForText(10, 22, "   Do you really want to quit?  (Y/N)"));
    s.Send("Y");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_EQ(s.Status()->code, 0);
    EXPECT_EQ(ReadFile(dir_ / ".err"), "talven: cannot write Q1ABC.cbr: Is a directory\n");
    EXPECT_EQ(AfterTheScreen(s.Output()), "");
    ExpectTerminalRestored(s);
    EXPECT_NE(ReadFile(dir_ / "Q1ABC.all").find("TOTAL SCORE:"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir_ / "Q1ABC.sum"));
    EXPECT_TRUE(fs::exists(dir_ / "Q1ABC.adi"));
    EXPECT_TRUE(fs::exists(dir_ / "Talven.ini"));
}

}  // namespace
}  // namespace talven::testing
