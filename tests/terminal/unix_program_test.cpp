// talven as a Unix program: its command line and settings file answered without a
// terminal, and one copy per contest folder.
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;

// Runs the real program in two ways and checks what it says, its exit code and the files it
// leaves. RunTalven starts it without a terminal and hands back an Answer with the code and both
// outputs; a PtySession from the fixture runs it on a screen when a copy has to stay alive. The
// tests on a shared folder join the two: the session holds the contest folder while RunTalven
// tries the same one, then the files are compared with what was read before. Each test works
// inside the fixture's temporary folder, which also serves as HOME, so an own settings file of the
// user running the suite is not picked up.
struct Answer {
    int code = -1;
    std::string out, err;
};

// Takes over the descriptor and closes it. A read error ends the loop just as the end of the file
// does, so a file that could not be opened (fd -1) comes back as empty text and shows up in the
// caller's comparison.
std::string Drain(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return text;
}

// The real binary with the arguments, standard input from /dev/null and its outputs in
// files, in the folder, with HOME there and XDG_CONFIG_HOME unset.
Answer RunTalven(const fs::path& dir, const std::vector<std::string>& arguments) {
    // The names are built before the fork, so that parent and child agree on them. The child opens
    // both files before its chdir, so a relative dir would still mean the same place to both.
    const std::string out = (dir / ".out").string(), err = (dir / ".err").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDOUT_FILENO);
        ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
        // _exit rather than exit: the child is a copy of the test process and must not run its
        // exit handlers or flush its buffered output a second time. The codes 126 and 127 are
        // expected by no test here, so a child that never became talven fails the comparison.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::setenv("HOME", dir.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        // execv wants pointers to non-const char but does not write through them, hence the casts.
        // The pointers lead into the arguments vector, which stays alive until the exec replaces
        // the process.
        std::vector<char*> argv{const_cast<char*>(TALVEN_BINARY)};
        for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        ::execv(TALVEN_BINARY, argv.data());
        ::_exit(127);
    }
    // A run that hangs (a FIFO opened to be read waits for a writer) is ended, so that the
    // test fails on it instead of holding the suite.
    int status = 0;
    bool hung = true;
    // At most 3000 looks 10 ms apart, so about 30 seconds. With WNOHANG waitpid gives 0 as long as
    // the child still runs; any other result ends the loop.
    for (int waited = 0; waited < 3000 && hung; ++waited) {
        hung = ::waitpid(pid, &status, WNOHANG) == 0;
        if (hung) ::usleep(10'000);
    }
    // SIGKILL cannot be caught, so the blocking wait that follows does come back. It also reaps
    // the child, and the output files are no longer being written when they are read below.
    if (hung) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    Answer answer;
    // Three outcomes in one number: -1 for a run that had to be ended here, 0 to 255 for a normal
    // exit, and 128 plus the signal for a death by signal, so SIGTERM (15) gives 143.
    answer.code = hung ? -1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    answer.out = Drain(::open(out.c_str(), O_RDONLY));
    answer.err = Drain(::open(err.c_str(), O_RDONLY));
    // The tests that list the folder afterwards count on these two being gone: what is left is
    // then the program's doing or the test's own.
    fs::remove(out);
    fs::remove(err);
    return answer;
}

class UnixProgramTest : public TerminalTest {
protected:
    // XDG_CONFIG_HOME names a folder that is not created, so there is no settings file to find
    // there. RunTalven differs: it unsets the variable, which brings HOME/.config into play.
    PtyOptions HomeOptions() const {
        PtyOptions o = Options();
        o.env = {{"HOME", dir_.string()}, {"XDG_CONFIG_HOME", (dir_ / "no-such-config").string()}};
        return o;
    }
};

// Closes the messages of a wrongly formed command line, the ones with exit code 2. Failures with
// code 1, such as a missing file, come without it.
const std::string Hint = "Try 'talven --help' for more information.\n";

TEST_F(UnixProgramTest, CommandLineAnswersWithoutATerminal) {
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string outStart;  // the beginning of standard output
        std::string err;       // all of standard error
    };
    // A row that ends in the terminal message shows that its command line was accepted, as
    // RunTalven offers no terminal. The other failures are expected in its place, so they have to
    // be found before the terminal is looked at.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: talven [OPTION]... [FOLDER]\n", ""},
        {{"-h"}, 0, "Usage: talven [OPTION]... [FOLDER]\n", ""},
        {{"--version"}, 0, "talven " TALVEN_VERSION "\n", ""},
        {{"-V"}, 0, "talven " TALVEN_VERSION "\n", ""},
        {{"--bogus"}, 2, "", "talven: unknown option --bogus\n" + Hint},
        {{"-x"}, 2, "", "talven: unknown option -x\n" + Hint},
        {{"--help=yes"}, 2, "", "talven: option --help takes no argument\n" + Hint},
        {{"--config"}, 2, "", "talven: option --config needs an argument\n" + Hint},
        {{".", "stray"}, 2, "", "talven: unexpected argument stray\n" + Hint},
        {{"no-such-folder"}, 1, "", "talven: cannot enter no-such-folder (No such file or directory)\n"},
        {{"--config", "missing.conf"}, 1, "", "talven: missing.conf: No such file or directory\n"},
        {{"--rig", "nowhere"}, 2, "", "talven: --rig nowhere: no \":port\"\n" + Hint},
        {{"--keyer", "1.2.3:6789"},
         2,
         "",
         "talven: --keyer 1.2.3:6789: host is not an IPv4 address, localhost or [IPv6 address]\n" + Hint},
        {{"--keyer", "rig"}, 1, "", "talven: the radio's keyer needs a radio\n"},
        {{"--scp"}, 2, "", "talven: option --scp needs an argument\n" + Hint},
        {{"--scp", "missing.scp"}, 1, "", "talven: missing.scp: No such file or directory\n"},
        {{"--scp", "/dev/zero"}, 1, "", "talven: /dev/zero: not a regular file\n"},
        {{"--no-scp", "--scp", "missing.scp"}, 1, "", "talven: missing.scp: No such file or directory\n"},
        // The last of the two counts: no file is read.
        {{"--scp", "missing.scp", "--no-scp"}, 1, "", "talven: standard input and output must be a terminal\n"},
        {{"--export"}, 2, "", "talven: option --export needs an argument\n" + Hint},
        {{"--export", "missing.all"}, 1, "", "talven: cannot open missing.all: No such file or directory\n"},
        {{}, 1, "", "talven: standard input and output must be a terminal\n"},
    };
    for (const Case& c : cases) {
        const Answer a = RunTalven(dir_, c.arguments);
        // Labels a failure with the first argument; a row without arguments has no element 0 to
        // read.
        const std::string line = c.arguments.empty() ? "(none)" : c.arguments[0];
        EXPECT_EQ(a.code, c.code) << line;
        // substr cuts at the end of a shorter text, so too little output fails the comparison
        // instead of throwing. An empty outStart would match any output here, which is why it gets
        // a check of its own below.
        EXPECT_EQ(a.out.substr(0, c.outStart.size()), c.outStart) << line;
        if (c.outStart.empty()) {
            EXPECT_EQ(a.out, "") << line;
        }
        EXPECT_EQ(a.err, c.err) << line;
    }
    // A default-made directory_iterator is the end iterator, so equality means that the folder is
    // empty after all the cases.
    EXPECT_EQ(fs::directory_iterator(dir_), fs::directory_iterator()) << "a file was left in the folder";
}

TEST_F(UnixProgramTest, HelpListsTheOptionsAndTheFiles) {
    const Answer a = RunTalven(dir_, {"--help"});
    for (const char* text :
         {"--config FILE", "--help", "--version", "CALL.all", "Talven.ini", "Talven.lst", "talven/talven.conf"})
        EXPECT_NE(a.out.find(text), std::string::npos) << text;
}

// A bad settings file stops the start, naming the file, the line and the reason.
TEST_F(UnixProgramTest, SettingsFileErrorsNameFileLineAndReason) {
    struct Case {
        std::string text;
        // Starts with the line number, as in ":3: ...", or with ": " alone where the fault lies in
        // no single line, as with a keyer set to rig while no radio is set.
        std::string error;  // after "talven: FILE"
    };
    const Case cases[] = {
        {"# only a comment\n\n[radio]\nhost = localhost\n", ":3: unknown section [radio]"},
        {"[rig]\nhost = localhost\n", ":2: unknown key host in [rig]"},
        {"[rig]\naddress = nowhere\n", ":2: bad value for address: no \":port\""},
        {"[keyer]\naddress = 127.0.0.1:6789\nwpm = 70\n", ":3: bad value for wpm: the speed must be 10 to 50 wpm"},
        {"[keyer]\ncut = 0\n", ":2: bad value for cut: \"0\" is not a digit and its letter, like 0T"},
        {"[keyer]\naddress = rig\n", ": the radio's keyer needs a radio"},
        {"[messages]\nf1 = CQ {FOO}\n", ":2: bad value for f1: unknown macro {FOO}"},
        {"[messages]\nf1 = CQ \xC3\xBC\n", ":2: bad value for f1: the keyer cannot send \"\xC3\xBC\""},
        {"[messages]\nf1 = " + std::string(257, 'E') + "\n",
         ":2: bad value for f1: the keyer takes at most 256 characters at once; sent, this may come to 257"},
        {"[rig]\naddress = 127.0.0.1:4532#rigctld\n",
         ":2: a \"#\" in the value of address; a comment after a value starts with a blank"},
        {"[rig]\naddress = 127.0.0.1:4532  # rigctld\n[radio]\n", ":3: unknown section [radio]"},
        {"[cabrillo]\npower = MEDIUM\n",
         ":2: bad value for power: \"MEDIUM\" is no CATEGORY-POWER value; it takes one of HIGH, LOW, QRP"},
        {"port = 4532\n", ":1: key port before any [section]"},
        {"[keyer\n", ":1: a section header without its closing ]"},
        {"# fine\njust words\n", ":2: neither [section], key = value nor # comment"},
        {"# caf\xC3\n", ":1: not UTF-8 text"},
        {"# \x1b[2J\n", ":1: a control character"},
    };
    // One file for all the cases; WriteFile truncates it, so nothing of a longer earlier text
    // remains.
    const fs::path file = dir_ / "station.conf";
    for (const Case& c : cases) {
        WriteFile(file, c.text);
        const Answer a = RunTalven(dir_, {"--config", file.string()});
        EXPECT_EQ(a.code, 1) << c.error;
        EXPECT_EQ(a.err, "talven: " + file.string() + c.error + "\n");
    }
    // The default place is read the same way, XDG_CONFIG_HOME unset.
    const fs::path defaultFile = dir_ / ".config/talven/talven.conf";
    WriteFile(defaultFile, "[radio]\n");
    const Answer a = RunTalven(dir_, {});
    EXPECT_EQ(a.code, 1);
    EXPECT_EQ(a.err, "talven: " + defaultFile.string() + ":1: unknown section [radio]\n");
}

// A settings file or a log to export that is not a regular file of a sensible size is
// refused at once, naming it and why, and nothing is written.
TEST_F(UnixProgramTest, SettingsAndExportRefuseWhatIsNoFileAtOnce) {
    // Nothing ever writes to this FIFO, so a program that opened it for plain reading would wait
    // until RunTalven ends it and reports -1.
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path folder = dir_ / "folder";
    fs::create_directories(folder);
    // Sparse: as large as they say, without the disk.
    const fs::path bigSettings = dir_ / "big.conf", bigLog = dir_ / "big.all";
    WriteFile(bigSettings, "# settings\n");
    // One byte over each limit: 1048577 bytes here, 67108865 for the log below.
    fs::resize_file(bigSettings, (std::uintmax_t{1} << 20) + 1);
    WriteFile(bigLog, "Contest: TALVEN CONTEST\r\n");
    fs::resize_file(bigLog, (std::uintmax_t{64} << 20) + 1);
    struct Case {
        std::string path;
        std::string settingsReason, exportReason;
    };
    // The big settings file is well below the 64 MB allowed for a log, so as an export it gets
    // past the size and is refused for its first line. The big log opens with the right first line
    // and is refused for its size.
    const Case cases[] = {
        {"/dev/zero", "not a regular file", "is not a regular file"},
        {"/dev/urandom", "not a regular file", "is not a regular file"},
        {fifo.string(), "not a regular file", "is not a regular file"},
        {folder.string(), "not a regular file", "is not a regular file"},
        {bigSettings.string(), "larger than 1 MB",
         "is not a log: it does not open with a log's header "
         "(\"Contest: TALVEN CONTEST\", then the station)"},
        {bigLog.string(), "larger than 1 MB", "is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        const Answer settings = RunTalven(dir_, {"--config", c.path});
        EXPECT_EQ(settings.code, 1) << c.path;
        EXPECT_EQ(settings.err, "talven: " + c.path + ": " + c.settingsReason + "\n");
        const Answer exported = RunTalven(dir_, {"--export", c.path});
        EXPECT_EQ(exported.code, 1) << c.path;
        // The export message runs on as a sentence after the path, where the settings message puts
        // a colon.
        EXPECT_EQ(exported.err, "talven: " + c.path + " " + c.exportReason + "\n");
        EXPECT_EQ(exported.out, "") << c.path;
    }
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"big.all", "big.conf", "fifo", "folder"}));
}

// With no settings file at all, talven starts as it always has.
TEST_F(UnixProgramTest, NoSettingsFileStartsAsBefore) {
    PtySession s(HomeOptions());
    PassMemoryPrompt(s);
}

TEST_F(UnixProgramTest, ASecondCopyInTheFolderRefusesAndTouchesNothing) {
    const fs::path folder = dir_ / "contest";
    fs::create_directories(folder);
    PtyOptions options = HomeOptions();
    options.workDir = folder.string();
    PtySession first(options);
    // An ASSERT that fails inside this helper leaves only the helper, not the test; the steps
    // below would still run and fail in turn.
    PassMemoryPrompt(first);
    first.Send("Q1ABC\r");
    ASSERT_TRUE(first.WaitForText(38, 10, "Q1ABC log is not found. OK?"));
    first.Send(" ");
    ASSERT_TRUE(first.WaitForText(32, 8, "SENT  NR:"));
    std::ifstream in(folder / "Q1ABC.all", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A log that could not be opened would also read as empty, and the comparison below would then
    // hold without proving anything.
    ASSERT_FALSE(before.empty());

    // Run from the parent folder with the contest folder as argument, so RunTalven's own output
    // files stay out of the folder under test. The refusal has to come before the terminal check,
    // or the error would be the one about standard input and output.
    const Answer second = RunTalven(dir_, {folder.string()});
    EXPECT_EQ(second.code, 1);
    EXPECT_EQ(second.err, "talven is already running in this folder (process " + std::to_string(first.Pid()) + ")\n");
    std::ifstream after(folder / "Q1ABC.all", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), before);
    EXPECT_FALSE(fs::exists(folder / "Q1ABC.bak"));
    first.Signal(SIGTERM);
    EXPECT_TRUE(first.WaitForExit());
}

// The exports of a log whose folder a running copy holds would share the temporary names
// of the copy's own at its quit: refused, every file as it was; once it has ended, made.
TEST_F(UnixProgramTest, AnExportBesideARunningCopyIsRefusedAndTouchesNothing) {
    const fs::path folder = dir_ / "contest";
    fs::create_directories(folder);
    PtyOptions options = HomeOptions();
    options.workDir = folder.string();
    PtySession running(options);
    StartContest(running, false);
    // This call is looked for again in the export at the end of the test.
    running.Send("Q2XYZ\t12\r");
    ASSERT_TRUE(running.WaitForText(21, 20, "Q2XYZ")) << running.Text(1, 20, 80);
    // Stands at the very path the export writes to, so a refused run that had begun its work would
    // show. The export that succeeds later replaces it.
    const std::string handMade = "typed by hand\r\n";
    WriteFile(folder / "Q1ABC.cbr", handMade);
    const std::string log = ReadFile(folder / "Q1ABC.all");
    // Lists the folder anew at each call; the first list is taken after the hand-made file is in
    // place.
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };
    const std::vector<std::string> before = names();

    // The path is relative to dir_, where RunTalven starts the program, while the running copy
    // works in contest: it is the log's folder that decides, not the one the export is started
    // from.
    const Answer refused = RunTalven(dir_, {"--export", "contest/Q1ABC.all"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              "talven is running in this folder (process " + std::to_string(running.Pid()) + "); quit it first\n");
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(names(), before);
    EXPECT_EQ(ReadFile(folder / "Q1ABC.cbr"), handMade);
    EXPECT_EQ(ReadFile(folder / "Q1ABC.all"), log);

    running.Signal(SIGTERM);
    // The same command is given again next and would be refused while the copy still ran.
    ASSERT_TRUE(running.WaitForExit());
    const Answer made = RunTalven(dir_, {"--export", "contest/Q1ABC.all"});
    EXPECT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.out, "contest/Q1ABC.cbr\ncontest/Q1ABC.adi\n");
    EXPECT_NE(ReadFile(folder / "Q1ABC.cbr").find("Q2XYZ"), std::string::npos);
}

TEST_F(UnixProgramTest, ACopyKilledOutrightNeverBlocksTheNextStart) {
    {
        PtySession killed(HomeOptions());
        PassMemoryPrompt(killed);
        // SIGKILL gives the program no chance to tidy up, so whatever it keeps to mark the folder
        // as taken is left as it was at that moment.
        killed.Signal(SIGKILL);
        ASSERT_TRUE(killed.WaitForExit());
    }
    // The same folder as before; reaching the prompt shows that the dead copy is not taken for a
    // running one.
    PtySession next(HomeOptions());
    PassMemoryPrompt(next);
}

}  // namespace
}  // namespace talven
