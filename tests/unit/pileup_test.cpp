// The simulated pile-up: how a caller hears its call, the relay number it sends, what it
// answers to each message of the operator's, its patience, the stations of the list and
// the ones not in it, what the band loses, and the same band again from the same seed.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "practice/calls.h"
#include "practice/pileup.h"

namespace talven {
namespace {

constexpr int Wpm = 30;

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
    explicit Band(const PracticeSettings& settings, std::vector<std::string> list = {},
                  const std::vector<std::string>& fileCalls = {})
        : file(FileOf(fileCalls)), pileup(settings, std::move(list), "Q1ABC", &file) {}
    static SuperCheckCalls FileOf(const std::vector<std::string>& calls) {
        SuperCheckCalls file;
        for (const std::string& call : calls) file.Append(call);
        file.Finish();
        return file;
    }
    std::vector<Transmission> Send(std::string_view text) {
        pileup.Hear(text, now, Wpm);
        now += 10s;
        return pileup.TakeEnded(now);
    }
    // CQs until a station calls; its call.
    std::string FirstCaller() {
        for (int i = 0; i < 50; ++i)
            if (const auto answers = Send("CQ TEST Q1ABC"); !answers.empty()) return answers.front().caller;
        ADD_FAILURE() << "nobody called";
        return "";
    }
    SuperCheckCalls file;  // before the pile-up, which keeps a pointer to it
    Pileup pileup;
    Moment now = MomentAtMs(1000);
};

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

TEST(RelayNumber, TheLastTwoCharactersOfTheNumberReceivedThenTheOwnTwo) {
    EXPECT_EQ(RelayNumber("0102", "77"), "0277");
    EXPECT_EQ(RelayNumber("35", "77"), "0577") << "35 is 0305 in the log";
    EXPECT_EQ(RelayNumber("123", "40"), "0340");
    EXPECT_EQ(RelayNumber("4567", "01"), "6701");
}

TEST(Pileup, CallersAnswerACqWithTheirCallsAfterTheirDelaysAtTheirSpeeds) {
    Band band(Settings(11, 5));
    std::vector<Transmission> all;
    for (int i = 0; i < 20 && all.size() < 20; ++i) {
        const Moment end = band.now;
        for (Transmission& t : band.Send("CQ TEST Q1ABC")) {
            EXPECT_GE(t.start - end, 100ms) << t.caller;
            EXPECT_LE(t.start - end, 600ms) << t.caller;
            all.push_back(t);
        }
    }
    ASSERT_GE(all.size(), 10u);
    for (const Transmission& t : all) {
        EXPECT_TRUE(t.text == t.caller || t.text == t.caller + " " + t.caller) << t.text;
        EXPECT_EQ(t.heard, t.text) << "nothing is lost at difficulty 0";
        EXPECT_GE(t.wpm, Wpm / 2);
        EXPECT_LE(t.wpm, Wpm);
        EXPECT_LE(std::abs(t.pitchOffsetHz), 300);
        EXPECT_GT(t.loudness, 0.0);
        EXPECT_LE(t.loudness, 1.0);
    }
}

TEST(Pileup, AWholeQsoTheStationSendsItsRelayNumberAndLogsTheNumberItCopied) {
    Band band(Settings(5));
    const std::string call = band.FirstCaller();
    const auto exchange = band.Send(call + " 0001");
    ASSERT_EQ(exchange.size(), 1u);
    EXPECT_EQ(exchange[0].caller, call);
    ASSERT_EQ(band.pileup.Qsos().size(), 1u);
    const StationQso& qso = band.pileup.Qsos()[0];
    EXPECT_EQ(exchange[0].text, qso.sent);
    EXPECT_EQ(qso.sent.size(), 4u);
    EXPECT_FALSE(qso.logged) << "not before the thanks";

    const auto again = band.Send("AGN");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].text, qso.sent) << "asked again, it repeats its number";

    band.pileup.OperatorLogged(1);
    band.Send("TU Q1ABC");
    EXPECT_TRUE(band.pileup.Qsos()[0].logged);
    EXPECT_EQ(band.pileup.Qsos()[0].copied, "0001");
    EXPECT_EQ(band.pileup.Qsos()[0].logIndex, 1);
}

TEST(Pileup, ANearCallBringsTheCallAgainAndAnotherCallSilence) {
    Band band(Settings(5, 1));
    const std::string call = band.FirstCaller();
    std::string near = call;
    near.back() = near.back() == 'Z' ? 'Y' : static_cast<char>(near.back() + 1);
    const auto corrected = band.Send(near + " 0001");
    ASSERT_EQ(corrected.size(), 1u);
    EXPECT_EQ(corrected[0].text, call);
    EXPECT_TRUE(band.pileup.Qsos().empty()) << "no QSO with a call it did not hear as its own";
    EXPECT_TRUE(band.Send("ZZ9ZZZ 0001").empty());
    const auto answered = band.Send(call + " 0001");
    ASSERT_EQ(answered.size(), 1u);
    EXPECT_EQ(answered[0].text, band.pileup.Qsos().at(0).sent);
}

TEST(Pileup, ACqInTheMiddleOfAQsoLeavesItOutOfTheStationsLog) {
    Band band(Settings(5));
    const std::string call = band.FirstCaller();
    band.Send(call + " 0001");
    band.pileup.OperatorLogged(1);
    band.Send("CQ TEST Q1ABC");
    ASSERT_EQ(band.pileup.Qsos().size(), 1u);
    EXPECT_FALSE(band.pileup.Qsos()[0].logged);
    EXPECT_EQ(band.pileup.Qsos()[0].logIndex, 1);
}

TEST(Pileup, ACallerNeverWorkedRunsOutOfPatienceAndCallsNoMore) {
    Band band(Settings(3, 1));
    const std::string first = band.FirstCaller();
    int rounds = 0;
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
    EXPECT_GE(unlisted, 1);
    EXPECT_LE(unlisted * 4, static_cast<int>(callers.size())) << unlisted << " of " << callers.size();
}

// With a super check partial file the callers come from the station list until it is
// used up, then from the file; about one in ten is still on neither list.
TEST(Pileup, CallersComeFromTheListThenTheFileAndSomeFromNeither) {
    std::vector<std::string> list, file;
    for (int i = 0; i < 20; ++i) list.push_back("RA" + std::to_string(i % 10) + std::string(2, char('A' + i)));
    for (int i = 0; i < 400; ++i)
        file.push_back("UA" + std::to_string(i % 10) + std::string(1, char('A' + i / 10 % 26)) + char('A' + i % 26));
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
    for (const int difficulty : {0, 3}) {
        Band band(Settings(17, 5, difficulty));
        int lost = 0, miscopied = 0, qsos = 0;
        for (int i = 0; i < 150; ++i) {
            const auto answers = band.Send("CQ TEST Q1ABC");
            for (const Transmission& t : answers) lost += t.heard != t.text ? 1 : 0;
            if (answers.empty()) continue;
            band.Send(answers.front().caller + " 1234");
            band.Send("TU Q1ABC");
        }
        for (const StationQso& q : band.pileup.Qsos()) {
            qsos += q.logged ? 1 : 0;
            miscopied += q.logged && q.copied != "1234" ? 1 : 0;
        }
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
        Band band(Settings(seed, 4, 2));
        std::string record;
        for (int i = 0; i < 30; ++i) {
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
