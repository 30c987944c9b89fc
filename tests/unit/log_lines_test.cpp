// The log's line layouts column by column, and the rules by which a log line is read back.
#include <gtest/gtest.h>

#include "core/logging.h"
#include "model/formats.h"

namespace talven {
namespace {

// Columns from..to of line, 1-based and inclusive.
std::string Cols(const std::string& line, std::size_t from, std::size_t to) {
    // Column 1 is index 0, and both ends count, hence the + 1. substr throws when the start lies
    // beyond the end of the line and returns a shorter piece when only the end does, so the layout
    // tests assert the line's size first.
    return line.substr(from - 1, to - from + 1);
}

// The band comes padded to three characters and the call to nine, as the layout expects. The
// reading tests below use this line too, so changing a value here changes what they must expect.
const std::string SampleLine = MakeLogLine("DEC.22.2026", "14 ", "CW", "10:05", "Q1XYZ    ", "0901", "5909", '1');

// The pieces cover columns 1 to 61 without a gap, blanks included, so moving any field by one
// column fails here. The readers and the frequency file's key depend on these positions.
TEST(LogLine, ColumnByColumn) {
    const std::string& line = SampleLine;
    ASSERT_EQ(line.size(), 61u);
    EXPECT_EQ(Cols(line, 1, 11), "DEC.22.2026");
    EXPECT_EQ(Cols(line, 12, 13), "  ");
    EXPECT_EQ(Cols(line, 14, 16), "14 ");
    EXPECT_EQ(Cols(line, 17, 18), "  ");
    EXPECT_EQ(Cols(line, 19, 20), "CW");
    EXPECT_EQ(Cols(line, 21, 22), "  ");
    EXPECT_EQ(Cols(line, 23, 27), "10:05");
    EXPECT_EQ(Cols(line, 28, 29), "  ");
    EXPECT_EQ(Cols(line, 30, 38), "Q1XYZ    ");
    EXPECT_EQ(Cols(line, 39, 41), "   ");
    EXPECT_EQ(Cols(line, 42, 45), "0901");
    EXPECT_EQ(Cols(line, 46, 50), "     ");
    EXPECT_EQ(Cols(line, 51, 54), "5909");
    EXPECT_EQ(Cols(line, 55, 60), "      ");
    EXPECT_EQ(Cols(line, 61, 61), "1");
}

// The longest call leaves no padding of its own, so the three blanks in columns 39 to 41 must come
// from the layout; without them the call would run into the sent number.
TEST(LogLine, NineCharacterCallFillsItsColumnsAndKeepsTheGap) {
    std::string line = MakeLogLine("JAN.01.2027", "7  ", "CW", "00:00", "Q1ABCDEFG", "0000", "0000", '-');
    ASSERT_EQ(line.size(), 61u);
    EXPECT_EQ(Cols(line, 30, 41), "Q1ABCDEFG   ");
    EXPECT_EQ(Cols(line, 42, 45), "0000");
    EXPECT_EQ(Cols(line, 61, 61), "-");
}

// The stored form of a QSO is shorter than its log line: the date has no year and the mode is left
// out. The point mark stands in column 47, where a rewrite renews it.
TEST(QsoLine, ColumnByColumnAndTheCutsOtherScreensTake) {
    std::string line = MakeQsoLine("DEC.22", "14 ", "10:05", "Q1XYZ    ", "0901", "5909", '1');
    ASSERT_EQ(line.size(), 47u);
    EXPECT_EQ(Cols(line, 1, 6), "DEC.22");
    EXPECT_EQ(Cols(line, 7, 9), "   ");
    EXPECT_EQ(Cols(line, 10, 12), "14 ");
    EXPECT_EQ(Cols(line, 13, 13), " ");
    EXPECT_EQ(Cols(line, 14, 18), "10:05");
    EXPECT_EQ(Cols(line, 19, 19), " ");
    EXPECT_EQ(Cols(line, 20, 28), "Q1XYZ    ");
    EXPECT_EQ(Cols(line, 29, 30), "  ");
    EXPECT_EQ(Cols(line, 31, 34), "0901");
    EXPECT_EQ(Cols(line, 35, 38), "    ");
    EXPECT_EQ(Cols(line, 39, 42), "5909");
    EXPECT_EQ(Cols(line, 43, 46), "    ");
    EXPECT_EQ(Cols(line, 47, 47), "1");
    // A cut that starts inside the sent number: its last two digits, four blanks, the received
    // number and one blank, 2 + 4 + 4 + 1 = 11 characters.
    EXPECT_EQ(Cols(line, 33, 43), "01    5909 ");
}

TEST(LogHeader, NineLinesWithTheHeadingsInTheirColumns) {
    std::string header = LogHeaderText("Q1ABC/P");
    // The pieces are views into header, which must therefore stay a named variable for as long as
    // they are used.
    std::vector<std::string_view> lines = SplitLines(header);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Contest: TALVEN CONTEST");
    EXPECT_EQ(lines[1], "Station: Q1ABC/P");
    EXPECT_EQ(lines[2], "LOG for ALL BANDs");
    EXPECT_EQ(lines[3], std::string(68, '_'));
    EXPECT_EQ(lines[4], "");
    const std::string heading(lines[5]);
    EXPECT_EQ(heading.size(), 67u);
    const struct {
        std::size_t column;
        const char* word;
    } words[] = {{1, "DATE"},  {14, "BAND"}, {19, "MODE"}, {24, "UT"},  {30, "STN"},
                 {41, "SENT"}, {50, "RCVD"}, {59, "QSO"},  {64, "MULT"}};
    // The columns in the table count from 1, substr from 0. MULT at 64 ends in column 67, which is
    // the heading's full length.
    for (const auto& w : words) EXPECT_EQ(heading.substr(w.column - 1, std::string(w.word).size()), w.word);
    // The 58 blanks put "pts" in column 59, right under "QSO".
    EXPECT_EQ(lines[6], std::string(58, ' ') + "pts");
    EXPECT_EQ(lines[7], std::string(68, '_'));
    EXPECT_EQ(lines[8], "");
    // The first line end closes the rule, the second is the empty ninth line. SplitLines must not
    // report another empty line after it, or the count above would be ten.
    EXPECT_EQ(header.substr(header.size() - 4), "\r\n\r\n");
    // The log's file name is built from the call, and a slash in it would be taken for a folder
    // separator.
    EXPECT_EQ(MakeLogBaseName("Q1ABC/P/M"), "Q1ABC-P-M");
}

TEST(ReadingLogLines, HeaderAndFooterArePassedOverButNotAQsoLine) {
    const std::string header = LogHeaderText("Q1ABC");
    for (std::string_view line : SplitLines(header)) EXPECT_FALSE(IsQsoLine(line)) << line;
    // Kept in a variable because the split lines are views into it.
    const std::string footerText = ScoreFooterText(123);
    std::vector<std::string_view> footer = SplitLines(footerText);
    ASSERT_EQ(footer.size(), 3u);
    EXPECT_EQ(footer[2].size(), 61u);
    for (std::string_view line : footer) EXPECT_FALSE(IsQsoLine(line)) << line;
    // The footer line has the length and the colon of a QSO line: only "SCORE" sets it apart.
    std::string total(footer[2]);
    EXPECT_TRUE(IsQsoLine(total.replace(total.find("SCORE"), 5, "SCORF")));
    EXPECT_TRUE(IsQsoLine(SampleLine));
    // Cut to 55 characters the line still has its colon, so it is the length that rules it out.
    EXPECT_FALSE(IsQsoLine(SampleLine.substr(0, 55)));
}

TEST(ReadingLogLines, OnlyTheFirstEightyCharactersAreRead) {
    // 61 + 19 = 80, so "SCORE:" starts in column 81 and must not turn the QSO into a footer line.
    // In the same way the colon below stands in column 81 and must not make its line a QSO.
    std::string longLine = SampleLine + std::string(19, ' ') + "SCORE:";
    EXPECT_TRUE(IsQsoLine(longLine));
    std::string colonLate = std::string(60, 'X') + std::string(20, ' ') + ":";
    EXPECT_FALSE(IsQsoLine(colonLate));

    // A call of nine characters then blanks to column 80; the rest never reaches a field.
    std::string padded = "DEC.22.2026 14 CW 10:05 " + std::string(56, ' ');
    // The line is 24 + 56 = 80 characters long. Index 68 puts the call in columns 69 to 77, and
    // the two numbers added below start in column 81, so both are read as empty.
    padded.replace(padded.size() - 12, 9, "Q1XYZ    ");
    LogLineFields cut = ReadLogLine(padded + "0102 0304");
    EXPECT_TRUE(cut.hasCall);
    EXPECT_EQ(cut.call, "Q1XYZ    ");
    EXPECT_EQ(cut.sent, "0000");
    EXPECT_EQ(cut.received, "0000");
}

TEST(ReadingLogLines, ALogLineReadsBackAsItWasWritten) {
    LogLineFields f = ReadLogLine(SampleLine);
    EXPECT_TRUE(f.hasDate);
    EXPECT_EQ(f.date, "DEC.22.2026");
    // The band is an index, not a frequency: "14 " is band 4, and "3510" in the next test is band
    // 2.
    EXPECT_EQ(f.band, 4);
    EXPECT_TRUE(f.cw);
    EXPECT_TRUE(f.hasTime);
    EXPECT_EQ(f.time, "10:05");
    EXPECT_TRUE(f.hourValid);
    EXPECT_EQ(f.hour, 10);
    EXPECT_TRUE(f.minuteValid);
    EXPECT_EQ(f.minute, 5);
    EXPECT_TRUE(f.hasCall);
    EXPECT_EQ(f.call, "Q1XYZ    ");
    EXPECT_EQ(f.sent, "0901");
    EXPECT_EQ(f.received, "5909");
}

TEST(ReadingLogLines, FieldsAreFoundByTheirBlanksNotByColumn) {
    LogLineFields f = ReadLogLine("   MAR.05.2001 3510 SSB 09:07 Q1XYZ        12   7");
    EXPECT_EQ(f.date, "MAR.05.2001");
    EXPECT_EQ(f.band, 2);
    EXPECT_FALSE(f.cw);
    EXPECT_EQ(f.hour, 9);
    EXPECT_EQ(f.minute, 7);
    EXPECT_EQ(f.call, "Q1XYZ    ");
    // The sent number takes four characters from where it starts, "12  ", and blanks become zeros:
    // 1200. The received "7" is filled up on the right to 7000, not widened to 0007.
    EXPECT_EQ(f.sent, "1200");
    EXPECT_EQ(f.received, "7000");
}

TEST(ReadingLogLines, ModeIsCwOnlyWhenItBeginsWithC) {
    for (const char* mode : {"SSB", "SB", "PH"}) {
        std::string line = MakeLogLine("DEC.22.2026", "14 ", mode, "10:05", "Q1XYZ    ", "0901", "5909", '1');
        EXPECT_FALSE(ReadLogLine(line).cw) << mode;
    }
}

TEST(ReadingLogLines, ADateBeginningWithADigitTakesThePreviousDate) {
    std::string line = SampleLine;
    line.replace(0, 11, "12.05.2001 ");
    LogLineFields f = ReadLogLine(line);
    // hasDate is false so that the caller can carry the previous QSO's date on. The remaining
    // fields must still be found, since only the date is unusable.
    EXPECT_FALSE(f.hasDate);
    EXPECT_EQ(f.band, 4);
    EXPECT_EQ(f.call, "Q1XYZ    ");
    EXPECT_EQ(f.received, "5909");
    // "T" and later letters are no month either.
    line.replace(0, 1, "T");
    EXPECT_FALSE(ReadLogLine(line).hasDate);
}

TEST(ReadingLogLines, FourCharactersMakeTheNumberWhateverBlanksStandAmongThem) {
    LogLineFields f = ReadLogLine("DEC.22.2026 1.8 CW 10:05 Q1XYZ    12 7 1");
    // The sent number takes the four characters "12 7", which gives 1207. The received number
    // starts at the next word, so the 7 is read a second time: "7 1" becomes 7010.
    EXPECT_EQ(f.sent, "1207");
    EXPECT_EQ(f.received, "7010");
}

// The time is present but neither half is a number, so the valid flags tell this zero from a real
// 00:00. "c5" counts as 0, not 5.
TEST(ReadingLogLines, TimeThatIsNoNumberCountsAsZero) {
    LogLineFields f = ReadLogLine("DEC.22.2026  1.8  CW  ab:c5  Q1XYZ       0001     5909      1");
    EXPECT_TRUE(f.hasTime);
    EXPECT_FALSE(f.hourValid);
    EXPECT_EQ(f.hour, 0);
    EXPECT_FALSE(f.minuteValid);
    EXPECT_EQ(f.minute, 0);
}

// The first line stops right after the five characters of the call. With seven blanks more, the
// call's nine columns and the gap of three are complete, and the line counts even without numbers.
TEST(ReadingLogLines, ALineTooShortForItsCallIsNoQso) {
    EXPECT_FALSE(ReadLogLine("DEC.22.2026  1.8  CW  10:05  Q1XYZ").hasCall);
    EXPECT_TRUE(ReadLogLine("DEC.22.2026  1.8  CW  10:05  Q1XYZ       ").hasCall);
}

// At most four characters count, each blank becomes 0 and missing ones are added on the right as
// 0. So "12" reads as 1200, unlike WidenNumber, which turns "35" into 0305.
TEST(ReadingLogLines, NumberFieldsWithBlanksAndEmptyOnes) {
    EXPECT_EQ(ReadNumberField("12  "), "1200");
    EXPECT_EQ(ReadNumberField("12"), "1200");
    EXPECT_EQ(ReadNumberField(" 1 2"), "0102");
    EXPECT_EQ(ReadNumberField(""), "0000");
    EXPECT_EQ(ReadNumberField("123456"), "1234");
    LogLineFields f = ReadLogLine(MakeLogLine("DEC.22.2026", "1.8", "CW", "10:05", "Q1XYZ    ", "12  ", "5909", '1'));
    EXPECT_EQ(f.sent, "1200");
    EXPECT_EQ(f.received, "5909");
    EXPECT_EQ(ReadLogLine("DEC.22.2026  1.8  CW  10:05  Q1XYZ       ").received, "0000");
}

// Going by blanks alone would take 5909 for the sent number, the first one after the call. Its
// column has to decide that the sent number is empty.
TEST(ReadingLogLines, BlankSentColumnsLeaveTheReceivedNumberInItsOwnColumn) {
    LogLineFields f = ReadLogLine(MakeLogLine("DEC.22.2026", "1.8", "CW", "10:05", "Q1XYZ    ", "    ", "5909", '-'));
    EXPECT_EQ(f.sent, "0000");
    EXPECT_EQ(f.received, "5909");
    // A sent number standing further right than its column is still the sent number.
    LogLineFields shifted =
        ReadLogLine("DEC.22.2026  1.8  CW  10:05  Q1XY" + std::string(14, ' ') + "0102  0304      1");
    // Here 0102 starts in column 48, right of its own columns 42 to 45 but still before column 51,
    // where the received number belongs.
    EXPECT_EQ(shifted.sent, "0102");
    EXPECT_EQ(shifted.received, "0304");
}

// Each half is filled with a zero on the left: "35" splits into 3 and 5, giving 03 and 05, "123"
// into 12 and 3, giving 12 and 03. A single character belongs to the second half, and a question
// mark is treated like a digit.
TEST(WidenNumber, TwoHalvesOfTwoCharacters) {
    const struct {
        const char* typed;
        const char* widened;
    } cases[] = {{"7", "0007"}, {"35", "0305"}, {"123", "1203"}, {"4567", "4567"}, {"?", "000?"}, {"1?", "010?"}};
    for (const auto& c : cases) EXPECT_EQ(WidenNumber(c.typed), c.widened) << c.typed;
}

}  // namespace
}  // namespace talven
