// The lines of the frequency file: written and read back whole, two QSOs with the same
// log line each keeping their own, and identifiers made afresh that differ.
#include <gtest/gtest.h>
#include <string>

#include "logfile/frequency_file.h"
#include "model/formats.h"

namespace talven {
namespace {

const std::string LogLine = MakeLogLine("DEC.22.2026", "14 ", "CW", "10:05", "Q2AA     ", "0001", "0102", '1');

TEST(FrequencyLine, ALineReadsBackWithItsTagUnderItsKeyOnce) {
    const std::string line = FrequencyLine(QsoKeyOf(LogLine), QsoTag{0xabcdef0123456789, 14'033'000, "CW"});
    EXPECT_EQ(line, "abcdef0123456789 14033000 CW " + LogLine.substr(0, QsoKeyWidth));
    EXPECT_EQ(FrequencyLine(QsoKeyOf(LogLine), QsoTag{1, 0, ""}).substr(0, 22), "0000000000000001 0 - D");
    EXPECT_EQ(FrequencyLine(QsoKeyOf(LogLine), QsoTag{1, 7, "C W"}).substr(0, 22), "0000000000000001 7 - D");
    FrequencyBook book(line + "\r\n");
    // The point mark is no part of the key: a rewrite may renew it.
    const std::optional<QsoTag> tag = book.Take(QsoKeyOf(LogLine.substr(0, 60) + "-"), 4);
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->id, 0xabcdef0123456789u);
    EXPECT_EQ(tag->hz, 14'033'000);
    EXPECT_EQ(tag->radioMode.str(), "CW");
    EXPECT_FALSE(book.Take(QsoKeyOf(LogLine), 4));
}

TEST(FrequencyLine, TwoQsosWithOneLineTakeTheirTagsInTheFilesOrder) {
    const std::string key = QsoKeyOf(LogLine);
    FrequencyBook book(FrequencyLine(key, QsoTag{1, 14'010'000, "CW"}) + "\n" +
                       FrequencyLine(key, QsoTag{2, 14'020'000, "CW"}) + "\r\n");
    EXPECT_EQ(book.Take(key, 4)->hz, 14'010'000);
    EXPECT_EQ(book.Take(key, 4)->hz, 14'020'000);
    EXPECT_FALSE(book.Take(key, 4));
}

TEST(FrequencyLine, IdentifiersMadeAfreshDependOnTheCallTheLineAndTheAttempt) {
    const std::string key = QsoKeyOf(LogLine);
    EXPECT_EQ(DerivedQsoId("Q1ABC", key, 0), DerivedQsoId("Q1ABC", key, 0));
    EXPECT_NE(DerivedQsoId("Q1ABC", key, 0), DerivedQsoId("Q1ABC", key, 1));
    EXPECT_NE(DerivedQsoId("Q1ABC", key, 0), DerivedQsoId("Q1ABD", key, 0));
    EXPECT_NE(DerivedQsoId("Q1ABC", key, 0), DerivedQsoId("Q1ABC", QsoKeyOf(LogLine.substr(0, 53) + "3"), 0));
    EXPECT_EQ(QsoIdText(0xff), "00000000000000ff");
}

}  // namespace
}  // namespace talven
