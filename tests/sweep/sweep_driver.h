// Driving the real program through the operator's sessions under strace, with a kill or an
// error injected at one file system call, and judging what the folder holds afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "terminal/pty_harness.h"

namespace talven::sweep {

namespace fs = std::filesystem;

// The operator's sessions the sweep interrupts.
enum class Session {
    FirstStart,    // an empty folder: start-up, then one QSO
    LongLogStart,  // a log of 300 QSOs: start-up, then three QSOs
    // The next three with a station list of odd bytes beside the log.
    DeleteLast,  // a log of 40 QSOs: start-up, then Alt+Y
    EditCall,    // a log of 40 QSOs: start-up, then Alt+E, the last call changed, Enter
    Quit,        // a log of 40 QSOs: start-up, then Alt+X and Y
    // With a radio configured (and not answering), a log of 40 QSOs each with its
    // frequency beside it: start-up, one QSO, then Alt+E, the last call changed, Enter
    RadioEditCall,
};
const char* SessionName(Session session);
constexpr Session AllSessions[] = {Session::FirstStart, Session::LongLogStart, Session::DeleteLast,
                                   Session::EditCall,   Session::Quit,         Session::RadioEditCall};

// What the log may hold of one QSO: one of its forms (the first 60 columns of its log
// line; the point mark is worked out afresh at every start), or, while its line is not
// yet known, any line with its call.
struct QsoExpectation {
    std::vector<std::string> forms;
    std::string call;       // set while only the call is known
    bool optional = false;  // may be missing (in flight when the run ended, or being deleted)
};

// Every QSO the screen had shown as logged, and the ones in flight; with a radio, the
// frequency each call's QSO may have beside the log (a call not named may have none).
struct Expectations {
    std::vector<QsoExpectation> qsos;
    std::map<std::string, long long> frequencies;
};

// A fault placed at the k-th call of one system call among those on the folder's files.
struct FaultPoint {
    std::string syscall;
    int occurrence = 1;
    bool onFilesOnly = true;  // false: counted among all calls, terminal output too
};

// A temporary folder for one run, inside a parent that must stay empty beside it.
class RunFolder {
public:
    RunFolder();
    const fs::path& path() const { return dir_; }
    const fs::path& parent() const { return parent_; }
    // Runs in the folder read a settings file that configures a radio nobody answers for.
    void ConfigureRadio() const;
    // The XDG_CONFIG_HOME of the runs; empty: none is set.
    const std::string& SettingsHome() const { return settingsHome_; }
    std::string Read(const std::string& name) const;
    void Write(const std::string& name, const std::string& bytes) const;
    std::vector<std::string> Names() const;

private:
    support::TempFolder holder_{"talven-sweep"};
    fs::path parent_, dir_;
    mutable std::optional<support::TempFolder> settings_;
    mutable std::string settingsHome_;
};

constexpr const char* OwnCall = "Q1ABC";
constexpr const char* LogName = "Q1ABC.all";
constexpr const char* BackupName = "Q1ABC.bak";
// The date the faked clock gives; the QSOs made live carry it.
constexpr const char* ContestDate = "MAR.02.2024";

// A log of count QSOs, each with its own call, as the program writes them; their forms
// are added to expect.
std::string MakeLog(int count, Expectations& expect);
// Puts the files a session starts from into the folder and notes their QSOs.
void PrepareFolder(Session session, const RunFolder& folder, Expectations& expect);

struct RunResult {
    bool completed = false;  // the session went to its end
    std::optional<pty::ExitStatus> status;
    std::string output;  // every byte the program sent to the terminal
    std::string screen;  // the 25 rows at the end, one line each
};

// The strace arguments that trace (or fault) only the calls on the folder's files.
std::vector<std::string> StraceOnFiles(const fs::path& dir, const std::string& traceFile, const std::string& inject,
                                       bool onFilesOnly = true);

// Runs the session in a pseudo-terminal behind the given command prefix (empty: plainly),
// updating expect as the screen confirms each step. The clock is faked to a known day
// unless fakeClock is false.
RunResult RunSession(Session session, const RunFolder& folder, const std::vector<std::string>& prefix,
                     Expectations& expect, bool fakeClock = true);
// Types one QSO and waits until the list shows it; false when it never did.
bool LogOneQso(pty::PtySession& s, Expectations& expect, const std::string& call, const std::string& received);
// The start-up dialogue up to the main screen; false when the program never got there.
bool StartUp(pty::PtySession& s);
// The options of a run in the folder behind a command prefix, with the faked clock
// unless fakeClock is false.
pty::PtyOptions Options(const RunFolder& folder, const std::vector<std::string>& prefix, bool fakeClock = true);
// A start-up that is left running at the main screen; false when it did not get there.
RunResult StartOnly(const RunFolder& folder, const std::vector<std::string>& prefix, bool fakeClock = true);
// The same with the options given whole (another copy of the program, say).
RunResult StartOnly(const pty::PtyOptions& options);

// The file system calls a session makes on the folder's files, by name, in the order
// made, from a traced run that is not interrupted.
std::vector<FaultPoint> FileCallsOf(Session session);
// How many write calls the session makes in all (terminal output included).
int AllWritesOf(Session session);
// Paths outside the folder that a session's run opened for writing or changed.
std::vector<std::string> WritesOutsideFolder(Session session);

// The log's QSO lines (longer than 55 characters, with a colon, without "SCORE").
std::vector<std::string> QsoLines(const std::string& log);
// Empty when the log holds what expect allows, else what is wrong.
std::string Judge(const std::string& log, const Expectations& expect);
// Empty when each QSO that must be there is in the log or in the backup.
std::string JudgeEitherFile(const std::string& log, const std::string& backup, const Expectations& expect);
// Empty when each QSO of the log has beside it in the frequency file its own
// frequency or none, else what is wrong.
std::string JudgeFrequencies(const std::string& log, const std::string& frequencies, const Expectations& expect);
// Files that a clean start must not leave in the folder.
std::vector<std::string> Leftovers(const RunFolder& folder);

}  // namespace talven::sweep
