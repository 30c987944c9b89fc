// Practice against the simulated pile-up on the virtual clock: an operator scripted to
// react to what row 24 shows works the callers with Enter alone, and the practice sheet
// says which QSOs were right; a number miscopied, a busted call, a duplicate in the tour,
// a caller out of patience, a caller not in the station list, the same session twice from
// one seed, the end set by the minutes, the rows 23 and 24 cell by cell, and nothing of
// it outside a practice.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/keys.h"
#include "practice/practice_keyer.h"
#include "practice/sheet.h"
#include "scenario/harness.h"
#include "screen/practice_view.h"
#include "screen/station_line.h"
#include "station/morse_timing.h"
#include "sys/wait_plan.h"

namespace talven::testing {
namespace {

constexpr int Wpm = 36;

PracticeSettings Settings(std::uint64_t seed, int difficulty = 0, int minutes = 0) {
    PracticeSettings s;
    s.seed = seed;
    s.difficulty = difficulty;
    s.minutes = minutes;
    return s;
}

// The lines of a text that ends each with CR LF; a last line without one is kept as it is.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return lines;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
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
// first call heard, its number as heard; what it types can be spoiled on purpose.
class Operator {
public:
    explicit Operator(PracticeRun& run) : run_(run), con_(run.sc->con) {}

    // Works qsos QSOs, then quits and leaves the sheet with a key.
    void Work(int qsos) {
        target_ = qsos;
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
    int bustAt = 0;                   // the QSO whose call is logged with its last letter changed
    std::vector<std::string> worked;  // the calls worked, in order
    std::vector<long long> thanksAt;  // when each QSO's thanks began to be keyed

private:
    enum class Step { Calling, Exchange };

    void Await() {
        con_.Idle(200).Do([this] { Look(); });
    }
    // Nothing being sent, nothing to be heard, nobody on the air.
    bool Quiet() {
        const auto* keyer = dynamic_cast<const Polled*>(run_.sc->lg->station.keyer());
        return keyer->NextDeadlineMs() == WaitPlan::kNoDeadline;
    }
    // Once the thanks has gone out and been heard: Alt+X, Y, and a key for the sheet.
    void Quit() {
        con_.Idle(200).Do([this] {
            if (!Quiet()) return Quit();
            con_.Extended(AltX).Type("Y").Idle(100).Key(' ');
        });
    }

    void Look() {
        // The minutes set are up: the sheet is on the screen, and a key ends it.
        if (run_.session().Over(con_.MonotonicMs())) {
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
                // A number partly lost is typed as far as it was heard.
                con_.Type(numberTyped(logged_, number.empty() ? t.heard.substr(t.heard.rfind(' ') + 1) : number));
                if (logged_ == bustAt) {
                    // Back into the call, its last letter changed, and Enter: the changed
                    // call goes out before the thanks; a CQ follows, not a correction.
                    con_.Extended(Home).Key(BackspaceCode).Key(BackspaceCode).Type(call_.back() == 'Z' ? "Y" : "Z");
                    con_.Key(TabCode);
                    cqNext_ = true;
                }
                con_.Key(EnterCode).Do([this] { thanksAt.push_back(con_.MonotonicMs()); });
                worked.push_back(call_);
                step_ = Step::Calling;
                if (logged_ == target_) return Quit();
                return Await();
            }
        }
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

// Row 23 as the station line lays it out: the practice's part, then the keyer's from
// column 41.
std::string StationRowText(std::string lead, std::string_view keyer) {
    lead.resize(40, ' ');
    lead += keyer;
    lead.resize(80, ' ');
    return lead;
}

struct Practice : ::testing::Test {};

TEST_F(Practice, AScriptedOperatorWorksThePileUpAndTheSheetFindsEveryQsoRight) {
    PracticeRun run(Settings(7));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(6);
    run.sc->Run();
    ASSERT_EQ(run.sc->ExitCode(), 0) << "quit, the sheet shown and a key";
    ASSERT_EQ(run.sc->st().contest.QsoCount, 6);
    const std::vector<std::string> sheet = Lines(run.Sheet());
    ASSERT_GE(sheet.size(), 18u);
    EXPECT_EQ(sheet[0], "TALVEN CONTEST practice");
    EXPECT_EQ(sheet[2], "Seed            : 7");
    EXPECT_EQ(sheet[7], "QSOs logged     : 6");
    EXPECT_EQ(sheet[8], "Claimed score   : 6");
    EXPECT_EQ(sheet[9], "Verified score  : 6");
    EXPECT_EQ(sheet[11], "  Nr Time  Call      Sent Rcvd  Found");
    for (int i = 1; i <= 6; ++i) {
        const std::string_view line = run.sc->st().contest.QsoLineStore[static_cast<std::size_t>(i)]->line.view();
        const std::string expected = RightAligned(i, 4) + " " + std::string(line.substr(13, 5)) + " " +
                                     std::string(line.substr(19, 9)) + " " + std::string(line.substr(30, 4)) + " " +
                                     std::string(line.substr(38, 4)) + "  right";
        EXPECT_EQ(sheet[static_cast<std::size_t>(11 + i)], expected);
        EXPECT_EQ(Trimmed(std::string(line.substr(19, 9))), op.worked[static_cast<std::size_t>(i - 1)]);
    }
    for (const StationQso& q : run.pileup().Qsos()) EXPECT_TRUE(q.logged) << q.call;
    EXPECT_EQ(sheet[static_cast<std::size_t>(11 + 7)], "");
    EXPECT_EQ(sheet[static_cast<std::size_t>(11 + 8)], "QSOs per 10 minutes:");
    EXPECT_EQ(sheet[static_cast<std::size_t>(11 + 9)], "  10:05    6");
}

TEST_F(Practice, ANumberMiscopiedOnPurposeIsWrongReceivedAndSpoilsTheNextNumberSent) {
    PracticeRun run(Settings(7));
    Operator op(run);
    std::string trueNumber;
    op.numberTyped = [&](int qso, std::string number) {
        if (qso != 2) return number;
        trueNumber = number;
        number.back() = number.back() == '9' ? '0' : static_cast<char>(number.back() + 1);
        return number;
    };
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(3);
    run.sc->Run();
    ASSERT_EQ(run.sc->st().contest.QsoCount, 3);
    const std::vector<std::string> sheet = Lines(run.Sheet());
    EXPECT_EQ(sheet[9], "Verified score  : 1");
    EXPECT_TRUE(sheet[12].ends_with("  right")) << sheet[12];
    EXPECT_TRUE(sheet[13].ends_with("  wrong number received, it sent " + trueNumber)) << sheet[13];
    const std::string relay = trueNumber.substr(2, 2) + "01";
    EXPECT_TRUE(sheet[14].ends_with("  wrong number sent, the relay makes " + relay)) << sheet[14];
    EXPECT_EQ(sheet[15], "") << "the third station copied what was sent: no more findings";
}

TEST_F(Practice, ABustedCallIsFoundWithTheStationsOwnCall) {
    PracticeRun run(Settings(7));
    Operator op(run);
    op.bustAt = 2;
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(3);
    run.sc->Run();
    ASSERT_EQ(run.sc->st().contest.QsoCount, 3);
    const std::vector<std::string> sheet = Lines(run.Sheet());
    const std::string station = op.worked[1];
    const std::string logged = Trimmed(std::string(run.sc->st().contest.QsoLineStore[2]->line.Sub(20, 9)));
    ASSERT_NE(logged, station);
    EXPECT_EQ(logged.substr(0, logged.size() - 1), station.substr(0, station.size() - 1));
    EXPECT_TRUE(sheet[13].ends_with("  busted call, the station was " + station)) << sheet[13];
    EXPECT_EQ(sheet[14], std::string(32, ' ') + "not in the other station's log")
        << "the changed call went out: the station asked for it again and logged nothing";
    EXPECT_TRUE(sheet[15].ends_with("  right")) << sheet[15];
}

TEST_F(Practice, InASeededHourAStationBackInItsTourIsADuplicateAndNeverWithinTenMinutesOfItsQso) {
    PracticeRun run(Settings(6, 0, 60));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(100000);
    run.sc->Run();
    const int qsos = run.sc->st().contest.QsoCount;
    ASSERT_GE(qsos, 200);
    const std::vector<std::string> sheet = Lines(run.Sheet());
    std::map<std::string, std::vector<int>> minutesOf;  // each call's QSOs, in minutes of the day
    int duplicates = 0, laterTours = 0;
    for (int i = 1; i <= qsos; ++i) {
        const std::string_view line = run.sc->st().contest.QsoLineStore[static_cast<std::size_t>(i)]->line.view();
        const std::string call = Trimmed(std::string(line.substr(19, 9)));
        const int minute = std::stoi(std::string(line.substr(13, 2))) * 60 + std::stoi(std::string(line.substr(16, 2)));
        bool again = false;
        for (const int before : minutesOf[call]) {
            if (before / 30 != minute / 30) continue;
            again = true;
            EXPECT_GE(minute - before, 10) << call << " back in its tour too soon";
        }
        laterTours += !again && !minutesOf[call].empty() ? 1 : 0;
        duplicates += again ? 1 : 0;
        minutesOf[call].push_back(minute);
        const std::string& found = sheet[static_cast<std::size_t>(11 + i)];
        EXPECT_EQ(found.ends_with("  duplicate in the tour"), again) << found;
        EXPECT_EQ(line.substr(46, 1), again ? "-" : "1") << call;
    }
    EXPECT_GE(duplicates, 1) << "a station came back in its tour";
    EXPECT_LE(duplicates * 100, qsos * 3) << "rarely";
    EXPECT_GE(laterTours, 1) << "and in a later tour, as a new QSO";
    EXPECT_EQ(sheet[8], "Claimed score   : " + std::to_string(qsos - duplicates));
}

TEST_F(Practice, ACallerNeverAnsweredRunsOutOfPatienceAndIsHeardNoMore) {
    PracticeRun run(Settings(7));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.CallOnly(25);
    run.sc->Run();
    ASSERT_FALSE(run.pileup().Departed().empty());
    const std::string gone = run.pileup().Departed().front();
    const std::vector<Transmission>& aired = run.session().Aired();
    // Its last call, and nothing after the round in which it left.
    std::size_t last = 0;
    for (std::size_t i = 0; i < aired.size(); ++i)
        if (aired[i].caller == gone) last = i;
    std::set<std::string> later;
    for (std::size_t i = last + 1; i < aired.size(); ++i) later.insert(aired[i].caller);
    EXPECT_EQ(later.count(gone), 0u);
    EXPECT_FALSE(later.empty()) << "others still called after it left";
    EXPECT_EQ(run.sc->st().contest.QsoCount, 0);
}

TEST_F(Practice, CallersComeFromTheStationListAndSomeAreNotInIt) {
    PracticeRun run(Settings(7));
    std::string list;
    for (int i = 0; i < 40; ++i)
        list.append("UA")
            .append(1, static_cast<char>('0' + i % 10))
            .append(3, static_cast<char>('A' + i % 26))
            .append(i / 26 == 0 ? "" : "X")
            .append("\r\n");
    run.sc->WriteFile("Talven.lst", list);
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(20);
    run.sc->Run();
    ASSERT_EQ(run.sc->st().contest.QsoCount, 20) << run.Sheet();
    const std::vector<std::string> sheet = Lines(run.Sheet());
    std::set<std::string> unlisted, seen;
    for (std::size_t i = 0; i < op.worked.size(); ++i) {
        const bool inList = list.find(op.worked[i] + "\r\n") != std::string::npos;
        EXPECT_EQ(run.pileup().Unlisted().count(op.worked[i]) != 0, !inList) << op.worked[i];
        if (!inList) unlisted.insert(op.worked[i]);
        // Worked as it was heard, a station the list does not know is as right as any.
        const bool again = !seen.insert(op.worked[i]).second;
        EXPECT_TRUE(sheet[12 + i].ends_with(again ? "  duplicate in the tour" : "  right")) << sheet[12 + i];
    }
    EXPECT_GE(unlisted.size(), 1u) << "a caller the list does not know";
    EXPECT_LE(unlisted.size() * 4, seen.size()) << "about one in ten";
}

TEST_F(Practice, TheSameSeedAndKeysGiveByteIdenticalSheetsAndLogs) {
    std::string sheets[2], logs[2];
    for (int i = 0; i < 2; ++i) {
        PracticeRun run(Settings(11, 2));
        Operator op(run);
        run.sc->StartUp("Q1ABC", "0001");
        op.Work(8);
        run.sc->Run();
        sheets[i] = run.Sheet();
        logs[i] = run.sc->ReadFile("Q1ABC.all");
    }
    EXPECT_FALSE(sheets[0].empty());
    EXPECT_EQ(sheets[0], sheets[1]);
    EXPECT_EQ(logs[0], logs[1]);
    PracticeRun other(Settings(12, 2));
    Operator op(other);
    other.sc->StartUp("Q1ABC", "0001");
    op.Work(8);
    other.sc->Run();
    EXPECT_NE(other.sc->ReadFile("Q1ABC.all"), logs[0]) << "another seed, another band";
}

TEST_F(Practice, TheMinutesSetEndThePracticeWithItsSheetOnTheScreen) {
    PracticeRun run(Settings(7, 0, 2));
    run.sc->StartUp("Q1ABC", "0001").Idle(119'000).Do([&] {
        EXPECT_EQ(run.sc->Row(StationRow, 1, 22), " PRACTICE 1:59  score ");
    });
    run.sc->con.Idle(2000).Do([&] {
        EXPECT_EQ(run.sc->Row(1), Trimmed("TALVEN CONTEST practice") + std::string(57, ' '));
        EXPECT_EQ(run.sc->Row(7, 1, 24), "Time practised  : 2:00  ");
        EXPECT_EQ(run.sc->Row(24), "The sheet is in Q1ABC.prc. Press a key." + std::string(41, ' '));
        EXPECT_EQ(run.sc->TextColourAt(1, 24), White);
        EXPECT_EQ(run.sc->BackColourAt(1, 24), Black);
        EXPECT_EQ(run.sc->TextColourAt(1, 1), LightGray);
        EXPECT_EQ(run.sc->Row(25), std::string(80, ' '));
    });
    run.sc->con.Key(' ');
    run.sc->Run();
    EXPECT_EQ(run.sc->ExitCode(), 0);
    EXPECT_TRUE(run.sc->FileExists("Q1ABC.sum")) << "it closes as a quit does";
    EXPECT_EQ(Lines(run.Sheet())[7], "QSOs logged     : 0");
}

TEST_F(Practice, RowsTwentyThreeAndTwentyFourShowThePracticeAndWhatWasHeard) {
    PracticeRun run(Settings(7));
    run.sc->StartUp("Q1ABC", "0001").Idle(1000).Do([&] {
        EXPECT_EQ(run.sc->Row(StationRow), StationRowText(" PRACTICE 0:01  score 0", "CW 36 wpm Run"));
        for (const int x : {2, 41}) {
            EXPECT_EQ(run.sc->TextColourAt(x, StationRow), LightGray);
            EXPECT_EQ(run.sc->BackColourAt(x, StationRow), Black);
        }
        EXPECT_EQ(run.sc->Row(HeardRow), std::string(80, ' '));
    });
    run.sc->con.Key(EnterCode).Idle(10).Do([&] {
        EXPECT_EQ(run.sc->Row(StationRow),
                  StationRowText(" PRACTICE 0:01  score 0", "CW 36 wpm Run  CQ TEST Q1ABC Q1ABC TEST"));
    });
    std::vector<Transmission> answers;
    run.sc->con.Idle(20'000).Do([&] {
        answers = run.session().Aired();
        ASSERT_FALSE(answers.empty());
        std::string heard;
        for (const Transmission& t : answers) heard += (heard.empty() ? "" : "  ") + t.heard;
        EXPECT_EQ(run.sc->Row(HeardRow), heard + std::string(80 - heard.size(), ' '));
        for (int x = 1; x <= static_cast<int>(heard.size()); ++x) {
            EXPECT_EQ(run.sc->TextColourAt(x, HeardRow), White) << x;
            EXPECT_EQ(run.sc->BackColourAt(x, HeardRow), Black) << x;
        }
    });
    run.sc->Run();
    // Each answer shows only once it has been keyed in full at its speed.
    for (const Transmission& t : answers) EXPECT_GT(t.EndMs(), t.startMs);
}

TEST_F(Practice, AnAnswerAppearsOnRowTwentyFourOnlyWhenItHasBeenKeyedInFull) {
    PracticeRun run(Settings(7));
    run.sc->StartUp("Q1ABC", "0001").Key(EnterCode).Idle(30'000);
    run.sc->Run();
    const std::vector<Transmission> aired = run.session().Aired();
    ASSERT_FALSE(aired.empty());
    const Transmission first = aired.front();
    // The same session again, stopped a moment before and after the first answer ends.
    for (const long long offset : {-1LL, 0LL}) {
        PracticeRun again(Settings(7));
        again.sc->StartUp("Q1ABC", "0001").Key(EnterCode);
        again.sc->con.Do([&, offset] {
            const long long wait = first.EndMs() + offset - again.sc->con.MonotonicMs();
            again.sc->con.Idle(static_cast<int>(wait)).Do([&, offset] {
                const bool shown = again.sc->Row(HeardRow).starts_with(first.heard);
                EXPECT_EQ(shown, offset >= 0) << "at " << offset << " ms from its end";
            });
        });
        again.sc->Run();
    }
}

TEST_F(Practice, TypedCwReachesTheStationsAsOneMessage) {
    PracticeRun run(Settings(7));
    run.sc->StartUp("Q1ABC", "0001").Key(EnterCode).Idle(20'000);
    std::string call;
    run.sc->con.Do([&] {
        ASSERT_FALSE(run.session().Aired().empty());
        call = run.session().Aired().front().caller;
        run.sc->con.Extended(AltK).Type(call + " 0001").Key(EnterCode).Idle(20'000);
    });
    run.sc->Run();
    ASSERT_EQ(run.pileup().Qsos().size(), 1u) << "the station heard its call and the number, a letter at a time";
    EXPECT_EQ(run.pileup().Qsos()[0].call, call);
    EXPECT_EQ(run.pileup().Qsos()[0].copied, "0001");
    EXPECT_EQ(NumberIn(run.session().Aired().back().text, call), run.pileup().Qsos()[0].sent)
        << "and answered with its number";
}

// The QSO lines of the sheet, one for each QSO of the log.
std::vector<std::string> QsoLines(PracticeRun& run) {
    const std::vector<std::string> sheet = Lines(run.Sheet());
    const auto first = sheet.begin() + 12;
    return {first, first + run.sc->st().contest.QsoCount};
}

// The last transmission of a worked station that carried its number.
const Transmission* NumberOf(PracticeRun& run, const std::string& call) {
    const Transmission* found = nullptr;
    for (const Transmission& t : run.session().Aired())
        if (t.caller == call && t.inQso && !NumberIn(t.text, call).empty()) found = &t;
    return found;
}

TEST_F(Practice, ACallerFasterThanTheOperatorIsWorkedAndJudgedRight) {
    PracticeRun run(Settings(7));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(12);
    run.sc->Run();
    const std::vector<std::string> lines = QsoLines(run);
    int faster = 0;
    for (std::size_t i = 0; i < op.worked.size(); ++i) {
        const Transmission* answer = NumberOf(run, op.worked[i]);
        ASSERT_NE(answer, nullptr) << op.worked[i];
        if (answer->wpm <= Wpm) continue;
        ++faster;
        EXPECT_TRUE(lines[i].ends_with("  right")) << lines[i];
    }
    EXPECT_GE(faster, 1) << "a caller sent faster than the operator's " << Wpm << " wpm";
}

TEST_F(Practice, ACutNumberIsLoggedAsDigitsAndJudgedRight) {
    PracticeRun run(Settings(7));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(12);
    run.sc->Run();
    const std::vector<std::string> lines = QsoLines(run);
    int cut = 0;
    for (std::size_t i = 0; i < op.worked.size(); ++i) {
        const Transmission* answer = NumberOf(run, op.worked[i]);
        ASSERT_NE(answer, nullptr) << op.worked[i];
        const std::string number = NumberIn(answer->text, op.worked[i]);
        if (answer->text.find(number) != std::string::npos) continue;  // sent as digits
        ++cut;
        EXPECT_EQ(run.sc->st().contest.QsoLineStore[i + 1]->line.Sub(39, 4), number) << answer->text;
        EXPECT_TRUE(lines[i].ends_with("  right")) << answer->text << ": " << lines[i];
    }
    EXPECT_GE(cut, 1) << "a caller sent T for 0 or N for 9";
}

TEST_F(Practice, TheStationAsksForAFillAndTheNumberRepeatedAnswersIt) {
    PracticeRun run(Settings(3, 1));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(40);
    run.sc->Run();
    const std::vector<Transmission>& aired = run.session().Aired();
    const std::vector<std::string> lines = QsoLines(run);
    int fills = 0;
    for (std::size_t i = 0; i < aired.size(); ++i) {
        if (!aired[i].inQso || (aired[i].text != "NR?" && aired[i].text != "AGN")) continue;
        ++fills;
        const std::string& call = aired[i].caller;
        // Its next transmission is its number, and the QSO is judged right.
        const auto next = std::find_if(aired.begin() + static_cast<long>(i) + 1, aired.end(),
                                       [&](const Transmission& t) { return t.caller == call; });
        ASSERT_NE(next, aired.end()) << call;
        EXPECT_FALSE(NumberIn(next->text, call).empty()) << next->text;
        const auto at = std::find(op.worked.begin(), op.worked.end(), call);
        ASSERT_NE(at, op.worked.end()) << call;
        const std::string& line = lines[static_cast<std::size_t>(at - op.worked.begin())];
        EXPECT_TRUE(line.ends_with("  right")) << line;
    }
    EXPECT_GE(fills, 1) << "a station asked for the number again";
}

// Whether two transmissions are on the air at once.
bool Together(const Transmission& a, const Transmission& b) { return a.startMs < b.EndMs() && b.startMs < a.EndMs(); }

TEST_F(Practice, CarelessCallersFromDifficultyTwoCallOverQsosAndTailEndNoneAtDifficultyZero) {
    const std::string thanks = "TU Q1ABC";
    for (const int difficulty : {0, 2}) {
        PracticeRun run(Settings(5, difficulty));
        Operator op(run);
        run.sc->StartUp("Q1ABC", "0001");
        op.Work(40);
        run.sc->Run();
        const std::vector<Transmission>& aired = run.session().Aired();
        long callingOver = 0, tailEnding = 0;
        for (const Transmission& t : aired) {
            if (t.inQso) continue;
            callingOver += std::count_if(aired.begin(), aired.end(),
                                         [&](const Transmission& q) { return q.inQso && Together(t, q); });
            // Started while the thanks was keyed, before any CQ.
            for (const long long at : op.thanksAt)
                tailEnding += t.startMs > at && t.startMs < at + MorseDurationMs(thanks, Wpm) ? 1 : 0;
        }
        if (difficulty == 0) {
            EXPECT_EQ(callingOver, 0) << "nobody calls over a QSO at difficulty 0";
            EXPECT_EQ(tailEnding, 0) << "nobody tail-ends at difficulty 0";
        } else {
            EXPECT_GE(callingOver, 1) << "a careless caller calls over a QSO";
            EXPECT_GE(tailEnding, 1) << "a careless caller calls right after the thanks";
        }
    }
}

TEST_F(Practice, WithoutPracticeNoRowBelowTheContestScreenNoSheetNoMark) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001").Type("UA3ABC").Key(' ').Type("12").Key(EnterCode).Idle(2000);
    sc.con.Do([&] {
        EXPECT_EQ(sc.Row(StationRow), std::string(80, ' '));
        EXPECT_EQ(sc.Row(HeardRow), std::string(80, ' '));
    });
    sc.con.Extended(AltX).Type("Y");
    sc.Run();
    EXPECT_EQ(sc.ExitCode(), 0);
    EXPECT_FALSE(sc.FileExists("Q1ABC.prc"));
    EXPECT_FALSE(sc.FileExists(".talven-practice"));
    EXPECT_TRUE(sc.FileExists("Q1ABC.sum"));
}

}  // namespace
}  // namespace talven::testing
