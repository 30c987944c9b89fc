// Keying a QSO on the main screen with a keyer that lives on the virtual clock: Enter that
// sends the message of each step in Run and in S&P, CQ repeated from the keyer's report
// of its end, typed CW, the station line, and all of it absent without a keyer or with
// Enter's sending off.
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "scenario/harness.h"
#include "screen/station_line.h"
#include "station/morse_timing.h"
#include "station/station_link.h"

namespace talven::testing {
namespace {

// A keyer that keys each text for its length at the speed on the console's clock and
// reports the end as cwdaemon's echo does, at that moment.
class TimedKeyer final : public MorseKeyer, public Polled {
public:
    struct Sent {
        std::string text;
        Moment at;
    };

    int Fd() const override { return -1; }
    Interest Wants() const override { return Interest::None; }
    void OnReady(const WatchedFd&, Moment) override {}
    void OnTimer(Moment now) override {
        if (!sending_ || frozen || now < end_) return;
        sending_ = false;
        text_.clear();
        ends.push_back(now);
        reports_.Add(KeyerReport::Kind::Sent, now);
    }
    Moment NextDeadline() const override { return sending_ && !frozen ? end_ : WaitPlan::kNoDeadline; }

    bool Send(std::string_view text, Moment now) override {
        if (!answering) return false;
        sent.push_back({std::string(text), now});
        end_ = (sending_ ? end_ : now) + MorseDuration(text, wpm);
        if (sending_) text_ += ' ';
        text_ += text;
        sending_ = true;
        return true;
    }
    void Abort(Moment now) override {
        ++aborts;
        if (sending_) reports_.Add(KeyerReport::Kind::Aborted, now);
        sending_ = false;
        text_.clear();
    }
    bool ChangeSpeed(int steps, Moment) override {
        wpm = SteppedSpeedWpm(wpm, steps);
        return true;
    }
    int SpeedWpm() const override { return wpm; }
    bool Sending() const override { return sending_; }
    std::string_view TextBeingSent() const override { return text_; }
    bool Answering() const override { return answering; }
    std::optional<KeyerReport> TakeReport() override { return reports_.Take(); }
    std::size_t SentCount() const override { return sentCount; }

    // The texts without their times, for comparing a whole exchange at once.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Sent& s : sent) texts.push_back(s.text);
        return texts;
    }

    std::vector<Sent> sent;
    std::vector<Moment> ends;
    int aborts = 0;
    int wpm = 28;
    bool answering = true;
    bool frozen = false;  // keys on and on: no end comes
    // Send leaves this alone; a test sets it to say how many characters have gone out.
    std::size_t sentCount = 0;

private:
    bool sending_ = false;
    std::string text_;
    Moment end_{};
    KeyerReports reports_;
};

using Texts = std::vector<std::string>;
constexpr int Row21 = 21;

std::string Padded(std::string text) {
    // Also cuts a longer text, so the result is 80 characters either way, as wide as a screen row.
    text.resize(80, ' ');
    return text;
}
// The keyer's part from column 41, no radio before it.
std::string KeyerLine(std::string_view part) { return Padded(std::string(40, ' ').append(part)); }

// The logger with a timed keyer (or none), Enter sending or not.
struct Station {
    explicit Station(bool enterSends = true, bool withKeyer = true, DupeHandling dupes = DupeHandling::Work) {
        StationSettings settings;
        settings.enterSends = enterSends;
        settings.dupes = dupes;
        auto owned = withKeyer ? std::make_unique<TimedKeyer>() : nullptr;
        keyer = owned.get();
        sc.lg->station = StationLink(nullptr, std::move(owned), settings);
    }
    std::string Row23() const { return sc.Row(StationRow); }
    // Lets the keyer finish whatever it was given.
    HeadlessConsole& Idle(int ms = 10'000) { return sc.con.Idle(ms); }

    Scenario sc;
    // Not owned: the link inside the logger holds the keyer. It is null when the station was built
    // without one.
    TimedKeyer* keyer = nullptr;
};

// Each test gets its own logger, with a keyer and with Enter sending.
struct Operating : ::testing::Test, Station {};

TEST_F(Operating, AWholeRunQsoWithEnterAlone) {
    // Enter on the empty entry line calls CQ in Run.
    sc.StartUp("Q1ABC", "0001").Key(EnterCode);
    Idle().Type("q2aa").Key(EnterCode);
    // Looks at the screen right after Enter, while the keyer is still busy with the exchange.
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().entry.ActiveField, 2) << "the cursor moves to the number field as ever";
        EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run  Q2AA 0001")) << "what goes out, on the station line";
    });
    Idle().Key(EnterCode);  // the number was not copied: "?"
    Idle().Type("12").Key(EnterCode);
    Idle(100);
    sc.Run();
    // Each Enter took the next message: CQ, call with number, the question for the missing number,
    // and the thanks that go with logging.
    EXPECT_EQ(keyer->Texts(), (Texts{"CQ TEST Q1ABC Q1ABC TEST", "Q2AA 0001", "?", "TU Q1ABC"}));
    ASSERT_EQ(sc.st().contest.QsoCount, 1);
    EXPECT_NE(sc.ReadFile("Q1ABC.all").find("  CW  10:05  Q2AA        0001     0102      1\r\n"), std::string::npos)
        << sc.ReadFile("Q1ABC.all");
    // The 12 was logged as 0102, so its last pair 02 now leads the next number.
    EXPECT_EQ(sc.Row(Row21, 32, 35), "0201");
}

TEST_F(Operating, ACallCorrectedAfterItWentOutGoesBackBeforeTheThanks) {
    // The exchange goes out with the wrong call, and the cursor moves on to the number field.
    sc.StartUp("Q1ABC", "0001").Type("Q2AA").Key(EnterCode);
    // Back over the empty number into the call, and the last letter corrected.
    Idle().Key(BackspaceCode).Key(BackspaceCode).Type("B").Key(' ').Type("12").Key(EnterCode);
    Idle(100);
    sc.Run();
    // The call logged differs from the one sent, so the thanks begin with the corrected call.
    EXPECT_EQ(keyer->Texts(), (Texts{"Q2AA 0001", "Q2AB TU Q1ABC"}));
    ASSERT_EQ(sc.st().contest.QsoCount, 1);
    // Sub counts from 1; the call starts in column 20 of the stored line.
    EXPECT_EQ(sc.st().contest.QsoLineStore[1]->line.Sub(20, 4), "Q2AB");
}

TEST_F(Operating, SearchAndPounceSendsTheOwnCallAndThenTheExchange) {
    sc.StartUp("Q1ABC", "0001").Extended(AltM).Idle(10);
    sc.con.Do([&] { EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm S&P")); });
    sc.con.Key(EnterCode);  // the own call, before the call is copied
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().entry.ActiveField, 1);
        EXPECT_EQ(sc.st().entry.FieldCursor, 1) << "the empty fields stay as they were";
    });
    Idle().Type("Q2AA").Key(EnterCode);
    sc.con.Do([&] { EXPECT_EQ(sc.st().entry.ActiveField, 2); });
    Idle().Key(EnterCode);  // no exchange went out yet: the own call again
    Idle().Type("12").Key(EnterCode);
    Idle(100);
    sc.Run();
    EXPECT_EQ(keyer->Texts(), (Texts{"Q1ABC", "Q1ABC", "Q1ABC", "0001"}));
    EXPECT_EQ(sc.st().contest.QsoCount, 1);
}

// A duplicate (Q2AA, logged with F12 a moment before) worked with Enter alone, for each
// value of dupes in Run and in S&P: with b4 in a run the first Enter sends "QSO B4" and
// logs nothing, the call kept and " DUPE " shown; the next Enter works it as any other,
// and it is logged as a duplicate. Without Enter's sending the setting changes nothing.
TEST(OperatingDuplicates, EnterOnADuplicateByTheSettingAndTheMode) {
    const struct Case {
        const char* what;
        DupeHandling dupes;
        bool searchAndPounce;
        bool enterSends;
        Texts firstEnter;  // what the first Enter on the duplicate sent
        Texts all;
    } cases[] = {
        {"b4 in a run", DupeHandling::TellBefore, false, true, {"QSO B4"}, {"QSO B4", "Q2AA 0201", "TU Q1ABC"}},
        {"work in a run", DupeHandling::Work, false, true, {"Q2AA 0201"}, {"Q2AA 0201", "TU Q1ABC"}},
        {"b4 in S&P", DupeHandling::TellBefore, true, true, {"Q1ABC"}, {"Q1ABC", "0201"}},
        {"work in S&P", DupeHandling::Work, true, true, {"Q1ABC"}, {"Q1ABC", "0201"}},
        {"b4 with Enter sending nothing", DupeHandling::TellBefore, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Station run(c.enterSends, true, c.dupes);
        Scenario& sc = run.sc;
        sc.StartUp("Q1ABC", "0001").Type("Q2AA").Key(' ').Type("12").Extended(F12);
        if (c.searchAndPounce) sc.con.Extended(AltM);
        sc.con.Type("Q2AA").Idle(10).Key(EnterCode);
        sc.con.Do([&] {
            EXPECT_EQ(run.keyer->Texts(), c.firstEnter);
            EXPECT_EQ(sc.st().contest.QsoCount, 1) << "nothing logged yet";
            EXPECT_EQ(sc.st().entry.CallField, "Q2AA");
            EXPECT_NE(sc.Row(Row21).find(" DUPE "), std::string::npos) << sc.Row(Row21);
        });
        if (c.firstEnter == Texts{"QSO B4"}) {
            // Told so, the station calls again: Enter works it as any other.
            run.Idle().Key(EnterCode);
            sc.con.Do([&] { EXPECT_EQ(sc.st().entry.ActiveField, 2); });
        }
        run.Idle().Type("34").Key(EnterCode);
        run.Idle(100);
        sc.Run();
        EXPECT_EQ(run.keyer->Texts(), c.all);
        ASSERT_EQ(sc.st().contest.QsoCount, 2);
        EXPECT_NE(sc.ReadFile("Q1ABC.all").find("  Q2AA        0201     0304      -\r\n"), std::string::npos)
            << sc.ReadFile("Q1ABC.all");
    }
}

// F6 by hand tells the station as Enter would: the next Enter works the duplicate. A
// suffix typed for a duplicate is completed when Enter tells it, so that " DUPE " shows.
TEST(OperatingDuplicates, FSixByHandTellsTheStationAndASuffixIsCompletedWhenEnterTellsIt) {
    Station byHand(true, true, DupeHandling::TellBefore);
    byHand.sc.StartUp("Q1ABC", "0001").Type("Q2AA").Key(' ').Type("12").Extended(F12);
    byHand.sc.con.Type("Q2AA").Extended(F1 + 5);
    byHand.Idle().Key(EnterCode).Idle(100);
    byHand.sc.Run();
    EXPECT_EQ(byHand.keyer->Texts(), (Texts{"QSO B4", "Q2AA 0201"}));
    EXPECT_EQ(byHand.sc.st().entry.ActiveField, 2);

    Station suffix(true, true, DupeHandling::TellBefore);
    suffix.sc.StartUp("Q1ABC", "0001").Type("Q2AA").Key(' ').Type("12").Extended(F12);
    suffix.sc.con.Type("AA").Key(EnterCode).Idle(100);
    suffix.sc.Run();
    EXPECT_EQ(suffix.keyer->Texts(), (Texts{"QSO B4"}));
    EXPECT_EQ(suffix.sc.st().entry.CallField, "Q2AA");
    EXPECT_EQ(suffix.sc.st().entry.FieldCursor, 5) << "at the end of the completed call";
    EXPECT_NE(suffix.sc.Row(Row21).find(" DUPE "), std::string::npos) << suffix.sc.Row(Row21);
    EXPECT_EQ(suffix.sc.st().contest.QsoCount, 1);
}

TEST_F(Operating, ARefusedCallSendsNothingAndOnlyANumberAsksAgain) {
    sc.StartUp("Q1ABC", "0001").Type("QQ").Key(' ').Type("12").Key(EnterCode);
    sc.con.Do([&] {
        EXPECT_EQ(sc.Row(Row21, 46, 55).find("CALL?") != std::string::npos, true) << sc.Row(Row21);
        EXPECT_TRUE(keyer->sent.empty());
    });
    sc.con.Key(EscCode).Key(BackspaceCode).Key(BackspaceCode).Key(EscCode);  // both fields empty
    // Tab passes over the empty call, so Enter finds a number and nothing else: it sends the
    // question and logs nothing.
    sc.con.Key(TabCode).Type("34").Key(EnterCode);
    Idle(100);
    sc.Run();
    EXPECT_EQ(keyer->Texts(), (Texts{"?"}));
    EXPECT_EQ(sc.st().entry.ActiveField, 1) << "Enter on the number alone goes to the call as ever";
    EXPECT_EQ(sc.st().contest.QsoCount, 0);
}

TEST_F(Operating, FTwelveLogsWithoutSending) {
    sc.StartUp("Q1ABC", "0001").Type("Q2AA").Key(' ').Type("12").Extended(F12).Idle(100);
    sc.Run();
    // The fields are filled as for Enter, yet no thanks go out.
    EXPECT_TRUE(keyer->sent.empty());
    EXPECT_EQ(sc.st().contest.QsoCount, 1);
}

TEST_F(Operating, CqRepeatedWaitsThePauseFromEachReportedEndUntilALetterStopsIt) {
    sc.StartUp("Q1ABC", "0001").Extended(F9).Idle(1);
    const Span cq = MorseDuration("CQ TEST Q1ABC Q1ABC TEST", 28);
    sc.con.Do([&] { EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run auto CQ  CQ TEST Q1ABC...")); });
    sc.con.Idle(static_cast<int>(cq.count()) + 100);
    sc.con.Do([&] { EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run auto CQ 2s")); });
    sc.con.Idle(1000);
    sc.con.Do([&] { EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run auto CQ 1s")); });
    sc.con.Idle(static_cast<int>(2 * cq.count()) + 2000);
    sc.con.Do([&] { EXPECT_EQ(keyer->sent.size(), 3u); });
    sc.con.Type("q");  // a letter in the middle of the third CQ
    Idle(10'000);
    sc.Run();
    ASSERT_EQ(keyer->sent.size(), 3u) << "no CQ after the stop";
    ASSERT_EQ(keyer->ends.size(), 3u) << "the CQ being sent was not cut";
    for (std::size_t i = 1; i < 3; ++i) EXPECT_EQ(keyer->sent[i].at - keyer->ends[i - 1], 2000ms) << i;
    EXPECT_EQ(keyer->aborts, 0);
    EXPECT_EQ(sc.st().entry.CallField, "Q") << "the letter that stopped it is in the call field";
    EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run"));
}

TEST_F(Operating, ThePauseKeysAndEscWhichStopsAndAbortsAndIsTakenByTheStop) {
    sc.StartUp("Q1ABC", "0001").Type("Q2").Extended(AltPgUp).Extended(AltPgUp).Extended(AltPgDn);
    sc.con.Extended(F9).Idle(static_cast<int>(MorseDuration("CQ TEST Q1ABC Q1ABC TEST", 28).count()) + 3000 + 100);
    sc.con.Do([&] {
        ASSERT_EQ(keyer->sent.size(), 2u);
        EXPECT_EQ(keyer->sent[1].at - keyer->ends[0], 2500ms);
    });
    sc.con.Key(EscCode).Idle(10'000);
    sc.Run();
    EXPECT_EQ(keyer->sent.size(), 2u);
    EXPECT_EQ(keyer->aborts, 1);
    EXPECT_EQ(sc.st().entry.CallField, "Q2") << "Esc stopped the CQs and left the call";
}

TEST_F(Operating, TypedCwGoesOutAsTheKeyerIsFreeAndLeavesTheFieldsAlone) {
    // After Alt+K the letters go to the keyer one at a time, each once the one before has been
    // keyed. The T goes out at once, while U and 5 wait and can still be taken back.
    sc.StartUp("Q1ABC", "0001").Type("Q2").Extended(AltK).Type("tu5");
    sc.con.Do([&] {
        EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run typed CW  TU5"));
        EXPECT_EQ(keyer->Texts(), (Texts{"T"})) << "the rest waits for the keyer";
    });
    sc.con.Key(BackspaceCode);  // the 5 had not gone out
    sc.con.Do([&] { EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run typed CW  TU")); });
    // Enter ends the typing but not the sending: the waiting characters still go out during the
    // idle time.
    sc.con.Type(" nn").Key(EnterCode).Idle(5000);
    sc.con.Type("a");
    sc.Run();
    EXPECT_EQ(keyer->Texts(), (Texts{"T", "U", " ", "N", "N"}));
    EXPECT_EQ(sc.st().entry.CallField, "Q2A") << "typing went to the keyer, then after Enter to the field";
    EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run"));
}

TEST_F(Operating, EscEndsTypedCwAndStopsTheCw) {
    sc.StartUp("Q1ABC", "0001").Extended(AltK).Type("cq cq").Key(EscCode).Idle(5000);
    sc.Run();
    // Esc drops the characters still waiting, and the idle time shows that none of them follows.
    EXPECT_EQ(keyer->Texts(), (Texts{"C"}));
    EXPECT_EQ(keyer->aborts, 1);
    EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run"));
}

TEST_F(Operating, AMessageTooLongForTheLineIsCutWithDotsAndNothingPassesColumnEighty) {
    StationSettings settings;
    // Index 7 is the message on F8, as the functions keys count from 1 and the array from 0.
    settings.messages[7] = std::string(60, 'E') + " " + std::string(59, 'T');  // 120 characters
    auto owned = std::make_unique<TimedKeyer>();
    // The fixture's pointer has to follow, because the keyer it named belonged to the link
    // replaced on the next line.
    keyer = owned.get();
    sc.lg->station = StationLink(nullptr, std::move(owned), settings);
    sc.StartUp().Extended(F8).Idle(1);
    sc.con.Do([&] {
        const std::string row = Row23();
        EXPECT_EQ(row.substr(40, 11), "CW 28 wpm  ");
        // The message has 28 columns, 52 to 79: 25 characters and three dots for the rest.
        EXPECT_EQ(row.substr(51, 25), std::string(25, 'E'));
        EXPECT_EQ(row.substr(76, 3), "...");
        EXPECT_EQ(row[79], ' ') << "column 80 stays blank";
        for (int x = 1; x <= 80; ++x) EXPECT_EQ(sc.TextColourAt(x, StationRow), LightGray) << x;
        keyer->sentCount = 63;  // the keyer reports the dots gone and the dashes begun
    });
    // Gives the logger a turn to redraw the line with the new count.
    sc.con.Idle(1);
    sc.Run();
    const std::string row = Row23();
    // Nine of the 28 columns stay on what went out; dots mark both cuts.
    EXPECT_EQ(row.substr(51, 28), "...EEEEEE " + std::string(15, 'T') + "...");
    EXPECT_EQ(row[79], ' ');
    // Of the 63 characters gone, 60 are E, one is the blank and two are T. The line still shows
    // six E, the blank and those two T, which with the leading dots makes 12 dark columns, 52 to
    // 63.
    for (int x = 52; x <= 63; ++x) EXPECT_EQ(sc.TextColourAt(x, StationRow), DarkGray) << x;
    for (int x = 64; x <= 79; ++x) EXPECT_EQ(sc.TextColourAt(x, StationRow), LightGray) << x;
}

TEST_F(Operating, DigitsAndEnterWithoutARadioSayItOnTheStationLineAndKeepTheDigits) {
    sc.StartUp().Type("14025").Key(EnterCode);
    sc.con.Do([&] {
        // The notice takes the 40 columns before the keyer's part.
        EXPECT_EQ(Row23(), Padded(" No radio to tune to 14025 kHz          CW 28 wpm Run"));
        EXPECT_EQ(sc.st().entry.CallField, "14025");
        EXPECT_EQ(sc.st().entry.ActiveField, 1);
        EXPECT_TRUE(keyer->sent.empty()) << "not an Enter on a call";
    });
    sc.con.Key(EscCode).Idle(10);
    sc.Run();
    EXPECT_EQ(Row23(), KeyerLine("CW 28 wpm Run")) << "the notice goes at the next key";
    EXPECT_EQ(sc.st().entry.CallField, "");
}

// Three QSOs with Enter and F12, the new keys among them. Typed CW is left out: with a
// keyer it takes the keys that would otherwise go into the fields.
void TypeThreeQsos(Scenario& sc, bool newKeys) {
    sc.StartUp("Q1ABC", "0001").Key(EnterCode).Type("Q2AA").Key(EnterCode).Type("12").Key(EnterCode);
    // F9 and Alt+M change what a keyer does, and the two pause keys cancel each other out.
    if (newKeys) sc.con.Extended(F9).Extended(AltM).Extended(AltPgUp).Extended(AltPgDn);
    sc.con.Idle(3000).Type("Q3BB").Key(' ').Type("34").Extended(F12).Idle(3000);
    sc.con.Type("Q4CC").Key(' ').Type("56").Key(EnterCode).Idle(100);
}

// What one run leaves behind, for comparing two runs: the text of the rows, the colours of each
// cell and the log.
struct Screens {
    std::vector<std::string> rows;
    std::vector<std::vector<Attribute>> attrs;
    std::string log;
};

// Rows below lastRow are left out, so a caller can stop above the station line in row 23.
Screens Take(Scenario& sc, int lastRow) {
    Screens s;
    for (int y = 1; y <= lastRow; ++y) {
        s.rows.push_back(sc.Row(y));
        std::vector<Attribute> line;
        for (int x = 1; x <= 80; ++x) line.push_back(sc.AttrAt(x, y));
        s.attrs.push_back(line);
    }
    s.log = sc.ReadFile("Q1ABC.all");
    return s;
}

void ExpectAlike(const Screens& a, const Screens& b) {
    EXPECT_EQ(a.rows, b.rows);
    // A failure tells that some colour differs, not in which cell.
    EXPECT_TRUE(a.attrs == b.attrs);
    EXPECT_EQ(a.log, b.log);
}

// The keyer pointer is null in these tests and must not be followed.
struct WithoutKeyer : ::testing::Test, Station {
    WithoutKeyer() : Station(false, false) {}
};

TEST_F(WithoutKeyer, TheNewKeysDoNothingAtAll) {
    TypeThreeQsos(sc, true);
    sc.con.Extended(AltK).Type("X").Idle(100);
    sc.Run();
    EXPECT_EQ(sc.st().contest.QsoCount, 3);
    EXPECT_EQ(sc.st().entry.CallField, "X") << "after Alt+K a letter goes into the call field as ever";
    // A second logger gets the same QSOs without the new keys; the whole screen and the log must
    // come out alike.
    Station plain(false, false);
    TypeThreeQsos(plain.sc, false);
    plain.sc.con.Type("X").Idle(100);
    plain.sc.Run();
    ExpectAlike(Take(sc, 25), Take(plain.sc, 25));
}

TEST_F(WithoutKeyer, EnterSendingLeavesRowsOneToTwentyTwoAndTheLogAsWithoutAKeyer) {
    TypeThreeQsos(sc, true);
    sc.Run();
    EXPECT_EQ(sc.Row(StationRow), Padded("")) << "no station line";
    // Stops at row 22, since row 23 is where a run with a keyer is meant to differ.
    const Screens without = Take(sc, 22);
    for (const bool enterSends : {false, true}) {
        Station keyed(enterSends, true);
        TypeThreeQsos(keyed.sc, true);
        keyed.sc.Run();
        const Texts sent = keyed.keyer->Texts();
        // Makes sure the exchange really went out in the one run and not in the other; without
        // that, equal screens would say little about sending.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "Q2AA 0001"), enterSends ? 1 : 0);
        ExpectAlike(Take(keyed.sc, 22), without);
    }
}

// dupes = b4 without a keyer: Enter on a duplicate logs it as it always has.
TEST_F(WithoutKeyer, DupesBeforeWithoutAKeyerLogsTheDuplicateAtOnce) {
    Station told(true, false, DupeHandling::TellBefore);
    told.sc.StartUp("Q1ABC", "0001").Type("Q2AA").Key(' ').Type("12").Key(EnterCode);
    told.sc.con.Type("Q2AA").Key(EnterCode).Type("34").Key(EnterCode).Idle(100);
    told.sc.Run();
    ASSERT_EQ(told.sc.st().contest.QsoCount, 2);
    EXPECT_NE(told.sc.ReadFile("Q1ABC.all").find("  Q2AA        0201     0304      -\r\n"), std::string::npos);
}

TEST(OperatingEnterSendingOff, EnterSendsNothingAndTheStationLineShowsNoMode) {
    Station off(false, true);
    off.sc.StartUp().Key(EnterCode).Type("Q2AA").Key(EnterCode).Type("12").Key(EnterCode).Idle(100);
    off.sc.Run();
    EXPECT_TRUE(off.keyer->sent.empty());
    EXPECT_EQ(off.sc.st().contest.QsoCount, 1);
    // With Enter's sending off, neither Run nor S&P follows the speed.
    EXPECT_EQ(off.Row23(), KeyerLine("CW 28 wpm"));
}

}  // namespace
}  // namespace talven::testing
