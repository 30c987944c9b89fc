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

using talven::Moment;
using talven::Span;
using talven::Transmission;

double Ms(Span span) { return static_cast<double>(span.count()); }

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
    bool Quiet() { return keyer().NextDeadline() == talven::WaitPlan::kNoDeadline; }
    // The sheet on the screen, one page of it or the last.
    bool SheetShown() {
        const std::string row = run_.con.screen.RowText(24, 1, 80);
        return row.starts_with("The sheet is in") || row.starts_with("More in");
    }

    // Enter, then when the message it keyed began and ends.
    void Enter(std::function<void(Moment, Moment)> keyed) {
        con_.Key(talven::EnterCode).Do([this, keyed] {
            const talven::MorseKeyer& k = *run_.lg.station.keyer();
            const Moment start = con_.MonotonicNow();
            keyed(start, start + talven::MorseDuration(k.TextBeingSent(), k.SpeedWpm()));
            Wait();
        });
    }

    void Cq() {
        step_ = Step::AwaitingCaller;
        Enter([this](Moment start, Moment end) {
            cq_ += end - start;
            lastEnd_ = end;
        });
    }

    void Wait() {
        const Moment next = keyer().NextDeadline();
        const long long wait =
            next == talven::WaitPlan::kNoDeadline ? LongestIdleMs : (next - con_.MonotonicNow()).count();
        con_.Idle(static_cast<int>(std::clamp<long long>(wait, 1, LongestIdleMs))).Do([this] { Look(); });
    }

    void Look() {
        if (SheetShown()) {
            con_.Key(' ').Idle(100).Do([this] { Look(); });  // a key for the next page, the last ends it
            return;
        }
        // Once the time is up, the QSO in progress is finished and no other begun.
        const bool over = session().Over(con_.MonotonicNow());
        const std::vector<Transmission>& aired = session().Aired();
        for (; seen_ < aired.size(); ++seen_) {
            const Transmission& t = aired[seen_];
            if (step_ == Step::AwaitingCaller && !t.inQso && !over) return Answer(t);
            if (step_ == Step::AwaitingNumber && t.caller == call_) {
                if (t.text == "NR?" || t.text == "AGN") {
                    con_.Extended(static_cast<std::uint8_t>(talven::F1 + 1));  // F2: the number again
                    ++seen_;
                    return Wait();
                }
                if (const std::string number = talven::NumberIn(t.text, call_); !number.empty()) return Log(t, number);
            }
        }
        if (Quiet() && !over) {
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
        figures_.cq.Add(Ms(cq_));
        figures_.answer.Add(Ms(t.End() - lastEnd_));
        cq_ = Span(0);
        call_ = t.caller;
        step_ = Step::AwaitingNumber;
        con_.Type(call_);
        Enter([this](Moment start, Moment end) {
            exchangeFrom_ = start;
            figures_.ownPart.Add(Ms(end - start));
        });
    }

    // Its number heard in full: typed, and Enter logs the QSO and sends the thanks.
    void Log(const Transmission& t, const std::string& number) {
        ++seen_;
        figures_.exchange.Add(Ms(t.End() - exchangeFrom_));
        step_ = Step::AwaitingCaller;
        con_.Type(number);
        Enter([this](Moment start, Moment end) {
            figures_.thanks.Add(Ms(end - start));
            lastEnd_ = end;
        });
    }

    Run& run_;
    talven::HeadlessConsole& con_;
    PracticeCycleFigures& figures_;
    Step step_ = Step::AwaitingCaller;
    std::size_t seen_ = 0;
    std::string call_;
    Span cq_{0};
    Moment lastEnd_{};
    Moment exchangeFrom_{};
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
