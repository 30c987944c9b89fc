// talven_bench: runs the real talven in a pseudo-terminal and measures its key-to-screen
// latency, its output per key against the least, its idle cost, its start-up, the rewrite
// of the log and its peak memory; prints a table of the figures against their goals.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <fstream>
#include <functional>
#include <limits.h>
#include <memory>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "console/headless_console.h"
#include "core/call_check.h"
#include "dialogue.h"
#include "fixtures.h"
#include "logfile/super_check_file.h"
#include "practice/cw_mixer.h"
#include "practice_cycle.h"
#include "session.h"
#include "station_peers.h"
#include "stats.h"
#include "support/fake_winkeyer.h"

namespace bench {
namespace {

struct Options {
    std::string binary;
    bool quick = false;
    bool truecolor = false;
    bool keep = false;
    bool trace = false;
    int typed_keys = 1000;
    int qsos = 30;
    int idle_seconds = 60;
    int startups = 20;
    int rewrites = 20;
    int keyer_keys = 200;
    int cq_rounds = 10;
    int flood_seconds = 20;
    int practice_seeds = 5;
    bool pace_only = false;  // the practice's pace alone
    int practice_seconds = 20;
    bool practice_only = false;    // the practice's sound drills alone
    bool call_check_only = false;  // typing with and without the super check file alone
};

constexpr int kStations = 2000;
constexpr int kSuperCheckCalls = 85000;  // as many as Debian's MASTER.SCP of 2023 holds
constexpr int kBackupQsos = 5000;
// Each sequence is eight bytes (ESC, [, ?, four digits and a letter), so a frame costs 16 bytes
// whatever it holds. PrintBytes takes them off to show the ratio of the drawing alone.
constexpr int kFrameMarkerBytes = 16;  // ESC[?2026h and ESC[?2026l

// One kind of key: its latencies and its bytes against the least, and the floor's
// latencies taken between its keys.
struct KeyStats {
    std::string name;
    // A row with timed false is left out of the latency table but stays in the byte table;
    // timed_only is the reverse, for drills that file answers without byte counts.
    bool timed = true;        // false for a sum over several keys
    bool timed_only = false;  // true where the bytes mean nothing
    Samples latency, bytes, floor;
    long bytes_sum = 0, least_sum = 0, frames_sum = 0, timeouts = 0, over_twice = 0;
    // Files one answer. A key without an answer adds no latency, so the percentiles hold answered
    // keys only, yet its bytes and frames still count. over_twice is strict: with a least of 5
    // bytes, 10 sent bytes pass and 11 are counted.
    void Add(const Answer& a, long frames) {
        if (a.answered) latency.Add(a.latency_ms);
        else ++timeouts;
        if (a.bytes > 2 * a.least.bytes) ++over_twice;
        bytes.Add(static_cast<double>(a.bytes));
        bytes_sum += a.bytes;
        least_sum += a.least.bytes;
        frames_sum += frames;
    }
    // Counted from bytes, which grows with each Add, and not from latency, which misses the
    // unanswered keys. A drill that loops until count() reaches its goal therefore ends even when
    // answers fail to come.
    long count() const { return static_cast<long>(bytes.size()); }
};

// The floor: the same pseudo-terminal round trip through a program that only echoes (cat),
// what the pseudo-terminal and the machine's scheduling cost by themselves. One byte is
// echoed after each key of talven, after the same quiet gap, so that both are timed on the
// same machine at the same moments and compare as a ratio whatever the load.
class Floor {
public:
    // Raw mode without echo is needed so that a byte reaches cat at once, without a line end, and
    // comes back once, from cat and not from the terminal driver. The R is printed only after stty
    // has succeeded, so seeing it in the first cell shows that the mode is set and cat is next.
    explicit Floor(const std::string& folder)
        : session_({"/bin/sh", "-c", "stty raw -echo && printf R && exec cat"}, folder, false) {
        ok_ = session_.WaitFor([](const VtScreen& s) { return s.Text(1, 1, 1) == "R"; }, 5000) >= 0;
    }
    bool ok() const { return ok_; }
    // One byte echoed, then quiet for settle_ms, as after talven's key.
    Answer Echo(int settle_ms) {
        const long before = session_.bytes_received();
        // Alternating x and backspace moves the cursor one cell right and then back, so thousands
        // of echoes stay in the same cells and never wrap or scroll. The screen may look the same
        // after an echo, which is why the answer is told by the byte count and not by a cell.
        even_ = !even_;
        return session_.Key(
            even_ ? "x" : "\b", [this, before](const VtScreen&) { return session_.bytes_received() > before; }, 1000,
            settle_ms);
    }

private:
    Session session_;
    bool ok_ = false;
    bool even_ = false;
};

// Both figures are in kB, and -1 stands for a figure that was not obtained; the goals take it as
// not measured.
struct Memory {
    std::string name;
    long hwm_kb = -1, maxrss_kb = -1;
};

// The three intervals of repeated start-ups in one kind of folder.
struct StartUpSamples {
    Samples total, load, last;
};

// A stretch without keys: what the program spent and sent.
struct IdleFigures {
    // cpu_ms doubles as the mark of a finished measurement: it stays -1 until Idle has completed
    // its stretch, and measured() must be asked before the two rates, which divide by seconds. As
    // an example, 6 ms of CPU over 60 s is 6 / 60000 * 100 = 0.01 percent of one core.
    double seconds = 0, cpu_ms = -1, wakeups = 0;
    long bytes = 0, frames = 0, least = 0;
    bool measured() const { return cpu_ms >= 0; }
    double cpu_percent() const { return cpu_ms / (seconds * 1000) * 100; }
    double wakeups_per_second() const { return wakeups / seconds; }
};

struct Report {
    std::deque<KeyStats> keys;  // a deque: the drills hold references while adding kinds
    std::vector<Memory> memory;
    StartUpSamples startup_empty, startup_full;
    IdleFigures idle;                  // no radio: the clock alone
    IdleFigures idle_radio;            // the radio polled as well
    std::string keyer_text;            // the last text that reached the keyer for F2
    std::string winkeyer_keyed;        // what the fake WinKeyer keyed in the F2 drill
    Samples cq_pause_error;            // ms: each repeated CQ after the echo, less the pause set
    std::string frozen_station_line;   // row 23 after the keys with rigctld stopped
    std::string streaming_radio_line;  // row 23 after the keys with a radio peer streaming
    std::string flooding_keyer_line;   // row 23 after the keys with a keyer peer flooding
    long long streamed_bytes = 0, flooded_datagrams = 0;
    double mixer_cpu_percent = -1;  // of one core, for each second of a loud pile-up's sound
    // A loud practice played, CQ after CQ, without its sound, through ALSA's null device and
    // to a WAV file: what the program spent and how often it woke.
    IdleFigures practice_silent, practice_null, practice_wav;
    Samples scp_load_ms;                // reading the 85,000-call file, in the bench's own process
    Samples scp_check_us;               // the call check over it for one typed character, the same
    PracticeCycleFigures practice;      // the perfect operator's hours of practice
    PracticeCycleFigures practice_cut;  // the same, his number sent with 0 as T and 9 as N
    std::vector<std::string> problems;
    bool frames_seen = false;
    bool trace = false;  // every key's figures to standard error
    std::string load_before;
    // Not owned: it points at the Floor that Run holds as a local, so it may be used only while
    // Run is going. The printing works from the samples kept in each KeyStats instead.
    Floor* floor = nullptr;  // none when cat could not be started
};

// The call field is nine cells wide, and a comparison needs the blanks after the call too, or a
// leftover character would pass unseen: "Q2AB" becomes four letters and five spaces. The call must
// not be longer than nine characters, since the count of spaces is an unsigned difference.
std::string CallFieldText(const std::string& call) { return call + std::string(9 - call.size(), ' '); }

// The predicate keeps its own padded copy of the text, so it stays valid after the caller's string
// has changed. Text counts rows and columns from 1 and includes both ends: row 21, columns 21 to
// 29, are the nine cells of the field.
Predicate CallFieldShows(std::string call) {
    return [text = CallFieldText(call)](const VtScreen& s) { return s.Text(21, 21, 29) == text; };
}

// Answers a key and files it under `stats`; gives up after repeated silence.
class Typist {
public:
    Typist(Session& session, Report& report) : session_(session), report_(report) {}
    // The frame count is read before the key is written and again after the quiet gap, so frames
    // that trail the answer are charged to the key that caused them. The floor's echo comes only
    // after that, in its own pseudo-terminal, and so adds nothing to the key's bytes or time.
    Answer Press(KeyStats& stats, const std::string& keys, const Predicate& shown, int timeout_ms = 1000,
                 int settle_ms = 10) {
        long frames = session_.screen().frame_ends();
        Answer a = session_.Key(keys, shown, timeout_ms, settle_ms);
        stats.Add(a, session_.screen().frame_ends() - frames);
        // Without a floor a default Answer stands in, which is unanswered and so files no sample.
        // The floor's sample goes into the same KeyStats as the key, which keeps the two figures
        // from the same stretch of the run.
        const Answer floor = report_.floor ? report_.floor->Echo(settle_ms) : Answer{};
        if (floor.answered) stats.floor.Add(floor.latency_ms);
        if (report_.trace)
            std::fprintf(stderr, "%-46s %9.3f ms %6ld bytes %6ld least, floor %9.3f ms%s\n", stats.name.c_str(),
                         a.latency_ms, a.bytes, a.least.bytes, floor.latency_ms, a.answered ? "" : " (no answer)");
        // One answer sets the count back to zero, so given_up() speaks of four silent keys in a
        // row and not of four scattered over a drill.
        silent_ = a.answered ? 0 : silent_ + 1;
        report_.frames_seen = report_.frames_seen || session_.frames_seen();
        return a;
    }
    // Also true as soon as the program has ended, so a crash does not cost a full timeout for each
    // remaining key. The drills ask between calls, QSOs or rewrites, not after each key.
    bool given_up() const { return silent_ >= 4 || !session_.child().Running(); }

private:
    Session& session_;
    Report& report_;
    int silent_ = 0;
};

// Finds the row of that name or appends a new one, so the tables list rows in the order of first
// use. The reference stays valid while later rows are appended, because a deque does not move its
// elements on push_back; a vector would.
KeyStats& Stats(Report& report, const std::string& name) {
    for (auto& k : report.keys)
        if (k.name == name) return k;
    report.keys.push_back(KeyStats{name, true, false, {}, {}, {}});
    return report.keys.back();
}

// Typing calls into the call field, each call's characters, then Backspace over them all
// or Esc, by turns, every key timed.
class CallTypist {
public:
    CallTypist(Session& session, Report& report, const std::string& where)
        : typist_(session, report), typed_(Stats(report, "call field: typed character, " + where)),
          backspace_(Stats(report, "call field: Backspace, " + where)),
          escape_(Stats(report, "call field: Esc (lone-Esc wait incl.), " + where)) {}
    // Types the call and takes it back; false once the call field has stopped answering.
    bool Type(const std::string& call, bool backspace) {
        std::string shown;
        for (char c : call) {
            shown += c;
            typist_.Press(typed_, std::string(1, c), CallFieldShows(shown));
        }
        if (backspace) {
            while (!shown.empty()) {
                shown.pop_back();
                typist_.Press(backspace_, "\x7f", CallFieldShows(shown));
            }
        } else {
            typist_.Press(escape_, "\x1b", CallFieldShows(""));
        }
        return !typist_.given_up();
    }
    long typed() const { return typed_.count(); }

private:
    Typist typist_;
    KeyStats& typed_;
    KeyStats& backspace_;
    KeyStats& escape_;
};

void TypeCalls(Session& session, Report& report, const Options& options, const std::vector<std::string>& calls,
               const std::string& where, const std::function<void()>& before_each_call = {}) {
    CallTypist typist(session, report, where);
    for (std::size_t i = 0; typist.typed() < options.typed_keys; ++i) {
        if (before_each_call) before_each_call();
        if (!typist.Type(calls[(i * 13) % calls.size()], i % 2 == 0)) {
            report.problems.push_back("typing (" + where +
                                      "): the call field stopped answering; the drill was cut short");
            return;
        }
    }
}

// Logs whole QSOs with a call, Space, a four-digit number and Enter. Enter has a row of its own,
// and the sum over all keys of a QSO goes into a second row that is kept for its bytes and not for
// its time.
void LogQsos(Session& session, Report& report, const Options& options, const std::vector<std::string>& calls) {
    Typist typist(session, report);
    KeyStats& enter = Stats(report, "Enter logging one QSO, no list");
    KeyStats& whole = Stats(report, "one whole QSO (call, Space, number, Enter)");
    whole.timed = false;
    // Takes the answers of the letters, the Space and the digits, which Press has to file
    // somewhere. It is local and never printed; their bytes reach the report through the sums for
    // the whole QSO.
    KeyStats scratch{"", true, false, {}, {}, {}};
    for (int q = 0; q < options.qsos; ++q) {
        const std::string& call = calls[static_cast<std::size_t>(500 + q) % calls.size()];
        long bytes = 0, least = 0, frames_before = session.screen().frame_ends();
        std::string shown;
        bool answered = true;
        // Presses one key and adds its bytes and its least to the QSO's sums. The QSO counts as
        // answered only when each of its keys was, so a single silent key turns the whole into a
        // timeout.
        auto press = [&](KeyStats& stats, const std::string& keys, const Predicate& p, int timeout_ms = 1000) {
            Answer a = typist.Press(stats, keys, p, timeout_ms);
            bytes += a.bytes, least += a.least.bytes;
            answered = answered && a.answered;
            return a;
        };
        for (char c : call) {
            shown += c;
            press(scratch, std::string(1, c), CallFieldShows(shown));
        }
        // The cursor is counted from 0 while Text counts from 1, so x 39 and y 20 are column 40 of
        // row 21, the cell where the first digit is looked for below.
        press(scratch, " ", [](const VtScreen& s) { return s.grid().cursor_x == 39 && s.grid().cursor_y == 20; });
        char number[8];
        // A zero and three digits, different from one QSO to the next: q = 0 gives 0005, q = 1
        // gives 0022, and q = 59 wraps from 1008 to 0008. Four characters and the end mark fit the
        // eight bytes.
        std::snprintf(number, sizeof number, "0%03d", (q * 17 + 5) % 1000);
        std::string digits;
        for (char c : std::string(number)) {
            digits += c;
            // The end column grows with the digits typed: for "00" it is 39 + 2 = 41, so columns
            // 40 and 41 are compared.
            press(scratch, std::string(1, c), [digits](const VtScreen& s) {
                return s.Text(21, 40, 39 + static_cast<int>(digits.size())) == digits;
            });
        }
        // Two things must hold at once: the call stands in row 20, just above the entry line, and
        // the call field in row 21 is blank again. Checking the row above alone would let the next
        // call start before the field was cleared.
        press(
            enter, "\r",
            [call](const VtScreen& s) {
                return s.Text(20, 21, 29) == CallFieldText(call) && s.Text(21, 21, 29) == CallFieldText("");
            },
            2000);
        // A made-up answer that carries the sums, so that Add can judge the QSO like a key. Its
        // latency is never set, which is harmless to the report because whole.timed is false and
        // the latency table skips the row.
        Answer total;
        total.answered = answered, total.bytes = bytes, total.least.bytes = least;
        whole.Add(total, session.screen().frame_ends() - frames_before);
        if (typist.given_up()) {
            report.problems.push_back("logging: QSOs stopped showing in the last-QSO list; the drill was cut short");
            session.child().Write("\x1b\x1b");  // leave the entry line empty whatever state it is in
            return;
        }
    }
}

// Presses Alt+Y, which a terminal sends as ESC followed by y, and times it by the log file and not
// by the screen. Each press shortens the log for good, so the log must hold at least as many QSOs
// as there are rewrites.
void Rewrite(Session& session, Report& report, const Options& options, const std::string& log) {
    Typist typist(session, report);
    KeyStats& rewrite = Stats(report, "Alt+Y, 5000 QSOs + 2000 stations");
    for (int r = 0; r < options.rewrites; ++r) {
        // Read afresh before each press, since the size to wait for is relative: a log of 315000
        // bytes has to become exactly 314937. Equality also keeps a half-written file, or one
        // emptied before it is filled, from passing as the answer.
        long before = FileSize(log);
        typist.Press(
            rewrite, "\x1by", [&log, before](const VtScreen&) { return FileSize(log) == before - 63; }, 5000, 20);
        // Two timeouts in the whole drill are enough to stop it, as each costs 5 s; the usual four
        // in a row would be a long wait here.
        if (typist.given_up() || rewrite.timeouts >= 2) {
            report.problems.push_back(
                "Alt+Y: the log was not rewritten one QSO shorter within 5 s; the drill was cut short");
            return;
        }
    }
}

// Measures one stretch without keys and fills `figures` only if the program lived through it. The
// screen is left to settle first, so that output still on its way from the last key is not charged
// to the idle time.
void Idle(Session& session, Report& report, const Options& options, IdleFigures& figures) {
    session.Quiet(100, 2000);
    Grid last = session.screen().grid();
    long least = 0;
    // The least is added up step by step, from each shown screen to the next. Comparing only the
    // first with the last would miss cells that changed several times, such as a ticking clock.
    session.on_shown = [&] {
        least += Least(last, session.screen().grid()).bytes;
        last = session.screen().grid();
    };
    talven::support::PtyDriver& child = session.child();
    // A process that sleeps is switched out and in again for each piece of work, so the growth of
    // both counters together stands for its wakeups.
    auto wakeups = [&] {
        return StatusField(child.Pid(), "voluntary_ctxt_switches") +
               StatusField(child.Pid(), "nonvoluntary_ctxt_switches");
    };
    long bytes = session.bytes_received(), frames = session.screen().frame_ends(), switches = wakeups();
    std::int64_t cpu = CpuNs(child.Pid()), start = NowNs();
    session.Listen(options.idle_seconds * 1000);
    std::int64_t cpu_end = CpuNs(child.Pid()), end = NowNs();
    // The callback refers to locals of this function, so it has to be taken off before any return,
    // the one just below included.
    session.on_shown = nullptr;
    if (!child.Running()) {
        report.problems.push_back("idle: the program ended while idle");
        return;
    }
    // From nanoseconds to seconds and to milliseconds. Setting cpu_ms is what makes measured()
    // true; after the early return above it keeps its -1.
    figures.seconds = static_cast<double>(end - start) / 1e9;
    figures.cpu_ms = static_cast<double>(cpu_end - cpu) / 1e6;
    figures.bytes = session.bytes_received() - bytes;
    figures.frames = session.screen().frame_ends() - frames;
    figures.wakeups = static_cast<double>(wakeups() - switches);
    figures.least = least;
}

// Ends a session and takes its peak memory from two sources in a fixed order: VmHWM is read from
// the live process, since it is gone once the process has ended, while maxrss is known only after
// the program has been stopped and waited for.
Memory EndSession(Session& session, const std::string& name) {
    Memory m{name};
    m.hwm_kb = StatusField(session.child().Pid(), "VmHWM");
    session.child().Stop(2000);
    m.maxrss_kb = session.child().MaxRssKb();
    return m;
}

// Answers the start-up dialogue and returns true when the main screen is reached. The times are
// handed out on failure too, so a caller must look at the result before using them. A failure is
// recorded here with the prompt it hung on and the screen, and callers need not report it again.
bool StartUp(Session& session, Report& report, const std::string& what, StartUpTimes* times = nullptr) {
    StartUpTimes t = AnswerStartUpDialogue(session, 5000);
    report.frames_seen = report.frames_seen || session.frames_seen();
    if (times) *times = t;
    if (t.ok) return true;
    report.problems.push_back(what + ": start-up stopped waiting for " + t.stuck_at + "; the screen then:\n" +
                              t.screen_dump);
    return false;
}

bool RadioFrequencyShown(const VtScreen& s) { return s.Text(23, 1, 80).find(" kHz") != std::string::npos; }

// Typing with rigctld behind the program: first answering its polls, then stopped with
// the connection still open, so that every poll goes unanswered while the keys come.
// The idle stretch between the two shows what the polls cost when nothing else happens.
void WithRadio(const Options& o, Report& report, const std::vector<std::string>& calls) {
    // The order of these locals matters: they are destroyed in reverse, so the session goes before
    // its folder, and the radio outlives both. The other drills with a peer follow the same order.
    Rigctld rigctld;
    if (!rigctld.ok()) {
        report.problems.push_back("radio: " + rigctld.problem() + "; the drills with a radio were left out");
        return;
    }
    TempFolder folder("talven-bench", o.keep);
    Session session({o.binary, "--rig", rigctld.address()}, folder.path(), o.truecolor);
    if (StartUp(session, report, "typing session with a radio")) {
        // Typing starts only once a frequency is on the station line, which proves that a poll has
        // been answered. Otherwise the polled row could be measured on a connection that is still
        // being made.
        if (session.WaitFor(RadioFrequencyShown, 5000) < 0) {
            report.problems.push_back("radio: the station line never showed the radio's frequency; it said \"" +
                                      session.screen().Text(23, 1, 80) + "\"");
        } else {
            session.Quiet(50, 1000);
            TypeCalls(session, report, o, calls, "radio polled");
            Idle(session, report, o, report.idle_radio);
            rigctld.Freeze();
            // A poll or two go out unanswered before the first key.
            session.Listen(600);
            TypeCalls(session, report, o, calls, "radio frozen");
            // Taken before the thaw, as the first answered poll could change what the line says
            // about a silent radio.
            report.frozen_station_line = session.screen().Text(23, 1, 80);
            rigctld.Thaw();
        }
    }
    // Outside the branches, so the memory is filed and the program stopped even when start-up or
    // the radio failed.
    report.memory.push_back(EndSession(session, "typing with the radio polled, then frozen"));
}

// F2 sends the number to send. The bench stands where cwdaemon would, so the time is taken
// as the datagram lands, and it answers each echo request as cwdaemon does when the text
// has been keyed, so every F2 finds the keyer idle.
void WithKeyer(const Options& o, Report& report) {
    KeyerSocket keyer;
    if (!keyer.ok()) {
        report.problems.push_back("keyer: no UDP socket on 127.0.0.1; the F2 drill was left out");
        return;
    }
    TempFolder folder("talven-bench", o.keep);
    Session session({o.binary, "--keyer", keyer.address()}, folder.path(), o.truecolor);
    KeyStats& f2 = Stats(report, "F2 -> its text at the keyer's UDP port");
    f2.timed_only = true;
    if (StartUp(session, report, "F2 session with a keyer")) {
        session.Quiet(50, 1000);
        // Throws away what reached the socket during start-up, so that the first F2 is not matched
        // with an older datagram.
        keyer.Drain();
        int silent = 0;
        for (int i = 0; i < o.keyer_keys && silent < 4; ++i) {
            Answer a;
            std::string datagram;
            std::int64_t arrived = 0;
            // The clock is read before the write, so the cost of writing the key is part of the
            // latency, and the end is the arrival time that Receive hands back. The time the bench
            // takes to get round to the datagram is meant to stay out.
            const std::int64_t written = NowNs();
            session.child().Write("\x1bOQ");  // F2 as xterm sends it in its normal cursor mode
            // The speed datagram, sent first when the socket opens, does not count.
            while (keyer.Receive(1000, datagram, arrived)) {
                if (datagram.empty() || datagram[0] == '\x1b') continue;
                a.answered = true;
                a.latency_ms = static_cast<double>(arrived - written) / 1e6;
                report.keyer_text = datagram;
                break;
            }
            std::string echo;
            // cwdaemon's echo request is ESC h followed by a tag. It is looked for only after a
            // text has come; left unanswered, it would leave the program thinking that the keyer
            // is still sending, and the next F2 would meet a busy keyer.
            while (a.answered && keyer.Receive(500, echo, arrived)) {
                if (echo.size() >= 2 && echo[0] == '\x1b' && echo[1] == 'h') {
                    keyer.AnswerEcho(echo);
                    break;
                }
            }
            // With neither bytes nor frames to count, the answer adds zeros there; timed_only
            // keeps them out of the byte table.
            f2.Add(a, 0);
            if (report.trace)
                std::fprintf(stderr, "%-46s %9.3f ms \"%s\"%s\n", f2.name.c_str(), a.latency_ms, datagram.c_str(),
                             a.answered ? "" : " (no datagram)");
            silent = a.answered ? 0 : silent + 1;
            // The key's effect on the terminal, and the echo taken in, before the next.
            session.Quiet(5, 200);
        }
        if (silent >= 4) report.problems.push_back("keyer: F2 stopped reaching the keyer; the drill was cut short");
    }
    report.memory.push_back(EndSession(session, "F2 to the keyer"));
}

// The keyer's line as the program left it when nothing came for wait_ms: served once,
// true when it had sent something.
bool ServeWinkeyer(talven::support::FakeWinkeyer& keyer, int wait_ms) {
    pollfd line{keyer.Fd(), POLLIN, 0};
    const bool came = ::poll(&line, 1, wait_ms) > 0;
    keyer.Serve(NowNs() / 1'000'000);
    return came;
}

// F2 to a WinKeyer: the fake keyer on a pseudo-terminal pair stands where the USB serial
// device would, and the time is taken as the first text byte is readable at its end. Esc
// clears the keyer's buffer after each, so that every F2 finds it idle.
void WithWinkeyer(const Options& o, Report& report) {
    TempFolder folder("talven-bench", o.keep);
    // The device path must exist before the program starts, because it is given on the command
    // line; it lies in the temporary folder, which therefore comes first and is removed last.
    talven::support::FakeWinkeyer keyer(folder.path() + "/ttyWK");
    Session session({o.binary, "--keyer", "serial:" + keyer.Path()}, folder.path(), o.truecolor);
    KeyStats& f2 = Stats(report, "F2 -> its first byte at the WinKeyer's line");
    f2.timed_only = true;
    if (StartUp(session, report, "F2 session with a WinKeyer")) {
        // The open, its version and the set-up, while the screen is read.
        for (int waited = 0; waited < 10000 && !(keyer.HostOpen() && keyer.Wpm() == 28); waited += 10) {
            ServeWinkeyer(keyer, 5);
            session.Listen(5);
        }
        if (!keyer.HostOpen()) {
            report.problems.push_back("WinKeyer: the program never opened the fake keyer; the drill was left out");
            report.memory.push_back(EndSession(session, "F2 to a WinKeyer"));
            return;
        }
        session.Quiet(50, 1000);
        int silent = 0;
        for (int i = 0; i < o.keyer_keys && silent < 4; ++i) {
            Answer a;
            // The count of text bytes before the key. The program may send commands ahead of its
            // text, and only a growth of this count shows that a text byte has come.
            const std::size_t before = keyer.TextCameAtMs().size();
            const std::int64_t written = NowNs();
            session.child().Write("\x1bOQ");
            // Bounded by the clock at one second, since a stream of commands alone would make each
            // round short. The time is taken right after Serve has seen the first text byte, and
            // the loop condition then ends the wait.
            for (std::int64_t waited = 0; waited < 1'000'000'000 && !a.answered; waited = NowNs() - written) {
                if (!ServeWinkeyer(keyer, 100)) continue;
                if (keyer.TextCameAtMs().size() == before) continue;  // a command before the text
                a.answered = true;
                a.latency_ms = static_cast<double>(NowNs() - written) / 1e6;
            }
            f2.Add(a, 0);
            if (report.trace)
                std::fprintf(stderr, "%-46s %9.3f ms%s\n", f2.name.c_str(), a.latency_ms,
                             a.answered ? "" : " (no byte)");
            silent = a.answered ? 0 : silent + 1;
            // Esc clears the keyer; its status back, the screen quiet, before the next.
            session.Quiet(5, 100);
            // Clears the rest of the text, which would otherwise be keyed at its slow speed before
            // the next press. The loop then serves the line until the keyer is no longer busy, and
            // the last call picks up what arrived during the quiet gap without waiting.
            session.child().Write("\x1b");
            for (int waited = 0; waited < 1000 && keyer.Busy(); waited += 5) {
                ServeWinkeyer(keyer, 5);
                session.Listen(1);
            }
            session.Quiet(40, 200);
            ServeWinkeyer(keyer, 0);
        }
        report.winkeyer_keyed = keyer.Keyed();
        if (silent >= 4) report.problems.push_back("WinKeyer: F2 stopped reaching the keyer; the drill was cut short");
    }
    report.memory.push_back(EndSession(session, "F2 to a WinKeyer"));
}

// The next text datagram (not an escape request) within timeout_ms, and when it landed.
bool NextText(KeyerSocket& keyer, int timeout_ms, std::string& text, std::int64_t& arrived) {
    while (keyer.Receive(timeout_ms, text, arrived))
        if (!text.empty() && text[0] != '\x1b') return true;
    return false;
}

// The echo request that follows a text, answered at once, as cwdaemon does when the text
// has been keyed; when the answer went, or 0.
std::int64_t AnswerTheEcho(KeyerSocket& keyer) {
    std::string echo;
    std::int64_t arrived = 0;
    while (keyer.Receive(500, echo, arrived)) {
        if (echo.size() >= 2 && echo[0] == '\x1b' && echo[1] == 'h') {
            keyer.AnswerEcho(echo);
            return NowNs();
        }
    }
    return 0;
}

// Enter sending the message (--esm): on empty fields in a run it is the CQ, timed to its
// datagram as F2 is. Then CQ repeated by F9: each CQ's datagram against the moment the
// bench answered the echo of the one before, less the pause of 2.0 s.
void WithEnterSending(const Options& o, Report& report) {
    KeyerSocket keyer;
    if (!keyer.ok()) {
        report.problems.push_back("keyer: no UDP socket on 127.0.0.1; the Enter and auto-CQ drills were left out");
        return;
    }
    TempFolder folder("talven-bench", o.keep);
    Session session({o.binary, "--keyer", keyer.address(), "--esm"}, folder.path(), o.truecolor);
    KeyStats& enter = Stats(report, "Enter (--esm) -> the CQ at the keyer's UDP port");
    enter.timed_only = true;
    if (StartUp(session, report, "Enter session with a keyer")) {
        session.Quiet(50, 1000);
        // The socket is emptied again before F9 below, so neither drill starts on a datagram left
        // from before it.
        keyer.Drain();
        int silent = 0;
        for (int i = 0; i < o.keyer_keys && silent < 4; ++i) {
            Answer a;
            std::string text;
            std::int64_t arrived = 0;
            const std::int64_t written = NowNs();
            session.child().Write("\r");
            if (NextText(keyer, 1000, text, arrived)) {
                a.answered = true;
                a.latency_ms = static_cast<double>(arrived - written) / 1e6;
                // Answered after the latency is fixed, so the exchange is not in the figure; it
                // lets the next Enter find the keyer idle.
                AnswerTheEcho(keyer);
            }
            enter.Add(a, 0);
            silent = a.answered ? 0 : silent + 1;
            session.Quiet(5, 200);
        }
        if (silent >= 4) report.problems.push_back("keyer: Enter stopped reaching the keyer; the drill was cut short");

        keyer.Drain();
        session.child().Write("\x1b[20~");  // F9
        std::string text;
        std::int64_t arrived = 0;
        std::int64_t answered = 0;
        // One CQ more than the number of rounds, because the first has no pause before it: with 10
        // rounds, 11 CQs give 10 pauses. The 5 s limit leaves room for the 2 s pause.
        for (int i = 0; i <= o.cq_rounds; ++i) {
            if (!NextText(keyer, 5000, text, arrived)) {
                report.problems.push_back("keyer: a repeated CQ did not come; the auto-CQ drill was cut short");
                break;
            }
            // From nanoseconds to ms, less the pause: a CQ that lands 2.0035 s after the answer
            // gives 2003.5 - 2000 = 3.5 ms. Above zero is late, below zero early. A round whose
            // echo request never came left 0 here and gives no sample.
            if (answered != 0) report.cq_pause_error.Add(static_cast<double>(arrived - answered) / 1e6 - 2000);
            answered = AnswerTheEcho(keyer);
        }
        session.child().Write("q");  // a letter stops it
        session.Quiet(50, 1000);
    }
    report.memory.push_back(EndSession(session, "Enter and auto-CQ to the keyer"));
}

// Peers that are no rigctld and no cwdaemon, each flooding the program for flood_seconds
// while the keys come: what the program holds of them shows in its peak memory, what they
// cost it in the keys' latency, and the station line says what it made of them.
void WithStreamingRadio(const Options& o, Report& report, const std::vector<std::string>& calls) {
    StreamingRadioPeer peer;
    if (!peer.ok()) {
        report.problems.push_back("streaming radio: no TCP listener on 127.0.0.1; the drill was left out");
        return;
    }
    TempFolder folder("talven-bench", o.keep);
    Session session({o.binary, "--rig", peer.address()}, folder.path(), o.truecolor);
    if (StartUp(session, report, "typing session with a radio peer streaming")) {
        session.Quiet(50, 1000);
        // The end is fixed before the typing starts, so the typing is part of the flood's time and
        // Listen fills up only what is left of it. Widening to 64 bits comes before the
        // multiplication, as 20 * 1000000000 does not fit a 32-bit int.
        const std::int64_t end = NowNs() + std::int64_t{o.flood_seconds} * 1'000'000'000;
        TypeCalls(session, report, o, calls, "radio peer streaming");
        if (NowNs() < end) session.Listen(static_cast<int>((end - NowNs()) / 1'000'000));
        report.streaming_radio_line = session.screen().Text(23, 1, 80);
        // Read while the session still runs, together with the station line, so that both describe
        // the same moment of the flood.
        report.streamed_bytes = peer.sent_bytes();
    }
    report.memory.push_back(EndSession(session, "typing, a radio peer streaming 1 MB chunks"));
}

void WithFloodingKeyer(const Options& o, Report& report, const std::vector<std::string>& calls) {
    FloodingKeyerPeer peer;
    if (!peer.ok()) {
        report.problems.push_back("flooding keyer: no UDP socket on 127.0.0.1; the drill was left out");
        return;
    }
    TempFolder folder("talven-bench", o.keep);
    Session session({o.binary, "--keyer", peer.address()}, folder.path(), o.truecolor);
    if (StartUp(session, report, "typing session with a keyer peer flooding")) {
        session.Quiet(50, 1000);
        const std::int64_t end = NowNs() + std::int64_t{o.flood_seconds} * 1'000'000'000;
        // F7 before each call opens the keyer's socket again, so the flood meets it again.
        TypeCalls(session, report, o, calls, "keyer peer flooding", [&] {
            session.child().Write("\x1b[18~");
            session.Quiet(5, 200);
        });
        // For the rest of the time F7 goes out twice a second, so the program's socket goes on
        // being opened again after the typing is done.
        while (NowNs() < end) {
            session.child().Write("\x1b[18~");
            session.Listen(500);
        }
        report.flooding_keyer_line = session.screen().Text(23, 1, 80);
        report.flooded_datagrams = peer.sent_datagrams();
    }
    report.memory.push_back(EndSession(session, "typing, a keyer peer flooding datagrams"));
}

// Puts the input files where the program will look, so it must run before the Session is made. The
// log comes as the own call's .bak; Rewrite later watches the .all of the same name, which is not
// written here.
void Prepare(const TempFolder& folder, bool stations, bool backup, const std::vector<std::string>& calls) {
    if (stations) WriteStationList(folder.File("Talven.lst"), calls);
    if (backup) WriteBackup(folder.File(std::string(kOwnCall) + ".bak"), kOwnCall, calls, kBackupQsos);
}

// Starts the program o.startups times in a fresh folder, with the station list and the
// 5000-QSO backup when full, and keeps the intervals and the largest memory figures.
void StartUps(const Options& o, Report& report, const std::vector<std::string>& calls, bool full,
              const std::string& what, StartUpSamples& samples, const std::string& memoryName) {
    long hwm = -1, rss = -1;
    // Each run has its own folder and process, so no run finds what an earlier one saved. The
    // first failure ends the series, as StartUp has already recorded it; the samples so far are
    // kept, and the memory stays at -1 if there were none.
    for (int i = 0; i < o.startups; ++i) {
        TempFolder folder("talven-bench", o.keep);
        if (full) Prepare(folder, true, true, calls);
        Session session({o.binary}, folder.path(), o.truecolor);
        StartUpTimes t;
        if (!StartUp(session, report, what, &t)) break;
        samples.total.Add(t.total_ms);
        samples.load.Add(t.load_ms);
        samples.last.Add(t.last_key_ms);
        Memory m = EndSession(session, "");
        hwm = std::max(hwm, m.hwm_kb), rss = std::max(rss, m.maxrss_kb);
    }
    report.memory.push_back({memoryName, hwm, rss});
}

// The mixer alone: a minute of a loud pile-up at the hardest difficulty (five callers at
// once, fading, static, interference, the sidetone), in the slices a device takes.
double MixerCpuPercent() {
    constexpr int Seconds = 60;
    talven::MixerSettings settings;
    settings.difficulty = 3;
    settings.seed = 17;
    talven::CwMixer mixer(settings);
    const char* calls[] = {"Q2AB", "Q3CDE", "Q4FG", "Q5HIJ", "Q6KL"};
    for (long long at = 0; at < Seconds * 1000; at += 4000) {
        for (int i = 0; i < 5; ++i)
            mixer.AddCaller(calls[i], std::string(calls[i]) + " " + calls[i], talven::MomentAtMs(at + 100 * i),
                            24 + 3 * i, -250 + 120 * i, 0.4 + 0.12 * i);
        mixer.AddSidetone("CQ TEST Q1ABC", talven::MomentAtMs(at + 2500), 32);
    }
    std::vector<std::int16_t> slice(80);  // 10 ms
    timespec start{}, end{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    for (long long n = 0; n < Seconds * 100; ++n) mixer.Render(slice);
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    const double cpu =
        static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) / 1e9;
    return cpu / Seconds * 100;
}

// Typing in a practice while a loud pile-up plays through ALSA's default device, routed
// to its file plugin so that no sound card is needed.
void WithPracticeSound(const Options& o, Report& report, const std::vector<std::string>& calls) {
    TempFolder folder("talven-bench", o.keep);
    const std::string practice = folder.File("practice");
    ::mkdir(practice.c_str(), 0755);
    // Each stream is a temporary that is closed at the end of its statement, so both files are
    // complete on disk before the program reads them.
    std::ofstream(folder.File("asound.conf")) << "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \""
                                              << folder.File("played.raw") << "\"\n  format \"raw\"\n}\n";
    std::ofstream(folder.File("talven.conf")) << "[keyer]\nwpm = 36\n[practice]\nactivity = 5\ndifficulty = 3\n";
    ::setenv("ALSA_CONFIG_PATH", folder.File("asound.conf").c_str(), 1);
    {
        // The program takes over the environment as it is at its start, so ALSA_CONFIG_PATH is set
        // before this line. The block ends the session before the variable is removed again, and
        // the sessions that come later start without it.
        Session session({o.binary, "--config", folder.File("talven.conf"), "--practice", "--seed", "5", practice},
                        practice, o.truecolor);
        if (StartUp(session, report, "practice with its sound")) {
            session.Quiet(50, 1000);
            // Counts the calls typed: the hook sends a CQ before calls 0, 4, 8 and so on, and the
            // three calls between are typed without a new one.
            int call = 0;
            TypeCalls(session, report, o, calls, "practice pile-up heard", [&] {
                // F1: CQ, and the keys typed while the callers answer it; Esc would stop
                // the CQ rather than clear the field, so the CQ goes out in full first.
                if (call++ % 4 != 0) return;
                const auto sendingCq = [](const VtScreen& s) {
                    return s.Text(23, 1, 80).find("CQ") != std::string::npos;
                };
                // Two steps are needed: first see the CQ on the station line, then see it gone.
                // Waiting only for its absence would succeed at once, before the CQ had begun.
                session.Key("\x1bOP", sendingCq);
                session.WaitFor([&](const VtScreen& s) { return !sendingCq(s); }, 15000);
            });
        }
        report.memory.push_back(EndSession(session, "practice, a loud pile-up heard"));
    }
    ::unsetenv("ALSA_CONFIG_PATH");
    // Opened at its end, so tellg gives the size. An empty or absent file means that the drill
    // typed without any sound being played, and its latency would then say nothing about sound.
    std::ifstream played(folder.File("played.raw"), std::ios::binary | std::ios::ate);
    if (!played || played.tellg() <= 0) report.problems.push_back("practice: nothing reached ALSA's file plugin");
}

// The practice's sound against the same practice without it: a loud pile-up (activity 5,
// difficulty 3) answering CQ after CQ for practice_seconds, its CPU and wake-ups measured,
// then the call field typed while it plays.
constexpr const char* kPracticeSilent = "practice, no sound";
constexpr const char* kPracticeNull = "practice, ALSA null device";
constexpr const char* kPracticeWav = "practice, --practice-wav";

void PracticeSoundCost(const Options& o, Report& report, const std::vector<std::string>& calls, const char* how,
                       IdleFigures& figures) {
    TempFolder folder("talven-bench", o.keep);
    const std::string practice = folder.File("practice");
    ::mkdir(practice.c_str(), 0755);
    const bool silent = how == kPracticeSilent, wav = how == kPracticeWav;
    std::ofstream(folder.File("asound.conf")) << "pcm.!default { type null }\n";
    std::ofstream(folder.File("talven.conf")) << "[keyer]\nwpm = 36\n[practice]\nactivity = 5\ndifficulty = 3\n"
                                              << (silent ? "audio = no\n" : "");
    std::vector<std::string> argv = {o.binary, "--config", folder.File("talven.conf"), "--practice", "--seed", "5"};
    if (wav) argv.insert(argv.end(), {"--practice-wav", folder.File("band.wav")});
    argv.push_back(practice);
    ::setenv("ALSA_CONFIG_PATH", folder.File("asound.conf").c_str(), 1);
    {
        Session session(argv, practice, o.truecolor);
        if (StartUp(session, report, std::string("practice's cost, ") + how)) {
            session.Quiet(50, 1000);
            talven::support::PtyDriver& child = session.child();
            const auto wakeups = [&] {
                return StatusField(child.Pid(), "voluntary_ctxt_switches") +
                       StatusField(child.Pid(), "nonvoluntary_ctxt_switches");
            };
            const long switches = wakeups();
            const std::int64_t cpu = CpuNs(child.Pid()), start = NowNs();
            // F1: CQ (about 5 s at 36 wpm), and the callers answer before the next.
            for (int second = 0; second < o.practice_seconds; second += 8) {
                child.Write("\x1bOP");
                session.Listen(8000);
            }
            const std::int64_t cpuEnd = CpuNs(child.Pid()), end = NowNs();
            figures.seconds = static_cast<double>(end - start) / 1e9;
            figures.cpu_ms = static_cast<double>(cpuEnd - cpu) / 1e6;
            figures.wakeups = static_cast<double>(wakeups() - switches);
            // The band's noise and static go on being mixed while the call field is typed:
            // the CQ's end waited for first, as Esc would stop it rather than clear the field.
            session.WaitFor([](const VtScreen& s) { return s.Text(23, 1, 80).find("CQ") == std::string::npos; }, 30000);
            session.Quiet(50, 2000);
            TypeCalls(session, report, o, calls, how);
        }
        report.memory.push_back(EndSession(session, std::string("loud ") + how));
    }
    ::unsetenv("ALSA_CONFIG_PATH");
}

void PracticeSoundDrills(const Options& o, Report& report, const std::vector<std::string>& calls) {
    std::fprintf(stderr, "a loud practice for %d s and typed, without sound, through ALSA's null device, to a WAV\n",
                 o.practice_seconds);
    PracticeSoundCost(o, report, calls, kPracticeSilent, report.practice_silent);
    PracticeSoundCost(o, report, calls, kPracticeNull, report.practice_null);
    PracticeSoundCost(o, report, calls, kPracticeWav, report.practice_wav);
}

// The super check partial file of the drills: the station calls first, then as many more.
// Made in a child of its own: the memory its 85,000 calls take would stay with the bench,
// and every session started after would begin as a copy of it and count it in its peak.
std::string WriteSuperCheckFile(const TempFolder& folder) {
    const std::string path = folder.File("MASTER.SCP");
    const pid_t maker = ::fork();
    if (maker == 0) {
        std::ofstream out(path, std::ios::binary);
        out << "# Release of the bench\n!!Order,1,1\n";
        for (const std::string& call : StationCalls(kSuperCheckCalls)) out << call << "\n";
        out.close();
        ::_exit(out ? 0 : 1);
    }
    int status = 0;
    if (maker > 0) ::waitpid(maker, &status, 0);
    return path;
}

// The file's reading and one key's call check, in this process: what the program spends
// on them, without the terminal's round trip.
void SuperCheckAlone(const std::string& path, const std::vector<std::string>& calls, Report& report) {
    using talven::SuperCheckCalls;
    auto state = std::make_unique<talven::ContestState>();
    for (int run = 0; run < 20; ++run) {
        const std::int64_t start = NowNs();
        SuperCheckCalls read;
        if (!talven::ReadSuperCheckFile(path, read).empty() || read.Count() != kSuperCheckCalls) {
            report.problems.push_back("super check file: " + path + " did not read back whole");
            return;
        }
        report.scp_load_ms.Add(static_cast<double>(NowNs() - start) / 1e6);
        state->contest.SuperCheck = std::move(read);
    }
    talven::HeadlessConsole console(2026, 12, 22, 10, 5, 0);
    for (std::size_t i = 0; report.scp_check_us.size() < 2000; ++i) {
        const std::string& call = calls[(i * 13) % calls.size()];
        for (std::size_t n = 2; n <= call.size(); ++n) {
            state->entry.CallField = call.substr(0, n);
            const std::int64_t start = NowNs();
            talven::CheckPartialCall(console, *state);
            report.scp_check_us.Add(static_cast<double>(NowNs() - start) / 1e3);
        }
    }
}

// Typing with the file: without a station list, so that every key from the second on
// looks through all of it, and with the station list, as a station has both. Each beside
// the same keys without the file, in a second session started with it and typed in turn
// with it, call by call: what the machine does meanwhile falls on both alike, and the
// ratio is the file's own cost.
void WithSuperCheckFile(const Options& o, Report& report, const std::vector<std::string>& calls) {
    for (const bool list : {false, true}) {
        TempFolder folder("talven-bench", o.keep);
        TempFolder plainFolder("talven-bench", o.keep);
        const std::string path = WriteSuperCheckFile(folder);
        Prepare(folder, list, false, calls);
        Prepare(plainFolder, list, false, calls);
        const std::string where = list ? "2000 list" : "no list";
        const std::string withFile = where + ", 85,000-call file";
        Session session({o.binary, "--scp", path}, folder.path(), o.truecolor);
        Session plain({o.binary}, plainFolder.path(), o.truecolor);
        if (StartUp(session, report, "typing session, " + withFile) &&
            StartUp(plain, report, "typing session, " + where + ", beside the file's")) {
            session.Quiet(50, 1000);
            plain.Quiet(50, 1000);
            CallTypist filed(session, report, withFile);
            CallTypist beside(plain, report, where + ", beside the file's");
            for (std::size_t i = 0; filed.typed() < o.typed_keys; ++i) {
                const std::string& call = calls[(i * 13) % calls.size()];
                if (!filed.Type(call, i % 2 == 0) || !beside.Type(call, i % 2 == 0)) {
                    report.problems.push_back("typing (" + withFile +
                                              "): the call field stopped answering; the drill was cut short");
                    break;
                }
            }
        }
        report.memory.push_back(EndSession(session, "typing, " + withFile));
        report.memory.push_back(EndSession(plain, "typing, " + where + ", beside the file's"));
    }
}

constexpr int kPracticeWpm = 30;
constexpr int kPracticeMinutes = 60;
constexpr double kPracticeGoalQsosAnHour = 250;

void PlayPractice(const Options& o, Report& report) {
    std::fprintf(stderr, "practice: a perfect operator, %d seeds of %d minutes on the virtual clock\n",
                 o.practice_seeds, kPracticeMinutes);
    std::vector<std::uint64_t> seeds;
    for (int seed = 1; seed <= o.practice_seeds; ++seed) seeds.push_back(static_cast<std::uint64_t>(seed));
    report.practice = MeasurePracticeCycle(seeds, kPracticeMinutes, kPracticeWpm, false);
    report.practice_cut = MeasurePracticeCycle(seeds, kPracticeMinutes, kPracticeWpm, true);
    for (const PracticeCycleFigures* figures : {&report.practice, &report.practice_cut})
        for (const std::string& p : figures->problems) report.problems.push_back("practice: " + p);
}

// Typing alone, with the station list or without, in a session of its own.
void TypingSession(const Options& o, Report& report, const std::vector<std::string>& calls, bool list) {
    TempFolder folder("talven-bench", o.keep);
    Prepare(folder, list, false, calls);
    Session session({o.binary}, folder.path(), o.truecolor);
    const std::string where = list ? "2000 list" : "no list";
    if (StartUp(session, report, "typing session, " + where)) {
        session.Quiet(50, 1000);
        TypeCalls(session, report, o, calls, where);
    }
    report.memory.push_back(EndSession(session, "typing, " + where));
}

// The super check file's drills alone: its typing, beside the same keys without it, and its
// reading and check in the bench's own process.
void CallCheckDrills(const Options& o, Report& report, const std::vector<std::string>& calls) {
    std::fprintf(stderr, "typing without and with a %d-call super check file, without and with the list\n",
                 kSuperCheckCalls);
    WithSuperCheckFile(o, report, calls);
    std::fprintf(stderr, "the super check file read and checked in the bench's process\n");
    TempFolder folder("talven-bench", o.keep);
    SuperCheckAlone(WriteSuperCheckFile(folder), calls, report);
}

void Run(const Options& o, Report& report) {
    const std::vector<std::string> calls = StationCalls(kStations);
    if (o.call_check_only) {
        CallCheckDrills(o, report, calls);
        return;
    }
    PlayPractice(o, report);
    if (o.pace_only) return;

    TempFolder floorFolder("talven-bench", o.keep);
    Floor floor(floorFolder.path());
    if (floor.ok()) report.floor = &floor;
    else report.problems.push_back("floor: /bin/sh with stty and cat did not start; no ratios to the floor");

    if (o.practice_only) {
        PracticeSoundDrills(o, report, calls);
        return;
    }
    std::fprintf(stderr, "start-up, empty folder (%d runs)\n", o.startups);
    StartUps(o, report, calls, false, "start-up in an empty folder", report.startup_empty,
             "start-up, empty folder (largest of the runs)");
    std::fprintf(stderr, "start-up, %d QSOs and %d stations (%d runs)\n", kBackupQsos, kStations, o.startups);
    StartUps(o, report, calls, true, "start-up with 5000 QSOs", report.startup_full,
             "start-up, 5000 QSOs + 2000 stations (largest)");

    std::fprintf(stderr, "typing and logging, no station list\n");
    {
        TempFolder folder("talven-bench", o.keep);
        Session session({o.binary}, folder.path(), o.truecolor);
        if (StartUp(session, report, "typing session without a list")) {
            session.Quiet(50, 1000);
            TypeCalls(session, report, o, calls, "no list");
            LogQsos(session, report, o, calls);
        }
        report.memory.push_back(EndSession(session, "typing and logging, no list"));
    }

    std::fprintf(stderr, "typing with a %d-call super check file, without and with the list\n", kSuperCheckCalls);
    WithSuperCheckFile(o, report, calls);

    std::fprintf(stderr, "typing, %d-station list\n", kStations);
    TypingSession(o, report, calls, true);

    std::fprintf(stderr, "typing with a radio polled, %d s idle, then the radio frozen\n", o.idle_seconds);
    WithRadio(o, report, calls);
    std::fprintf(stderr, "F2 to the keyer (%d presses)\n", o.keyer_keys);
    WithKeyer(o, report);
    std::fprintf(stderr, "F2 to a WinKeyer (%d presses)\n", o.keyer_keys);
    WithWinkeyer(o, report);
    std::fprintf(stderr, "Enter to the keyer (%d presses), %d repeated CQs\n", o.keyer_keys, o.cq_rounds);
    WithEnterSending(o, report);
    std::fprintf(stderr, "typing with a radio peer streaming, then a keyer peer flooding (%d s each)\n",
                 o.flood_seconds);
    WithStreamingRadio(o, report, calls);
    WithFloodingKeyer(o, report, calls);
    std::fprintf(stderr, "typing in a practice with a loud pile-up heard, and the mixer alone\n");
    WithPracticeSound(o, report, calls);
    report.mixer_cpu_percent = MixerCpuPercent();
    PracticeSoundDrills(o, report, calls);

    std::fprintf(stderr, "Alt+Y rewrites and %d s idle, %d QSOs and %d stations\n", o.idle_seconds, kBackupQsos,
                 kStations);
    {
        TempFolder folder("talven-bench", o.keep);
        Prepare(folder, true, true, calls);
        Session session({o.binary}, folder.path(), o.truecolor);
        if (StartUp(session, report, "rewrite session")) {
            session.Quiet(50, 1000);
            Rewrite(session, report, o, folder.File(std::string(kOwnCall) + ".all"));
            Idle(session, report, o, report.idle);
        }
        report.memory.push_back(EndSession(session, "5000 QSOs + 2000 stations, Alt+Y, idle"));
    }

    // Last, so that no session is started from a bench holding the file's calls: a child
    // begins as a copy of this process, and its peak memory would count them.
    std::fprintf(stderr, "the super check file read and checked in the bench's process\n");
    {
        TempFolder folder("talven-bench", o.keep);
        SuperCheckAlone(WriteSuperCheckFile(folder), calls, report);
    }
}

// ---- the report ----

std::string CpuModel() {
    std::ifstream info("/proc/cpuinfo");
    std::string line;
    while (std::getline(info, line))
        if (line.starts_with("model name")) return line.substr(line.find(':') + 2);
    return "unknown";
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// Both arguments are worked out before the call, so callers must write the second as measured &&
// condition: the condition often goes through a pointer that is null, or asks for a median of
// nothing, when there was no measurement.
const char* Verdict(bool measured, bool met) { return !measured ? "not measured" : met ? "met" : "NOT MET"; }

void PrintSamples(const std::string& name, const Samples& s, long timeouts) {
    if (s.empty()) {
        std::printf("   %-46s %5s %7s %7s %7s %7s %8ld\n", name.c_str(), "-", "-", "-", "-", "-", timeouts);
        return;
    }
    std::printf("   %-46s %5zu %7.3f %7.3f %7.3f %7.3f %8ld\n", name.c_str(), s.size(), s.Median(), s.Percentile(0.9),
                s.Percentile(0.99), s.Max(), timeouts);
}

// What a key costs beyond the floor: its figure over the floor's, both from the same
// stretch of the run.
void PrintRatios(const KeyStats& k) {
    if (k.latency.empty() || k.floor.empty()) return;
    auto ratio = [&](double p) { return k.latency.Percentile(p) / k.floor.Percentile(p); };
    std::printf("   %-46s %5s %6.2fx %6.2fx %6.2fx %6.2fx\n", "  ratio to the floor", "", ratio(0.5), ratio(0.9),
                ratio(0.99), ratio(1.0));
}

void PrintLatency(const Report& r) {
    std::printf(
        "\n1. Key-to-screen latency, ms (key written -> answer on the terminal); under each key the\n"
        "   floor, one byte echoed by cat in the same pseudo-terminal after the same quiet gap,\n"
        "   timed between the key's own presses, and the key's figures over the floor's\n");
    std::printf("   %-46s %5s %7s %7s %7s %7s %8s\n", "key", "n", "median", "p90", "p99", "max", "no answ.");
    for (const auto& k : r.keys) {
        if (!k.timed) continue;
        PrintSamples(k.name, k.latency, k.timeouts);
        // Drills timed at a keyer's end do not go through a Typist and have no floor, so their
        // single row stands alone.
        if (k.floor.empty()) continue;
        PrintSamples("  floor (cat), interleaved", k.floor, 0);
        PrintRatios(k);
    }
    if (!r.frozen_station_line.empty()) {
        std::string line = r.frozen_station_line;
        while (!line.empty() && line.back() == ' ') line.pop_back();
        std::printf(
            "   radio frozen: rigctld stopped (SIGSTOP) with the connection open; the station line after\n"
            "   the keys: \"%s\"\n",
            line.c_str());
    }
    auto trimmed = [](std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    };
    if (!r.streaming_radio_line.empty())
        std::printf(
            "   radio peer streaming: %.0f MB sent at the radio's address in 1 MB chunks; the station line\n"
            "   after: \"%s\"\n",
            static_cast<double>(r.streamed_bytes) / (1 << 20), trimmed(r.streaming_radio_line).c_str());
    if (!r.flooding_keyer_line.empty())
        std::printf(
            "   keyer peer flooding: %lld datagrams of 512 bytes without a line end; the station line after:\n"
            "   \"%s\"\n",
            r.flooded_datagrams, trimmed(r.flooding_keyer_line).c_str());
    if (!r.keyer_text.empty())
        std::printf("   F2: key written -> its datagram read from the bench's UDP socket; the text: \"%s\"\n",
                    r.keyer_text.c_str());
    if (!r.winkeyer_keyed.empty())
        std::printf(
            "   F2 to a WinKeyer: key written -> the first text byte readable at the fake keyer's end of its\n"
            "   pseudo-terminal pair; keyed before each Esc cleared it: \"%s\"\n",
            r.winkeyer_keyed.substr(0, 40).c_str());
    const Samples& pause = r.cq_pause_error;
    if (!pause.empty())
        std::printf(
            "   auto-CQ: each CQ's datagram after the bench answered the echo of the one before, less the\n"
            "   2.0 s pause (%zu pauses): median %+.3f, p90 %+.3f, max %+.3f ms\n",
            pause.size(), pause.Median(), pause.Percentile(0.9), pause.Max());
}

void PrintBytes(const Report& r) {
    std::printf("\n2. Bytes sent to the terminal per key, against the least the changed cells need\n");
    std::printf("   %-46s %5s %6s %6s %7s %6s %7s %5s\n", "key", "n", "median", "p99", "least/k", "ratio", "-frames",
                ">2x");
    for (const auto& k : r.keys) {
        // Rows timed at a keyer's end have only zeros here and are skipped, as is a row whose
        // drill never pressed a key.
        if (k.count() == 0 || k.timed_only) continue;
        double n = static_cast<double>(k.count());
        double least = static_cast<double>(k.least_sum);
        // Taken from the sums, so long answers weigh more than in a mean of ratios. For 1000 keys
        // of 30 bytes, a least of 10 and one frame each, ratio is 30000 / 10000 = 3.00 and bare is
        // (30000 - 16000) / 10000 = 1.40. A least of zero prints 0 instead of dividing.
        double ratio = least > 0 ? static_cast<double>(k.bytes_sum) / least : 0;
        double bare = least > 0 ? static_cast<double>(k.bytes_sum - kFrameMarkerBytes * k.frames_sum) / least : 0;
        std::printf("   %-46s %5ld %6.0f %6.0f %7.1f %6.2f %7.2f %5ld\n", k.name.c_str(), k.count(), k.bytes.Median(),
                    k.bytes.Percentile(0.99), least / n, ratio, bare, k.over_twice);
    }
    std::printf(
        "   median, p99: bytes per key; least/k: the least per key on average; ratio: all bytes sent /\n"
        "   the least, over all keys of the row; -frames: the same without the 16 bytes of frame markers\n"
        "   per frame; >2x: keys that took more than twice their own least.\n   ");
    std::string model = ModelDescription();
    // Indents the model's text by repeating the three spaces after each line end; the first line
    // got its own from the text above.
    for (char c : model) {
        std::putchar(c);
        if (c == '\n') std::fputs("   ", stdout);
    }
    std::putchar('\n');
}

void PrintIdleFigures(const IdleFigures& f) {
    if (!f.measured()) {
        std::printf("   not measured\n");
        return;
    }
    // The cost of an hour goes from ms per second to seconds per hour: 6 ms in 60 s are 0.1 ms a
    // second, times 3600 and divided by 1000 gives 0.36 s.
    std::printf(
        "   over %.1f s: CPU %.1f ms = %.3f%% of one core; %ld bytes (%.0f/s) in %ld frames, least %ld bytes;\n"
        "   %.0f wakeups (context switches), %.2f per second; an hour idle costs %.2f s of CPU\n",
        f.seconds, f.cpu_ms, f.cpu_percent(), f.bytes, static_cast<double>(f.bytes) / f.seconds, f.frames, f.least,
        f.wakeups, f.wakeups_per_second(), f.cpu_ms / f.seconds * 3600 / 1000);
}

void PrintIdle(const Report& r) {
    std::printf("\n3. Idle (no key): clock ticking, seconds shown\n");
    PrintIdleFigures(r.idle);
    std::printf("   the same with the radio polled (rigctld -m 1, at each second and half a second after it):\n");
    PrintIdleFigures(r.idle_radio);
    std::printf("\n3b. A loud practice (activity 5, difficulty 3) answering CQ after CQ\n");
    for (const auto& [how, figures] :
         {std::pair{kPracticeSilent, &r.practice_silent}, std::pair{kPracticeNull, &r.practice_null},
          std::pair{kPracticeWav, &r.practice_wav}}) {
        std::printf("   %s:\n", how);
        PrintIdleFigures(*figures);
    }
}

void PrintStartUp(const Report& r) {
    std::printf("\n4. Start-up, ms (the dialogue answered as soon as each prompt shows)\n");
    std::printf("   %-60s %5s %7s %7s %7s %7s\n", "interval", "n", "median", "p90", "p99", "max");
    auto row = [](const char* name, const Samples& s) {
        if (s.empty()) std::printf("   %-60s %5s\n", name, "-");
        else
            std::printf("   %-60s %5zu %7.2f %7.2f %7.2f %7.2f\n", name, s.size(), s.Median(), s.Percentile(0.9),
                        s.Percentile(0.99), s.Max());
    };
    row("empty folder: last key (Enter on the number) -> main screen", r.startup_empty.last);
    row("empty folder: Enter on the own call -> \"log is not found\"", r.startup_empty.load);
    row("empty folder: start -> main screen (incl. the Esc wait)", r.startup_empty.total);
    row("5000 QSOs, 2000 stations: last key -> main screen", r.startup_full.last);
    row("5000 QSOs, 2000 stations: Enter on own call -> \"SENT NR\" (load)", r.startup_full.load);
    row("5000 QSOs, 2000 stations: start -> main screen", r.startup_full.total);
}

void PrintMemory(const Report& r) {
    std::printf("\n5. Peak resident memory, kB (VmHWM before the end; ru_maxrss from wait4)\n");
    for (const auto& m : r.memory)
        std::printf("   %-52s VmHWM %7ld   maxrss %7ld\n", m.name.c_str(), m.hwm_kb, m.maxrss_kb);
}

// Looks up a row by its exact name and, unlike Stats, never adds one. A name that differs from the
// one the drill used gives null, and the goal then reads as not measured, so the two must be
// changed together.
const KeyStats* Find(const Report& r, const std::string& name) {
    for (const auto& k : r.keys)
        if (k.name == name) return &k;
    return nullptr;
}

void PrintPracticeCycle(const char* title, const PracticeCycleFigures& p) {
    std::printf("   %s: %d QSOs in %d minutes, %.1f QSOs an hour\n", title, p.qsos, p.minutes, p.QsosAnHour());
    std::printf("   %-46s %5s %7s %7s %7s\n", "part of the QSO cycle, s", "n", "median", "p90", "max");
    const auto part = [](const char* name, const Samples& s) {
        std::printf("   %-46s %5zu %7.2f %7.2f %7.2f\n", name, s.size(), s.Median() / 1000, s.Percentile(0.9) / 1000,
                    s.Max() / 1000);
    };
    part("CQ (keyed before the caller; 0: the TU drew him)", p.cq);
    part("answer (CQ or TU keyed -> the call heard)", p.answer);
    part("exchange (call keyed -> his number heard)", p.exchange);
    part("  of it the call and number keyed", p.ownPart);
    part("TU (keyed)", p.thanks);
    std::printf("   %-46s %5s %7.2f\n", "the medians' sum", "",
                (p.cq.Median() + p.answer.Median() + p.exchange.Median() + p.thanks.Median()) / 1000);
}

void PrintPractice(const Report& r) {
    std::printf(
        "\n6. Practice: a perfect operator (every character copied, each answer on the keyed end of a\n"
        "   transmission, Enter alone with the default messages), difficulty 0, activity 3, %d wpm,\n"
        "   the virtual clock\n",
        kPracticeWpm);
    PrintPracticeCycle("his number sent in digits", r.practice);
    PrintPracticeCycle("his number sent with 0 as T and 9 as N ([keyer] cut = 0T 9N)", r.practice_cut);
}

void PrintPracticeGoal(const Report& r) {
    const PracticeCycleFigures& p = r.practice;
    const bool measured = p.minutes > 0 && p.problems.empty();
    std::printf("   %-62s %s (%.1f)\n", "practice, a perfect operator at 30 wpm: >= 250 QSOs an hour",
                Verdict(measured, measured && p.QsosAnHour() >= kPracticeGoalQsosAnHour), p.QsosAnHour());
    std::printf("   %-62s %.1f\n", "  the same with cut numbers", r.practice_cut.QsosAnHour());
}

// The super check file's goals: its keys against the same keys without it, and its reading.
void PrintCallCheckGoals(const Report& r) {
    for (const char* where : {"no list", "2000 list"}) {
        const KeyStats* plain = Find(r, std::string("call field: typed character, ") + where + ", beside the file's");
        const KeyStats* scp = Find(r, std::string("call field: typed character, ") + where + ", 85,000-call file");
        const bool measured = plain && scp && !plain->latency.empty() && !scp->latency.empty() && scp->timeouts == 0;
        std::printf("   %-62s %s\n",
                    (std::string("typed character, 85,000-call file, ") + where + ", < 1 ms p99").c_str(),
                    Verdict(measured, measured && scp->latency.Percentile(0.99) < 1));
        std::printf(
            "   %-62s %s\n", "  and within 1.3x of the same keys without it, in turn (p99)",
            Verdict(measured, measured && scp->latency.Percentile(0.99) <= 1.3 * plain->latency.Percentile(0.99)));
        if (measured)
            std::printf("   %-62s %.2fx median, %.2fx p99\n", "  with the file over without",
                        scp->latency.Median() / plain->latency.Median(),
                        scp->latency.Percentile(0.99) / plain->latency.Percentile(0.99));
    }
    const Samples& scpLoad = r.scp_load_ms;
    std::printf("   %-62s %s\n", "reading the 85,000-call file < 50 ms",
                Verdict(!scpLoad.empty(), !scpLoad.empty() && scpLoad.Max() < 50));
    if (!scpLoad.empty())
        std::printf("   %-62s %.2f median, %.2f max ms\n", "  reading it, in the bench's process", scpLoad.Median(),
                    scpLoad.Max());
    const Samples& check = r.scp_check_us;
    if (!check.empty())
        std::printf("   %-62s %.0f median, %.0f p99, %.0f max us\n", "  the call check over it per key, the same",
                    check.Median(), check.Percentile(0.99), check.Max());
}

void PrintGoals(const Report& r) {
    std::printf("\n7. Goals\n");
    PrintPracticeGoal(r);
    for (const char* where : {"no list", "2000 list"}) {
        const KeyStats* k = Find(r, std::string("call field: typed character, ") + where);
        bool measured = k && !k->latency.empty() && k->timeouts == 0;
        std::printf("   %-62s %s\n",
                    (std::string("typed character latency < 1 ms median, < 3 ms p99, ") + where).c_str(),
                    Verdict(measured, measured && k->latency.Median() < 1 && k->latency.Percentile(0.99) < 3));
        bool bytes_measured = measured && k->least_sum > 0;
        std::printf("   %-62s %s\n", (std::string("bytes per typed character <= 2x least, ") + where).c_str(),
                    Verdict(bytes_measured, bytes_measured && k->bytes_sum <= 2 * k->least_sum));
    }
    PrintCallCheckGoals(r);
    for (const char* where :
         {"radio polled", "radio frozen", "radio peer streaming", "keyer peer flooding", "practice pile-up heard"}) {
        const KeyStats* k = Find(r, std::string("call field: typed character, ") + where);
        bool measured = k && !k->latency.empty() && k->timeouts == 0;
        std::printf("   %-62s %s\n",
                    (std::string("typed character latency < 1 ms median, < 3 ms p99, ") + where).c_str(),
                    Verdict(measured, measured && k->latency.Median() < 1 && k->latency.Percentile(0.99) < 3));
    }
    const KeyStats* f2 = Find(r, "F2 -> its text at the keyer's UDP port");
    bool keyed = f2 && !f2->latency.empty() && f2->timeouts == 0;
    std::printf("   %-62s %s\n", "F2 -> the number to send at the keyer < 1 ms median",
                Verdict(keyed, keyed && f2->latency.Median() < 1));
    const KeyStats* wk = Find(r, "F2 -> its first byte at the WinKeyer's line");
    const bool wkKeyed = wk && !wk->latency.empty() && wk->timeouts == 0;
    std::printf("   %-62s %s\n", "F2 -> its first byte at a WinKeyer < 1 ms median",
                Verdict(wkKeyed, wkKeyed && wk->latency.Median() < 1));
    const KeyStats* enter = Find(r, "Enter (--esm) -> the CQ at the keyer's UDP port");
    bool entered = enter && !enter->latency.empty() && enter->timeouts == 0;
    std::printf("   %-62s %s\n", "Enter (--esm) -> its message at the keyer < 1 ms median",
                Verdict(entered, entered && enter->latency.Median() < 1));
    const Samples& pause = r.cq_pause_error;
    std::printf("   %-62s %s\n", "auto-CQ pause from the echo, error within 20 ms at the median",
                Verdict(!pause.empty(), !pause.empty() && std::abs(pause.Median()) <= 20));
    std::printf("   %-62s %s\n", "practice sound: the mixer < 1% of one core per second of sound",
                Verdict(r.mixer_cpu_percent >= 0, r.mixer_cpu_percent >= 0 && r.mixer_cpu_percent < 1));
    if (r.mixer_cpu_percent >= 0) std::printf("   %-62s %.3f %%\n", "  the mixer, measured", r.mixer_cpu_percent);
    const KeyStats* silent = Find(r, std::string("call field: typed character, ") + kPracticeSilent);
    for (const auto& [how, figures] :
         {std::pair{kPracticeNull, &r.practice_null}, std::pair{kPracticeWav, &r.practice_wav}}) {
        const IdleFigures& f = *figures;
        std::printf("   %-62s %s\n", (std::string(how) + ": CPU < 2% of one core").c_str(),
                    Verdict(f.measured(), f.measured() && f.cpu_percent() < 2));
        std::printf("   %-62s %s\n", (std::string(how) + ": wake-ups < 60 a second").c_str(),
                    Verdict(f.measured(), f.measured() && f.wakeups_per_second() < 60));
        const KeyStats* k = Find(r, std::string("call field: typed character, ") + how);
        const bool measured = k && silent && !k->latency.empty() && !silent->latency.empty() && k->timeouts == 0;
        const auto within = [&](double p) { return k->latency.Percentile(p) <= 1.3 * silent->latency.Percentile(p); };
        std::printf("   %-62s %s\n", (std::string(how) + ": typed echo median, p99 <= 1.3x no sound").c_str(),
                    Verdict(measured, measured && within(0.5) && within(0.99)));
        if (measured)
            std::printf("   %-62s %.3f / %.3f ms against %.3f / %.3f ms\n", "  median / p99", k->latency.Median(),
                        k->latency.Percentile(0.99), silent->latency.Median(), silent->latency.Percentile(0.99));
    }
    const IdleFigures& idle = r.idle;
    std::printf("   %-62s %s\n", "idle CPU < 0.02% of one core",
                Verdict(idle.measured(), idle.measured() && idle.cpu_percent() < 0.02));
    std::printf("   %-62s %s\n", "idle wakeups <= 1.5 a second (one for each second shown)",
                Verdict(idle.measured(), idle.measured() && idle.wakeups_per_second() <= 1.5));
    const IdleFigures& polled = r.idle_radio;
    std::printf("   %-62s %s\n", "idle wakeups with the radio polled <= 5 a second (2 polls, 2 answers)",
                Verdict(polled.measured(), polled.measured() && polled.wakeups_per_second() <= 5));
    const Samples& last = r.startup_full.last;
    const Samples& load = r.startup_full.load;
    std::printf("   %-62s %s\n", "start-up 5000 QSOs + 2000 stations, last key -> main < 50 ms",
                Verdict(!last.empty(), !last.empty() && last.Max() < 50));
    std::printf("   %-62s %s\n", "  and the load itself (own call Enter -> SENT NR) < 50 ms",
                Verdict(!load.empty(), !load.empty() && load.Max() < 50));
    const KeyStats* y = Find(r, "Alt+Y, 5000 QSOs + 2000 stations");
    bool rewrite = y && !y->latency.empty() && y->timeouts == 0;
    std::printf("   %-62s %s\n", "rewrite of 5000 QSOs (Alt+Y) < 50 ms",
                Verdict(rewrite, rewrite && y->latency.Max() < 50));
    long peak = -1;
    for (const auto& m : r.memory) peak = std::max(peak, std::max(m.hwm_kb, m.maxrss_kb));
    std::printf("   %-62s %s (largest %ld kB)\n", "peak resident memory < 8 MB",
                Verdict(peak > 0, peak > 0 && peak < 8 * 1024), peak);
    // A flooding peer costs no more memory than a quiet radio does.
    auto hwm = [&r](const std::string& name) {
        for (const auto& m : r.memory)
            if (m.name == name) return m.hwm_kb;
        return -1L;
    };
    const long quiet = hwm("typing with the radio polled, then frozen");
    for (const char* flooded :
         {"typing, a radio peer streaming 1 MB chunks", "typing, a keyer peer flooding datagrams"}) {
        const long kb = hwm(flooded);
        const bool measured = quiet > 0 && kb > 0;
        std::printf("   %-62s %s\n", (std::string(flooded + 8) + " < quiet radio + 1 MB").c_str(),
                    Verdict(measured, measured && kb < quiet + 1024));
    }
}

void Print(const Options& o, const Report& r) {
    std::printf("talven benchmark, %s run: %s\n", o.quick ? "quick" : "full", o.binary.c_str());
    std::printf("machine: %ld processors (nproc), %s\n", ::sysconf(_SC_NPROCESSORS_ONLN), CpuModel().c_str());
    std::printf("load average (1, 5, 15 min) at the start: %s, at the end: %s\n", r.load_before.c_str(),
                LoadAverage().c_str());
    std::printf("terminal: pseudo-terminal 80x25, TERM=xterm-256color, %s\n",
                o.truecolor ? "COLORTERM=truecolor (24-bit colours)" : "COLORTERM unset (16 colours)");
    std::printf("answer = %s\n",
                r.frames_seen
                    ? "the end of the synchronized-output frame (ESC[?2026l) that brings the key's effect\n         "
                      "onto the emulated screen (checked at every frame end, and after every read that\n         "
                      "leaves no frame open, as a terminal shows output outside frames at once)"
                    : "no frame markers seen: the read that brings the key's effect onto the emulated screen");
    if (o.call_check_only) {
        PrintLatency(r);
        PrintBytes(r);
        PrintMemory(r);
        std::printf("\n7. Goals\n");
        PrintCallCheckGoals(r);
    } else if (o.pace_only) {
        PrintPractice(r);
        std::printf("\n7. Goals\n");
        PrintPracticeGoal(r);
    } else {
        PrintLatency(r);
        PrintBytes(r);
        PrintIdle(r);
        PrintStartUp(r);
        PrintMemory(r);
        PrintPractice(r);
        PrintGoals(r);
    }
    if (!r.problems.empty()) {
        std::printf("\n8. Missing answers\n");
        for (const auto& p : r.problems) std::printf("   - %s\n", p.c_str());
    }
}

// Looks beside the bench itself first and then one folder up, wherever it was started from. An
// empty result means that neither place has a program that may be run.
std::string FindBinary(const char* argv0) {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink does not end the text with a zero, so the length it returned is used. If the link
    // cannot be read, argv[0] serves instead.
    std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv0);
    // Keeps the slash at the end. Without any slash, rfind gives npos and npos + 1 is 0, so dir
    // becomes empty and the candidates are looked for in the current folder.
    dir = dir.substr(0, dir.rfind('/') + 1);
    for (const char* candidate : {"talven", "../talven"})
        if (::access((dir + candidate).c_str(), X_OK) == 0) return dir + candidate;
    return "";
}

void Usage() {
    std::puts(
        "usage: talven_bench [--quick | --full] [--binary PATH] [--idle SECONDS] [--keys N]\n"
        "                    [--truecolor] [--keep] [--trace] [--practice] [--practice-pace] [--call-check]\n"
        "  --quick      fewer repetitions (200 typed keys, 5 QSOs, 5 s idle, 3 start-ups, 3 rewrites, 50 F2 and\n"
        "               Enter, 3 repeated CQs, 5 s of each flooding peer, 16 s of\n"
        "               each loud practice)\n"
        "  --full       the full run (1000 typed keys, 30 QSOs, 60 s idle, 20 start-ups, 20 rewrites, 200 F2 and\n"
        "               Enter, 10 repeated CQs, 20 s of each flooding peer, 20 s of\n"
        "               each loud practice); default\n"
        "  --binary     the talven to measure; default: talven beside this tool or one folder up\n"
        "  --idle       seconds of the idle measurement\n"
        "  --keys       typed characters per call-field drill (at least 200 for the figures to hold)\n"
        "  --truecolor  run with COLORTERM=truecolor\n"
        "  --keep       keep the temporary folders\n"
        "  --trace      every key's latency and bytes to standard error\n"
        "  --practice   only the practice's sound against the same practice without it\n"
        "  --practice-pace  only the practice's pace: a perfect operator for an hour of each of 5 seeds (2\n"
        "               with --quick) on the virtual clock, QSOs an hour and the parts of the QSO cycle\n"
        "  --call-check  only typing with the 85,000-call super check file, beside the same keys\n"
        "               without it, with and without the station list, and the file read and\n"
        "               checked in the bench's process");
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
    using namespace bench;
    Options o;
    int idle = -1, keys = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--quick") o.quick = true;
        else if (a == "--full") o.quick = false;
        else if (a == "--binary") o.binary = value();
        else if (a == "--idle") idle = std::atoi(value().c_str());
        else if (a == "--keys") keys = std::atoi(value().c_str());
        else if (a == "--truecolor") o.truecolor = true;
        else if (a == "--keep") o.keep = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--practice") o.practice_only = true;
        else if (a == "--practice-pace") o.pace_only = true;
        else if (a == "--call-check") o.call_check_only = true;
        else {
            Usage();
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    if (o.quick)
        o.typed_keys = 200, o.qsos = 5, o.idle_seconds = 5, o.startups = 3, o.rewrites = 3, o.keyer_keys = 50,
        o.cq_rounds = 3, o.flood_seconds = 5, o.practice_seconds = 16, o.practice_seeds = 2;
    if (idle >= 0) o.idle_seconds = idle;
    if (keys > 0) o.typed_keys = keys;
    if (o.binary.empty()) o.binary = FindBinary(argv[0]);
    char absolute[PATH_MAX];
    if (o.binary.empty() || ::access(o.binary.c_str(), X_OK) != 0 ||
        ::realpath(o.binary.c_str(), absolute) == nullptr) {
        std::fprintf(stderr, "talven_bench: no talven binary found; give it with --binary PATH\n");
        return 2;
    }
    o.binary = absolute;  // the program runs in a temporary folder
    Report report;
    report.trace = o.trace;
    report.load_before = LoadAverage();
    Run(o, report);
    Print(o, report);
    return 0;
}
