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
#include "logfile/super_check_file.h"
#include "practice/heard_layout.h"
#include "practice/practice_keyer.h"
#include "practice/sheet.h"
#include "scenario/harness.h"
#include "scenario/practice_run.h"
#include "screen/practice_view.h"
#include "screen/station_line.h"
#include "station/morse_timing.h"
#include "sys/wait_plan.h"

namespace talven::testing {
namespace {

// The sheet's line of QSO nr, and what was found of it, one finding a line.
std::string QsoLine(const std::vector<std::string>& sheet, int nr) {
    // The number is right-aligned in four columns and closed by a blank, so QSO 2 is looked up as
    // "   2 ". The blank keeps a number from matching the start of a longer text, as in the "
    // 10:05" row of the figures. The first match wins, and an unknown number gives "".
    const std::string lead = RightAligned(nr, 4) + " ";
    for (const std::string& line : sheet)
        if (line.starts_with(lead)) return line;
    return "";
}
// Finds the QSO's line as QsoLine does, then takes the lines right under it that begin with 32
// blanks, which carry its further findings. The result is never empty: without such a QSO it holds
// one "", so callers may use front() and back() unchecked.
std::vector<std::string> Findings(const std::vector<std::string>& sheet, int nr) {
    std::vector<std::string> found;
    const std::string lead = RightAligned(nr, 4) + " ";
    const std::string more(32, ' ');
    for (std::size_t i = 0; i < sheet.size(); ++i) {
        if (!sheet[i].starts_with(lead)) continue;
        // Columns, counted from 0: the number at 0, the time at 5, the call at 11, the number sent
        // at 21, the number received at 26 and the finding at 32. A matched line must therefore be
        // at least 32 characters long, or substr throws.
        found.push_back(sheet[i].substr(32));
        for (std::size_t j = i + 1; j < sheet.size() && sheet[j].starts_with(more); ++j)
            found.push_back(sheet[j].substr(32));
        break;
    }
    if (found.empty()) found.emplace_back("");
    return found;
}

// The sheet's line that starts so.
std::string LineStarting(const std::vector<std::string>& sheet, std::string_view start) {
    // Used for the summary and figure rows, whose place moves with the number of QSOs and
    // findings. A missing row gives "", so the comparison fails without reading past the sheet.
    for (const std::string& line : sheet)
        if (line.starts_with(start)) return line;
    return "";
}

// Only blanks at the end go. The calls cut out of QSO lines are padded to nine columns and must
// lose that padding before they are compared with the operator's own record of calls.
std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Row 23 as the station line lays it out: the practice's part, then the keyer's from
// column 41.
std::string StationRowText(std::string lead, std::string_view keyer) {
    // resize pads a short part and cuts a long one, so the keyer's part starts at column 41 in
    // either case.
    lead.resize(40, ' ');
    lead += keyer;
    lead.resize(80, ' ');
    return lead;
}

// Holds nothing on purpose: each test builds its own PracticeRun, because the seed, the difficulty
// and the minutes differ from one test to the next.
struct Practice : ::testing::Test {};

TEST_F(Practice, AScriptedOperatorWorksThePileUpAndTheSheetFindsEveryQsoRight) {
    // The first argument of Settings is the seed, which the sheet repeats below; the second is the
    // difficulty and the third the minutes, as the other tests pass them.
    PracticeRun run(Settings(7));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    // The order is the same in all the tests that use the operator: StartUp, then what the
    // operator is to do, then Run. The log, the sheet and the list of calls worked are read once
    // Run has returned.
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
        // The stored QSO lines are numbered from 1, op.worked from 0, and the sheet's QSO rows
        // follow the heading at index 11. QSO 1 is thus QsoLineStore[1], op.worked[0] and
        // sheet[12].
        const std::string_view line = run.sc->st().contest.QsoLineStore[static_cast<std::size_t>(i)]->line.view();
        // Builds the whole expected row from the log line: time at 13, call at 19, number sent at
        // 30 and number received at 38, counted from 0. The sheet must agree with the log column
        // for column, not just in its verdict.
        const std::string expected = RightAligned(i, 4) + " " + std::string(line.substr(13, 5)) + " " +
                                     std::string(line.substr(19, 9)) + " " + std::string(line.substr(30, 4)) + " " +
                                     std::string(line.substr(38, 4)) + "  right";
        EXPECT_EQ(sheet[static_cast<std::size_t>(11 + i)], expected);
        EXPECT_EQ(Trimmed(std::string(line.substr(19, 9))), op.worked[static_cast<std::size_t>(i - 1)]);
    }
    for (const StationQso& q : run.pileup().Qsos()) EXPECT_TRUE(q.logged) << q.call;
    EXPECT_EQ(sheet[static_cast<std::size_t>(11 + 7)], "");
    // The figures: every copy right, nothing asked again, a reaction within the operator's
    // looks at the band; the stretch of ten minutes the same as the whole.
    ASSERT_GE(sheet.size(), 11u + 15);
    EXPECT_TRUE(sheet[11 + 9].starts_with("Figures      QSOs")) << sheet[11 + 9];
    // With six QSOs the table fills rows 12 to 17 and row 18 is blank, which puts the heading of
    // the figures at 20, the whole at 21 and the one stretch at 22. Another number of QSOs would
    // move these rows.
    for (const std::size_t row : {11u + 10, 11u + 11}) {
        const std::string& line = sheet[row];
        EXPECT_EQ(line.substr(0, 12), row == 21 ? "  whole     " : "  10:05     ") << line;
        EXPECT_EQ(line.substr(12, 5), "    6") << line;
        EXPECT_EQ(line.substr(26, 26), "    100%     100%     0.00") << line;
        EXPECT_TRUE(line.substr(52, 10).ends_with(" s")) << line;
        EXPECT_EQ(line.substr(62), "       0        0") << line;
    }
    EXPECT_EQ(sheet[11 + 13], "Busted calls    : 0");
    EXPECT_EQ(sheet[11 + 14], "Wrong numbers   : 0");
}

TEST_F(Practice, ANumberMiscopiedOnPurposeIsWrongReceivedAndSpoilsTheNextNumberSent) {
    PracticeRun run(Settings(7));
    Operator op(run);
    std::string trueNumber;
    op.numberTyped = [&](int qso, std::string number) {
        if (qso != 2) return number;
        trueNumber = number;
        // Raises the last digit by one and turns 9 into 0, so the number keeps its four digits and
        // differs in exactly one: 0507 is typed as 0508, 0509 as 0500. The true number is kept
        // first, for the expectations below.
        number.back() = number.back() == '9' ? '0' : static_cast<char>(number.back() + 1);
        return number;
    };
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(3);
    run.sc->Run();
    ASSERT_EQ(run.sc->st().contest.QsoCount, 3);
    const std::vector<std::string> sheet = Lines(run.Sheet());
    // One slip costs two QSOs: the second for the number received, and the third because the
    // number it sends is made from the one logged before. Only the first is left to count.
    EXPECT_EQ(sheet[9], "Verified score  : 1");
    EXPECT_TRUE(sheet[12].ends_with("  right")) << sheet[12];
    EXPECT_TRUE(sheet[13].ends_with("  wrong number received, it sent " + trueNumber)) << sheet[13];
    // The next number to send starts with the last two digits of the number received before it.
    // Had the second station sent 0507, the relay makes 0701, while the log, holding 0508, sent
    // 0801.
    const std::string relay = trueNumber.substr(2, 2) + "01";
    EXPECT_TRUE(sheet[14].ends_with("  wrong number sent, the relay makes " + relay)) << sheet[14];
    EXPECT_EQ(sheet[15], "") << "the third station copied what was sent: no more findings";
    EXPECT_EQ(LineStarting(sheet, "Wrong numbers"), "Wrong numbers   : 1: 1 one digit wrong");
    EXPECT_EQ(LineStarting(sheet, "Busted calls"), "Busted calls    : 0");
}

TEST_F(Practice, AStationsMiscopyOfTheNumberSentIsShownOnItsLineAndStillCounts) {
    // Difficulty 3 is needed for the stations to miscopy, and seed 10 must give a session with at
    // least one such miscopy among its QSOs, or the ASSERT_GE near the end fails.
    PracticeRun run(Settings(10, 3));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(20);
    run.sc->Run();
    ASSERT_EQ(run.sc->st().contest.QsoCount, 20);
    const std::vector<std::string> sheet = Lines(run.Sheet());
    int miscopies = 0, right = 0;
    // Only the start of the first finding is tested, so "right; the station copied your number as
    // ..." counts as right too. The total is compared with the verified score at the end.
    for (int nr = 1; nr <= 20; ++nr) right += Findings(sheet, nr).front().starts_with("right") ? 1 : 0;
    for (const StationQso& q : run.pileup().Qsos()) {
        // A logIndex of 0 marks a QSO that has no line in the log, so there is nothing on the
        // sheet to look up. Where copied equals reached, the station took the number down as it
        // came.
        if (q.logIndex == 0 || q.copied == q.reached) continue;
        ++miscopies;
        const std::vector<std::string> found = Findings(sheet, q.logIndex);
        EXPECT_EQ(QsoLine(sheet, q.logIndex).substr(21, 4), q.reached) << "the number sent reached it right";
        const std::string told = "the station copied your number as " + q.copied;
        // Where the note stands depends on the rest of the verdict: with nothing else to say it
        // follows "right; " on the QSO's own line, otherwise it is the last of the continuation
        // lines.
        if (found.size() == 1) EXPECT_EQ(found.front(), "right; " + told);
        else EXPECT_EQ(found.back(), told);
        // The slip is the station's own, so no finding may put it down to the operator as a wrong
        // number sent.
        for (const std::string& f : found) EXPECT_FALSE(f.starts_with("wrong number sent")) << f;
    }
    ASSERT_GE(miscopies, 1) << "a station at difficulty 3 miscopies now and then";
    EXPECT_EQ(sheet[9], "Verified score  : " + std::to_string(right)) << "each miscopy by a station counts";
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
    // All but the last characters agree, which also means the two calls are equally long. Together
    // with the ASSERT_NE above, exactly one character differs, as the summary of busted calls
    // reports below.
    EXPECT_EQ(logged.substr(0, logged.size() - 1), station.substr(0, station.size() - 1));
    EXPECT_TRUE(sheet[13].ends_with("  busted call, the station was " + station)) << sheet[13];
    // The second finding of QSO 2 takes a line of its own at index 14, so QSO 3 stands at 15 and
    // not at 14 as in the tests where each QSO has one line.
    EXPECT_EQ(sheet[14], std::string(32, ' ') + "not in the other station's log")
        << "the changed call went out: the station asked for it again and logged nothing";
    EXPECT_TRUE(sheet[15].ends_with("  right")) << sheet[15];
    EXPECT_EQ(LineStarting(sheet, "Busted calls"), "Busted calls    : 1: 1 one character wrong");
    EXPECT_EQ(LineStarting(sheet, "  whole").substr(26, 8), "     67%") << "two calls of three right";
}

TEST_F(Practice, InASeededHourAStationBackInItsTourIsADuplicateAndNeverWithinTenMinutesOfItsQso) {
    // An hour is needed because a tour lasts thirty minutes: starting at 10:05, the session
    // reaches into later tours, where a station may be worked again as new.
    PracticeRun run(Settings(6, 0, 60));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.WorkToTheEnd();
    run.sc->Run();
    const int qsos = run.sc->st().contest.QsoCount;
    ASSERT_GE(qsos, 200);
    const std::vector<std::string> sheet = Lines(run.Sheet());
    std::map<std::string, std::vector<int>> minutesOf;  // each call's QSOs, in minutes of the day
    int duplicates = 0, laterTours = 0;
    for (int i = 1; i <= qsos; ++i) {
        const std::string_view line = run.sc->st().contest.QsoLineStore[static_cast<std::size_t>(i)]->line.view();
        const std::string call = Trimmed(std::string(line.substr(19, 9)));
        // Minutes since midnight, so that 10:05 becomes 605. The tour is then found by whole
        // division: 605 / 30 is 20 and 629 / 30 is still 20, while 10:30, or 630, opens tour 21.
        const int minute = std::stoi(std::string(line.substr(13, 2))) * 60 + std::stoi(std::string(line.substr(16, 2)));
        bool again = false;
        for (const int before : minutesOf[call]) {
            // Contacts from an earlier tour neither make a duplicate nor fall under the ten-minute
            // rule, so they are passed over.
            if (before / 30 != minute / 30) continue;
            again = true;
            EXPECT_GE(minute - before, 10) << call << " back in its tour too soon";
        }
        // Counts a call worked before, but not in this tour. It reads minutesOf before the present
        // QSO is added, since after that the list could no longer be empty.
        laterTours += !again && !minutesOf[call].empty() ? 1 : 0;
        duplicates += again ? 1 : 0;
        // Added only after the checks: put in earlier, the QSO would meet itself in the loop, look
        // like a duplicate and be zero minutes from its own contact.
        minutesOf[call].push_back(minute);
        const std::string& found = sheet[static_cast<std::size_t>(11 + i)];
        // Compared with again, not just tested for true, so a duplicate the sheet misses and a new
        // QSO it wrongly marks both fail.
        EXPECT_EQ(found.ends_with("  duplicate in the tour"), again) << found;
        EXPECT_EQ(line.substr(46, 1), again ? "-" : "1") << call;
    }
    EXPECT_GE(duplicates, 1) << "a station came back in its tour";
    // At most three in a hundred, written as a product to stay in whole numbers: with 200 QSOs up
    // to 6 duplicates pass, since 600 is not above 600.
    EXPECT_LE(duplicates * 100, qsos * 3) << "rarely";
    EXPECT_GE(laterTours, 1) << "and in a later tour, as a new QSO";
    EXPECT_EQ(sheet[8], "Claimed score   : " + std::to_string(qsos - duplicates));
}

TEST_F(Practice, ACallerNeverAnsweredRunsOutOfPatienceAndIsHeardNoMore) {
    PracticeRun run(Settings(7));
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    // The operator only calls CQ and answers nobody, so the callers use up their patience. No QSO
    // may be in the log at the end.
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
    // Builds forty calls, each on a line of its own: i = 0 gives UA0AAA, i = 13 gives UA3NNN, and
    // from i = 26, where the letters start over, an X is added, as in UA6AAAX.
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
        // The line end is searched for along with the call, so a call that is only the beginning
        // of a listed one is not taken for listed.
        const bool inList = list.find(op.worked[i] + "\r\n") != std::string::npos;
        EXPECT_EQ(run.pileup().Unlisted().count(op.worked[i]) != 0, !inList) << op.worked[i];
        if (!inList) unlisted.insert(op.worked[i]);
        // Worked as it was heard, a station the list does not know is as right as any.
        const bool again = !seen.insert(op.worked[i]).second;
        EXPECT_TRUE(sheet[12 + i].ends_with(again ? "  duplicate in the tour" : "  right")) << sheet[12 + i];
    }
    EXPECT_GE(unlisted.size(), 1u) << "a caller the list does not know";
    // The bound is a quarter of the different calls worked, well above one in ten, because twenty
    // QSOs are too few for the share to come out closely.
    EXPECT_LE(unlisted.size() * 4, seen.size()) << "about one in ten";
}

// With a super check partial file and a short station list, the listed stations call
// first, then the file's; a few are on neither list.
TEST_F(Practice, WithASuperCheckFileCallersComeFromTheListThenTheFile) {
    PracticeRun run(Settings(7));
    run.sc->WriteFile("Talven.lst", "UA1AAA\r\nUA2BBB\r\nUA3CCC\r\n");
    std::string file = "# contesters\n";
    // Gives 200 different calls, from RK0AA for i = 0 to RK9TT for i = 199: the digit is i % 10
    // and the doubled letter moves on after every ten.
    for (int i = 0; i < 200; ++i)
        file.append("RK").append(std::to_string(i % 10)).append(2, static_cast<char>('A' + i / 10)).append("\n");
    run.sc->st().contest.SuperCheck = ParseSuperCheck(file);
    // ParseSuperCheck is given only the text, so the path is filled in by hand.
    run.sc->st().contest.SuperCheck.path = "MASTER.SCP";
    Operator op(run);
    run.sc->StartUp("Q1ABC", "0001");
    op.Work(20);
    run.sc->Run();
    ASSERT_EQ(run.sc->st().contest.QsoCount, 20) << run.Sheet();
    std::set<std::string> callers, listed, filed, neither;
    // Everyone who was on the air counts here, worked or not, since the test is about who calls
    // and not about who gets into the log.
    for (const Transmission& t : run.session().Aired()) callers.insert(t.caller);
    for (const std::string& call : callers) {
        // The list holds only UA calls and the file only RK calls, so the prefix is enough to tell
        // them apart. A made-up call that began with UA would land in listed, and the comparison
        // with Unlisted below would then fail.
        if (call.starts_with("UA")) listed.insert(call);
        else if (file.find(call + "\n") != std::string::npos) filed.insert(call);
        else neither.insert(call);
        EXPECT_EQ(run.pileup().Unlisted().count(call) != 0, neither.count(call) != 0) << call;
    }
    EXPECT_EQ(listed.size(), 3u) << "the listed stations call first";
    EXPECT_GE(filed.size(), 10u);
    EXPECT_LE(neither.size() * 4, listed.size() + filed.size() + neither.size()) << "about one in ten";
}

TEST_F(Practice, TheSameSeedAndKeysGiveByteIdenticalSheetsAndLogs) {
    std::string sheets[2], logs[2];
    // Nothing is shared between the two rounds: each has its own run and its own operator, so
    // equal results can only come from the seed and the keys.
    for (int i = 0; i < 2; ++i) {
        PracticeRun run(Settings(11, 2));
        Operator op(run);
        run.sc->StartUp("Q1ABC", "0001");
        op.Work(8);
        run.sc->Run();
        sheets[i] = run.Sheet();
        logs[i] = run.sc->ReadFile("Q1ABC.all");
    }
    // Two empty sheets would be equal as well, so the comparison below means something only if
    // there is a sheet.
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
    // The clock now stands at 2:01, past the two minutes set. No message was sent and no QSO is
    // open, so nothing holds the end back and the time practised is exactly 2:00.
    run.sc->con.Idle(2000).Do([&] {
        EXPECT_EQ(run.sc->Row(1), Trimmed("TALVEN CONTEST practice") + std::string(57, ' '));
        EXPECT_EQ(run.sc->Row(7, 1, 24), "Time practised  : 2:00  ");
        EXPECT_EQ(run.sc->Row(24), "The sheet is in Q1ABC.prc. Press a key." + std::string(41, ' '));
        EXPECT_EQ(run.sc->TextColourAt(1, 24), White);
        EXPECT_EQ(run.sc->BackColourAt(1, 24), Black);
        EXPECT_EQ(run.sc->TextColourAt(1, 1), LightGray);
        EXPECT_EQ(run.sc->Row(25), std::string(80, ' '));
    });
    // The sheet waits for a key, so without this one the program would not come to its end.
    run.sc->con.Key(' ');
    run.sc->Run();
    EXPECT_EQ(run.sc->ExitCode(), 0);
    EXPECT_TRUE(run.sc->FileExists("Q1ABC.sum")) << "it closes as a quit does";
    EXPECT_EQ(Lines(run.Sheet())[7], "QSOs logged     : 0");
}

// A QSO made at the end of a practice of one minute: a CQ 30 s before the end, the first
// caller called, and its number logged with Enter (which sends the thanks) at enterMs from
// the end, once the number has been heard.
struct LastQso {
    const char* what;
    // Milliseconds from the end of the practice to Enter: negative is before the end, positive
    // after it.
    long long enterMs;
};

TEST_F(Practice, TheLastQsoBeforeTheEndIsFinishedAndJudgedRight) {
    for (const LastQso& c : {LastQso{"the thanks keyed across the end", -100},
                             LastQso{"the thanks keyed after the end, the QSO in progress", 1500}}) {
        PracticeRun run(Settings(7, 0, 1));
        Moment end{};
        std::string call;
        const auto aired = [&](const std::string& from) {
            for (const Transmission& t : run.session().Aired())
                if (from.empty() || t.caller == from) return true;
            return false;
        };
        HeadlessConsole& con = run.sc->con;
        // Each step is scripted once the one before has come, behind it.
        const auto logTheNumber = [&] {
            // A failed ASSERT leaves only this lambda, so nothing more is scripted. It also
            // guarantees that the wait worked out below is longer than zero.
            ASSERT_LT(con.MonotonicNow(), end + Span(c.enterMs)) << c.what << ": the number came in time";
            // The last transmission is the caller's number, since this step is reached only once
            // the newest one is his. The 40 s afterwards leave time for the thanks to be keyed and
            // the sheet to come up.
            con.Idle(static_cast<int>((end + Span(c.enterMs) - con.MonotonicNow()).count()))
                .Type(run.session().Aired().back().heard)
                .Key(EnterCode)
                .Idle(40'000)
                .Key(' ');  // for the sheet
        };
        const auto callTheFirst = [&] {
            ASSERT_TRUE(aired("")) << c.what;
            call = run.session().Aired().front().caller;
            con.Type(call).Key(EnterCode);
            const std::size_t before = run.session().Aired().size();
            // The caller has been on the air once already, so aired(call) alone would be true at
            // once; the grown count is what waits for something new. The count is captured by
            // value because it is local to this lambda, while the condition runs after the lambda
            // has returned.
            con.IdleUntil([&, before] { return run.session().Aired().size() > before && aired(call); }, 15'000)
                .IdleUntil([&] { return run.session().Aired().back().caller == call; }, 15'000)
                .Idle(200)
                .Do(logTheNumber);
        };
        run.sc->StartUp("Q1ABC", "0001").Do([&] {
            end = run.session().End();
            // Worked out from the session's own end, so the CQ starts 30 s before it however long
            // StartUp took.
            con.Idle(static_cast<int>((end - 30s - con.MonotonicNow()).count()))
                .Key(EnterCode)
                .IdleUntil([&] { return aired(""); }, 15'000)
                .Idle(300)
                .Do(callTheFirst);
        });
        run.sc->Run();
        ASSERT_TRUE(run.sc->Ended()) << c.what;
        ASSERT_EQ(run.sc->st().contest.QsoCount, 1) << c.what;
        const std::vector<std::string> sheet = Lines(run.Sheet());
        EXPECT_EQ(Findings(sheet, 1), std::vector<std::string>{"right"}) << c.what << "\n" << run.Sheet();
        EXPECT_EQ(sheet[9], "Verified score  : 1") << c.what;
        ASSERT_EQ(run.pileup().Qsos().size(), 1u) << c.what;
        EXPECT_TRUE(run.pileup().Qsos()[0].logged) << c.what << ": the thanks reached " << call;
        EXPECT_EQ(run.session().Messages().back().text.substr(0, 2), "TU") << c.what;
    }
}

TEST_F(Practice, OnceTheTimeIsUpCqRepeatedCallsNoMoreAndThePracticeCloses) {
    PracticeRun run(Settings(7, 0, 1));
    // Shortens the pause between CQs by ten steps, so that CQ follows CQ closely enough for one to
    // be going out when the time is up.
    run.sc->lg->station.operating().autoCq.ChangePause(-10);
    run.sc->StartUp("Q1ABC", "0001").Extended(F9).Idle(90'000).Key(' ');
    run.sc->Run();
    ASSERT_TRUE(run.sc->Ended()) << "closed with its sheet";
    const std::vector<OperatorMessage>& sent = run.session().Messages();
    ASSERT_GE(sent.size(), 5u) << "CQ after CQ for a minute";
    for (const OperatorMessage& m : sent) EXPECT_LT(m.start, run.session().End()) << m.text;
    // The prefix admits 1:00 to 1:09: the last CQ starts before the minute is over and may end a
    // few seconds after it.
    EXPECT_TRUE(Lines(run.Sheet())[6].starts_with("Time practised  : 1:0")) << "closed once the last CQ was heard";
}

// The callers of a round as row 24 lays them out: by the start of each transmission, two
// blanks between.
std::string PileupText(const std::vector<Transmission>& aired) {
    std::vector<Transmission> order = aired;
    // Sorted here because the test does not count on Aired() being in the order of the start
    // times. The stable sort leaves transmissions with equal starts in the order they were
    // reported.
    std::stable_sort(order.begin(), order.end(),
                     [](const Transmission& a, const Transmission& b) { return a.start < b.start; });
    std::string text;
    for (const Transmission& t : order) text += (text.empty() ? "" : "  ") + t.heard;
    return text;
}

TEST_F(Practice, RowsTwentyThreeAndTwentyFourShowThePracticeAndEachCallerInHisOwnColour) {
    PracticeSettings crowded = Settings(7);
    // The highest activity, so that one CQ draws several callers at once; the colours can only be
    // told apart with two or more.
    crowded.activity = PracticeSettings::kMaxActivity;
    PracticeRun run(crowded);
    run.sc->StartUp("Q1ABC", "0001").Idle(1000).Do([&] {
        EXPECT_EQ(run.sc->Row(StationRow), StationRowText(" PRACTICE 0:01  score 0", "CW 36 wpm Run"));
        // One column from each half of the row: 2 lies in the practice's part and 41 is where the
        // keyer's part begins.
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
    run.sc->con.Idle(20'000).Do([&] {
        std::vector<Transmission> aired = run.session().Aired();
        ASSERT_GE(aired.size(), 2u) << "a pile-up of more than one";
        std::stable_sort(aired.begin(), aired.end(),
                         [](const Transmission& a, const Transmission& b) { return a.start < b.start; });
        const std::string heard = PileupText(aired);
        EXPECT_EQ(run.sc->Row(HeardRow), heard + std::string(80 - heard.size(), ' '));
        // Cell by cell: each caller's characters in his voice, the blanks between LightGray,
        // all on Black; no two callers of the round in one colour.
        std::set<int> colours;
        // Runs along the row through both inner loops, so each cell is checked against the
        // transmission it belongs to. The loop over the gap stops at column 80, where the row
        // ends.
        int x = 1;
        for (const Transmission& t : aired) {
            const int colour = HeardTextColour(run.session().Heard().VoiceOf(t.caller));
            colours.insert(colour);
            for (std::size_t i = 0; i < t.heard.size(); ++i, ++x) {
                EXPECT_EQ(run.sc->TextColourAt(x, HeardRow), colour) << x;
                EXPECT_EQ(run.sc->BackColourAt(x, HeardRow), Black) << x;
            }
            for (int gap = 0; gap < 2 && x <= 80; ++gap, ++x) {
                EXPECT_EQ(run.sc->TextColourAt(x, HeardRow), LightGray) << x;
                EXPECT_EQ(run.sc->BackColourAt(x, HeardRow), Black) << x;
            }
        }
        // One colour for each transmission. This relies on every caller having sent just once in
        // the round, since a second call in the same colour would leave the set smaller than the
        // list.
        EXPECT_EQ(colours.size(), aired.size()) << heard;
    });
    run.sc->Run();
}

TEST_F(Practice, RowTwentyFourGrowsOneCharacterAtATimeAsEachSoundEnds) {
    PracticeRun run(Settings(7));
    run.sc->StartUp("Q1ABC", "0001").Key(EnterCode).Idle(30'000);
    run.sc->Run();
    std::vector<Transmission> aired = run.session().Aired();
    ASSERT_FALSE(aired.empty());
    // The earliest to start stands leftmost on row 24, so its characters begin at column 1 and
    // character i is found at column i + 1.
    const Transmission first = *std::min_element(
        aired.begin(), aired.end(), [](const Transmission& a, const Transmission& b) { return a.start < b.start; });
    // The same session again, looked at a moment before and as each character's sound ends.
    PracticeRun again(Settings(7));
    HeadlessConsole& con = again.sc->con;
    // A std::function, so that it can call itself: each look scripts the next one only after its
    // own checks. It is captured by reference and has to live until Run returns, as it does here.
    std::function<void(std::size_t)> look = [&](std::size_t i) {
        if (i == first.text.size()) return;
        const Moment end = CharacterEnd(first, i);
        con.Idle(static_cast<int>((end - 1ms - con.MonotonicNow()).count())).Do([&, i] {
            // For i = 2 the first three columns hold two characters and a blank; one millisecond
            // later they hold three characters.
            EXPECT_EQ(again.sc->Row(HeardRow, 1, static_cast<int>(i) + 1), first.heard.substr(0, i) + " ")
                << "1 ms before the sound of character " << i << " ends";
            con.Idle(1).Do([&, i] {
                const int x = static_cast<int>(i) + 1;
                EXPECT_EQ(again.sc->Row(HeardRow, 1, x), first.heard.substr(0, i + 1)) << "as it ends";
                const int voice = again.session().Heard().VoiceOf(first.caller);
                // A negative voice would mean that the caller has none, and no colour could be
                // looked up for it.
                ASSERT_GE(voice, 0);
                EXPECT_EQ(again.sc->TextColourAt(x, HeardRow), HeardTextColour(voice)) << x;
                EXPECT_EQ(again.sc->BackColourAt(x, HeardRow), Black) << x;
                look(i + 1);
            });
        });
    };
    again.sc->StartUp("Q1ABC", "0001").Key(EnterCode).Do([&] { look(0); });
    again.sc->Run();
}

TEST_F(Practice, TheQsoInProgressStandsApartAtTheStartOfRowTwentyFourWhileItLasts) {
    PracticeRun run(Settings(7));
    HeadlessConsole& con = run.sc->con;
    std::string call, number;
    int voice = -1;
    // Each step is scripted when the one before has come, behind it.
    const auto afterTheThanks = [&] {
        // The steps are defined from the last to the first, because each lambda names the one that
        // follows it. They run the other way round: answered, askedAgain, afterTheThanks.
        EXPECT_EQ(run.pileup().InQso(), "");
        for (int x = 1; x <= 80; ++x) EXPECT_EQ(run.sc->BackColourAt(x, HeardRow), Black) << x;
        EXPECT_EQ(run.sc->Row(HeardRow).find(number), std::string::npos) << run.sc->Row(HeardRow);
    };
    const auto askedAgain = [&] {
        // Twelve columns: a blank, the number, a blank, the number again, the blank that closes
        // the band at column 11, and one more outside it.
        EXPECT_EQ(run.sc->Row(HeardRow, 1, 12), " " + number + " " + number + "  ");
        for (int x = 1; x <= 11; ++x) EXPECT_EQ(run.sc->BackColourAt(x, HeardRow), HeardQsoBack) << x;
        EXPECT_EQ(run.session().Record(con.MonotonicNow()).repeats.size(), 1u) << "one repeat asked";
        con.Type(number).Key(EnterCode).Idle(20'000).Do(afterTheThanks);  // the thanks, and new callers
    };
    const auto answered = [&] {
        ASSERT_EQ(run.pileup().InQso(), call);
        number = run.pileup().Qsos().back().sent;
        // A blue band of its own: a blank, the number in the caller's colour, a blank; then
        // the row's black.
        EXPECT_EQ(run.sc->Row(HeardRow, 1, 7), " " + number + "  ");
        for (int x = 1; x <= 6; ++x) {
            EXPECT_EQ(run.sc->BackColourAt(x, HeardRow), HeardQsoBack) << x;
            EXPECT_EQ(run.sc->TextColourAt(x, HeardRow), HeardTextColour(voice)) << x;
        }
        EXPECT_EQ(run.sc->BackColourAt(7, HeardRow), Black);
        EXPECT_EQ(run.session().Heard().VoiceOf(call), voice) << "his colour stays his";
        // Asked again, he sends his number again, and the first stays in sight.
        con.Extended(AltK).Type("AGN").Key(EnterCode).Idle(15'000).Do(askedAgain);
    };
    run.sc->StartUp("Q1ABC", "0001").Key(EnterCode).Idle(20'000).Do([&] {
        ASSERT_FALSE(run.session().Aired().empty());
        call = run.session().Aired().front().caller;
        // Noted while he is still one of the pile-up, so that the next step can show that the QSO
        // did not change his colour.
        voice = run.session().Heard().VoiceOf(call);
        con.Type(call).Key(EnterCode).Idle(15'000).Do(answered);
    });
    run.sc->Run();
}

TEST_F(Practice, TypedCwReachesTheStationsAsOneMessage) {
    PracticeRun run(Settings(7));
    run.sc->StartUp("Q1ABC", "0001").Key(EnterCode).Idle(20'000);
    std::string call;
    run.sc->con.Do([&] {
        ASSERT_FALSE(run.session().Aired().empty());
        call = run.session().Aired().front().caller;
        // Nothing is typed into the fields here, so whatever the station answers, it has heard
        // from the keyer alone. Enter closes the typed text.
        run.sc->con.Extended(AltK).Type(call + " 0001").Key(EnterCode).Idle(20'000);
    });
    run.sc->Run();
    ASSERT_EQ(run.pileup().Qsos().size(), 1u) << "the station heard its call and the number, a letter at a time";
    EXPECT_EQ(run.pileup().Qsos()[0].call, call);
    EXPECT_EQ(run.pileup().Qsos()[0].copied, "0001");
    EXPECT_EQ(NumberIn(run.session().Aired().back().text, call), run.pileup().Qsos()[0].sent)
        << "and answered with its number";
}

// A practice worked for so many QSOs by the scripted operator, then left.
struct WorkedPractice {
    // The constructor runs the whole session, up to the quit and the sheet. A test that holds a
    // WorkedPractice only looks at the result.
    WorkedPractice(std::uint64_t seed, int difficulty, int qsos) : run(Settings(seed, difficulty)), op(run) {
        run.sc->StartUp("Q1ABC", "0001");
        op.Work(qsos);
        run.sc->Run();
    }
    // Has to stay above op: members are initialised in the order of their declaration, and op is
    // given run.
    PracticeRun run;
    Operator op;
};

// The QSO lines of the sheet, one for each QSO of the log.
std::vector<std::string> QsoLines(PracticeRun& run) {
    const std::vector<std::string> sheet = Lines(run.Sheet());
    // The first QSO stands at index 12, under the heading at 11. Entry i is QSO i + 1 only as long
    // as no QSO has a second line of findings, because each such line would push the rest down by
    // one.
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
    WorkedPractice worked(7, 0, 12);
    PracticeRun& run = worked.run;
    const Operator& op = worked.op;
    const std::vector<std::string> lines = QsoLines(run);
    int faster = 0;
    for (std::size_t i = 0; i < op.worked.size(); ++i) {
        const Transmission* answer = NumberOf(run, op.worked[i]);
        ASSERT_NE(answer, nullptr) << op.worked[i];
        // Callers no faster than the operator prove nothing here; the count after the loop makes
        // sure that it did not skip them all.
        if (answer->wpm <= Wpm) continue;
        ++faster;
        EXPECT_TRUE(lines[i].ends_with("  right")) << lines[i];
    }
    EXPECT_GE(faster, 1) << "a caller sent faster than the operator's " << Wpm << " wpm";
}

TEST_F(Practice, ACutNumberIsLoggedAsDigitsAndJudgedRight) {
    WorkedPractice worked(7, 0, 12);
    PracticeRun& run = worked.run;
    const Operator& op = worked.op;
    const std::vector<std::string> lines = QsoLines(run);
    int cut = 0;
    for (std::size_t i = 0; i < op.worked.size(); ++i) {
        const Transmission* answer = NumberOf(run, op.worked[i]);
        ASSERT_NE(answer, nullptr) << op.worked[i];
        const std::string number = NumberIn(answer->text, op.worked[i]);
        // NumberIn gives plain digits even for a cut number. For "T5NT" it gives 0590, which does
        // not occur in the text, and that is how a cut number is told from one sent in digits.
        if (answer->text.find(number) != std::string::npos) continue;  // sent as digits
        ++cut;
        // Sub counts columns from 1, so 39 is the number received that the other tests read with
        // substr(38, 4). Line i + 1 belongs to worked[i].
        EXPECT_EQ(run.sc->st().contest.QsoLineStore[i + 1]->line.Sub(39, 4), number) << answer->text;
        EXPECT_TRUE(lines[i].ends_with("  right")) << answer->text << ": " << lines[i];
    }
    EXPECT_GE(cut, 1) << "a caller sent T for 0 or N for 9";
}

TEST_F(Practice, TheStationAsksForAFillAndTheNumberRepeatedAnswersIt) {
    WorkedPractice worked(3, 1, 40);
    PracticeRun& run = worked.run;
    const Operator& op = worked.op;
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
bool Together(const Transmission& a, const Transmission& b) { return a.start < b.End() && b.start < a.End(); }

TEST_F(Practice, CarelessCallersFromDifficultyTwoCallOverQsosAndTailEndNoneAtDifficultyZero) {
    const std::string thanks = "TU Q1ABC";
    // The same seed and number of QSOs at both difficulties, so only the difficulty can bring the
    // careless callers in.
    for (const int difficulty : {0, 2}) {
        WorkedPractice worked(5, difficulty, 40);
        PracticeRun& run = worked.run;
        const Operator& op = worked.op;
        const std::vector<Transmission>& aired = run.session().Aired();
        long callingOver = 0, tailEnding = 0;
        for (const Transmission& t : aired) {
            if (t.inQso) continue;
            // Counts pairs, so one call that overlaps two transmissions of a QSO counts twice.
            // That does no harm, as the checks ask only for none or at least one.
            callingOver += std::count_if(aired.begin(), aired.end(),
                                         [&](const Transmission& q) { return q.inQso && Together(t, q); });
            // Started while the thanks was keyed, before any CQ.
            for (const Moment at : op.thanksAt)
                tailEnding += t.start > at && t.start < at + MorseDuration(thanks, Wpm) ? 1 : 0;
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
    // Alt+X and Y quit the program in the ordinary way. The .sum file checked below shows that it
    // closed fully, so the missing sheet and mark are not due to a run cut short.
    sc.con.Extended(AltX).Type("Y");
    sc.Run();
    EXPECT_EQ(sc.ExitCode(), 0);
    EXPECT_FALSE(sc.FileExists("Q1ABC.prc"));
    EXPECT_FALSE(sc.FileExists(".talven-practice"));
    EXPECT_TRUE(sc.FileExists("Q1ABC.sum"));
}

}  // namespace
}  // namespace talven::testing
