// The perfect operator against the pile-up, on the headless console's virtual clock.
#include "practice_cycle.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "app/logger.h"
#include "app/main_loop.h"
#include "console/headless_console.h"
#include "console/keys.h"
#include "practice/practice_keyer.h"
#include "station/messages.h"
#include "station/morse_timing.h"
#include "sys/memory.h"
#include "sys/memory_folder.h"
#include "sys/program_exit.h"
#include "sys/wait_plan.h"

namespace bench {
namespace {

using talven::Transmission;

constexpr int Difficulty = 0;
constexpr int Activity = 3;
constexpr int LongestIdleMs = 1000;

class AmpleMemory : public talven::MemoryGauge {
public:
    std::uint64_t LargestFreeBlock() override { return 500'000; }
};

// The whole logger on the headless console and a folder in memory, its clock starting at
// 10:05 UTC.
struct Run {
    talven::HeadlessConsole con{2026, 12, 22, 10, 5, 0};
    talven::MemoryFolder folder;
    AmpleMemory memory;
    talven::Logger lg{con, folder, memory};
    bool ended = false;

    // The start-up dialogue answered: the own call, a new log, the number to send.
    void StartUp() {
        con.Type(" ")
            .Type("Q1ABC")
            .Key(talven::EnterCode)
            .Type(" ")
            .Key(talven::EscCode)
            .Type("0001")
            .Key(talven::EnterCode);
    }
    void Play() {
        try {
            talven::RunProgram(lg);
        } catch (const talven::ScriptEnd&) {
        } catch (const talven::ProgramExit&) {
            ended = true;
        }
    }
};

// Reacts at every moment something can change: the end of each transmission, of its own
// sending, and of the silence after it.
class PerfectOperator {
public:
    PerfectOperator(Run& run, PracticeCycleFigures& figures) : run_(run), con_(run.con), figures_(figures) {}

    void Start() {
        con_.Idle(100).Do([this] { Cq(); });
    }

private:
    enum class Step { AwaitingCaller, AwaitingNumber };

    talven::PracticeSession& session() { return *run_.lg.practice; }
    const talven::Polled& keyer() { return dynamic_cast<const talven::Polled&>(*run_.lg.station.keyer()); }
    bool Quiet() { return keyer().NextDeadlineMs() == talven::WaitPlan::kNoDeadline; }

    // Enter, then when the message it keyed began and ends.
    void Enter(std::function<void(long long, long long)> keyed) {
        con_.Key(talven::EnterCode).Do([this, keyed] {
            const talven::MorseKeyer& k = *run_.lg.station.keyer();
            const long long start = con_.MonotonicMs();
            keyed(start, start + talven::MorseDurationMs(k.TextBeingSent(), k.SpeedWpm()));
            Wait();
        });
    }

    void Cq() {
        step_ = Step::AwaitingCaller;
        Enter([this](long long start, long long end) {
            cqMs_ += end - start;
            lastEndMs_ = end;
        });
    }

    void Wait() {
        const long long now = con_.MonotonicMs();
        const long long next = keyer().NextDeadlineMs();
        const long long wait = next == talven::WaitPlan::kNoDeadline ? LongestIdleMs : next - now;
        con_.Idle(static_cast<int>(std::clamp<long long>(wait, 1, LongestIdleMs))).Do([this] { Look(); });
    }

    void Look() {
        if (session().Over(con_.MonotonicMs())) {
            con_.Key(' ');  // the sheet is shown: a key ends the practice
            return;
        }
        const std::vector<Transmission>& aired = session().Aired();
        for (; seen_ < aired.size(); ++seen_) {
            const Transmission& t = aired[seen_];
            if (step_ == Step::AwaitingCaller && !t.inQso) return Answer(t);
            if (step_ == Step::AwaitingNumber && t.caller == call_) {
                if (t.text == "NR?" || t.text == "AGN") {
                    con_.Extended(static_cast<std::uint8_t>(talven::F1 + 1));  // F2: the number again
                    ++seen_;
                    return Wait();
                }
                if (const std::string number = talven::NumberIn(t.text, call_); !number.empty()) return Log(t, number);
            }
        }
        if (Quiet()) {
            if (step_ == Step::AwaitingNumber) {
                figures_.problems.push_back(call_ + " never sent its number");
                con_.Key(talven::EscCode).Key(talven::EscCode);
            }
            return Cq();
        }
        Wait();
    }

    // The first call heard in full is worked: its call, and Enter sends it with the number.
    void Answer(const Transmission& t) {
        ++seen_;
        figures_.cq.Add(static_cast<double>(cqMs_));
        figures_.answer.Add(static_cast<double>(t.EndMs() - lastEndMs_));
        cqMs_ = 0;
        call_ = t.caller;
        step_ = Step::AwaitingNumber;
        con_.Type(call_);
        Enter([this](long long start, long long end) {
            exchangeFromMs_ = start;
            figures_.ownPart.Add(static_cast<double>(end - start));
        });
    }

    // Its number heard in full: typed, and Enter logs the QSO and sends the thanks.
    void Log(const Transmission& t, const std::string& number) {
        ++seen_;
        figures_.exchange.Add(static_cast<double>(t.EndMs() - exchangeFromMs_));
        step_ = Step::AwaitingCaller;
        con_.Type(number);
        Enter([this](long long start, long long end) {
            figures_.thanks.Add(static_cast<double>(end - start));
            lastEndMs_ = end;
        });
    }

    Run& run_;
    talven::HeadlessConsole& con_;
    PracticeCycleFigures& figures_;
    Step step_ = Step::AwaitingCaller;
    std::size_t seen_ = 0;
    std::string call_;
    long long cqMs_ = 0;
    long long lastEndMs_ = 0;
    long long exchangeFromMs_ = 0;
};

}  // namespace

PracticeCycleFigures MeasurePracticeCycle(const std::vector<std::uint64_t>& seeds, int minutes, int wpm, bool cut) {
    PracticeCycleFigures figures;
    for (const std::uint64_t seed : seeds) {
        Run run;
        talven::PracticeSettings settings;
        settings.seed = seed;
        settings.difficulty = Difficulty;
        settings.activity = Activity;
        settings.minutes = minutes;
        settings.audio = false;
        run.lg.practice = std::make_unique<talven::PracticeSession>(settings);
        talven::StationSettings station;
        station.enterSends = true;
        if (cut) station.cuts = talven::ParseCutNumbers("0T 9N").cuts;
        run.lg.station =
            talven::StationLink(nullptr, std::make_unique<talven::PracticeKeyer>(*run.lg.practice, wpm), station);
        PerfectOperator op(run, figures);
        run.StartUp();
        op.Start();
        run.Play();
        if (!run.ended) figures.problems.push_back("seed " + std::to_string(seed) + ": the practice did not end");
        figures.qsos += run.lg.st.contest.QsoCount;
        figures.minutes += minutes;
    }
    return figures;
}

}  // namespace bench
