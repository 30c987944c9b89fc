// Row 24's layout: characters as their sounds end, each caller's voice kept while he is on
// the air and given back after, the QSO in progress first and never pushed off, the
// pile-up's oldest giving way, the newest round alone.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "practice/heard_layout.h"
#include "station/morse_timing.h"

namespace talven {
namespace {

constexpr int Wpm = 30;

Transmission Sent(std::string caller, std::string text, Moment start, bool inQso = false) {
    Transmission t;
    t.caller = std::move(caller);
    t.text = std::move(text);
    t.heard = t.text;
    t.start = start;
    t.wpm = Wpm;
    t.inQso = inQso;
    return t;
}

std::string Text(const HeardLayout& row) {
    std::string text;
    for (const HeardCell& c : row.Cells()) text += c.glyph;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

constexpr Moment Later = MomentAtMs(60'000);  // every transmission keyed in full by then

TEST(HeardLayout, ACharacterShowsAsItsSoundEndsAndTheRowWakesForIt) {
    HeardLayout row;
    const Transmission t = Sent("UA3ABC", "UA3ABC", MomentAtMs(1000));
    row.Add(t, 1, {"UA3ABC"});
    EXPECT_EQ(row.NextChange(), MomentAtMs(1000) + MorseDuration("U", Wpm));
    for (std::size_t i = 0; i < t.text.size(); ++i) {
        row.Update(CharacterEnd(t, i) - 1ms);
        EXPECT_EQ(Text(row), t.text.substr(0, i));
        EXPECT_EQ(row.NextChange(), CharacterEnd(t, i));
        row.Update(CharacterEnd(t, i));
        EXPECT_EQ(Text(row), t.text.substr(0, i + 1));
    }
    EXPECT_EQ(CharacterEnd(t, t.text.size() - 1), t.End());
}

TEST(HeardLayout, TheQsoStandsFirstAndThePileUpsOldestGiveWay) {
    HeardLayout row;
    // A long pile-up of round 1, and the number of the station in the QSO in round 2,
    // begun before the newest callers.
    const std::vector<std::string> air = {"UA3ABC", "RK1XX", "EW1AA", "LY2BB", "ES5CC", "SP9DD",
                                          "OK1EE",  "HA5FF", "YL2GG", "OH1HH", "SM5II", "UR4JJ"};
    row.InQso("UA3ABC", 2);
    row.Add(Sent("UA3ABC", "4301", Moment{}, true), 2, air);
    for (std::size_t i = 1; i < air.size(); ++i)
        row.Add(Sent(air[i], air[i] + " " + air[i], MomentAtMs(100 * static_cast<long long>(i))), 2, air);
    row.Update(Later);
    const std::vector<HeardCell>& cells = row.Cells();
    ASSERT_EQ(cells.size(), HeardLayout::kWidth);
    EXPECT_EQ(Text(row).substr(0, 7), " 4301  ");
    for (std::size_t x = 0; x < 6; ++x) EXPECT_TRUE(cells[x].inQso) << x;
    EXPECT_FALSE(cells[6].inQso);
    EXPECT_EQ(cells[1].voice, row.VoiceOf("UA3ABC"));
    // The row is full: the newest caller's last character stands in the last column.
    EXPECT_EQ(Text(row).back(), 'J');
    EXPECT_EQ(Text(row).size(), HeardLayout::kWidth);
    EXPECT_EQ(Text(row).find("RK1XX"), std::string::npos) << "the oldest went off the start";
}

TEST(HeardLayout, EachCallerKeepsHisVoiceWhileOnTheAirAndANewcomerTakesOneNobodyHolds) {
    HeardLayout row;
    row.Add(Sent("UA3ABC", "UA3ABC", Moment{}), 1, {"UA3ABC", "RK1XX"});
    row.Add(Sent("RK1XX", "RK1XX", Moment{}), 1, {"UA3ABC", "RK1XX"});
    const int first = row.VoiceOf("UA3ABC"), second = row.VoiceOf("RK1XX");
    EXPECT_NE(first, second);
    // A new round: UA3ABC still calls, RK1XX has gone; the newcomer does not take RK1XX's
    // voice just given back, nor UA3ABC's.
    row.Add(Sent("UA3ABC", "UA3ABC", Later), 2, {"UA3ABC", "EW1AA"});
    row.Add(Sent("EW1AA", "EW1AA", Later), 2, {"UA3ABC", "EW1AA"});
    EXPECT_EQ(row.VoiceOf("UA3ABC"), first);
    EXPECT_EQ(row.VoiceOf("RK1XX"), -1);
    EXPECT_NE(row.VoiceOf("EW1AA"), first);
    EXPECT_NE(row.VoiceOf("EW1AA"), second);
    // More callers than voices share them, in turn.
    std::vector<std::string> many;
    for (int i = 0; i < HeardLayout::kVoices + 2; ++i) many.push_back("UA" + std::to_string(i) + "XYZ");
    HeardLayout crowded;
    for (const std::string& call : many) crowded.Add(Sent(call, call, Moment{}), 1, many);
    for (int i = 0; i < HeardLayout::kVoices; ++i)
        EXPECT_EQ(crowded.VoiceOf(many[static_cast<std::size_t>(i)]), i) << many[static_cast<std::size_t>(i)];
    EXPECT_EQ(crowded.VoiceOf(many[HeardLayout::kVoices]), 0);
}

TEST(HeardLayout, ANewRoundHeardClearsThePileUpAndAQsoOverStaysUntilThen) {
    HeardLayout row;
    row.InQso("UA3ABC", 1);
    row.Add(Sent("UA3ABC", "4301", Moment{}, true), 1, {"UA3ABC", "RK1XX"});
    row.Add(Sent("RK1XX", "RK1XX", Moment{}), 1, {"UA3ABC", "RK1XX"});
    row.Update(Later);
    EXPECT_EQ(Text(row), " 4301  RK1XX");
    // The thanks: the QSO is over, its number stays until the next callers are heard.
    row.InQso("", 2);
    row.Update(Later + 1ms);
    EXPECT_EQ(Text(row), " 4301  RK1XX");
    row.Add(Sent("EW1AA", "EW1AA", Later + 100ms), 2, {"RK1XX", "EW1AA"});
    row.Update(Later + 60s);
    EXPECT_EQ(Text(row), "EW1AA");
    for (const HeardCell& c : row.Cells()) EXPECT_FALSE(c.inQso);
}

}  // namespace
}  // namespace talven
