// A logger set up with an own call and QSOs in memory, for driving the editing and closing
// operations directly and reading back the screen, the state and the files (on a folder
// in memory unless a test needs the disk).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/logger.h"
#include "console/headless_console.h"
#include "logfile/loader.h"
#include "model/formats.h"
#include "model/qso_register.h"
#include "scenario/harness.h"
#include "sys/program_exit.h"

namespace talven::testing {

// A headless console that keeps a copy of the screen as it stood at the pause of the
// given length, for screens that are gone once the operation ends.
class SnapshotConsole : public HeadlessConsole {
public:
    using HeadlessConsole::HeadlessConsole;
    void Pause(int milliseconds) override {
        if (milliseconds == snapshotPause) snapshot = screen;
        if (milliseconds == 10) ++shortPauses;
        HeadlessConsole::Pause(milliseconds);
    }
    int snapshotPause = 1000;
    int shortPauses = 0;
    std::optional<ScreenModel> snapshot;
};

struct EditBench {
    explicit EditBench(std::shared_ptr<RunFiles> runFiles = RunFiles::InMemory()) : files(std::move(runFiles)) {
        st.contest.OwnCall = "Q1ABC";
        st.contest.LogBaseName = "Q1ABC";
        st.contest.LogFile = "Q1ABC.all";
        st.contest.QsoCapacity = 5000;
        st.contest.DateText = "DEC.22";
        st.contest.ContestYear = "2026";
        st.contest.SentNumber = "0001";
    }

    // A QSO in memory, in the layout the logger keeps, with a point mark to be renewed.
    void Add(std::string_view band, std::string_view time, std::string_view call, std::string_view sent = "0001",
             std::string_view received = "0712", std::string_view year = "2026", int mode = 1) {
        StoreQsoLine(st, MakeQsoLine("DEC.22", band, time, Fitted(call, 9), sent, received, '1'), year, mode);
    }

    template <class Operation>
    void Run(Operation operation) {
        exit = RunScript(con, operation);
    }

    std::string File(const std::string& name) const { return files->Read(name); }
    bool Exists(const std::string& name) const { return files->Exists(name); }
    // The lines of the log after its nine header lines.
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::string content = File(st.contest.LogFile);
        std::vector<std::string_view> all = SplitLines(content);
        for (std::size_t i = 9; i < all.size(); ++i) lines.emplace_back(all[i]);
        return lines;
    }
    std::string Line(int qso) const { return st.contest.QsoLineStore[qso]->line.str(); }
    std::string Row(int y, int x1 = 1, int x2 = 80) const { return con.screen.RowText(y, x1, x2); }
    Attribute AttrAt(int x, int y) const { return con.screen.At(x, y).attr; }

    std::shared_ptr<RunFiles> files;
    SnapshotConsole con{2026, 12, 22, 10, 5, 0};
    Folder& dir = files->folder();
    FixedMemory mem{500000};
    Logger lg{con, dir, mem};
    ContestState& st = lg.st;
    std::optional<ProgramExit> exit;
};

}  // namespace talven::testing
