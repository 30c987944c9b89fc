// The rules of keying a QSO: which message Enter sends, what went out in the QSO, how long
// a text keys for, CQ repeated by itself, typed CW, and the sending part of the station line.
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "screen/station_line.h"
#include "station/auto_cq.h"
#include "station/enter_message.h"
#include "station/morse_timing.h"
#include "station/typed_cw.h"

namespace talven {
namespace {

constexpr OperatingMode InRun = OperatingMode::Run;
constexpr OperatingMode Sp = OperatingMode::SearchAndPounce;

// Expected results hold the message keys in order and then their count, so Keys(5, 2) means
// message 5 followed by message 2. A single key leaves 0 in the second slot, and the empty form,
// with a count of 0, means that Enter sends nothing.
EnterMessageKeys Keys() { return {}; }
EnterMessageKeys Keys(int a) { return {{a, 0}, 1}; }
EnterMessageKeys Keys(int a, int b) { return {{a, b}, 2}; }

// The rows fill six flags and leave the two about duplicates at their defaults. A number without a
// call gives 7 in both modes, and so does an empty number field once the exchange is out. With
// both fields filled a run sends 3 and S&P sends 2; a call corrected after the exchange puts 5
// before the 3 in a run, while S&P still sends 2. A refused call blocks Enter in both modes, even
// with a number typed.
TEST(EnterMessage, EachStateOfTheFieldsSendsItsMessageInRunAndInSearchAndPounce) {
    struct Case {
        const char* what;
        EnterSituation s;
        EnterMessageKeys run, sp;
    };
    // callTyped, numberTyped, inNumberField, callAccepted, exchangeSent, callChanged
    const Case cases[] = {
        {"both empty", {false, false, false, false, false, false}, Keys(1), Keys(4)},
        {"only the call", {true, false, false, true, false, false}, Keys(5, 2), Keys(4)},
        {"only the call, a short one", {true, false, false, false, false, false}, Keys(5, 2), Keys(4)},
        {"only the call, again from the number field before the exchange",
         {true, false, true, true, false, false},
         Keys(5, 2),
         Keys(4)},
        {"only the call, in the call field after the exchange",
         {true, false, false, true, true, true},
         Keys(5, 2),
         Keys(4)},
        {"the number field empty after the exchange", {true, false, true, true, true, false}, Keys(7), Keys(7)},
        {"call and number", {true, true, true, true, true, false}, Keys(3), Keys(2)},
        {"call and number, never sent", {true, true, true, true, false, false}, Keys(3), Keys(2)},
        {"call and number, the call corrected", {true, true, true, true, true, true}, Keys(5, 3), Keys(2)},
        {"call and number, the call refused", {true, true, true, false, true, true}, Keys(), Keys()},
        {"only the number", {false, true, true, false, false, false}, Keys(7), Keys(7)},
        {"only the number, in the call field", {false, true, false, false, true, false}, Keys(7), Keys(7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnterMessage(InRun, c.s), c.run) << c.what;
        EXPECT_EQ(EnterMessage(Sp, c.s), c.sp) << c.what;
    }
}

// With dupes = b4 a duplicate in a run is told "QSO B4" and Enter does no more; told once,
// or once the exchange went out, it is worked as any other. In S&P the setting plays no
// part, and with dupes = work a duplicate is worked at once.
TEST(EnterMessage, ADuplicateInARunIsToldBeforeItIsWorkedWhenTheOperatorAsks) {
    constexpr DupeHandling Work = DupeHandling::Work, Before = DupeHandling::TellBefore;
    // The third member is what sets this answer apart from a plain message 6: it marks that the
    // operator has now been answered with "QSO B4". Keys() leaves it at its default, so an answer
    // without the mark does not pass for this one.
    const EnterMessageKeys toldBefore{{6, 0}, 1, true};
    struct Case {
        const char* what;
        EnterSituation s;
        // There is one S&P column because the loop checks it against both settings: the choice of
        // dupe handling must make no difference there.
        EnterMessageKeys runB4, runWork, spB4;
    };
    // callTyped, numberTyped, inNumberField, callAccepted, exchangeSent, callChanged, duplicate, toldBefore
    const Case cases[] = {
        {"a duplicate alone", {true, false, false, true, false, false, true, false}, toldBefore, Keys(5, 2), Keys(4)},
        {"a duplicate with its number",
         {true, true, true, true, false, false, true, false},
         toldBefore,
         Keys(3),
         Keys(2)},
        {"a duplicate told so", {true, false, false, true, false, false, true, true}, Keys(5, 2), Keys(5, 2), Keys(4)},
        {"a duplicate told so, with its number",
         {true, true, true, true, false, false, true, true},
         Keys(3),
         Keys(3),
         Keys(2)},
        {"a duplicate whose exchange went out",
         {true, true, true, true, true, false, true, false},
         Keys(3),
         Keys(3),
         Keys(2)},
        {"no duplicate", {true, false, false, true, false, false, false, false}, Keys(5, 2), Keys(5, 2), Keys(4)},
        {"only the number", {false, true, true, false, false, false, true, false}, Keys(7), Keys(7), Keys(7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EnterMessage(InRun, c.s, Before), c.runB4) << c.what;
        EXPECT_EQ(EnterMessage(InRun, c.s, Work), c.runWork) << c.what;
        EXPECT_EQ(EnterMessage(Sp, c.s, Before), c.spB4) << c.what;
        EXPECT_EQ(EnterMessage(Sp, c.s, Work), c.spB4) << c.what;
    }
}

// Note looks at the macros in the message, not at the call passed with it. The CQ has neither
// {CALL} nor {SENT}, so the call stays empty and the exchange unsent. Later {CALL} stores Q2AA,
// which makes Q2AB count as a change until a message with {CALL} sends the new call too.
TEST(EnterMessage, TheQsoRemembersTheCallAndTheExchangeThatWentOut) {
    QsoSent sent;
    EXPECT_FALSE(sent.CallChanged("Q2AB")) << "nothing went out: nothing to correct";
    sent.Note("CQ TEST {MYCALL}", "");
    EXPECT_EQ(sent.call, "");
    EXPECT_FALSE(sent.exchange);
    sent.Note("{CALL} {SENT}", "Q2AA");
    EXPECT_EQ(sent.call, "Q2AA");
    EXPECT_TRUE(sent.exchange);
    EXPECT_FALSE(sent.CallChanged("Q2AA"));
    EXPECT_TRUE(sent.CallChanged("Q2AB"));
    sent.Note("{CALL} TU {MYCALL}", "Q2AB");
    EXPECT_FALSE(sent.CallChanged("Q2AB"));
}

// Lengths are in dots: a dash is 3, the gap inside a sign 1, between signs 3 and between words 7.
// "E E" is 1 + 7 + 1 = 9, and "0" is five dashes with four gaps, 15 + 4 = 19. No gap follows the
// last sign, so PARIS gives 43 and not the 50 of a whole word. A character without a Morse sign
// counts 22.
TEST(MorseTiming, ATextLastsItsDotsAtTheSpeed) {
    struct Case {
        const char* text;
        long long dots;
    };
    const Case cases[] = {
        {"E", 1},  {"T", 3},  {"EE", 5}, {"E E", 9},   {"PARIS", 43},   {"paris", 43},
        {"0", 19}, {"?", 15}, {"", 0},   {"\x01", 22}, {"CQ TEST", 55}, {"5NN", 25},
    };
    for (const Case& c : cases) EXPECT_EQ(MorseDots(c.text), c.dots) << c.text;
    // cwdaemon echoed "PARIS" at 30 wpm 1.72 s after it was sent.
    EXPECT_EQ(MorseDuration("PARIS", 30), 1720ms);
    // A dot lasts 1200 ms divided by the speed, so one dot at 24 wpm is 50 ms.
    EXPECT_EQ(MorseDuration("E", 24), 50ms);
}

// Each pair is key-down and key-up, in dots from the start of the text. In "AE" the A is a dot at
// 0 to 1 and a dash at 2 to 5, and the gap of 3 puts the E at 8. The unknown character keys
// nothing but still takes its 22 dots and the gap, so the E after it begins at 25.
TEST(MorseTiming, EachElementFallsWhereTheTextsLengthCountsIt) {
    struct Case {
        const char* text;
        std::vector<MorseElement> elements;
    };
    // The unknown character and the E are separate literals because the compiler would read the E
    // as another hex digit of the escape.
    const Case cases[] = {
        {"E", {{0, 1}}},
        {"AE", {{0, 1}, {2, 5}, {8, 9}}},
        {"e e", {{0, 1}, {8, 9}}},
        {"\x01"
         "E",
         {{25, 26}}},  // nothing keyed for the longest sign, then the gap
        {"T ", {{0, 3}}},
        {"", {}},
    };
    // The length check below tests for an empty element list first, which keeps it from indexing
    // before the start of the empty text. A text ending in a space is left out, as its last key-up
    // need not be its end.
    for (const Case& c : cases) {
        EXPECT_EQ(MorseElements(c.text), c.elements) << c.text;
        // A text that ends in a sign lasts to its last key-up.
        if (!c.elements.empty() && c.text[std::strlen(c.text) - 1] != ' ') {
            EXPECT_EQ(MorseDots(c.text), c.elements.back().offDots) << c.text;
        }
    }
    EXPECT_EQ(MorseDot(24), 50ms);
    // Speed 0 counts as 1 wpm, so the division stays defined.
    EXPECT_EQ(MorseDot(0), 1200ms);
}

// The pause here is the default of 2000 ms: an end reported at 3400 makes the next CQ due at 5400.
// Between CqSent and SendingEnded there is no deadline at all, so a slow keyer cannot get a second
// CQ on top of the first.
TEST(AutoCq, TheFirstCqIsDueAtOnceAndEachNextThePauseAfterTheReportedEnd) {
    AutoCq cq;
    EXPECT_FALSE(cq.Running());
    EXPECT_EQ(cq.NextDeadline(), AutoCq::kNever);
    cq.Start(MomentAtMs(1000));
    EXPECT_TRUE(cq.CqDue(MomentAtMs(1000)));
    cq.CqSent();
    EXPECT_FALSE(cq.CqDue(MomentAtMs(99'999))) << "no CQ while one is being sent";
    EXPECT_EQ(cq.NextDeadline(), AutoCq::kNever) << "the keyer's report ends the wait, not a timer";
    EXPECT_EQ(cq.SecondsToNextCq(MomentAtMs(2000)), -1);
    cq.SendingEnded(MomentAtMs(3400));
    EXPECT_EQ(cq.NextDeadline(), MomentAtMs(5400));
    EXPECT_FALSE(cq.CqDue(MomentAtMs(5399)));
    EXPECT_TRUE(cq.CqDue(MomentAtMs(5400)));
    // The countdown: whole seconds rounded up, each change a moment to wake for.
    EXPECT_EQ(cq.SecondsToNextCq(MomentAtMs(3400)), 2);
    // NextChange is the moment the shown number drops. With 2000 ms left it shows 2 and turns to 1
    // at 4400, one second before the deadline; from there the next change is the deadline itself,
    // where the countdown gives -1.
    EXPECT_EQ(cq.NextChange(MomentAtMs(3400)), MomentAtMs(4400));
    EXPECT_EQ(cq.SecondsToNextCq(MomentAtMs(4400)), 1);
    EXPECT_EQ(cq.NextChange(MomentAtMs(4400)), MomentAtMs(5400));
    EXPECT_EQ(cq.SecondsToNextCq(MomentAtMs(5400)), -1);
    cq.SendingEnded(MomentAtMs(9000));
    EXPECT_EQ(cq.NextDeadline(), MomentAtMs(5400)) << "a report while no CQ is out changes nothing";
    cq.Stop();
    EXPECT_FALSE(cq.Running());
    EXPECT_FALSE(cq.CqDue(MomentAtMs(99'999)));
}

// ChangePause takes steps of 500 ms and returns whether the pause moved. Three steps up from 500
// give 2000, and a further step moves a running deadline from 12,000 to 12,500 without starting
// the wait again. A hundred steps stop at the limit and still return true, since the pause did
// change; the next step up returns false.
TEST(AutoCq, ThePauseChangesInHalfSecondsWithinItsLimitsAndHoldsThePauseRunning) {
    AutoCq cq(AutoCq::kMinPauseMs);
    EXPECT_FALSE(cq.ChangePause(-1));
    EXPECT_EQ(cq.PauseMs(), 500);
    cq.Start(MomentAtMs(0));
    EXPECT_TRUE(cq.ChangePause(3));
    EXPECT_EQ(cq.NextDeadline(), MomentAtMs(0)) << "the first CQ is still due at once";
    cq.CqSent();
    cq.SendingEnded(MomentAtMs(10'000));
    EXPECT_EQ(cq.NextDeadline(), MomentAtMs(12'000));
    EXPECT_TRUE(cq.ChangePause(1));
    EXPECT_EQ(cq.NextDeadline(), MomentAtMs(12'500));
    EXPECT_TRUE(cq.ChangePause(100));
    EXPECT_EQ(cq.PauseMs(), AutoCq::kMaxPauseMs);
    EXPECT_FALSE(cq.ChangePause(1));
}

// Letters go out in upper case. Control bytes, bytes above ASCII such as 0x81 and signs such as #
// yield no value, so they must not reach the keyer.
TEST(TypedCw, KeysThatGoOutAsCw) {
    struct Case {
        std::uint8_t key;
        std::optional<char> sign;
    };
    const Case cases[] = {
        {'a', 'A'}, {'Q', 'Q'}, {'7', '7'},          {' ', ' '},           {'?', '?'},           {'/', '/'},
        {'=', '='}, {'.', '.'}, {'#', std::nullopt}, {'\r', std::nullopt}, {0x1B, std::nullopt}, {0x81, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(TypedCw::SignFor(c.key), c.sign) << int(c.key);
}

TEST(TypedCw, BackspaceTakesBackOnlyWhatStillWaitsForTheKeyer) {
    TypedCw typed;
    typed.Begin();
    for (char c : std::string_view("CQ")) typed.Typed(c);
    // Hand gives the oldest waiting character to the keyer but leaves it in the line. TakeBack can
    // therefore remove the Q, while the C goes from the line only when TakenBackByKeyer confirms
    // it.
    EXPECT_EQ(typed.Hand(), 'C');
    EXPECT_TRUE(typed.Waiting());
    EXPECT_TRUE(typed.TakeBack());
    EXPECT_EQ(typed.Line(), "C");
    EXPECT_FALSE(typed.TakeBack()) << "the C went to the keyer";
    EXPECT_EQ(typed.Line(), "C");
    typed.TakenBackByKeyer();
    EXPECT_EQ(typed.Line(), "");
    for (char c : std::string_view("TEST")) typed.Typed(c);
    EXPECT_EQ(typed.Hand(), 'T');
    EXPECT_EQ(typed.Hand(), 'E');
    // End stops the typing but keeps the queue, so the S still follows T and E. Abort empties the
    // queue.
    typed.End();
    EXPECT_FALSE(typed.On());
    EXPECT_EQ(typed.Hand(), 'S') << "what was typed still goes out after the end";
    typed.Abort();
    EXPECT_EQ(typed.Hand(), std::nullopt) << "nothing after an abort";
}

TEST(TypedCw, ALongLineKeepsItsEndAndEveryCharacterStillWaiting) {
    TypedCw typed;
    typed.Begin();
    for (int i = 0; i < 200; ++i) typed.Typed(static_cast<char>('A' + i % 26));
    EXPECT_EQ(typed.Line().size(), 200u) << "all wait for the keyer";
    // After 150 of the 200 are handed over 50 still wait, and the Z makes 51. The line may now be
    // cut to its kept length, but the queue must still yield the full 51.
    for (int i = 0; i < 150; ++i) typed.Hand();
    typed.Typed('Z');
    EXPECT_EQ(typed.Line().size(), TypedCw::kLineKept);
    EXPECT_EQ(typed.Line().back(), 'Z');
    std::string rest;
    while (const auto sign = typed.Hand()) rest += *sign;
    EXPECT_EQ(rest.size(), 51u);
}

TEST(StationLineSending, ATextTooLongIsCutVisiblyAndWhatWentOutStaysInSight) {
    const std::string text = "CQ TEST Q1ABC Q1ABC TEST CQ TEST Q1ABC Q1ABC TEST";  // 49
    struct Case {
        std::string_view text;
        std::size_t sent, width;
        std::string shown;
        std::size_t sentShown;
    };
    // The dots count towards the width, and leading dots count as sent. With 20 sent and a width
    // of 20, the 14 characters between the dots start at index 14; six of them are sent, so 3 + 6
    // = 9. At width 6 only three characters fit beside one set of dots, so the start is shown and
    // its three characters are sent.
    const Case cases[] = {
        {"TU Q1ABC", 0, 20, "TU Q1ABC", 0},
        {"TU Q1ABC", 3, 8, "TU Q1ABC", 3},
        {text, 0, 20, "CQ TEST Q1ABC Q1A...", 0},
        {text, 5, 20, "CQ TEST Q1ABC Q1A...", 5},
        {text, 20, 20, "...Q1ABC TEST CQ ...", 9},
        {text, 45, 20, "... Q1ABC Q1ABC TEST", 16},
        {text, 49, 20, "... Q1ABC Q1ABC TEST", 20},
        {text, 0, 3, "...", 0},
        // Too narrow for dots at both ends.
        {text, 20, 6, "CQ ...", 3},
        {text, 20, 7, "...C...", 4},
    };
    for (const Case& c : cases) {
        const SendingShown shown = FitSending(c.text, c.sent, c.width);
        EXPECT_EQ(shown.text, c.shown) << c.sent;
        EXPECT_LE(shown.text.size(), c.width);
        EXPECT_EQ(shown.sentShown, c.sentShown) << c.sent;
    }
}

}  // namespace
}  // namespace talven
