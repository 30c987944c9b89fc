// The Cabrillo file: its header, one QSO line per QSO of the log in the template's
// columns, and the dates, times and frequencies it reports.
#include <gtest/gtest.h>
#include <memory>

#include "logfile/cabrillo.h"
#include "model/formats.h"
#include "scenario/log_lines.h"

namespace talven {
namespace {

using testing::CabrilloEnd;
using testing::CabrilloHeader;
using testing::CrLfLines;
using testing::LogQsoLine;

// Builds a contest state and a log text by hand, reads the log through QsosInTimeOrder and
// compares the whole text CabrilloText returns with the file expected. StateOf supplies the call,
// the totals and today's date, CabrilloOf joins state and log, and ExpectSameLines reports where
// the two texts part. The last two tests go straight to CabrilloDate and CabrilloQsoLine, for
// dates with unreadable parts and for fields wider than their columns.
std::unique_ptr<ContestState> StateOf(std::string_view ownCall, int points) {
    auto st = std::make_unique<ContestState>();
    st->contest.OwnCall = ownCall;
    // One QSO more than points keeps the two totals apart: with 0 points the file must claim 0,
    // and a header that took the QSO count would claim 1.
    st->contest.Totals.QSOs = static_cast<std::uint16_t>(points + 1);
    st->contest.Totals.points = static_cast<std::uint16_t>(points);
    st->contest.DateText = "DEC.22";
    st->contest.ContestYear = "2026";
    return st;
}

// The date handed to the reader is joined from the state's two parts, "DEC.22" and "2026" giving
// "DEC.22.2026". It stands in for the date of log lines that come before any readable one.
std::string CabrilloOf(const ContestState& st, std::string_view log, const StationDetails& details = {}) {
    return CabrilloText(st, QsosInTimeOrder(log, st.contest.DateText + "." + st.contest.ContestYear), details);
}

// The lines are compared one by one first, so that a failure names the line and shows both
// versions of it.
void ExpectSameLines(const std::string& actual, const std::string& expected) {
    const std::vector<std::string_view> got = SplitLines(actual), want = SplitLines(expected);
    // Running to the longer of the two lists catches lines lost as well as lines added; the side
    // that has run out shows a placeholder instead of being read past its end.
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i)
        EXPECT_EQ(i < got.size() ? got[i] : "(missing)", i < want.size() ? want[i] : "(none)") << "line " << i + 1;
    EXPECT_EQ(actual, expected);  // the line ends too
}

// The second contact with Q2XYZ on the same band, logged with '-', still gets its line, so four
// QSOs stand beside a score of 3. The mode "SB" of the last one goes out as PH.
TEST(CabrilloFile, EveryQsoOfTheLogInTheTemplatesColumns) {
    const std::string log =
        LogHeaderText("Q1ABC/P") + LogQsoLine("DEC.21.2026", "14 ", "23:58", "Q2XYZ", "0001", "0712") +
        LogQsoLine("DEC.22.2026", "14 ", "00:03", "Q2XYZ", "0002", "0713", '-') +
        LogQsoLine("DEC.22.2026", "3.5", "00:10", "Q9LONGCAL", "0003", "0005") +
        LogQsoLine("DEC.22.2026", "7  ", "00:15", "Q3AB", "0004", "0120", '1', "SB") + ScoreFooterText(3);
    // Fields begin in columns 6 (frequency), 12 (mode), 15 (date), 26 (time), 31 (own call),
    // 45 (number sent), 52 (call) and 66 (number received).
    const std::string expected = CabrilloHeader("Q1ABC/P", 3) +
                                 CrLfLines({
                                     "QSO: 14000 CW 2026-12-21 2358 Q1ABC/P       0001   Q2XYZ         0712",
                                     "QSO: 14000 CW 2026-12-22 0003 Q1ABC/P       0002   Q2XYZ         0713",
                                     "QSO:  3500 CW 2026-12-22 0010 Q1ABC/P       0003   Q9LONGCAL     0005",
                                     "QSO:  7000 PH 2026-12-22 0015 Q1ABC/P       0004   Q3AB          0120",
                                 }) +
                                 CabrilloEnd;
    ExpectSameLines(CabrilloOf(*StateOf("Q1ABC/P", 3), log), expected);
}

// Header and footer lines of the log must not be taken for QSOs, and an empty log must give the
// same file as one that holds only those.
TEST(CabrilloFile, ALogWithoutQsosHasTheHeaderAndTheEndOnly) {
    for (const std::string& log : {std::string(), LogHeaderText("Q1ABC"), LogHeaderText("Q1ABC") + ScoreFooterText(0)})
        ExpectSameLines(CabrilloOf(*StateOf("Q1ABC", 0), log), CabrilloHeader("Q1ABC", 0) + CabrilloEnd);
}

// The log is read as a start-up reads it: fields found by the blanks between them, a
// line's date carried to the lines without one, short lines passed over; the QSOs then
// stand in time order.
TEST(CabrilloFile, TheLogIsReadByTheStartUpsRules) {
    // The lines also differ in their ends (CR LF, a lone LF, none) and in how they give the band:
    // 14, 21050, 160 and 10 become 14000, 21000, 1800 and 28000.
    const std::string log =
        std::string(
            "12.05.2001  14   CW  10:00  Q2XYZ       0001     0712      1\r\n"   // no date yet: today's
            "JAN.02.2027 21050 SSB 09:07 Q3XYZ/P   12    34                1\n"  // frequency, blanks, LF
            "  x 160  PH  23:59  Q4XYZ        0003     0005      1     and more\r\n") +
        "NOV.30.2026" + std::string(40, ' ') + "28  CW  10:00  Q5X\r\n" +  // no room for a call; its date carries on
        "--.--.----  10   CW  xx:yy  Q6XYZ        0004     0006      1";   // no line end
    // The log's last line comes first here: it takes NOV.30.2026 from the line passed over before
    // it, and its unreadable time counts as 0000. Q4XYZ takes JAN.02.2027 from the line above it
    // in the same way. Numbers of fewer than four digits are filled with zeros on the right, 12 to
    // 1200 and 34 to 3400.
    const std::string expected = CabrilloHeader("Q1ABC", 4) +
                                 CrLfLines({
                                     "QSO: 28000 CW 2026-11-30 0000 Q1ABC         0004   Q6XYZ         0006",
                                     "QSO: 14000 CW 2026-12-22 1000 Q1ABC         0001   Q2XYZ         0712",
                                     "QSO: 21000 PH 2027-01-02 0907 Q1ABC         1200   Q3XYZ/P       3400",
                                     "QSO:  1800 PH 2027-01-02 2359 Q1ABC         0003   Q4XYZ         0005",
                                 }) +
                                 CabrilloEnd;
    ExpectSameLines(CabrilloOf(*StateOf("Q1ABC", 4), log), expected);
}

// An edited QSO keeps its place in the log, but the file reports the contest as it went:
// by date (the year each line carries) and time, QSOs of one minute in the log's order.
TEST(CabrilloFile, QsosStandInTimeOrderAcrossDatesAndYears) {
    // Three QSOs share 10:07, and Q2THIRD stands after the earlier Q2EDITED in the log, so only a
    // sort that keeps the order of equal times passes. The two January lines need the year
    // compared first, and JAN.01.2026 before DEC.31.2026 needs months compared by number, since
    // DEC comes before JAN as text.
    const std::string log = LogHeaderText("Q1ABC") +
                            LogQsoLine("JAN.01.2027", "14 ", "00:05", "Q2NEWYEAR", "0005", "0015") +
                            LogQsoLine("DEC.31.2026", "14 ", "23:59", "Q2EVE", "0004", "0014") +
                            LogQsoLine("DEC.31.2026", "7  ", "10:07", "Q2FIRST", "0001", "0011") +
                            LogQsoLine("DEC.31.2026", "7  ", "10:07", "Q2SECOND", "0002", "0012") +
                            LogQsoLine("DEC.31.2026", "7  ", "09:59", "Q2EDITED", "0003", "0013") +
                            LogQsoLine("DEC.31.2026", "7  ", "10:07", "Q2THIRD", "0006", "0016") +
                            LogQsoLine("JAN.01.2026", "7  ", "12:00", "Q2LASTYR", "0007", "0017");
    const std::string expected = CabrilloHeader("Q1ABC", 7) +
                                 CrLfLines({
                                     "QSO:  7000 CW 2026-01-01 1200 Q1ABC         0007   Q2LASTYR      0017",
                                     "QSO:  7000 CW 2026-12-31 0959 Q1ABC         0003   Q2EDITED      0013",
                                     "QSO:  7000 CW 2026-12-31 1007 Q1ABC         0001   Q2FIRST       0011",
                                     "QSO:  7000 CW 2026-12-31 1007 Q1ABC         0002   Q2SECOND      0012",
                                     "QSO:  7000 CW 2026-12-31 1007 Q1ABC         0006   Q2THIRD       0016",
                                     "QSO: 14000 CW 2026-12-31 2359 Q1ABC         0004   Q2EVE         0014",
                                     "QSO: 14000 CW 2027-01-01 0005 Q1ABC         0005   Q2NEWYEAR     0015",
                                 }) +
                                 CabrilloEnd;
    ExpectSameLines(CabrilloOf(*StateOf("Q1ABC", 7), log), expected);
}

TEST(CabrilloFile, StationDetailsFillTheirTagsAndEveryAddressLineHasOne) {
    StationDetails details;
    details.name = "Ann Operator";
    details.address = {"1 Main Street", "12345 Town", "Country"};
    details.email = "ann@example.org";
    details.operators = "Q1ABC Q1XYZ";
    details.club = "Radio Club";
    details.location = "DX";
    details.soapbox = "Fine conditions";
    details.power = "LOW";
    details.station = "PORTABLE";
    details.transmitter = "ONE";
    details.assisted = "NON-ASSISTED";
    // The order of the tags is the writer's and not that in which the details are set: the
    // location, set sixth, follows the callsign. The version is taken from ProgramVersion, so a
    // new one does not break the comparison.
    const std::string expected = CrLfLines({
                                     "START-OF-LOG: 3.0",
                                     "CONTEST: TALVEN-CONTEST",
                                     "CALLSIGN: Q1ABC/P",
                                     "LOCATION: DX",
                                     "CATEGORY-OPERATOR: SINGLE-OP",
                                     "CATEGORY-ASSISTED: NON-ASSISTED",
                                     "CATEGORY-MODE: CW",
                                     "CATEGORY-BAND: ALL",
                                     "CATEGORY-POWER: LOW",
                                     "CATEGORY-STATION: PORTABLE",
                                     "CATEGORY-TRANSMITTER: ONE",
                                     "CLAIMED-SCORE: 0",
                                     "CLUB: Radio Club",
                                     "CREATED-BY: talven " + std::string(ProgramVersion),
                                     "NAME: Ann Operator",
                                     "ADDRESS: 1 Main Street",
                                     "ADDRESS: 12345 Town",
                                     "ADDRESS: Country",
                                     "EMAIL: ann@example.org",
                                     "OPERATORS: Q1ABC Q1XYZ",
                                     "SOAPBOX: Fine conditions",
                                 }) +
                                 CabrilloEnd;
    ExpectSameLines(CabrilloOf(*StateOf("Q1ABC/P", 0), LogHeaderText("Q1ABC/P"), details), expected);
}

// Each part is read on its own, and one that cannot be read becomes zeros without touching the
// others: "MAR.05.26" loses only its year, "DEC.2x.2026" only its day. Month names count in
// capitals alone, so "Dec" gives 00. The result keeps its ten characters even for an empty date,
// which holds the columns after it in place.
TEST(CabrilloFile, DatesReadPartByPart) {
    const struct {
        const char* logDate;
        const char* cabrillo;
    } cases[] = {
        {"DEC.22.2026", "2026-12-22"}, {"JAN.01.2027", "2027-01-01"}, {"SEP.30.2026", "2026-09-30"},
        {"MAY.05.1999", "1999-05-05"}, {"MAR.05.26", "0000-03-05"},   {"Sxx.yy.zzzz", "0000-00-00"},
        {"DEC.2x.2026", "2026-12-00"}, {"Dec.22.2026", "2026-00-22"}, {"", "0000-00-00"},
    };
    for (const auto& c : cases) EXPECT_EQ(CabrilloDate(c.logDate), c.cabrillo) << c.logDate;
}

TEST(CabrilloFile, EachBandsFrequencyAndNoFieldCutShort) {
    // Indexed by band number, which starts at 1, so the first entry is never used. The loop runs
    // to BandCount, and a further band would need its entry here or the read would pass the end.
    // Frequencies of four digits carry a blank in front to fill five columns.
    const char* frequency[] = {"", " 1800", " 3500", " 7000", "14000", "21000", "28000"};
    for (int band = 1; band <= BandCount; ++band) {
        // The second value is the mode: true gives CW, and false, as in the wide line below, PH.
        const CabrilloQso qso{band, true, "2026-12-22", "1005", "Q1ABC", "0001", "Q2XYZ", "0712"};
        EXPECT_EQ(CabrilloQsoLine(qso), "QSO: " + std::string(frequency[band]) +
                                            " CW 2026-12-22 1005 Q1ABC         0001   Q2XYZ         0712");
    }
    // Wider than their columns, the fields move the rest of the line along.
    const CabrilloQso wide{4, false, "2026-12-22", "1005", "Q1ABC/MM/ABCDE", "1234567", "Q2XYZ/ABCDEFGHI", "76543210"};
    // The own call has 14 characters where its column leaves room for 13 and a blank, so the
    // number sent begins in column 46 instead of 45. The number's seven digits and a blank then
    // put the call in column 54 instead of 52, and the number received lands in 70 instead of 66.
    // One blank still parts the fields.
    EXPECT_EQ(CabrilloQsoLine(wide), "QSO: 14000 PH 2026-12-22 1005 Q1ABC/MM/ABCDE 1234567 Q2XYZ/ABCDEFGHI 76543210");
}

}  // namespace
}  // namespace talven
