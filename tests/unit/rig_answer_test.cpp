// rigctld's extended answers cut from the stream however it arrives.
#include <gtest/gtest.h>

#include "station/rig_answer.h"

namespace talven {
namespace {

// Checks that replies to rig commands come out whole whatever pieces the bytes arrive in, and that
// a frequency text turns into hertz or nothing. Bytes go in through Feed, finished answers are
// drawn with Next until it has none, and an RPRT line closes each answer and carries its code.
// This stream holds two answers, the second with two named values.
constexpr std::string_view kTwoAnswers =
    "get_freq:\nFrequency: 14030000\nRPRT 0\nget_mode:\nMode: CW\nPassband: 500\nRPRT 0\n";

// The size is asserted first because the elements are indexed after it. Asking for Pass shows that
// a value is found by its whole name, not by the start of Passband.
void ExpectTheTwoAnswers(const std::vector<RigAnswer>& answers, const std::string& context) {
    ASSERT_EQ(answers.size(), 2u) << context;
    EXPECT_EQ(answers[0].command, "get_freq") << context;
    EXPECT_EQ(answers[0].Value("Frequency"), "14030000") << context;
    EXPECT_EQ(answers[1].command, "get_mode") << context;
    EXPECT_EQ(answers[1].Value("Mode"), "CW") << context;
    EXPECT_EQ(answers[1].Value("Passband"), "500") << context;
    EXPECT_EQ(answers[1].Value("Pass"), std::nullopt) << context;
}

TEST(RigAnswerReader, EverySplitOfTheStreamGivesTheSameAnswers) {
    for (std::size_t first = 0; first <= kTwoAnswers.size(); ++first) {
        // The first cut takes every position and the second moves on by 7, which limits the runs;
        // cuts at 0 or at the end feed empty pieces as well.
        for (std::size_t second = first; second <= kTwoAnswers.size(); second += 7) {
            RigAnswerReader reader;
            std::vector<RigAnswer> answers;
            for (std::string_view piece : {kTwoAnswers.substr(0, first), kTwoAnswers.substr(first, second - first),
                                           kTwoAnswers.substr(second)}) {
                reader.Feed(piece);
                while (auto a = reader.Next()) answers.push_back(*a);
            }
            ExpectTheTwoAnswers(answers, "split at " + std::to_string(first) + ", " + std::to_string(second));
            EXPECT_EQ(reader.PendingBytes(), 0u);
        }
    }
}

// The command is the text before the colon, without the rest of its line. A report with no header
// gives an empty command, and a code that is no number, as in RPRT x, reads as -1.
TEST(RigAnswerReader, ReportCodesAndHeaders) {
    const struct {
        std::string_view bytes;
        const char* command;
        int code;
    } cases[] = {
        {"set_freq: 14030000\nRPRT 0\n", "set_freq", 0},
        {"set_freq: abc\nRPRT -1\n", "set_freq", -1},
        {"stop_morse:\r\nRPRT -11\r\n", "stop_morse", -11},
        {"send_morse:  CQ TEST\nRPRT 0\n", "send_morse", 0},
        {"RPRT -8\n", "", -8},
        {"get_freq:\nRPRT x\n", "get_freq", -1},
    };
    for (const auto& c : cases) {
        RigAnswerReader reader;
        reader.Feed(c.bytes);
        const auto answer = reader.Next();
        ASSERT_TRUE(answer) << c.bytes;
        EXPECT_EQ(answer->command, c.command) << c.bytes;
        EXPECT_EQ(answer->code, c.code) << c.bytes;
    }
}

TEST(RigAnswerReader, NothingBeforeTheReportLineIsComplete) {
    RigAnswerReader reader;
    // Without its line end the code may still be growing: RPRT -1 could be the start of RPRT -11.
    reader.Feed("get_freq:\nFrequency: 7012000\nRPRT 0");
    EXPECT_FALSE(reader.Next());
    reader.Feed("\n");
    EXPECT_TRUE(reader.Next());
}

// Every form rigctld writes a frequency in is read to the hertz; anything else is refused,
// never read as some other frequency.
TEST(RigFrequency, EveryNumberFormIsReadOrRefused) {
    // A fraction is rounded to the nearest hertz, so 14030000.6 becomes 14030001; an exponent is
    // worked out, so 1.4025e+07 is 14025000. Zero is refused along with negative values.
    const struct {
        std::string_view text;
        std::optional<long long> hz;
    } cases[] = {
        {"14030000", 14'030'000},     {"14030000.000000", 14'030'000},
        {"14030000.6", 14'030'001},   {"1.403e7", 14'030'000},
        {"1.403E+07", 14'030'000},    {"1.4025e+07", 14'025'000},
        {"7012000e0", 7'012'000},     {"145000000", 145'000'000},
        {"0", std::nullopt},          {"-14030000", std::nullopt},
        {"", std::nullopt},           {"14030000 Hz", std::nullopt},
        {"0x1p24", std::nullopt},     {"inf", std::nullopt},
        {"nan", std::nullopt},        {"1e300", std::nullopt},
        {"14,030,000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadRigHz(c.text), c.hz) << c.text;
}

}  // namespace
}  // namespace talven
