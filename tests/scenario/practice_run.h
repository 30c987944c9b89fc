// A practice run on the headless console with the logger's practice keyer, and a scripted
// operator who works its pile-up as the stations are heard, for the practice's flow tests
// and its golden corpus.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "practice/practice_keyer.h"
#include "scenario/harness.h"
#include "sys/wait_plan.h"

namespace talven::testing {

constexpr int Wpm = 36;  // the operator's speed

inline PracticeSettings Settings(std::uint64_t seed, int difficulty = 0, int minutes = 0) {
    PracticeSettings s;
    s.seed = seed;
    s.difficulty = difficulty;
    s.minutes = minutes;
    return s;
}

// The lines of a text that ends each with CR LF; a last line without one is kept as it is.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return lines;
}

// The logger in a practice, with Enter sending the message of each step.
struct PracticeRun {
    explicit PracticeRun(const PracticeSettings& settings) : sc(std::make_unique<Scenario>()) {
        sc->lg->practice = std::make_unique<PracticeSession>(settings);
        StationSettings station;
        station.enterSends = true;
        sc->lg->station = StationLink(nullptr, std::make_unique<PracticeKeyer>(*sc->lg->practice, Wpm), station);
    }
    PracticeSession& session() { return *sc->lg->practice; }
    const Pileup& pileup() { return *session().pileup(); }
    std::string Sheet() const { return sc->ReadFile("Q1ABC.prc"); }

    std::unique_ptr<Scenario> sc;
};

// An operator who works the pile-up as the stations are heard: CQ when nobody calls, the
// first call heard, its number as heard (in digits, the fill it asks for given with F2);
// what it types can be spoiled on purpose.
class Operator {
public:
    explicit Operator(PracticeRun& run) : run_(run), con_(run.sc->con) {}

    // Works qsos QSOs, then quits and leaves the sheet with a key.
    void Work(int qsos) {
        target_ = qsos;
        Await();
    }
    // Works the pile-up until the practice's minutes are up and its last QSO is made, calls
    // no more, and leaves the sheet with a key.
    void WorkToTheEnd() {
        target_ = -1;
        Await();
    }
    // CQ after CQ, nobody answered, until rounds have gone.
    void CallOnly(int rounds) {
        cqRoundsLeft_ = rounds;
        callOnly_ = true;
        con_.Key(EnterCode);
        Await();
    }

    std::function<std::string(int qso, std::string number)> numberTyped = [](int, std::string n) { return n; };
    int bustAt = 0;                          // the QSO whose call is logged with its last letter changed
    std::vector<std::string> worked;         // the calls worked, in order
    std::vector<Moment> thanksAt;            // when each QSO's thanks began to be keyed
    std::vector<std::string> sheetOnScreen;  // rows 1-23 as the sheet stood, worked to the end

private:
    enum class Step { Calling, Exchange };

    void Await() {
        con_.Idle(200).Do([this] { Look(); });
    }
    // Nothing being sent, nothing to be heard, nobody on the air.
    bool Quiet() {
        const auto* keyer = dynamic_cast<const Polled*>(run_.sc->lg->station.keyer());
        return keyer->NextDeadline() == WaitPlan::kNoDeadline;
    }
    bool SheetShown() {
        return run_.sc->Row(24).starts_with("The sheet is in") || run_.sc->Row(24).starts_with("More in");
    }
    // Once the thanks has gone out and been heard: Alt+X, Y, and a key for the sheet.
    void Quit() {
        con_.Idle(200).Do([this] {
            if (!Quiet()) return Quit();
            con_.Extended(AltX).Type("Y").Idle(100).Key(' ');
        });
    }

    void Look() {
        if (target_ < 0 && SheetShown()) {
            for (int row = 1; row <= 23; ++row) sheetOnScreen.push_back(run_.sc->Row(row));
            con_.Key(' ');
            return;
        }
        if (!Quiet()) return Await();
        const std::vector<Transmission>& aired = run_.session().Aired();
        const std::vector<Transmission> fresh(aired.begin() + static_cast<long>(seen_), aired.end());
        seen_ = aired.size();
        if (callOnly_) {
            if (cqRoundsLeft_-- <= 0) return Quit();
            con_.Key(EnterCode);
            return Await();
        }
        if (step_ == Step::Exchange) {
            for (const Transmission& t : fresh) {
                if (t.caller != call_) continue;
                const std::string number = NumberIn(t.heard, t.caller);
                if (number.empty() && (t.heard == "NR?" || t.heard == "AGN")) {
                    con_.Extended(static_cast<std::uint8_t>(F1 + 1));  // F2: the fill it asked for, the number again
                    return Await();
                }
                ++logged_;
                // A number partly lost is typed as far as it was heard, in digits.
                std::string partly = t.heard.substr(t.heard.rfind(' ') + 1);
                for (char& c : partly) c = c == 'T' ? '0' : c == 'N' ? '9' : c;
                con_.Type(numberTyped(logged_, number.empty() ? partly : number));
                if (logged_ == bustAt) {
                    // Back into the call, its last letter changed, and Enter: the changed
                    // call goes out before the thanks; a CQ follows, not a correction.
                    con_.Extended(Home).Key(BackspaceCode).Key(BackspaceCode).Type(call_.back() == 'Z' ? "Y" : "Z");
                    con_.Key(TabCode);
                    cqNext_ = true;
                }
                con_.Key(EnterCode).Do([this] { thanksAt.push_back(con_.MonotonicNow()); });
                worked.push_back(call_);
                step_ = Step::Calling;
                if (logged_ == target_) return Quit();
                return Await();
            }
        }
        // Once the time is up, no new QSO: the practice closes by itself.
        if (target_ < 0 && run_.session().Over(con_.MonotonicNow())) return Await();
        if (fresh.empty() || cqNext_ || step_ == Step::Exchange) {
            cqNext_ = false;
            step_ = Step::Calling;
            con_.Key(EnterCode);  // empty fields: the CQ
            return Await();
        }
        call_ = fresh.front().caller;
        con_.Type(call_).Key(EnterCode);  // the call and the number to send
        step_ = Step::Exchange;
        Await();
    }

    PracticeRun& run_;
    HeadlessConsole& con_;
    std::size_t seen_ = 0;
    Step step_ = Step::Calling;
    std::string call_;
    int logged_ = 0;
    int target_ = 0;
    bool cqNext_ = false;
    bool callOnly_ = false;
    int cqRoundsLeft_ = 0;
};

}  // namespace talven::testing
