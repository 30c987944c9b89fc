// The sweep's sessions, traced runs and judgements.
#include "sweep/sweep_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "logfile/frequency_file.h"
#include "model/bands.h"
#include "model/formats.h"

namespace talven::sweep {
namespace {

using pty::PtyOptions;
using pty::PtySession;

// Each awaited screen gets this budget anew, so a session of several steps can run for many times
// eight seconds before it is given up.
constexpr int StepTimeoutMs = 8000;
constexpr int AnsiBlue = 4;

// The files the program keeps in its folder, and the temporary files it writes beside them.
const char* const FolderFiles[] = {"Q1ABC.all",     "Q1ABC.all.tmp", "Q1ABC.bak",      "Q1ABC.sum",     "Q1ABC.sum.tmp",
                                   "Q1ABC.cbr",     "Q1ABC.cbr.tmp", "Q1ABC.adi",      "Q1ABC.adi.tmp", "Q1ABC.frq",
                                   "Q1ABC.frq.tmp", "Talven.ini",    "Talven.ini.tmp", "Talven.lst"};
constexpr const char* FrequencyName = "Q1ABC.frq";

// Goes straight after "trace=" in one argument, so the names stay joined by commas without spaces.
// FileCallsOf sees only calls named here.
const char* const TracedCalls =
    "openat,read,write,fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat,ftruncate,close";

// The resize cuts as well as pads: "7" at width 3 becomes "7" and two spaces, but a text longer
// than the width loses its end.
std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// Only spaces at the end go, which undoes Padded; spaces in front stay.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The first 60 columns of a log line, as the program builds it.
std::string Form(const std::string& date, const std::string& band, const std::string& mode, const std::string& time,
                 const std::string& call, const std::string& sent, const std::string& received) {
    // The widths add up to 60 only with an 11-character date, a two-character mode, a
    // five-character time and four-digit numbers. The call then starts at offset 29, where other
    // functions cut it out with substr(29, 9).
    return date + "  " + Padded(band, 3) + "  " + mode + "  " + time + "  " + Padded(call, 9) + "   " + sent + "     " +
           received + "      ";
}

// Larger numbers lose their leading digits: QSO 299 of MakeLog sends 299 * 37 + 11 = 11074, which
// becomes "1074".
std::string FourDigits(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%04d", n % 10000);
    return buffer;
}

// Rows and columns count from 1. The text goes into the run's result and into the message of a
// traced run that failed.
std::string Screen(const PtySession& s) {
    std::string rows;
    for (int y = 1; y <= 25; ++y) rows += s.Text(1, y, 80) + "\n";
    return rows;
}

bool Ended(PtySession& s) { return s.Status().has_value(); }

// The last-QSO list shows the newest QSO on row 20: band 8-10, time 12-16, call 21-29,
// number sent 32-35, number received 40-43.
std::string FormOnRow20(const PtySession& s) {
    // The time is read from the screen because the clock runs on, but the date is taken to be
    // ContestDate. The form therefore fits the log only when the program's clock stands on that
    // day.
    return Form(ContestDate, s.Text(8, 20, 3), "CW", s.Text(12, 20, 5), Trimmed(s.Text(21, 20, 9)), s.Text(32, 20, 4),
                s.Text(40, 20, 4));
}

}  // namespace

// Takes the program from its first prompt to the log window and gives false at the first screen
// that does not come. Each key waits for the screen it answers, so none is typed into the wrong
// field.
bool StartUp(PtySession& s) {
    if (!s.WaitForText(26, 12, " OK ?", StepTimeoutMs)) return false;
    s.Send(" ");
    if (!s.WaitForText(32, 7, "OWN CALL:", StepTimeoutMs)) return false;
    // The field is filled from the configuration a quit wrote.
    if (Trimmed(s.Text(42, 7, 9)) != OwnCall) s.Send(OwnCall);
    // Enter must not go out before the whole call stands in the field. If the call was already
    // filled in, nothing was typed and this wait is met by what is there.
    if (!s.WaitForText(42, 7, OwnCall, StepTimeoutMs)) return false;
    s.Send("\r");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(StepTimeoutMs);
    // Either the message about a missing log or the sent number field may come next, so the loop
    // looks for both under one deadline. After the message is answered, the field is on the screen
    // and the same pass leaves the loop.
    for (;;) {
        s.Pump(20);
        if (Ended(s) || std::chrono::steady_clock::now() > end) return false;
        if (s.Text(38, 10, 22) == "Q1ABC log is not found") {
            s.Send(" ");
            if (!s.WaitForText(32, 8, "SENT  NR:", StepTimeoutMs)) return false;
        }
        if (s.Text(32, 8, 9) == "SENT  NR:") break;
    }
    s.Send("\r");
    return s.WaitForText(4, 13, "Q1ABC log:", StepTimeoutMs);
}

// Types one QSO and waits until the list shows it; its form is then required.
bool LogOneQso(PtySession& s, Expectations& expect, const std::string& call, const std::string& received) {
    // Entered as optional before the first key: if the run is stopped halfway, the QSO may or may
    // not be in the log. Its time is not known yet, so it can be recognised only by its call.
    expect.qsos.push_back(QsoExpectation{{}, call, true});
    s.Send(call);
    s.Send(" ");
    s.Send(received);
    s.Send("\r");
    // The call is padded to all nine columns so that a longer call with the same beginning does
    // not pass. The call must also differ from the newest one in the list, or the wait would end
    // before the QSO is logged.
    if (!s.WaitForText(21, 20, Padded(call, 9), StepTimeoutMs)) return false;
    // Emptying the call makes Matches switch from the call alone to the full form, and the QSO is
    // required from here on.
    expect.qsos.back() = QsoExpectation{{FormOnRow20(s)}, "", false};
    return true;
}

namespace {

// Searches from the end and skips optional entries; null means that no QSO is required. The
// pointer leads into the vector, so it is good only until an entry is added or removed.
QsoExpectation* Newest(Expectations& expect) {
    for (auto it = expect.qsos.rbegin(); it != expect.qsos.rend(); ++it)
        if (!it->optional) return &*it;
    return nullptr;
}

bool DeleteLast(PtySession& s, Expectations& expect) {
    QsoExpectation* last = Newest(expect);
    // The QSO before the last moves up to row 20 when the last is gone, so its call shows that the
    // deletion is done. With the 40 QSOs of MakeLog that is "R8DAQ" padded to nine. At least two
    // entries must be there.
    const std::string before = expect.qsos[expect.qsos.size() - 2].forms.front().substr(29, 9);
    // Must come before the keys: from the moment they are sent, a log with the QSO and a log
    // without it are both right.
    last->optional = true;
    s.Send("\x1by");
    if (!s.WaitForText(21, 20, before, StepTimeoutMs)) return false;
    // Once the list shows the deletion, the QSO must not come back. Without its entry, Judge
    // reports its line as one that was never logged.
    expect.qsos.erase(expect.qsos.begin() + (last - expect.qsos.data()));
    return true;
}

constexpr const char* EditedCall = "T7EDIT";

bool EditLastCall(PtySession& s, Expectations& expect) {
    QsoExpectation* last = Newest(expect);
    const std::string old = last->forms.front();
    const std::string changed = old.substr(0, 29) + Padded(EditedCall, 9) + old.substr(38);
    // Both forms are accepted while the edit is under way, since the run may be stopped before or
    // after the log is rewritten. Only the nine call columns differ between them.
    last->forms = {old, changed};
    // The literal is split because "e" is a hexadecimal digit: written together, it would become
    // part of the \x escape. The "y" and "x" of the other commands are not, so those need no
    // split.
    s.Send(
        "\x1b"
        "e");
    if (!s.WaitForText(4, 15, " LOG EDITION:", StepTimeoutMs)) return false;
    // The call stands in columns 14-21 of the edit line; the old one has five characters.
    s.Send("\x1b[H");
    // Home puts the cursor on column 1, so 13 steps to the right reach column 14.
    for (int i = 0; i < 13; ++i) s.Send("\x1b[C");
    // Five deletions suit the calls this is used on, "R9DAQ" from MakeLog and "T5RAD" from
    // LogOneQso. A longer call would leave its end behind the new one.
    for (int i = 0; i < 5; ++i) s.Send("\x1b[3~");
    s.Send(EditedCall);
    s.Send("\r");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(StepTimeoutMs);
    // The edit line must be gone, the new call must be in the list and its cell must be blue, all
    // at once, before the old form stops being accepted.
    while (!(s.Text(4, 15, 13) != " LOG EDITION:" && s.Text(21, 20, 6) == EditedCall &&
             s.CellAt(21, 20).bgIndex == AnsiBlue)) {
        if (Ended(s) || std::chrono::steady_clock::now() > end) return false;
        s.Pump(20);
    }
    last->forms = {changed};
    return true;
}

// The expectations stay as they are, because a quit must keep every QSO. An end by a signal or
// with a code other than 0 does not count as a completed quit.
bool Quit(PtySession& s) {
    s.Send("\x1bx");
    if (!s.WaitForText(10, 22, "   Do you really want to quit?", StepTimeoutMs)) return false;
    s.Send("y");
    return s.WaitForExit(StepTimeoutMs) && s.Status()->exited && s.Status()->code == 0;
}

// A failing step stops the session at once and leaves the expectations as they stood at that step,
// so the log can still be judged by them.
bool Drive(Session session, PtySession& s, Expectations& expect) {
    if (!StartUp(s)) return false;
    switch (session) {
        case Session::FirstStart: return LogOneQso(s, expect, "T5FIRST", "1234");
        case Session::LongLogStart:
            return LogOneQso(s, expect, "T5AAA", "0517") && LogOneQso(s, expect, "T5BBB", "2203") &&
                   LogOneQso(s, expect, "T5CCC", "9911");
        case Session::DeleteLast: return DeleteLast(s, expect);
        case Session::EditCall: return EditLastCall(s, expect);
        case Session::Quit: return Quit(s);
        case Session::RadioEditCall:
            // The radio does not answer: the new QSO, then edited, goes without a frequency.
            return LogOneQso(s, expect, "T5RAD", "0911") && EditLastCall(s, expect);
    }
    return false;
}

// Ctrl+C ends a run that is still going without touching a file, and lets a tracer in
// front of the program finish its trace.
void EndRun(PtySession& s) {
    if (!Ended(s)) s.Send("\x03");
    // The kill is only for a run that outlasts Ctrl+C, as it would also cut off a tracer's output.
    // The wait after it lets the end be registered before the caller reads the status.
    if (!s.WaitForExit(StepTimeoutMs)) s.Signal(SIGKILL);
    s.WaitForExit(StepTimeoutMs);
}

}  // namespace

PtyOptions Options(const RunFolder& folder, const std::vector<std::string>& prefix, bool fakeClock) {
    PtyOptions o;
    o.workDir = folder.path().string();
    o.commandPrefix = prefix;
    if (!folder.SettingsHome().empty()) o.env.emplace_back("XDG_CONFIG_HOME", folder.SettingsHome());
    if (!fakeClock) return o;
    EXPECT_TRUE(fs::exists(TALVEN_LIBFAKETIME)) << "libfaketime is not installed: no " TALVEN_LIBFAKETIME;
    // A clock that starts at a known moment and runs, so that a QSO's date is known.
    o.env = {{"LD_PRELOAD", TALVEN_LIBFAKETIME}, {"FAKETIME", "@2024-03-02 10:15:00"}, {"FAKETIME_DONT_RESET", "1"}};
    return o;
}

namespace {

// A scratch file name for a trace.
std::string TraceFileName() {
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // traces within one process apart. Only the name is made here, not the file.
    static int counter = 0;
    return (fs::temp_directory_path() /
            ("talven-sweep-trace-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
        .string();
}

// A file that cannot be opened gives an empty list, not an error.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The call's name in a line of strace output with -f: "PID name(args) = result".
std::string CallName(const std::string& line) {
    // Skips the process id and the spaces that align it: "4711  openat(AT_FDCWD, ...) = 3" gives
    // "openat".
    std::size_t start = line.find(' ');
    if (start == std::string::npos) return {};
    start = line.find_first_not_of(' ', start);
    if (start == std::string::npos) return {};
    const std::size_t paren = line.find('(', start);
    if (paren == std::string::npos) return {};
    const std::string name = line.substr(start, paren - start);
    // A call that strace splits in two has a second line beginning with "<... read resumed>". The
    // characters of that beginning are refused here, so the call counts once, by its first line.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return {};
    return name;
}

// Runs a session under a tracer to its end and gives the trace's lines.
std::vector<std::string> TracedLines(Session session, const std::vector<std::string>& tracer,
                                     const std::string& traceFile) {
    // The trace file must be the one the tracer's arguments name. It lies outside this folder, so
    // it does not vanish with it and is removed by hand below.
    RunFolder folder;
    Expectations expect;
    PrepareFolder(session, folder, expect);
    std::vector<std::string> prefix = tracer;
    RunResult run = RunSession(session, folder, prefix, expect);
    if (!run.completed)
        throw std::runtime_error(std::string("the traced run of ") + SessionName(session) + " did not complete:\n" +
                                 run.screen);
    std::vector<std::string> lines = ReadLines(traceFile);
    fs::remove(traceFile);
    return lines;
}

}  // namespace

const char* SessionName(Session session) {
    switch (session) {
        case Session::FirstStart: return "first start";
        case Session::LongLogStart: return "300-QSO start and three QSOs";
        case Session::DeleteLast: return "delete last";
        case Session::EditCall: return "edit a call";
        case Session::Quit: return "quit";
        case Session::RadioEditCall: return "a radio's QSO and an edited call";
    }
    return "";
}

// The program gets a subfolder so that Leftovers can also notice files written beside it. Members
// are initialised in the order of their declaration, so holder_ must be declared before parent_,
// and parent_ before dir_.
RunFolder::RunFolder() : parent_(holder_.path()), dir_(parent_ / "contest") { fs::create_directory(dir_); }

void RunFolder::ConfigureRadio() const {
    // PrepareFolder has the folder only as a const reference, so this method is const and the
    // members it sets must be mutable.
    settings_.emplace("talven-sweep-settings");
    settingsHome_ = settings_->path();
    fs::create_directories(fs::path(settingsHome_) / "talven");
    // Port 9 of the loopback has nobody: the connection is refused, and tried again.
    std::ofstream(fs::path(settingsHome_) / "talven" / "talven.conf") << "[rig]\naddress = 127.0.0.1:9\n";
}

// Binary mode keeps each "\r\n" as it is on disk. A missing file reads as an empty string, just
// like an empty one.
std::string RunFolder::Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file. The stream is a temporary that closes at the end of the statement, so
// the bytes are handed over before a program is started on the folder.
void RunFolder::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
}

std::vector<std::string> RunFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    // The directory iterator promises no order, so sorting makes the result the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

// The same form goes into the log and into the expectations, so the two cannot drift apart.
std::string MakeLog(int count, Expectations& expect) {
    static const char* const Bands[] = {"1.8", "3.5", "7  ", "14 ", "21 ", "28 "};
    std::string log = "Contest: TALVEN CONTEST\r\nStation: Q1ABC\r\nLOG for ALL BANDs\r\n" + std::string(68, '_') +
                      "\r\n\r\nDATE         BAND MODE UT    STN        SENT     RCVD     QSO  MULT\r\n" +
                      std::string(58, ' ') + "pts\r\n" + std::string(68, '_') + "\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        // The digit changes fastest, then the first letter, then the second: 0 gives "R0AAQ", 10
        // gives "R0BAQ" and 299 gives "R9DBQ". Calls repeat only after 10 * 26 * 26 = 6760 QSOs,
        // and JudgeFrequencies needs them distinct.
        const std::string call =
            std::string("R") + char('0' + i % 10) + char('A' + (i / 10) % 26) + char('A' + (i / 260) % 26) + "Q";
        char time[8];
        // Two QSOs share each minute, and the times start again after 240: QSO 299 has 08:29, as
        // QSO 59 has. The calls still tell such lines apart.
        std::snprintf(time, sizeof time, "%02d:%02d", 8 + i / 120 % 2, i / 2 % 60);
        const std::string form =
            Form(ContestDate, Bands[i % 6], "CW", time, call, FourDigits(i * 37 + 11), FourDigits(i * 53 + 7));
        expect.qsos.push_back(QsoExpectation{{form}, "", false});
        // The "1" is the 61st character; Matches wants exactly that length.
        log += form + "1\r\n";
    }
    return log;
}

void PrepareFolder(Session session, const RunFolder& folder, Expectations& expect) {
    // A station list as an editor or a file of another character set leaves it: a
    // byte-order mark, control characters, C1 in both forms, a letter of UTF-8; read at
    // the start and at every rewrite, it must change nothing of what the log keeps.
    const std::string spoiltList =
        "\xEF\xBB\xBFT5LIST\r\n\x1b[2JT5\r\nT5\x7f\bA\r\nT5\x9b"
        "B\r\n"
        "T5\xc2\x9b"
        "C\r\nT5\xc3\x9c"
        "D\r\nR0AAQ\r\n";
    switch (session) {
        case Session::FirstStart: return;
        case Session::LongLogStart: folder.Write(LogName, MakeLog(300, expect)); return;
        case Session::DeleteLast:
        case Session::EditCall:
        case Session::Quit:
            // Forty QSOs leave DeleteLast the neighbour it needs and give the edit a QSO to
            // change.
            folder.Write(LogName, MakeLog(40, expect));
            folder.Write("Talven.lst", spoiltList);
            return;
        case Session::RadioEditCall: {
            const std::string log = MakeLog(40, expect);
            std::string frequencies;
            // The id is raised before its first use, so the first QSO gets 0x5001 and lies 100 Hz
            // above its band's lower edge, and the fortieth 4000 Hz above its own. No two QSOs of
            // a band share a frequency, so a mix-up between them shows.
            std::uint64_t id = 0x5000;
            for (std::string_view line : SplitLines(log)) {
                if (!IsQsoLine(line)) continue;
                // Each on its own QSO's band, where the radio would have been.
                const long long hz =
                    talven::Bands[ReadLogLine(line).band].lowKhz * 1000LL + 100 * static_cast<long long>(++id - 0x5000);
                // Uses the id that the statement above has just raised, so the two must stay in
                // this order.
                frequencies += FrequencyLine(QsoKeyOf(line), QsoTag{id, hz, "CW"}) + "\r\n";
                expect.frequencies[Trimmed(std::string(line.substr(29, 9)))] = hz;
            }
            folder.Write(LogName, log);
            folder.Write(FrequencyName, frequencies);
            folder.ConfigureRadio();
            return;
        }
    }
}

// Gives the first QSO whose frequency is wrong, or an empty string if all agree. QSOs missing from
// the log are not noticed here; that is for Judge.
std::string JudgeFrequencies(const std::string& log, const std::string& frequencies, const Expectations& expect) {
    FrequencyBook book(frequencies);
    for (std::string_view line : SplitLines(log)) {
        if (!IsQsoLine(line)) continue;
        const std::string call = Trimmed(std::string(line.substr(29, 9)));
        const long long hz = book.Take(QsoKeyOf(line), ReadLogLine(line).band).value_or(QsoTag{}).hz;
        const auto own = expect.frequencies.find(call);
        // Calls that PrepareFolder did not record, such as "T5RAD" or the "T7EDIT" it is changed
        // to, are expected to have 0.
        const long long expected = own == expect.frequencies.end() ? 0 : own->second;
        // A QSO the run did not touch keeps its frequency whatever moment it was stopped
        // at; one it logged has none, the radio being silent.
        if (hz != expected)
            return call + " has " + std::to_string(hz) + " Hz beside it, not " + std::to_string(expected);
    }
    return "";
}

std::vector<std::string> StraceOnFiles(const fs::path& dir, const std::string& traceFile, const std::string& inject,
                                       bool onFilesOnly) {
    // The list is meant to stand in front of the program's command. The trace goes to a file, as
    // strace would otherwise write among the program's own screen output.
    std::vector<std::string> args = {"strace", "-f", "-qq", "-o", traceFile, "-e", std::string("trace=") + TracedCalls};
    if (onFilesOnly) {
        args.insert(args.end(), {"-P", dir.string()});
        // strace's -P selects calls by path, so each temporary name has to be given as well,
        // whether or not the file exists yet.
        for (const char* name : FolderFiles) args.insert(args.end(), {"-P", (dir / name).string()});
    }
    // The text is strace's own syntax, for example "write:error=ENOSPC:when=3" to make the third
    // write fail.
    if (!inject.empty()) args.insert(args.end(), {"-e", "inject=" + inject});
    return args;
}

RunResult RunSession(Session session, const RunFolder& folder, const std::vector<std::string>& prefix,
                     Expectations& expect, bool fakeClock) {
    PtySession s(Options(folder, prefix, fakeClock));
    RunResult result;
    // Drive updates the expectations as it goes, so they fit the log even when it gives false.
    result.completed = Drive(session, s, expect);
    // Taken before EndRun, so that it shows where the session stood and not what Ctrl+C made of
    // the screen. Status and output are read afterwards, to include the end.
    result.screen = Screen(s);
    EndRun(s);
    result.status = s.Status();
    result.output = s.Output();
    return result;
}

RunResult StartOnly(const RunFolder& folder, const std::vector<std::string>& prefix, bool fakeClock) {
    return StartOnly(Options(folder, prefix, fakeClock));
}

// Completed means that the log window was reached. No QSO is typed, so this suits starting again
// on a folder that an earlier run left.
RunResult StartOnly(const PtyOptions& options) {
    PtySession s(options);
    RunResult result;
    result.completed = StartUp(s);
    result.screen = Screen(s);
    EndRun(s);
    result.status = s.Status();
    result.output = s.Output();
    return result;
}

std::vector<FaultPoint> FileCallsOf(Session session) {
    const std::string traceFile = TraceFileName();
    std::vector<FaultPoint> points;
    std::map<std::string, int> seen;
    RunFolder folder;
    Expectations expect;
    PrepareFolder(session, folder, expect);
    RunResult run = RunSession(session, folder, StraceOnFiles(folder.path(), traceFile, ""), expect);
    // A run that broke off would give too short a list, and the points after the break would go
    // untested without notice.
    if (!run.completed)
        throw std::runtime_error(std::string("the traced run of ") + SessionName(session) + " did not complete:\n" +
                                 run.screen);
    for (const std::string& line : ReadLines(traceFile)) {
        const std::string name = CallName(line);
        // Counts each name on its own, from 1: write, fsync, write becomes write 1, fsync 1, write
        // 2. That is how strace's "when=" counts too.
        if (!name.empty()) points.push_back(FaultPoint{name, ++seen[name], true});
    }
    fs::remove(traceFile);
    return points;
}

int AllWritesOf(Session session) {
    const std::string traceFile = TraceFileName();
    int writes = 0;
    // Without -P this takes in writes to every descriptor, the terminal included, and not only
    // those to the folder's files.
    for (const std::string& line :
         TracedLines(session, {"strace", "-f", "-qq", "-o", traceFile, "-e", "trace=write"}, traceFile))
        writes += CallName(line) == "write";
    return writes;
}

std::vector<std::string> WritesOutsideFolder(Session session) {
    const std::string traceFile = TraceFileName();
    RunFolder folder;
    Expectations expect;
    PrepareFolder(session, folder, expect);
    RunResult run =
        RunSession(session, folder, {"strace", "-f", "-qq", "-y", "-o", traceFile, "-e", "trace=%file,%desc"}, expect,
                   false);  // the clock faker keeps files of its own
    if (!run.completed) throw std::runtime_error("the traced run did not complete:\n" + run.screen);
    // The -y option prints a descriptor's resolved path, so the folder's path must be resolved too
    // before the two are compared.
    const std::string inside = fs::canonical(folder.path()).string();
    static const std::set<std::string> Changing = {
        "rename", "renameat", "renameat2", "unlink",    "unlinkat", "mkdir",    "mkdirat", "rmdir",
        "link",   "linkat",   "symlink",   "symlinkat", "chmod",    "fchmodat", "chown",   "fchownat",
        "lchown", "truncate", "utimensat", "utimes",    "mknod",    "mknodat",  "creat"};
    static const std::set<std::string> Allowed = {"/dev/tty", "/dev/null"};
    std::vector<std::string> outside;
    for (const std::string& line : ReadLines(traceFile)) {
        const std::string name = CallName(line);
        const bool opensForWriting =
            (name == "openat" || name == "open") &&
            (line.find("O_WRONLY") != std::string::npos || line.find("O_RDWR") != std::string::npos ||
             line.find("O_CREAT") != std::string::npos);
        // An open counts only if it may write or create; one with O_RDONLY alone is passed over.
        if (!opensForWriting && Changing.count(name) == 0) continue;
        if (line.find("= -1") != std::string::npos) continue;  // failed: nothing changed
        // Each path argument: a quoted name, relative to the folder (the program's current
        // folder and the descriptor it holds on it) unless absolute.
        for (std::size_t q = line.find('"'); q != std::string::npos; q = line.find('"', q + 1)) {
            const std::size_t close = line.find('"', q + 1);
            if (close == std::string::npos) break;
            const std::string path = line.substr(q + 1, close - q - 1);
            // Moves on to the closing quote, so that the loop's next search finds the next opening
            // one. Otherwise the text between two arguments would be taken for a path.
            q = close;
            if (path.empty() || path[0] != '/') continue;
            // The added slash keeps a neighbour such as "contest2" from passing as the folder
            // itself.
            if (path.rfind(inside + "/", 0) == 0 || Allowed.count(path) || path.rfind("/dev/pts/", 0) == 0) continue;
            // A line is added once for each offending path, so a rename between two outside paths
            // appears twice.
            outside.push_back(line);
        }
        // A descriptor-relative name outside the folder shows its folder as <path>.
        const std::size_t lt = line.find('<');
        // In openat(AT_FDCWD</tmp/a/contest>, "x", ...) = 3</tmp/a/contest/x> the first "<" comes
        // before the quote and names the base folder. If it comes after the quote, it belongs to
        // something else, such as the result.
        if (lt != std::string::npos && line.find('"') != std::string::npos && line.find('<') < line.find('"')) {
            const std::string base = line.substr(lt + 1, line.find('>', lt) - lt - 1);
            // The base must be the folder itself; a subfolder of it would be reported too.
            if (base != inside && base.rfind("/dev/pts/", 0) != 0) outside.push_back(line);
        }
    }
    fs::remove(traceFile);
    return outside;
}

std::vector<std::string> QsoLines(const std::string& log) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        std::string line = log.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The rules and the column titles have no colon, and "Contest: TALVEN CONTEST" is too
        // short. A QSO line cut to 56 to 60 characters still passes, so Judge can report it as
        // altered; one cut shorter is dropped, and its QSO then counts as lost.
        if (line.size() > 55 && line.find(':') != std::string::npos && line.find("SCORE") == std::string::npos)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

namespace {

// With a call set, only the call's columns are compared and the rest of the line may be anything.
// Otherwise one of the forms must fit exactly, followed by a single "1" or "-".
bool Matches(const QsoExpectation& q, const std::string& line) {
    if (!q.call.empty()) return line.size() >= 38 && line.substr(29, 9) == Padded(q.call, 9);
    for (const std::string& form : q.forms)
        if (line.size() == 61 && line.compare(0, 60, form) == 0 && (line[60] == '1' || line[60] == '-')) return true;
    return false;
}

// Without a call there must be at least one form. During an edit there are two, and the old one is
// shown.
std::string Describe(const QsoExpectation& q) { return q.call.empty() ? "\"" + q.forms.front() + "\"" : q.call; }

}  // namespace

// An empty result means that the log holds each required QSO once, each optional one at most once,
// and no other QSO line.
std::string Judge(const std::string& log, const Expectations& expect) {
    std::ostringstream problems;
    std::vector<int> hits(expect.qsos.size(), 0);
    for (const std::string& line : QsoLines(log)) {
        bool known = false;
        // Stops at the first entry that fits, so a line counts for one QSO only. A doubled line
        // hits the same entry twice and is reported below.
        for (std::size_t i = 0; i < expect.qsos.size() && !known; ++i)
            if (Matches(expect.qsos[i], line)) {
                ++hits[i];
                known = true;
            }
        if (!known) problems << "a line that was never logged or is altered: \"" << line << "\"\n";
    }
    for (std::size_t i = 0; i < expect.qsos.size(); ++i) {
        if (hits[i] > 1) problems << Describe(expect.qsos[i]) << " is there " << hits[i] << " times\n";
        if (hits[i] == 0 && !expect.qsos[i].optional) problems << Describe(expect.qsos[i]) << " is lost\n";
    }
    return problems.str();
}

// Asks only that each required QSO survives in at least one of the two files. Doubled, altered or
// unknown lines are not reported here.
std::string JudgeEitherFile(const std::string& log, const std::string& backup, const Expectations& expect) {
    std::ostringstream problems;
    const std::vector<std::string> logLines = QsoLines(log), backupLines = QsoLines(backup);
    for (const QsoExpectation& q : expect.qsos) {
        if (q.optional) continue;
        auto in = [&q](const std::vector<std::string>& lines) {
            return std::any_of(lines.begin(), lines.end(), [&q](const std::string& l) { return Matches(q, l); });
        };
        if (!in(logLines) && !in(backupLines)) problems << Describe(q) << " is in neither the log nor the backup\n";
    }
    return problems.str();
}

std::vector<std::string> Leftovers(const RunFolder& folder) {
    // The temporary names are left out on purpose: a ".tmp" file still there after a run counts as
    // a leftover.
    static const std::set<std::string> Kept = {"Q1ABC.all", "Q1ABC.bak", "Q1ABC.sum",  "Q1ABC.cbr",
                                               "Q1ABC.adi", "Q1ABC.frq", "Talven.ini", "Talven.lst"};
    std::vector<std::string> left;
    for (const std::string& name : folder.Names())
        if (Kept.count(name) == 0) left.push_back(name);
    // The parent holds nothing but the contest folder at the start, so any other entry was put
    // there since. The "../" tells it from a name inside the folder.
    for (const auto& entry : fs::directory_iterator(folder.parent()))
        if (entry.path() != folder.path()) left.push_back("../" + entry.path().filename().string());
    return left;
}

}  // namespace talven::sweep
