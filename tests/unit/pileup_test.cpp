// The simulated pile-up: how a caller hears its call, the relay number it sends, what it
// answers to each message of the operator's, its patience, the stations of the list and
// the ones not in it, what the band loses, and the same band again from the same seed.
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "practice/calls.h"
#include "practice/pileup.h"

namespace talven {
namespace {

constexpr int Wpm = 30;

// The remaining settings keep their defaults, among them the callers' span of speed. Difficulty 0
// is the default here because tests that compare exact texts and numbers need a band that loses
// nothing.
PracticeSettings Settings(std::uint64_t seed, int activity = 3, int difficulty = 0) {
    PracticeSettings s;
    s.seed = seed;
    s.activity = activity;
    s.difficulty = difficulty;
    return s;
}

// The pile-up on a clock of its own: each message of the operator ends at now, and
// every answer has ended ten seconds on.
struct Band {
    // The pile-up gets the file's address even when no file calls are given, in which case the
    // file is finished but empty. The address points into this Band, so a copied or moved Band
    // would leave its pile-up pointing at the old one.
    explicit Band(const PracticeSettings& settings, std::vector<std::string> list = {},
                  const std::vector<std::string>& fileCalls = {})
        : file(FileOf(fileCalls)), pileup(settings, std::move(list), "Q1ABC", &file) {}
    // Finish comes after the last Append, before the pile-up draws on the file.
    static SuperCheckCalls FileOf(const std::vector<std::string>& calls) {
        SuperCheckCalls file;
        for (const std::string& call : calls) file.Append(call);
        file.Finish();
        return file;
    }
    // The message is given the same moment for its start and end, so answers are timed from now.
    // The clock moves on before TakeEnded, which hands over what has ended by the new time; that
    // moment is also the start of the next message.
    std::vector<Transmission> Send(std::string_view text) {
        pileup.Hear(text, now, now, Wpm);
        now += 10s;
        return pileup.TakeEnded(now);
    }
    // CQs until a station calls; its call.
    std::string FirstCaller() {
        // A CQ may bring no answer, hence the loop, and its limit of 50 keeps a silent band from
        // hanging the test. ADD_FAILURE is used because the fatal ASSERT macros cannot stand in a
        // function that returns a value.
        for (int i = 0; i < 50; ++i)
            if (const auto answers = Send("CQ TEST Q1ABC"); !answers.empty()) return answers.front().caller;
        ADD_FAILURE() << "nobody called";
        return "";
    }
    SuperCheckCalls file;  // before the pile-up, which keeps a pointer to it
    Pileup pileup;
    Moment now = MomentAtMs(1000);
};

// Up to two wrong characters are still near, as UA3AXD is to UA3ABC, and so is one missing
// character. A question mark stands for a character not copied, and two of them still match. Three
// wrong characters, as in UA3XYZ, make it another station's call.
TEST(CallMatch, AStationHearsItsOwnCallNearlyItsOwnOrAnothers) {
    struct Case {
        const char* sent;
        const char* own;
        CallMatch match;
    };
    const Case cases[] = {
        {"UA3ABC", "UA3ABC", CallMatch::Exact}, {"UA3ABD", "UA3ABC", CallMatch::Near},
        {"UA3AXD", "UA3ABC", CallMatch::Near},  {"UA3AB", "UA3ABC", CallMatch::Near},
        {"UA3?BC", "UA3ABC", CallMatch::Near},  {"??3ABC", "UA3ABC", CallMatch::Near},
        {"UA3XYZ", "UA3ABC", CallMatch::None},  {"RK9DX", "UA3ABC", CallMatch::None},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchCall(c.sent, c.own), c.match) << c.sent << " to " << c.own;
}

// The number received is first brought to its four-digit form: 35 becomes 0305, whose last two
// digits 05 go before the own 77. In the same way 123 contributes 03 and not 23.
TEST(RelayNumber, TheLastTwoCharactersOfTheNumberReceivedThenTheOwnTwo) {
    EXPECT_EQ(RelayNumber("0102", "77"), "0277");
    EXPECT_EQ(RelayNumber("35", "77"), "0577") << "35 is 0305 in the log";
    EXPECT_EQ(RelayNumber("123", "40"), "0340");
    EXPECT_EQ(RelayNumber("4567", "01"), "6701");
}

// Up to 20 CQs are sent, fewer once 40 calls are in hand. The answers are sorted by start because
// the gaps are measured from one start to the next, whatever order TakeEnded returns them in.
TEST(Pileup, CallersAnswerACqOneAfterAnotherAtSpeedsAroundTheOperators) {
    Band band(Settings(11, 5));
    std::vector<Transmission> all;
    for (int i = 0; i < 20 && all.size() < 40; ++i) {
        // Send moves the clock, so the end of the CQ must be saved before it. The first gap counts
        // from this moment and may be 100 to 600 ms; the later ones count from the previous
        // caller's start and may be 150 to 450 ms.
        const Moment end = band.now;
        std::vector<Transmission> round = band.Send("CQ TEST Q1ABC");
        std::sort(round.begin(), round.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
        for (std::size_t k = 0; k < round.size(); ++k) {
            const Span gap = round[k].start - (k == 0 ? end : round[k - 1].start);
            EXPECT_GE(gap, k == 0 ? 100ms : 150ms) << round[k].caller;
            EXPECT_LE(gap, k == 0 ? 600ms : 450ms) << round[k].caller;
            all.push_back(round[k]);
        }
    }
    ASSERT_GE(all.size(), 20u);
    int faster = 0, slower = 0;
    std::set<std::string> drawn;  // a caller's first call: the speed it was drawn with
    for (const Transmission& t : all) {
        EXPECT_TRUE(t.text == t.caller || t.text == t.caller + " " + t.caller) << t.text;
        EXPECT_EQ(t.heard, t.text) << "nothing is lost at difficulty 0";
        // Speeds are judged on a station's first call alone, since a caller who is not answered
        // slows down later and would shift the counts. The span of 24 to 34 wpm has its middle at
        // 29, one below the operator's 30, which is why slower callers must outnumber faster ones.
        if (drawn.insert(t.caller).second) {
            EXPECT_GE(t.wpm, Wpm - 6);
            EXPECT_LE(t.wpm, Wpm + 4);
            faster += t.wpm > Wpm ? 1 : 0;
            slower += t.wpm < Wpm ? 1 : 0;
        }
        EXPECT_LE(std::abs(t.pitchOffsetHz), 300);
        EXPECT_GT(t.loudness, 0.0);
        EXPECT_LE(t.loudness, 1.0);
    }
    EXPECT_GT(faster, 0) << "some callers are faster than the operator";
    EXPECT_GT(slower, faster) << "the middle of the span is below the operator's speed";
}

TEST(Pileup, TheCallersSpanOfSpeedIsSetAndNeverGoesBelowTenWpm) {
    struct Case {
        int operatorWpm, slower, faster, lowest, highest;
    };
    // The last row shows the floor: 15 - 20 would be below zero, so the lowest speed is 10, while
    // the highest is still 15 + 4 = 19. The first row has no span, so its callers must send at
    // exactly 30.
    const Case cases[] = {{30, 0, 0, 30, 30}, {30, 10, 0, 20, 30}, {20, 0, 10, 20, 30}, {15, 20, 4, 10, 19}};
    for (const Case& c : cases) {
        PracticeSettings s = Settings(13, 5);
        s.slowerWpm = c.slower;
        s.fasterWpm = c.faster;
        Pileup pileup(s, {}, "Q1ABC");
        int lowest = 99, highest = 0;
        std::set<std::string> drawn;
        for (int i = 0; i < 40; ++i) {
            const Moment cq = MomentAtMs(i * 10'000LL);
            pileup.Hear("CQ TEST Q1ABC", cq, cq, c.operatorWpm);
            // The CQs are ten seconds apart, and answers are taken 1 ms before the next one, so
            // each round is read before the following CQ is heard.
            for (const Transmission& t : pileup.TakeEnded(cq + 9'999ms)) {
                if (!drawn.insert(t.caller).second) continue;
                lowest = std::min(lowest, t.wpm);
                highest = std::max(highest, t.wpm);
            }
        }
        EXPECT_GE(lowest, c.lowest) << c.operatorWpm << " -" << c.slower << " +" << c.faster;
        EXPECT_LE(highest, c.highest) << c.operatorWpm << " -" << c.slower << " +" << c.faster;
        if (c.slower + c.faster > 0) {
            // Equal extremes would mean that the speed was not drawn. A band where nobody called
            // fails here too, as 99 is not below 0.
            EXPECT_LT(lowest, highest) << "drawn, not fixed";
        }
    }
}

TEST(Pileup, AWholeQsoTheStationSendsItsRelayNumberAndLogsTheNumberItCopied) {
    Band band(Settings(5));
    const std::string call = band.FirstCaller();
    const auto exchange = band.Send(call + " 0001");
    // Sending one station's exact call with a number silences the others, so a single answer is
    // expected. It opens the QSO, and the number read from its text must be the one the pile-up
    // recorded as sent.
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].caller, call);
    ASSERT_EQ(band.pileup.Qsos().size(), 1u);
    const StationQso& qso = band.pileup.Qsos()[0];
    EXPECT_EQ(NumberIn(exchange[0].text, call), qso.sent);
    EXPECT_EQ(qso.sent.size(), 4u);
    EXPECT_FALSE(qso.logged) << "not before the thanks";

    const auto again = band.Send("AGN");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(NumberIn(again[0].text, call), qso.sent) << "asked again, it repeats its number";

    // The operator's log index is handed over before the thanks, while the QSO is still open. The
    // thanks then marks it as logged on the station's side, with the number the station copied.
    band.pileup.OperatorLogged(1);
    band.Send("TU Q1ABC");
    EXPECT_TRUE(band.pileup.Qsos()[0].logged);
    EXPECT_EQ(band.pileup.Qsos()[0].copied, "0001");
    EXPECT_EQ(band.pileup.Qsos()[0].logIndex, 1);
}

TEST(Pileup, ANearCallBringsAShortReplyAndAnotherCallSilence) {
    std::set<std::string> replies;
    for (const std::uint64_t seed : {5, 6, 7, 8, 9, 10}) {
        Band band(Settings(seed, 1));
        const std::string call = band.FirstCaller();
        std::string near = call;
        // The last letter moves one on, so a call ending in C is sent with D, and Z goes back to Y
        // to stay a letter. One wrong character is within what MatchCall takes as near.
        near.back() = near.back() == 'Z' ? 'Y' : static_cast<char>(near.back() + 1);
        const auto corrected = band.Send(near + " 0001");
        ASSERT_EQ(corrected.size(), 1u);
        EXPECT_TRUE(band.pileup.Qsos().empty()) << "no QSO with a call it did not hear as its own";
        EXPECT_TRUE(band.Send("ZZ9ZZZ 0001").empty());
        const auto answered = band.Send(call + " 0001");
        ASSERT_EQ(answered.size(), 1u);
        // The station's number is known to the test only now that the exact call has opened a QSO.
        // The earlier reply is compared with it afterwards, so a number given in reply to the near
        // call must be the same one.
        const std::string number = band.pileup.Qsos().at(0).sent;
        EXPECT_EQ(NumberIn(answered[0].text, call), number);
        // Its call once, or its call and its number.
        const std::string& reply = corrected[0].text;
        EXPECT_TRUE(reply == call || (reply.starts_with(call + " ") && NumberIn(reply, call) == number)) << reply;
        replies.insert(reply == call ? "call" : "call and number");
    }
    // One station gives one kind of reply, so it takes several seeds to meet both.
    EXPECT_EQ(replies.size(), 2u) << "both replies are heard";
}

TEST(Pileup, AnswersCarryTheNumberCutOrNotAfterFillersOrTwiceAndReadBackAsItsDigits) {
    Band band(Settings(23, 5));
    std::set<std::string> kinds;
    // Each pass works one station through to the thanks, so back() is the QSO just made. The kinds
    // are drawn by chance, and 120 passes give each of them room to turn up.
    for (int i = 0; i < 120; ++i) {
        const std::string call = band.FirstCaller();
        const auto answer = band.Send(call + " 0001");
        ASSERT_EQ(answer.size(), 1u);
        const std::string& text = answer[0].text;
        const std::string& sent = band.pileup.Qsos().back().sent;
        EXPECT_EQ(NumberIn(text, call), sent) << text;
        // In cut numbers T stands for 0 and N for 9. Answers that begin with TU or 5NN have those
        // letters anyway and are not counted as cut.
        if (text.find_first_of("TN") != std::string::npos && !text.starts_with("TU") && !text.starts_with("5NN"))
            kinds.insert("cut");
        for (const char* filler : {"R ", "TU ", "5NN "})
            if (text.starts_with(filler)) kinds.insert(filler);
        // A number sent twice ends in four characters, a space and the same four, nine in all. In
        // "0277 0277" the comparison is between positions 0 to 3 and 5 to 8, and the length check
        // keeps substr within the text.
        if (text.size() >= 9 && text.substr(text.size() - 4) == text.substr(text.size() - 9, 4)) kinds.insert("twice");
        band.Send("TU Q1ABC");
    }
    for (const char* kind : {"cut", "R ", "TU ", "5NN ", "twice"}) EXPECT_EQ(kinds.count(kind), 1u) << kind;
}

TEST(Pileup, ACallerWhoFailedTwiceSlowsDownAndThePileUpKeepsItsSize) {
    Band band(Settings(31, 3));
    // Speeds are kept per call in the order heard, so index 2 is the third call, after two rounds
    // in which the station was not worked. Callers heard fewer than three times have not reached
    // that point and are skipped.
    std::map<std::string, std::vector<int>> speeds;
    for (int i = 0; i < 6; ++i) {
        const auto round = band.Send("CQ TEST Q1ABC");
        EXPECT_GE(round.size(), 2u);
        EXPECT_LE(round.size(), 4u) << "near the activity's three";
        for (const Transmission& t : round) speeds[t.caller].push_back(t.wpm);
    }
    int slowed = 0;
    for (const auto& [call, wpm] : speeds) {
        if (wpm.size() < 3) continue;
        EXPECT_EQ(wpm[1], wpm[0]) << call << ": one round lost is no reason";
        EXPECT_GE(wpm[0] - wpm[2], 2) << call;
        EXPECT_LE(wpm[0] - wpm[2], 4) << call;
        slowed += 1;
    }
    // Without this the loop could pass by skipping everyone.
    EXPECT_GE(slowed, 1);
}

TEST(Pileup, ACqInTheMiddleOfAQsoLeavesItOutOfTheStationsLog) {
    Band band(Settings(5));
    const std::string call = band.FirstCaller();
    band.Send(call + " 0001");
    band.pileup.OperatorLogged(1);
    // A new CQ takes the place of the thanks. The QSO stays in the list with the operator's log
    // index, but the station does not count it as logged, so the two logs can be told apart.
    band.Send("CQ TEST Q1ABC");
    ASSERT_EQ(band.pileup.Qsos().size(), 1u);
    EXPECT_FALSE(band.pileup.Qsos()[0].logged);
    EXPECT_EQ(band.pileup.Qsos()[0].logIndex, 1);
}

TEST(Pileup, ACallerNeverWorkedRunsOutOfPatienceAndCallsNoMore) {
    Band band(Settings(3, 1));
    const std::string first = band.FirstCaller();
    int rounds = 0;
    // Only CQs are sent, so nobody is worked and patience is all that can remove a caller. The
    // limit of 100 rounds ends the loop if nobody leaves, and the ASSERT after it guards the call
    // to front().
    while (band.pileup.Departed().empty() && rounds < 100) {
        band.Send("CQ TEST Q1ABC");
        ++rounds;
    }
    ASSERT_FALSE(band.pileup.Departed().empty());
    const std::string gone = band.pileup.Departed().front();
    EXPECT_EQ(gone, first) << "the first to call is the first out of patience";
    for (int i = 0; i < 5; ++i)
        for (const Transmission& t : band.Send("CQ TEST Q1ABC")) EXPECT_NE(t.caller, gone);
}

TEST(Pileup, AboutOneCallerInTenIsNotInTheStationList) {
    std::vector<std::string> list;
    // Index 37 gives RA7DL: 37 % 10 is 7, 37 / 10 is 3 for D, and 37 % 26 is 11 for L. The pattern
    // repeats after 260, so the list holds some calls twice and the set below holds 260.
    for (int i = 0; i < 400; ++i)
        list.push_back("RA" + std::to_string(i % 10) + std::string(1, char('A' + i / 10 % 26)) + char('A' + i % 26));
    const std::set<std::string> listed(list.begin(), list.end());
    Band band(Settings(21, 5), list);
    std::set<std::string> callers;
    for (int i = 0; i < 80; ++i) {
        for (const Transmission& t : band.Send("CQ TEST Q1ABC")) callers.insert(t.caller);
        band.Send("QSO B4");
    }
    ASSERT_GE(callers.size(), 60u);
    int unlisted = 0;
    for (const std::string& call : callers) {
        const bool inList = listed.count(call) != 0;
        EXPECT_EQ(band.pileup.Unlisted().count(call) != 0, !inList) << call;
        unlisted += inList ? 0 : 1;
    }
    // The share is drawn by chance, so the upper bound is a loose quarter: of 60 callers at most
    // 15 may be unlisted.
    EXPECT_GE(unlisted, 1);
    EXPECT_LE(unlisted * 4, static_cast<int>(callers.size())) << unlisted << " of " << callers.size();
}

// With a super check partial file the callers come from the station list until it is
// used up, then from the file; about one in ten is still on neither list.
TEST(Pileup, CallersComeFromTheListThenTheFileAndSomeFromNeither) {
    // The list's calls begin with RA, such as RA3DD for index 3, and the generated file calls with
    // UA, so a caller's source can be read from its call.
    std::vector<std::string> list, file;
    for (int i = 0; i < 20; ++i) list.push_back("RA" + std::to_string(i % 10) + std::string(2, char('A' + i)));
    for (int i = 0; i < 400; ++i)
        file.push_back("UA" + std::to_string(i % 10) + std::string(1, char('A' + i / 10 % 26)) + char('A' + i % 26));
    // The shared call counts as coming from the list, and fromFile leaves it out. The three counts
    // therefore add up to the number of callers.
    file.push_back(list.front());  // a call on both lists
    const std::set<std::string> listed(list.begin(), list.end()), filed(file.begin(), file.end());
    Band band(Settings(21, 5), list, file);
    std::set<std::string> callers;
    for (int i = 0; i < 80; ++i) {
        for (const Transmission& t : band.Send("CQ TEST Q1ABC")) callers.insert(t.caller);
        band.Send("QSO B4");
    }
    ASSERT_GE(callers.size(), 60u);
    int fromList = 0, fromFile = 0, neither = 0;
    for (const std::string& call : callers) {
        const bool inList = listed.count(call) != 0, inFile = filed.count(call) != 0;
        EXPECT_EQ(band.pileup.Unlisted().count(call) != 0, !inList && !inFile) << call;
        fromList += inList ? 1 : 0;
        fromFile += inFile && !inList ? 1 : 0;
        neither += inList || inFile ? 0 : 1;
    }
    EXPECT_EQ(fromList, 20) << "every listed station calls before the file is drawn on";
    EXPECT_GE(fromFile, static_cast<int>(callers.size()) / 2);
    EXPECT_GE(neither, 1);
    EXPECT_LE(neither * 4, static_cast<int>(callers.size())) << neither << " of " << callers.size();
}

TEST(Pileup, AHardBandLosesCharactersAndMiscopiesWhereAnEasyOneNever) {
    // The same seed runs at both difficulties, so the easy band serves as the control for the hard
    // one.
    for (const int difficulty : {0, 3}) {
        Band band(Settings(17, 5, difficulty));
        int lost = 0, miscopied = 0, qsos = 0;
        for (int i = 0; i < 150; ++i) {
            const auto answers = band.Send("CQ TEST Q1ABC");
            for (const Transmission& t : answers) lost += t.heard != t.text ? 1 : 0;
            if (answers.empty()) continue;
            // The reply uses the caller's true call, not what was heard of it, so lost characters
            // do not keep a QSO from starting on the hard band.
            band.Send(answers.front().caller + " 1234");
            band.Send("TU Q1ABC");
        }
        for (const StationQso& q : band.pileup.Qsos()) {
            // A QSO counts only once the station logged it, and a copied number other than 1234 is
            // a miscopy.
            qsos += q.logged ? 1 : 0;
            miscopied += q.logged && q.copied != "1234" ? 1 : 0;
        }
        // Zero miscopies would mean little over a handful of QSOs, so at least 50 must be complete
        // before the counts are compared.
        ASSERT_GE(qsos, 50) << difficulty;
        if (difficulty == 0) {
            EXPECT_EQ(lost, 0);
            EXPECT_EQ(miscopied, 0);
        } else {
            EXPECT_GT(lost, 0);
            EXPECT_GT(miscopied, 0);
        }
    }
}

TEST(Pileup, TheSameSeedAndMessagesGiveTheSameBandAndAnotherSeedAnother) {
    const auto session = [](std::uint64_t seed) {
        // Difficulty 2 brings the losses into the comparison, because the record keeps the text as
        // heard along with call, start and speed. Each session builds its own Band, so nothing
        // carries over between them but the seed.
        Band band(Settings(seed, 4, 2));
        std::string record;
        for (int i = 0; i < 30; ++i) {
            // AGN goes out in rounds 1, 4, 7 and so on, so the comparison covers messages other
            // than a CQ.
            for (const Transmission& t : band.Send(i % 3 == 1 ? "AGN" : "CQ TEST Q1ABC"))
                record +=
                    t.caller + ":" + t.heard + "@" + std::to_string(MsOf(t.start)) + "/" + std::to_string(t.wpm) + " ";
        }
        return record;
    };
    EXPECT_EQ(session(9), session(9));
    EXPECT_NE(session(9), session(10));
}

}  // namespace
}  // namespace talven
