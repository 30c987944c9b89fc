// The practice's log checker: each QSO of a small log judged against the stations' own
// logs, the relay carried from each number truly received, the tours' duplicates, the
// scores and the rate; and the sheet's lines.
#include <gtest/gtest.h>

#include "practice/checker.h"
#include "practice/figures.h"
#include "practice/sheet.h"

namespace talven {
namespace {

// Times in these tests are minutes of the day, so 10:00 is 600 and the default QSO time of 605
// prints as 10:05 on the sheet.
constexpr int TenOClock = 10 * 60;

// Arguments follow the sheet's columns: call, number sent, number received. In the numbers used
// here the relay puts the last two digits received in front of the operator's own 01, so after
// receiving 0102 the next number sent must be 0201.
CheckedQso Logged(std::string call, std::string sent, std::string received, int minute = TenOClock + 5) {
    return {std::move(call), std::move(sent), std::move(received), 4, minute};
}
// A station that copied what reached it, unless told otherwise.
StationQso Station(std::string call, std::string sent, std::string copied, int place, bool logged = true,
                   std::string reached = "") {
    // Must run before the return, which moves the copied number away. An empty reached number
    // stands for "same as copied", so a station that miscopied has to be given both numbers.
    if (reached.empty()) reached = copied;
    return {std::move(call), std::move(sent), std::move(copied), logged, place, std::move(reached)};
}

TEST(PracticeChecker, EachFaultIsFoundWhereItIsAndOnlyThere) {
    struct Case {
        const char* what;
        std::vector<CheckedQso> log;
        std::vector<StationQso> stations;
        // One inner list for each QSO in log order; an empty inner list means the QSO is right.
        std::vector<std::vector<Fault>> faults;
    };
    // In the second case the station sent 0102 but 0103 was logged. The operator then sent 0301,
    // while the relay from the true 0102 makes 0201, so one slip costs two QSOs with different
    // faults. In the last case 10:05 and 10:20 share a tour and 10:31 opens the next, so only the
    // middle QSO is a duplicate. The station's place, counted from 1, ties each of its entries to
    // one QSO of the log.
    const Case cases[] = {
        {"two right QSOs, the relay carried",
         {Logged("UA3ABC", "0001", "0102"), Logged("RK1XX", "0201", "3344")},
         {Station("UA3ABC", "0102", "0001", 1), Station("RK1XX", "3344", "0201", 2)},
         {{}, {}}},
        {"a number miscopied spoils the next number sent",
         {Logged("UA3ABC", "0001", "0103"), Logged("RK1XX", "0301", "3344")},
         {Station("UA3ABC", "0102", "0001", 1), Station("RK1XX", "3344", "0301", 2)},
         {{Fault::WrongReceived}, {Fault::WrongSentByRelay}}},
        {"a busted call",
         {Logged("UA3ABD", "0001", "0102")},
         {Station("UA3ABC", "0102", "0001", 1)},
         {{Fault::BustedCall}}},
        {"another number than the one logged reached the station",
         {Logged("UA3ABC", "0001", "0102")},
         {Station("UA3ABC", "0102", "0007", 1)},
         {{Fault::WrongSentCopied}}},
        {"the right number reached the station, which miscopied it: not the operator's fault",
         {Logged("UA3ABC", "0001", "0102")},
         {Station("UA3ABC", "0102", "4043", 1, true, "0001")},
         {{}}},
        {"no thanks came: not in its log; no station at all: the same",
         {Logged("UA3ABC", "0001", "0102"), Logged("EW1AA", "0201", "0505")},
         {Station("UA3ABC", "0102", "0001", 1, false)},
         {{Fault::NotInLog}, {Fault::NotInLog}}},
        {"the same station twice in the tour, and again in the next tour",
         {Logged("UA3ABC", "0001", "0102", TenOClock + 5), Logged("UA3ABC", "0201", "0102", TenOClock + 20),
          Logged("UA3ABC", "0201", "0102", TenOClock + 31)},
         {Station("UA3ABC", "0102", "0001", 1), Station("UA3ABC", "0102", "0201", 2),
          Station("UA3ABC", "0102", "0201", 3)},
         {{}, {Fault::DuplicateInTour}, {}}},
    };
    for (const Case& c : cases) {
        const Judgement j = JudgeLog(c.log, c.stations, TenOClock, 40);
        // Stops the test on a mismatch, because the loop below indexes the verdicts by the log's
        // positions.
        ASSERT_EQ(j.verdicts.size(), c.log.size()) << c.what;
        int right = 0;
        for (std::size_t i = 0; i < c.log.size(); ++i) {
            EXPECT_EQ(j.verdicts[i].faults, c.faults[i]) << c.what << ", QSO " << i + 1;
            // The expected score is counted from the table itself: a QSO scores only when its
            // fault list is empty.
            right += c.faults[i].empty() ? 1 : 0;
        }
        EXPECT_EQ(j.verified, right) << c.what;
    }
}

// Both stations miscopied what reached them, but only the second QSO also has an operator's error,
// 3345 logged for 3344 sent. The miscopy is a flag beside the faults, so it must not lower the
// score.
TEST(PracticeChecker, AStationsOwnMiscopyIsToldOnItsLineAndNotCharged) {
    const std::vector<CheckedQso> log = {Logged("UA3ABC", "0001", "0102"), Logged("RK1XX", "0201", "3345")};
    const std::vector<StationQso> stations = {Station("UA3ABC", "0102", "4043", 1, true, "0001"),
                                              Station("RK1XX", "3344", "0209", 2, true, "0201")};
    const Judgement j = JudgeLog(log, stations, TenOClock, 10);
    EXPECT_EQ(j.verified, 1) << "the first QSO counts; the second is lost to the operator's own miscopy";
    EXPECT_TRUE(j.verdicts[0].stationMiscopied);
    const std::vector<std::string> lines = PracticeSheetLines(SheetFacts{}, log, j, OperatorFigures{});
    EXPECT_EQ(lines[12], "   1 10:05 UA3ABC    0001 0102  right; the station copied your number as 4043");
    EXPECT_EQ(lines[13], "   2 10:05 RK1XX     0201 3345  wrong number received, it sent 3344");
    // With a fault already on the QSO's line, the miscopy gets a line of its own, indented 32
    // columns to stand under the Found column.
    EXPECT_EQ(lines[14], std::string(32, ' ') + "the station copied your number as 0209");
}

TEST(PracticeChecker, TheRelayRunsFromTheNumberTrulyReceivedNotTheOneLogged) {
    // The first number was miscopied, the second sent from the true one: the second QSO is
    // right, though the operator's logger would have made another number of it.
    const Judgement j =
        JudgeLog({Logged("UA3ABC", "0001", "0103"), Logged("RK1XX", "0201", "3344")},
                 {Station("UA3ABC", "0102", "0001", 1), Station("RK1XX", "3344", "0201", 2)}, TenOClock, 10);
    EXPECT_EQ(j.verdicts[1].faults, std::vector<Fault>{});
    // From the true 0102 the relay makes 0201; from the logged 0103 it would have made 0301 and
    // faulted a right QSO.
    EXPECT_EQ(j.verdicts[1].relayMakes, "0201");
}

// The start is minute 1435, so 23:56 and 23:59 are 1 and 4 minutes in, and 00:07 is 1440 + 7 -
// 1435 = 12 minutes in, the second stretch. The 25 minutes practised give three stretches, the
// last one short and empty. No stations are given, so the rate counts logged QSOs whether verified
// or not.
TEST(PracticeChecker, QsosArePerTenMinutesFromTheStartAcrossMidnight) {
    const int start = 23 * 60 + 55;
    const Judgement j =
        JudgeLog({Logged("UA3ABC", "0001", "0102", 23 * 60 + 56), Logged("RK1XX", "0201", "3344", 23 * 60 + 59),
                  Logged("EW1AA", "4401", "0505", 0 * 60 + 7)},
                 {}, start, 25);
    EXPECT_EQ(j.perTenMinutes, (std::vector<int>{2, 1, 0}));
}

TEST(PracticeSheet, TheScoresEachQsoWithItsFindingsAndTheOperatorsFigures) {
    const std::vector<CheckedQso> log = {Logged("UA3ABC", "0001", "0103"), Logged("RK1XX", "0301", "3344")};
    const std::vector<StationQso> stations = {Station("UA3ABC", "0102", "0001", 1),
                                              Station("RK1XX", "3344", "0301", 2)};
    SheetFacts facts;
    facts.ownCall = "Q1ABC";
    facts.settings.seed = 7;
    facts.startMinuteOfDay = TenOClock;
    facts.elapsedSeconds = 754;
    facts.claimed = 2;
    // The 754 seconds are 12:34, passed here as 13 minutes so that the part minute is covered.
    const Judgement j = JudgeLog(log, stations, TenOClock, 13);
    OperatorRecord record;
    // The second call first logged a character short, put right later: the log is right,
    // the copy was not.
    record.firstCopies = {{"UA3ABC", "0103", 30s}, {"RK1X", "3344", 200s}};
    // One request falls in each stretch: 2 over 2 QSOs gives 1.00 for the whole, 1 over 2 gives
    // 0.50 for 10:00. The one at 700 s has no QSO to be divided by, so 10:10 shows a dash.
    record.repeats = {40s, 700s};
    // Each pair is the moment and the reaction time. The whole median is the middle value, 0.8 s;
    // 10:00 has two values, 0.8 and 1.2, and takes their mean, 1.0 s.
    record.reactions = {{10s, 800ms}, {20s, 1200ms}, {610s, 500ms}};
    record.elapsed = 754s;
    const std::vector<std::string> lines =
        PracticeSheetLines(facts, log, j, FiguresOf(log, stations, j, record, TenOClock));
    // The hourly rate uses the time really practised: 2 QSOs in 754 s is 9.5 an hour, shown as 10,
    // while the full ten minutes from 10:00 give 12. Calls are 50% right because the first copy
    // RK1X counts, not the corrected log.
    const std::vector<std::string> expected = {
        "TALVEN CONTEST practice",
        "Station         : Q1ABC",
        "Seed            : 7",
        "Activity        : 3",
        "Difficulty      : 1",
        "Started         : 10:00",
        "Time practised  : 12:34",
        "QSOs logged     : 2",
        "Claimed score   : 2",
        "Verified score  : 0",
        "",
        "  Nr Time  Call      Sent Rcvd  Found",
        "   1 10:05 UA3ABC    0001 0103  wrong number received, it sent 0102",
        "   2 10:05 RK1XX     0301 3344  wrong number sent, the relay makes 0201",
        "",
        "                      QSOs   calls  numbers  repeats  reaction  busted    wrong",
        "Figures      QSOs  an hour   right    right    a QSO    median   calls  numbers",
        "  whole         2       10     50%      50%     1.00     0.8 s       1        1",
        "  10:00         2       12     50%      50%     0.50     1.0 s       1        1",
        "  10:10         0        0       -        -        -     0.5 s       0        0",
        "",
        "Busted calls    : 1: 1 a character missing",
        "Wrong numbers   : 1: 1 one digit wrong",
    };
    EXPECT_EQ(lines, expected);
    // Every line ends in CR LF, the last one included.
    EXPECT_EQ(PracticeSheetText({"a", "b"}), "a\r\nb\r\n");
}

TEST(PracticeSheet, AScreenTooShortForTheSheetShowsItsHeadTheFirstQsosAndTheFigures) {
    std::vector<CheckedQso> log;
    std::vector<StationQso> stations;
    for (int i = 1; i <= 20; ++i) {
        // Letters B to U make twenty different calls, so no QSO is a duplicate.
        const std::string call = "UA3A" + std::string(1, static_cast<char>('A' + i));
        log.push_back(Logged(call, "0001", "0102"));
        stations.push_back(Station(call, "0102", "0001", i));
    }
    const Judgement j = JudgeLog(log, stations, TenOClock, 13);
    const std::vector<std::string> lines =
        PracticeSheetLines(SheetFacts{}, log, j, FiguresOf(log, stations, j, OperatorRecord{}, TenOClock));
    ASSERT_GT(lines.size(), 23u);
    const std::vector<std::string> shown = SheetForScreen(lines, 23);
    ASSERT_EQ(shown.size(), 23u);
    // The head to the QSO lines' heading, then the first QSOs, then the figures to the end.
    const std::size_t figures = lines.size() - 9;  // the blank, two headings, 3 stretches, blank, 2 kinds
    // Guards the count of nine closing lines: if the figures block changes length, this fails
    // before the slices below compare the wrong lines.
    ASSERT_TRUE(lines[figures + 2].starts_with("Figures ")) << lines[figures + 2];
    const std::vector<std::string> expected = [&] {
        // Of 23 rows the head takes 12 and the figures 9, which leaves 2 for QSOs.
        std::vector<std::string> e(lines.begin(), lines.begin() + 12 + 2);
        e.insert(e.end(), lines.begin() + static_cast<long>(figures), lines.end());
        return e;
    }();
    EXPECT_EQ(shown, expected);
    // With 15 rows the head keeps its 12, no QSO is shown, and the figures are cut after their
    // first 3 lines.
    std::vector<std::string> few(lines.begin(), lines.begin() + 12);
    few.insert(few.end(), lines.begin() + static_cast<long>(figures), lines.begin() + static_cast<long>(figures) + 3);
    EXPECT_EQ(SheetForScreen(lines, 12 + 3), few) << "too few rows for all the figures: as many as fit";
    const std::vector<std::string> short3 = {"a", "b", "c"};
    EXPECT_EQ(SheetForScreen(short3, 23), short3) << "a sheet that fits is shown whole";
}

TEST(PracticeFigures, EachCopyErrorIsOfItsKind) {
    struct Case {
        const char* logged;
        const char* truth;
        const char* kind;
    };
    // The logged text comes first and the truth second; swapping them would turn a missing
    // character into one too many. UA3BAC differs in two places but counts as a swap of
    // neighbours, while UA3, three characters short, is simply more wrong.
    for (const Case& c :
         {Case{"UA3ABC", "UA3ABC", ""}, Case{"UA3ABD", "UA3ABC", "one character wrong"},
          Case{"UA3BAC", "UA3ABC", "two characters swapped"}, Case{"UA3AC", "UA3ABC", "a character missing"},
          Case{"UA3ABCC", "UA3ABC", "a character too many"}, Case{"UA3XYZ", "UA3ABC", "more wrong"},
          Case{"UA3", "UA3ABC", "more wrong"}})
        EXPECT_EQ(CallErrorKind(c.logged, c.truth), c.kind) << c.logged;
    for (const Case& c : {Case{"0102", "0102", ""}, Case{"0103", "0102", "one digit wrong"},
                          Case{"0120", "0102", "two digits swapped"}, Case{"1111", "0102", "more digits wrong"}})
        EXPECT_EQ(NumberErrorKind(c.logged, c.truth), c.kind) << c.logged;
}

TEST(PracticeFigures, AMessageAsksForARepeatWithAgnOrAQuestionMark) {
    // A question mark counts anywhere, even inside a call, but AGN only as a whole word, which is
    // why AGNES below asks for nothing.
    for (const char* asks : {"AGN", "?", "NR?", "UA3?BC", "UA3ABC ?", "AGN AGN"})
        EXPECT_TRUE(AsksForRepeat(asks)) << asks;
    for (const char* tells : {"CQ TEST Q1ABC", "UA3ABC 0001", "TU Q1ABC", "", "AGNES"})
        EXPECT_FALSE(AsksForRepeat(tells)) << tells;
}

}  // namespace
}  // namespace talven
