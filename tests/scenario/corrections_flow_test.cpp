// Corrections made by keys during the contest: a call overtyped in the log editor, the last
// QSOs deleted, the number to send overtyped, and the quit question declined from the main
// screen and from the sent-number editing; checked on the screen and in the log file.
#include <gtest/gtest.h>

#include "scenario/log_lines.h"
#include "scenario/operator_keys.h"
#include "scenario/screen_checks.h"

namespace talven::testing {
namespace {

const std::string LogName = "Q1ABC.all";
constexpr int LastQsoRow = 20, PointMarkX = 48;

// Rows 15-20 of the log box, columns 5-54, blank in Blue.
void ExpectLastQsoRowsBlank(const Scenario& sc, int y1, int y2) {
    for (int y = y1; y <= y2; ++y) {
        EXPECT_EQ(sc.Row(y, 5, 54), std::string(50, ' ')) << "row " << y;
        EXPECT_EQ(sc.BackColourAt(5, y), Blue) << "row " << y;
    }
}

// Band 1.8's counter row, the current tour's row and the totals, as the counters show them.
void ExpectCounters(const Scenario& sc, std::string_view band, std::string_view tour, std::string_view totals) {
    EXPECT_EQ(sc.Row(5, 29, 39), band);
    EXPECT_EQ(sc.Row(4, 45, 52), tour);
    EXPECT_EQ(sc.Row(12, 30, 38), totals);
}

TEST(CorrectionsFlow, EditedCallTurnsALaterQsoDuplicateAndAltYTakesTheLastTwoBack) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    LogByKeys(sc, "K1AA", "11");
    LogByKeys(sc, "K2BB", "22");
    LogByKeys(sc, "K3CC", "33");
    // The editor opens on QSO 3; two rows up is QSO 1, whose call stands at column 14.
    sc.con.Extended(AltE).Extended(Up).Extended(Up).Extended(Home);
    for (int i = 1; i < 14; ++i) sc.con.Extended(Right);
    for (int i = 0; i < 4; ++i) sc.con.Extended(Del);
    sc.con.Type("K3CC").Key(EnterCode).Do([&] {
        std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "DEC.22.2026  1.8  CW  10:05  K3CC        0001     0101      1");
        EXPECT_EQ(lines[1].substr(LogCallAt, 9), Call9("K2BB"));
        EXPECT_EQ(lines[1].substr(LogMarkAt), "1");
        EXPECT_EQ(lines[2].substr(LogCallAt, 9), Call9("K3CC"));
        EXPECT_EQ(lines[2].substr(LogMarkAt), "-");
        ExpectCounters(sc, "   3     2 ", "  3    2", "  3     2");
        EXPECT_EQ(sc.Row(18, 21, 29), Call9("K3CC"));
        EXPECT_EQ(sc.Row(18, PointMarkX, PointMarkX), "1");
        EXPECT_EQ(sc.Row(19, PointMarkX, PointMarkX), "1");
        EXPECT_EQ(sc.Row(LastQsoRow, 21, 29), Call9("K3CC"));
        EXPECT_EQ(sc.Row(LastQsoRow, PointMarkX, PointMarkX), "-");
        EXPECT_EQ(sc.Row(16, 4, 55), std::string(52, ' '));
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "0301");
        EXPECT_EQ(sc.Row(StatusLineRow, 8, 10), "1.8");
    });

    sc.con.Extended(AltY).Extended(AltY).Do([&] {
        std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(LogCallAt, 9), Call9("K3CC"));
        EXPECT_EQ(lines[0].substr(LogMarkAt), "1");
        EXPECT_EQ(sc.ReadFile(LogName).find("K2BB"), std::string::npos);
        ExpectCounters(sc, "   1     1 ", "  1    1", "  1     1");
        ExpectLastQsoRowsBlank(sc, 15, 19);
        EXPECT_EQ(sc.Row(LastQsoRow, 5, 54), "   1.8 10:05    K3CC       0001    0101    1      ");
        // The relay comes from the QSO that is last now.
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "0101");
    });
    // The next QSO carries on from there.
    LogByKeys(sc, "K4DD", "44");
    sc.Run();
    std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(LogSentAt, 4), "0101");
    EXPECT_EQ(lines[1].substr(LogMarkAt), "1");
}

// A number shorter than four characters typed in the log editor: what the log, the screen,
// the number sent next and the Cabrillo file show, in the run that edited it and the next.
struct NumberEdit {
    const char* name;
    int qso;           // 1 or 2 of the two QSOs logged; only the last one's feeds the relay
    int fieldEnd;      // the edit line's last column of the number: 28 sent, 36 received
    const char* word;  // what the number is overtyped with
    const char* held;  // the four characters the QSO then holds
    const char* next;  // the number sent next, and the one offered at the next start
};

constexpr int SentEnd = 28, ReceivedEnd = 36;
const NumberEdit NumberEdits[] = {
    {"received 394", 2, ReceivedEnd, "394", "3904", "0401"}, {"received 7", 2, ReceivedEnd, "7", "0007", "0701"},
    {"received ?", 2, ReceivedEnd, "?", "000?", "0?01"},     {"received emptied", 2, ReceivedEnd, "", "000?", "0?01"},
    {"sent 394", 1, SentEnd, "394", "3904", "0201"},         {"sent 7", 1, SentEnd, "7", "0007", "0201"},
};

// K1AA logged with 11 and K2BB with 22 from the number to send 0001, then one number of
// the case overtyped in the editor.
struct EditedQsos {
    explicit EditedQsos(const NumberEdit& edit) {
        (edit.fieldEnd == SentEnd ? sent : received)[edit.qso - 1] = edit.held;
    }
    std::string LogLines() const {
        return LogQsoLine("DEC.22.2026", "1.8", "10:05", "K1AA", sent[0], received[0]) +
               LogQsoLine("DEC.22.2026", "1.8", "10:05", "K2BB", sent[1], received[1]);
    }
    // The QSO's row in the box of the last QSOs, columns 5-54.
    std::string Row(int qso) const {
        return "   1.8 10:05    " + Call9(qso == 1 ? "K1AA" : "K2BB") + "  " + sent[qso - 1] + "    " +
               received[qso - 1] + "    1      ";
    }
    std::string CabrilloLines() const {
        return CrLfLines(
            {"QSO:  1800 CW 2026-12-22 1005 Q1ABC         " + sent[0] + "   K1AA          " + received[0],
             "QSO:  1800 CW 2026-12-22 1005 Q1ABC         " + sent[1] + "   K2BB          " + received[1]});
    }
    std::string sent[2] = {"0001", "0101"};
    std::string received[2] = {"0101", "0202"};
};

void OvertypeNumber(Scenario& sc, const NumberEdit& edit) {
    sc.con.Extended(AltE);
    if (edit.qso == 1) sc.con.Extended(Up);
    sc.con.Extended(Home);
    for (int i = 1; i <= edit.fieldEnd; ++i) sc.con.Extended(Right);
    for (int i = 0; i < 4; ++i) sc.con.Key(BackspaceCode);
    sc.con.Type(edit.word).Key(EnterCode);
}

// The same four characters in memory, in the log and on the screen, and the relay digits
// and the number to send without a blank.
void ExpectEditedQsos(Scenario& sc, const NumberEdit& edit, const EditedQsos& want) {
    const ContestState& st = sc.st();
    ASSERT_EQ(st.contest.QsoCount, 2);
    EXPECT_EQ(st.contest.QsoLineStore[edit.qso]->line.Sub(31, 4), want.sent[edit.qso - 1]);
    EXPECT_EQ(st.contest.QsoLineStore[edit.qso]->line.Sub(39, 4), want.received[edit.qso - 1]);
    EXPECT_EQ(QsoLinesOf(sc.ReadFile(LogName)), want.LogLines());
    for (int qso = 1; qso <= 2; ++qso) {
        const int y = LastQsoRow - 2 + qso;
        EXPECT_EQ(sc.Row(y, 5, 54), want.Row(qso)) << "QSO " << qso;
        EXPECT_TRUE(RowHasColours(sc.con.screen, 32, 43, y, LightGray, Blue)) << "QSO " << qso;
    }
    EXPECT_EQ(st.contest.RelayDigits, std::string(edit.next, 2));
    EXPECT_EQ(st.contest.SentNumber, edit.next);
    EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), edit.next);
}

TEST(CorrectionsFlow, ANumberEditedShortIsWidenedAndReadsBackTheSame) {
    for (const NumberEdit& edit : NumberEdits) {
        SCOPED_TRACE(edit.name);
        const EditedQsos want(edit);
        Scenario first;
        first.StartUp("Q1ABC", "0001");
        LogByKeys(first, "K1AA", "11");
        LogByKeys(first, "K2BB", "22");
        OvertypeNumber(first, edit);
        first.con.Do([&] { ExpectEditedQsos(first, edit, want); });
        first.con.Extended(AltX).Type("Y");
        first.Run();
        ASSERT_TRUE(first.Ended());
        EXPECT_EQ(first.ReadFile("Q1ABC.cbr"), CabrilloHeader("Q1ABC", 2) + want.CabrilloLines() + CabrilloEnd);

        // The own call as offered at the next start, then its number to send.
        Scenario second(first.files);
        second.con.Type(" ").Key(EnterCode).Do([&] {
            EXPECT_EQ(second.Row(8, 42, 45), edit.next);
            EXPECT_TRUE(RowHasColours(second.con.screen, 42, 45, 8, White, Blue));
        });
        // The start-up takes only four digits; a relayed "?" comes back over them, as it
        // does after a "?" logged live.
        second.con.Key(EnterCode);
        if (std::string_view(edit.next).find('?') != std::string_view::npos)
            second.con.Key(EscCode).Type("0001").Key(EnterCode);
        second.con.Do([&] { ExpectEditedQsos(second, edit, want); });
        LogByKeys(second, "K3CC", "33");
        second.Run();
        const std::vector<std::string> lines = QsoLines(second.ReadFile(LogName));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2].substr(LogSentAt, 4), edit.next);
    }
}

void ExpectQuitPrompt(const Scenario& sc) {
    EXPECT_EQ(sc.Row(22, 10, 48), "   Do you really want to quit?  (Y/N)  ");
    EXPECT_EQ(sc.TextColourAt(13, 22), White);
    EXPECT_EQ(sc.BackColourAt(13, 22), Red);
}

void ExpectLogBoxEdge(const Scenario& sc) {
    EXPECT_EQ(sc.Row(22, 10, 57), std::string(47, '\xC4') + "\xD9");
    EXPECT_EQ(sc.TextColourAt(10, 22), LightGray);
    EXPECT_EQ(sc.BackColourAt(10, 22), Blue);
}

// A band overtyped in the log editor on the last of two QSOs made on 7 MHz. A band the log
// knows by another name (metres, kHz, MHz) is kept under the band's name at once, on the
// screen as in the log; a text of no band leaves the QSO on 7 MHz with the rest of its
// line taken, and a note says so. Whatever the band, every key that ends the editor ends
// it.
struct BandEdit {
    const char* typed;
    const char* saved;
    const char* note;  // none when the band is taken
};
const BandEdit BandEdits[] = {
    {"29", "7  ", "29 is no band: the QSO stays on 7"},
    {"X.8", "7  ", "X.8 is no band: the QSO stays on 7"},
    {"20", "14 ", nullptr},
    {"14010", "14 ", nullptr},
    {"3.5", "3.5", nullptr},
};

struct LeavingKey {
    const char* name;
    std::uint8_t key;  // 0: the extended key scan
    std::uint8_t scan;
};
const LeavingKey LeavingKeys[] = {
    {"Enter", EnterCode, 0},
    {"Esc", EscCode, 0},
    {"Alt+E", 0, AltE},
    {"Alt+X", 0, AltX},
};

void Press(HeadlessConsole& con, const LeavingKey& key) {
    if (key.key != 0) {
        con.Key(key.key);
    } else {
        con.Extended(key.scan);
    }
}

// Two QSOs logged on 7 MHz, the band two steps above 1.8.
void LogTwoOnSeven(Scenario& sc) {
    sc.StartUp("Q1ABC", "0001");
    sc.con.Extended(AltB).Extended(AltB);
    LogByKeys(sc, "K1AA", "11");
    LogByKeys(sc, "K2BB", "22");
}

// The band's characters deleted from the front of the edit line, then word typed there
// and the time made 1006, so that the line counts as changed whatever the band.
void OvertypeBandAndTime(Scenario& sc, std::string_view word) {
    sc.con.Extended(Home);
    for (int i = 0; i < 3; ++i) sc.con.Extended(Del);
    sc.con.Type(word);
    sc.con.Extended(Home);
    for (int i = 1; i < 5 + static_cast<int>(word.size()) - 3; ++i) sc.con.Extended(Right);
    for (int i = 0; i < 5; ++i) sc.con.Extended(Del);
    sc.con.Type("1006");
}

// The two QSOs as the log holds them, K2BB on the edited band; its row in the last QSOs'
// box, columns 5-54, with its point mark.
std::string BandEditedLog(std::string_view band) {
    return LogQsoLine("DEC.22.2026", "7  ", "10:05", "K1AA", "0001", "0101") +
           LogQsoLine("DEC.22.2026", band, "10:06", "K2BB", "0101", "0202");
}
std::string BandEditedRow(std::string_view band, char mark) {
    return "   " + std::string(band) + " 10:06    " + Call9("K2BB") + "  0101    0202    " + mark + "      ";
}

void ExpectBandSaved(Scenario& sc, std::string_view band) {
    ASSERT_EQ(sc.st().contest.QsoCount, 2);
    EXPECT_EQ(sc.st().contest.QsoLineStore[2]->line.Sub(10, 3), band);
    EXPECT_EQ(QsoLinesOf(sc.ReadFile(LogName)), BandEditedLog(band));
    EXPECT_EQ(sc.Row(LastQsoRow, 5, 54), BandEditedRow(band, '1'));
}

// The note on the log box's bottom edge, ending under the alert area, in the alerts' red
// on light gray; the edge itself once the next key has come.
void ExpectMainNote(const Scenario& sc, std::string_view note) {
    const std::string shown = " " + std::string(note) + " ";
    const int x1 = 56 - static_cast<int>(shown.size());
    EXPECT_EQ(sc.Row(22, x1, 55), shown);
    EXPECT_EQ(sc.TextColourAt(x1 + 1, 22), Red);
    EXPECT_EQ(sc.BackColourAt(x1 + 1, 22), LightGray);
    EXPECT_EQ(sc.Row(22, 10, x1 - 1), std::string(static_cast<std::size_t>(x1 - 10), '\xC4'));
}

TEST(CorrectionsFlow, EveryKeyThatEndsTheEditorEndsItWhateverTheBandTyped) {
    for (const BandEdit& edit : BandEdits) {
        for (const LeavingKey& leaving : LeavingKeys) {
            SCOPED_TRACE(std::string(edit.typed) + ", left by " + leaving.name);
            Scenario first;
            LogTwoOnSeven(first);
            first.con.Extended(AltE);
            OvertypeBandAndTime(first, edit.typed);
            Press(first.con, leaving);
            first.con.Do([&] {
                EXPECT_NE(first.Row(15, 4, 16), " LOG EDITION:");
                EXPECT_EQ(first.con.ToneCount(), 0);
                ExpectBandSaved(first, edit.saved);
                if (edit.note != nullptr) {
                    ExpectMainNote(first, edit.note);
                } else {
                    ExpectLogBoxEdge(first);
                }
            });
            // The next key goes to the call field, and the note is gone.
            first.con.Type("K").Do([&] {
                ExpectLogBoxEdge(first);
                EXPECT_EQ(first.Row(StatusLineRow, 21, 29), Call9("K"));
                EXPECT_EQ(first.con.screen.ScreenCursorY(), StatusLineRow);
            });
            first.con.Key(EscCode).Extended(AltX).Type("Y");
            first.Run();
            ASSERT_TRUE(first.Ended());

            Scenario second(first.files);
            // The own call and the number to send as offered.
            second.con.Type(" ").Key(EnterCode).Key(EnterCode).Do([&] { ExpectBandSaved(second, edit.saved); });
            second.Run();
        }
    }
}

// In the editor the note stands after " LOG EDITION:" once the row is left by Up or Down,
// the row shown as applied, until the next key.
TEST(CorrectionsFlow, ABandOfNoneOfTheSixIsNotedInTheEditorWhenItsRowIsLeft) {
    const std::string note = " 29 is no band: the QSO stays on 7 ";
    constexpr int NoteX = 18;
    for (const std::uint8_t arrow : {Up, Down}) {
        SCOPED_TRACE(arrow == Up ? "Up" : "Down");
        Scenario sc;
        LogTwoOnSeven(sc);
        sc.con.Extended(AltE);
        // Down from the bottom row stays on it: the row to leave is QSO 1's, one row up.
        if (arrow == Down) sc.con.Extended(Up);
        OvertypeBandAndTime(sc, "29");
        sc.con.Extended(arrow).Do([&] {
            EXPECT_EQ(sc.Row(15, 4, 16), " LOG EDITION:");
            EXPECT_EQ(sc.Row(15, NoteX, NoteX + static_cast<int>(note.size()) - 1), note);
            EXPECT_EQ(sc.TextColourAt(NoteX + 1, 15), Red);
            EXPECT_EQ(sc.BackColourAt(NoteX + 1, 15), LightGray);
            const int row = arrow == Up ? LastQsoRow : LastQsoRow - 1;
            const int qso = arrow == Up ? 2 : 1;
            EXPECT_EQ(sc.Row(row, 8, 16), "7   10:06");
            EXPECT_EQ(sc.st().contest.QsoLineStore[qso]->line.Sub(10, 9), "7   10:06");
            EXPECT_EQ(sc.con.ToneCount(), 0);
        });
        sc.con.Extended(Right).Do([&] {
            EXPECT_EQ(sc.Row(15, NoteX, 55), std::string(55 - NoteX + 1, ' '));
            EXPECT_EQ(sc.BackColourAt(NoteX + 1, 15), Cyan);
        });
        // Leaving now tells nothing more: the note was seen.
        sc.con.Key(EscCode).Do([&] {
            ExpectLogBoxEdge(sc);
            const std::string lines = QsoLinesOf(sc.ReadFile(LogName));
            EXPECT_EQ(lines.find("29"), std::string::npos);
            EXPECT_NE(lines.find("7    CW  10:06"), std::string::npos);
        });
        sc.Run();
    }
}

TEST(CorrectionsFlow, OvertypedNumberToSendRelaysAndQuitDeclinedReturnsWhereItWasAsked) {
    Scenario sc;
    sc.StartUp("Q1ABC", "1234");
    sc.con.Extended(Ins).Type("56").Key(EnterCode).Do([&] {
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "5634");
        EXPECT_EQ(sc.TextColourAt(32, StatusLineRow), Blue);
    });
    LogByKeys(sc, "Q1XYZ", "0712").Do([&] {
        std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(LogSentAt, 4), "5634");
        EXPECT_EQ(lines[0].substr(LogReceivedAt, 4), "0712");
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "1234");
    });

    // From the main screen, with a call half typed.
    sc.con.Type("Q2").Extended(AltX).Do([&] { ExpectQuitPrompt(sc); }).Type("N").Do([&] {
        ExpectLogBoxEdge(sc);
        EXPECT_EQ(sc.Row(StatusLineRow, 21, 29), Call9("Q2"));
        EXPECT_EQ(sc.con.screen.ScreenCursorX(), 23);
        EXPECT_EQ(sc.con.screen.ScreenCursorY(), StatusLineRow);
    });
    sc.con.Type("XYZ");

    // From the sent-number editing: N goes back to the digits, still red.
    sc.con.Extended(Ins).Type("7").Extended(AltX).Do([&] { ExpectQuitPrompt(sc); }).Type("n").Do([&] {
        ExpectLogBoxEdge(sc);
        EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "7234");
        EXPECT_EQ(sc.TextColourAt(32, StatusLineRow), Red);
        EXPECT_EQ(sc.con.screen.ScreenCursorX(), 33);
    });
    sc.con.Type("8").Key(EnterCode);
    sc.con.Key(TabCode).Type("99").Key(EnterCode);
    sc.Run();
    EXPECT_FALSE(sc.Ended());
    EXPECT_FALSE(sc.FileExists("Q1ABC.sum"));
    std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(LogCallAt, 9), Call9("Q2XYZ"));
    EXPECT_EQ(lines[1].substr(LogSentAt, 4), "7834");
    EXPECT_EQ(sc.Row(StatusLineRow, 32, 35), "0934");
}

}  // namespace
}  // namespace talven::testing
