// A run stopped at any file call, before it or right after it, as a kill would stop it:
// the next start loses no QSO, keeps the frequency of every QSO the run did not touch,
// and gives no QSO another one's frequency.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

#include "console/keys.h"
#include "logfile/frequency_file.h"
#include "scenario/fake_radio.h"
#include "scenario/harness.h"
#include "scenario/log_lines.h"
#include "scenario/operator_keys.h"
#include "station/station_link.h"

namespace talven::testing {
namespace {

struct Stopped {};

// The program's folder, which stops the run at its stopAt-th call: before the call, or
// with after set once the call is done. A file written afresh is stopped after its
// temporary file is written, the worst moment before the rename.
class StoppingFolder final : public Folder {
public:
    StoppingFolder(const Folder& real, std::string path, int stopAt, bool after)
        : real_(real), path_(std::move(path)), stopAt_(stopAt), after_(after) {}
    int Calls() const { return calls_; }

    WholeFile ReadWholeFile(const std::string& name, std::size_t limit) const override {
        return Around([&] { return real_.ReadWholeFile(name, limit); });
    }
    void AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const override {
        Around([&] {
            real_.AppendDurably(name, bytes, openErr, writeErr);
            return 0;
        });
    }
    int ReplaceDurably(const std::string& name, std::string_view bytes) const override {
        if (calls_ + 1 == stopAt_ && !after_)
            std::ofstream(path_ + "/" + TemporaryName(name), std::ios::binary) << bytes;
        return Around([&] { return real_.ReplaceDurably(name, bytes); });
    }
    int Rename(const std::string& from, const std::string& to) const override {
        return Around([&] { return real_.Rename(from, to); });
    }
    int Remove(const std::string& name) const override {
        return Around([&] { return real_.Remove(name); });
    }
    int SetFileAttributes(const std::string& name, int attributes) const override {
        return Around([&] { return real_.SetFileAttributes(name, attributes); });
    }
    int SyncFolder() const override {
        return Around([&] { return real_.SyncFolder(); });
    }
    bool IsReadOnly(const std::string& name) const override {
        return Around([&] { return real_.IsReadOnly(name); });
    }
    std::vector<std::string> Names() const override {
        return Around([&] { return real_.Names(); });
    }

private:
    // The call, counted, and stopped before it or once it is done.
    template <class Call>
    auto Around(Call call) const -> decltype(call()) {
        if (++calls_ == stopAt_ && !after_) throw Stopped{};
        auto result = call();
        if (calls_ == stopAt_ && after_) throw Stopped{};
        return result;
    }

    const Folder& real_;
    std::string path_;
    int stopAt_;
    bool after_;
    mutable int calls_ = 0;
};

constexpr int LoadedQsos = 5;

std::string LoadedCall(int i) { return "Q2A" + std::to_string(i); }
long long LoadedHz(int i) { return 14'001'000 + 1000LL * i; }

// A log of five QSOs, each with its line in the frequency file.
void PrepareFolder(const Scenario& sc) {
    std::string log = LogHeaderText("Q1ABC");
    std::string frequencies;
    for (int i = 0; i < LoadedQsos; ++i) {
        const std::string line = LogQsoLine("DEC.22.2026", "14 ", "10:0" + std::to_string(i), LoadedCall(i), "0001",
                                            "010" + std::to_string(i));
        log += line;
        frequencies += FrequencyLine(QsoKeyOf(line), QsoTag{0x100u + static_cast<unsigned>(i), LoadedHz(i), "CW"}) +
                       std::string(LineEnd);
    }
    sc.WriteFile("Q1ABC.all", log);
    sc.WriteFile("Q1ABC.frq", frequencies);
    for (const char* name : {"Q1ABC.bak", "Q1ABC.cbr", "Q1ABC.adi", "Q1ABC.sum", "Talven.ini"})
        std::filesystem::remove(sc.FilePath(name));
    for (const auto& entry : std::filesystem::directory_iterator(sc.FolderPath()))
        if (entry.path().extension() == ".tmp") std::filesystem::remove(entry.path());
}

// The start, two QSOs on their own frequencies, the third loaded QSO edited, the last
// QSO deleted, and the quit; the folder's calls counted or stopped at stopAt.
int RunSession(const std::shared_ptr<RunFiles>& files, int stopAt, bool after) {
    Scenario sc(files);
    StoppingFolder stopping(files->folder(), files->Path(), stopAt, after);
    sc.lg = std::make_unique<Logger>(sc.con, stopping, sc.memory);
    auto owned = std::make_unique<FakeRadio>();
    FakeRadio* radio = owned.get();
    sc.lg->station = StationLink(std::move(owned), nullptr, StationSettings{});
    radio->hz = 14'030'100;
    sc.StartUp("Q1ABC", "0001", true);
    LogByKeys(sc, "Q3B0", "21");
    sc.con.Do([radio] { radio->hz = 14'030'200; });
    LogByKeys(sc, "Q3B1", "22");
    sc.con.Extended(AltE).Extended(Up).Extended(Up).Extended(Up).Extended(Up);
    sc.con.Key(BackspaceCode).Type("9").Key(EnterCode);
    sc.con.Extended(AltY).Extended(AltX).Type("Y");
    try {
        sc.Run();
        EXPECT_EQ(sc.ExitCode(), 0);
    } catch (const Stopped&) {}
    return stopping.Calls();
}

TEST(FrequencyKill, StoppedAtAnyFileCallNoQsoIsLostAndNoneGetsAnotherFrequency) {
    const std::map<std::string, long long> own = {
        {LoadedCall(0), LoadedHz(0)}, {LoadedCall(1), LoadedHz(1)}, {LoadedCall(2), LoadedHz(2)},
        {LoadedCall(3), LoadedHz(3)}, {LoadedCall(4), LoadedHz(4)}, {"Q3B0", 14'030'100},
        {"Q3B1", 14'030'200},
    };
    Scenario files(RunFiles::OnDisk());
    PrepareFolder(files);
    const int calls = RunSession(files.files, 0, false);
    ASSERT_GT(calls, 20);

    for (int stopAt = 1; stopAt <= calls; ++stopAt) {
        for (bool after : {false, true}) {
            SCOPED_TRACE("stopped " + std::string(after ? "after" : "before") + " file call " + std::to_string(stopAt));
            PrepareFolder(files);
            RunSession(files.files, stopAt, after);

            // A quit that got as far as the configuration would have the dialogue offer its call.
            std::filesystem::remove(files.FilePath("Talven.ini"));
            Scenario next(files.files);
            next.lg->station = StationLink(std::make_unique<FakeRadio>(), nullptr, StationSettings{});
            next.StartUp("Q1ABC", "0001", true);
            next.Run();
            ASSERT_FALSE(next.Ended()) << next.exit->message;
            std::map<std::string, long long> found;
            for (int i = 1; i <= next.st().contest.QsoCount; ++i) {
                const StoredQso& qso = *next.st().contest.QsoLineStore[i];
                found[WithoutTrailingBlanks(qso.line.Sub(20, 9))] = qso.tag.hz;
            }
            for (int i = 0; i < LoadedQsos; ++i) {
                ASSERT_TRUE(found.contains(LoadedCall(i))) << LoadedCall(i);
                // The edited QSO may lose its frequency in the moment between the log and
                // its file; the others never do.
                if (i != 2) {
                    EXPECT_EQ(found[LoadedCall(i)], LoadedHz(i)) << LoadedCall(i);
                }
            }
            for (const auto& [call, hz] : found) {
                ASSERT_TRUE(own.contains(call)) << call;
                EXPECT_TRUE(hz == 0 || hz == own.at(call)) << call << " on " << hz;
            }
        }
    }
}

}  // namespace
}  // namespace talven::testing
