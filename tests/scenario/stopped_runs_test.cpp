// A run stopped at any call it makes on its folder, as a run killed there would be: the
// folder still holds every QSO (a QSO being deleted or logged either whole or not at all),
// and the next start carries on with what it holds.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console/keys.h"
#include "scenario/harness.h"
#include "scenario/log_lines.h"

namespace talven::testing {
namespace {

// What ends a run at the chosen call, before the call changes anything.
struct Stopped {};

// The folder of a run that is stopped at its stopAt-th call that changes the folder (and
// of the runs after it, which are not stopped again). A
// file written afresh takes two such calls, its temporary written and then renamed over
// it, so that a run may also stop between the two, as a kill may.
class StoppingFolder final : public Folder {
public:
    StoppingFolder(MemoryFolder& files, int stopAt) : files_(files), stopAt_(stopAt) {}

    WholeFile ReadWholeFile(const std::string& name, std::size_t limit) const override {
        return files_.ReadWholeFile(name, limit);
    }
    void AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const override {
        Step();
        files_.AppendDurably(name, bytes, openErr, writeErr);
    }
    int ReplaceDurably(const std::string& name, std::string_view bytes) const override {
        Step();
        files_.Write(TemporaryName(name), std::string(bytes));
        Step();
        return files_.Rename(TemporaryName(name), name);
    }
    int Rename(const std::string& from, const std::string& to) const override {
        Step();
        return files_.Rename(from, to);
    }
    int Remove(const std::string& name) const override {
        Step();
        return files_.Remove(name);
    }
    int SetFileAttributes(const std::string& name, int attributes) const override {
        Step();
        return files_.SetFileAttributes(name, attributes);
    }
    int SyncFolder() const override {
        Step();
        return files_.SyncFolder();
    }
    bool IsReadOnly(const std::string& name) const override { return files_.IsReadOnly(name); }
    std::vector<std::string> Names() const override { return files_.Names(); }

private:
    void Step() const {
        if (++calls_ == stopAt_) throw Stopped{};
    }

    MemoryFolder& files_;
    int stopAt_;
    mutable int calls_ = 0;
};

// A folder in memory reached through a folder that stops once, at the chosen call; the
// runs after the stop pass.
class StoppingFiles final : public MemoryFiles {
public:
    explicit StoppingFiles(int stopAt) : stopping_(memory(), stopAt) {}
    Folder& folder() override { return stopping_; }

private:
    StoppingFolder stopping_;
};

const std::string Header = LogHeaderText("Q1ABC");

// count QSOs that all score, as the program writes them; the last one at 10:29.
std::string LogQsos(int count, int firstBand = 4) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        const std::string call = "Q" + std::to_string(1000 + i) + "X";
        lines += LogQsoLine("DEC.22.2026", BandName[firstBand + i * 2 / count], "10:" + TwoDigits(i * 30 / count), call,
                            "0001", "0101");
    }
    return lines;
}

constexpr int LogSize = 40;
const std::string Qsos = LogQsos(LogSize);
const std::string WithoutLast = Qsos.substr(0, Qsos.rfind("DEC.22.2026"));
// The last QSO as the edit leaves it: its call changed, the rest as it was.
const std::string LastEdited = WithoutLast + LogQsoLine("DEC.22.2026", BandName[5], "10:29", "Q9EDIT", "0001", "0101");
// A QSO logged on the band of the last one read back.
const std::string OneMore = Qsos + LogQsoLine("DEC.22.2026", BandName[5], "10:05", "Q7NEW", "0101", "0305");

struct Session {
    const char* name;
    void (*keys)(HeadlessConsole& con);
    // Every form the folder's QSO lines may take once the run stopped, the one before it
    // first; the last is the form a whole run leaves.
    std::vector<std::string> forms;
};

void StartUp(HeadlessConsole& con) { con.Type(" ").Key(EscCode).Type("Q1ABC").Key(EnterCode).Key(EnterCode); }

const Session Sessions[] = {
    {"start-up", [](HeadlessConsole& con) { StartUp(con); }, {Qsos}},
    {"Alt+Y",
     [](HeadlessConsole& con) {
         StartUp(con);
         con.Extended(AltY);
     },
     {Qsos, WithoutLast}},
    {"Alt+E",
     [](HeadlessConsole& con) {
         StartUp(con);
         // The call stands in columns 14-19 of the edit line.
         con.Extended(AltE).Extended(Home);
         for (int i = 0; i < 13; ++i) con.Extended(Right);
         for (int i = 0; i < 6; ++i) con.Extended(Del);
         con.Type("Q9EDIT").Key(EnterCode);
     },
     {Qsos, LastEdited}},
    {"Enter",
     [](HeadlessConsole& con) {
         StartUp(con);
         con.Type("Q7NEW").Key(' ').Type("35").Key(EnterCode);
     },
     {Qsos, OneMore}},
    {"Alt+X",
     [](HeadlessConsole& con) {
         StartUp(con);
         con.Extended(AltX).Type("Y");
     },
     {Qsos}},
};

// The QSO lines the folder holds: those of the log, or of the backup when there is no log.
std::string HeldQsos(const MemoryFolder& files) {
    return QsoLinesOf(files.Read(files.Has("Q1ABC.all") ? "Q1ABC.all" : "Q1ABC.bak"));
}

bool IsOneOf(const std::string& held, const std::vector<std::string>& forms) {
    for (const std::string& form : forms)
        if (held == form) return true;
    return false;
}

TEST(StoppedRuns, StoppedAtAnyCallOnTheFolderARunLosesNoQsoAndTheNextStartCarriesOn) {
    for (const Session& session : Sessions) {
        int stops = 0;
        for (int stopAt = 1;; ++stopAt) {
            SCOPED_TRACE(std::string(session.name) + ", stopped at folder call " + std::to_string(stopAt));
            auto files = std::make_shared<StoppingFiles>(stopAt);
            files->Write("Q1ABC.all", Header + Qsos);
            bool stopped = false;
            {
                Scenario sc(files);
                session.keys(sc.con);
                try {
                    sc.Run();
                } catch (const Stopped&) {
                    stopped = true;
                }
                if (!stopped) {
                    ASSERT_EQ(sc.ExitCode(), session.name == std::string("Alt+X") ? 0 : -1);
                }
            }
            const std::string held = HeldQsos(files->memory());
            ASSERT_TRUE(IsOneOf(held, session.forms)) << held;
            if (!stopped) {
                EXPECT_EQ(held, session.forms.back()) << "a run that was not stopped does all it was asked";
                break;
            }
            ++stops;

            // A clean start after the stop carries on with what the folder held.
            Scenario again(files);
            StartUp(again.con);
            again.Run();
            ASSERT_FALSE(again.Ended());
            EXPECT_EQ(QsoLinesOf(again.ReadFile("Q1ABC.all")), held);
            EXPECT_EQ(again.st().contest.Totals.QSOs, static_cast<int>(SplitLines(held).size()));
            for (const std::string& name : again.files->folder().Names()) EXPECT_FALSE(name.ends_with(".tmp")) << name;
        }
        EXPECT_GE(stops, 3) << session.name;
    }
}

}  // namespace
}  // namespace talven::testing
