// The ADIF file: its header, one record per QSO with the byte counts of its fields, and
// what becomes of a value a damaged log holds.
#include <gtest/gtest.h>

#include "logfile/adif.h"
#include "model/formats.h"
#include "scenario/log_lines.h"

namespace talven {
namespace {

using testing::CrLfLines;
using testing::LogQsoLine;

const CalendarDay Created{2026, 12, 22};
const ClockTime CreatedAt{9, 5, 7};

std::string AdifOf(std::string_view ownCall, std::string_view log) {
    return AdifText(ownCall, QsosInTimeOrder(log, "DEC.22.2026"), Created, CreatedAt);
}

const std::string Header = CrLfLines({
    "TALVEN CONTEST log, exported by talven",
    "<ADIF_VER:5>3.1.4",
    "<PROGRAMID:6>talven",
    "<PROGRAMVERSION:" + std::to_string(ProgramVersion.size()) + ">" + std::string(ProgramVersion),
    "<CREATED_TIMESTAMP:15>20261222 090507",
    "<EOH>",
});

// Every QSO, the duplicate too, in time order, as written out by hand.
TEST(AdifFile, ASmallLogRecordByRecord) {
    const std::string log =
        LogHeaderText("Q1ABC/P") + LogQsoLine("DEC.22.2026", "3.5", "00:10", "Q9LONGCAL", "0003", "0005") +
        LogQsoLine("DEC.21.2026", "1.8", "23:58", "Q2XYZ", "0001", "0712") +
        LogQsoLine("DEC.22.2026", "14 ", "00:10", "Q2XYZ", "0002", "0713", '-') +
        LogQsoLine("DEC.22.2026", "28 ", "09:01", "Q3AB", "0004", "0120", '1', "SB") + ScoreFooterText(3);
    const std::string expected =
        Header +
        CrLfLines({
            "<CALL:5>Q2XYZ <QSO_DATE:8>20261221 <TIME_ON:4>2358 <BAND:4>160M <MODE:2>CW "
            "<STATION_CALLSIGN:7>Q1ABC/P <STX_STRING:4>0001 <SRX_STRING:4>0712 <CONTEST_ID:14>TALVEN-CONTEST <EOR>",
            "<CALL:9>Q9LONGCAL <QSO_DATE:8>20261222 <TIME_ON:4>0010 <BAND:3>80M <MODE:2>CW "
            "<STATION_CALLSIGN:7>Q1ABC/P <STX_STRING:4>0003 <SRX_STRING:4>0005 <CONTEST_ID:14>TALVEN-CONTEST <EOR>",
            "<CALL:5>Q2XYZ <QSO_DATE:8>20261222 <TIME_ON:4>0010 <BAND:3>20M <MODE:2>CW "
            "<STATION_CALLSIGN:7>Q1ABC/P <STX_STRING:4>0002 <SRX_STRING:4>0713 <CONTEST_ID:14>TALVEN-CONTEST <EOR>",
            "<CALL:4>Q3AB <QSO_DATE:8>20261222 <TIME_ON:4>0901 <BAND:3>10M <MODE:3>SSB "
            "<STATION_CALLSIGN:7>Q1ABC/P <STX_STRING:4>0004 <SRX_STRING:4>0120 <CONTEST_ID:14>TALVEN-CONTEST <EOR>",
        });
    EXPECT_EQ(AdifOf("Q1ABC/P", log), expected);
}

TEST(AdifFile, ALogWithoutQsosIsTheHeaderAlone) {
    EXPECT_EQ(AdifOf("Q1ABC", LogHeaderText("Q1ABC") + ScoreFooterText(0)), Header);
}

// A byte outside printable ASCII cannot be given to every reader as it is: the value is
// left out, its record kept, so the QSO is still reported with all it has.
TEST(AdifFile, AValueWithAByteOutsidePrintableAsciiIsLeftOutOfItsRecord) {
    for (const char* call : {"Q2\x01XY", "Q2\x7fXY", "Q2\xb5XY", "Q2\xffXY"}) {
        const std::string adif = AdifOf("Q1ABC", LogQsoLine("DEC.22.2026", "7  ", "10:20", call, "0001", "0002"));
        EXPECT_EQ(adif, Header + CrLfLines({"<QSO_DATE:8>20261222 <TIME_ON:4>1020 <BAND:3>40M <MODE:2>CW "
                                            "<STATION_CALLSIGN:5>Q1ABC <STX_STRING:4>0001 <SRX_STRING:4>0002 "
                                            "<CONTEST_ID:14>TALVEN-CONTEST <EOR>"}))
            << call;
    }
    // The own call as typed can hold such a byte too.
    const std::string adif = AdifOf(
        "Q1\x8e"
        "BC",
        LogQsoLine("DEC.22.2026", "7  ", "10:20", "Q2XYZ", "0001", "0002"));
    EXPECT_EQ(adif.find("STATION_CALLSIGN"), std::string::npos);
    EXPECT_NE(adif.find("<CALL:5>Q2XYZ "), std::string::npos);
}

TEST(AdifFile, FieldLengthsCountBytes) {
    const struct {
        const char* value;
        const char* field;
    } cases[] = {
        {"Q1ABC", "<CALL:5>Q1ABC"},
        {"Q1ABC/MM/P", "<CALL:10>Q1ABC/MM/P"},
        {"a b", "<CALL:3>a b"},
        {"<EOR>", "<CALL:5><EOR>"},
        {"", ""},
        {"x\ty", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AdifField("CALL", c.value), c.field) << c.value;
}

// A date with a part the log did not give is no date at all to a reader.
TEST(AdifFile, ADateThatCannotBeReadIsLeftOut) {
    const struct {
        const char* logDate;
        const char* field;
    } cases[] = {
        {"JAN.01.2027", "<QSO_DATE:8>20270101 "},
        {"MAR.05.26", ""},
        {"Dec.22.2026", ""},
        {"DEC.2x.2026", ""},
    };
    for (const auto& c : cases) {
        const std::string adif = AdifOf("Q1ABC", LogQsoLine(c.logDate, "7  ", "10:20", "Q2XYZ", "0001", "0002"));
        const std::size_t at = adif.find("<CALL:5>Q2XYZ ");
        ASSERT_NE(at, std::string::npos) << c.logDate;
        EXPECT_EQ(adif.substr(at + 14, std::string_view(c.field).size()), c.field) << c.logDate;
        EXPECT_EQ(adif.find("QSO_DATE", at) == std::string::npos, *c.field == '\0') << c.logDate;
    }
}

}  // namespace
}  // namespace talven
