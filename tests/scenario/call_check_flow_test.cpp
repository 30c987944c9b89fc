// The call check as the operator meets it by keys, with a station list in the folder: the
// side panel's list through the tour banner, a QSO, band changes and a duplicate; call
// completion by Tab and Enter but not F12; and the side panel under Backspace, help and Esc.
#include <gtest/gtest.h>

#include "scenario/operator_keys.h"

namespace talven::testing {
namespace {

constexpr int ListX = 59;
const std::string LogName = "Q1ABC.all";

// Sorted, the list reads K7Q1B, Q1ABD, Q1XYZ, Q2DEF, W3AB.
constexpr std::string_view StationList = "Q2DEF\r\nQ1XYZ\r\nK7Q1B\r\nQ1ABD\r\nW3AB\r\n";

struct CallCheckFlow : ::testing::Test {
    CallCheckFlow() {
        sc.WriteFile("Talven.lst", StationList);
        sc.StartUp("Q1ABC", "0001");
    }
    std::string Slot(int y) const { return sc.Row(y, ListX, ListX + 8); }
    void ExpectListed(int y, std::string_view call, int colour) const {
        EXPECT_EQ(Slot(y), Call9(call)) << "row " << y;
        EXPECT_EQ(sc.TextColourAt(ListX, y), colour) << "row " << y;
        EXPECT_EQ(sc.BackColourAt(ListX, y), Blue) << "row " << y;
    }
    void ExpectRowsBlank(int y1, int y2) const {
        for (int y = y1; y <= y2; ++y) EXPECT_EQ(sc.Row(y, 58, 80), std::string(23, ' ')) << "row " << y;
    }
    void ExpectDupe() const {
        EXPECT_EQ(sc.Row(StatusLineRow, 48, 53), " DUPE ");
        for (int x = 48; x <= 53; ++x) {
            EXPECT_EQ(sc.TextColourAt(x, StatusLineRow), Yellow) << "column " << x;
            EXPECT_EQ(sc.BackColourAt(x, StatusLineRow), Red) << "column " << x;
        }
    }
    Scenario sc;
};

TEST_F(CallCheckFlow, ListFollowsTheBannerAQsoTheBandAndTheDuplicate) {
    // Under the banner of the first start the list is drawn and the status line untouched.
    sc.con.Type("Q1").Do([&] {
        ExpectListed(2, "K7Q1B", LightGray);
        ExpectListed(3, "Q1ABD", LightGray);
        ExpectListed(4, "Q1XYZ", LightGray);
        ExpectRowsBlank(5, 20);
        EXPECT_TRUE(BannerStands(sc));
    });
    sc.con.Type("XYZ").Do([&] {
        ExpectListed(2, "Q1XYZ", LightGray);
        ExpectRowsBlank(3, 20);
        EXPECT_TRUE(BannerStands(sc));
    });
    sc.con.Key(TabCode).Type("599").Key(EnterCode).Do([&] {
        EXPECT_TRUE(AlertAreaBlank(sc));
        EXPECT_TRUE(SidePanelBlank(sc));
    });

    // Worked on 1.8: light red wherever it matches, a duplicate only on the exact call.
    sc.con.Type("Q1").Do([&] {
        ExpectListed(2, "K7Q1B", LightGray);
        ExpectListed(3, "Q1ABD", LightGray);
        ExpectListed(4, "Q1XYZ", LightRed);
        EXPECT_TRUE(AlertAreaBlank(sc));
    });
    auto expectDupeOnBandOne = [&] {
        ExpectListed(2, "Q1XYZ", LightRed);
        EXPECT_EQ(sc.Row(3, 58, 80), "Mc  UT     Sent  Rcvd  ");
        EXPECT_EQ(sc.TextColourAt(58, 3), LightGray);
        EXPECT_EQ(sc.Row(4, 58, 80), "1.8 10:05  01    5909  ");
        EXPECT_EQ(sc.TextColourAt(58, 4), White);
        ExpectRowsBlank(5, 20);
        ExpectDupe();
    };
    sc.con.Type("XYZ").Do(expectDupeOnBandOne).Do([&] { EXPECT_EQ(sc.st().entry.DupeFlag, 1); });
    sc.con.Extended(AltB).Do([&] {
        EXPECT_EQ(sc.Row(StatusLineRow, 8, 10), "3.5");
        ExpectListed(2, "Q1XYZ", LightGray);
        ExpectRowsBlank(3, 20);
        EXPECT_TRUE(AlertAreaBlank(sc));
    });
    sc.con.Extended(AltV).Do(expectDupeOnBandOne);

    // Logged all the same, the duplicate scores nothing and its alert goes with the entry.
    sc.con.Key(TabCode).Type("1234").Key(EnterCode);
    sc.Run();
    std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(LogCallAt, 9), Call9("Q1XYZ"));
    EXPECT_EQ(lines[1].substr(LogMarkAt), "-");
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 2);
    EXPECT_EQ(sc.st().contest.Totals.points, 1);
    EXPECT_TRUE(AlertAreaBlank(sc));
    EXPECT_TRUE(SidePanelBlank(sc));
}

// How the suffix DEF reaches the log: completed by Tab, completed by Enter with the number
// already typed, or refused by F12, which logs only what was typed.
TEST(CallCompletionFlow, TabAndEnterCompleteTheSuffixAndF12RefusesIt) {
    enum class Way { Tab, Enter, F12 };
    for (Way way : {Way::Tab, Way::Enter, Way::F12}) {
        SCOPED_TRACE(static_cast<int>(way));
        Scenario sc;
        sc.WriteFile("Talven.lst", StationList);
        sc.StartUp("Q1ABC", "0001");
        // A first QSO takes the tour banner down.
        LogByKeys(sc, "Q9ZZZ", "11");
        std::string logBefore;
        int tonesBefore = -1;
        if (way == Way::Tab) {
            sc.con.Type("DEF").Key(TabCode).Do([&] {
                EXPECT_EQ(sc.st().entry.CallField, "Q2DEF");
                EXPECT_EQ(sc.Row(StatusLineRow, 21, 29), Call9("Q2DEF"));
                EXPECT_EQ(sc.Row(2, ListX, ListX + 8), Call9("Q2DEF"));
                EXPECT_EQ(sc.st().entry.ActiveField, 2);
                EXPECT_EQ(sc.con.screen.ScreenCursorX(), 40);
            });
            sc.con.Type("0712").Key(EnterCode);
        } else {
            // The number first, then back to the call field, which Tab leaves uncompleted.
            sc.con.Key(TabCode).Type("0712").Key(TabCode).Type("DEF").Do([&] {
                logBefore = sc.ReadFile(LogName);
                tonesBefore = sc.con.ToneCount();
            });
            if (way == Way::Enter) {
                sc.con.Key(EnterCode);
            } else {
                sc.con.Extended(F12);
            }
        }
        sc.Run();
        std::vector<std::string> lines = QsoLines(sc.ReadFile(LogName));
        if (way == Way::F12) {
            EXPECT_EQ(sc.ReadFile(LogName), logBefore);
            EXPECT_EQ(lines.size(), 1u);
            EXPECT_EQ(sc.st().contest.Totals.QSOs, 1);
            EXPECT_EQ(sc.con.ToneCount(), tonesBefore + 1);
            EXPECT_EQ(sc.con.LastToneHz(), 880);
            EXPECT_EQ(sc.Row(StatusLineRow, 48, 52), "CALL?");
            for (int x = 48; x <= 52; ++x) {
                EXPECT_EQ(sc.TextColourAt(x, StatusLineRow), Red) << "column " << x;
                EXPECT_EQ(sc.BackColourAt(x, StatusLineRow), LightGray) << "column " << x;
            }
            EXPECT_EQ(sc.st().entry.CallField, "DEF");
            EXPECT_EQ(sc.st().entry.NumberField, "0712");
            continue;
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1], "DEC.22.2026  1.8  CW  10:05  Q2DEF       0101     0712      1");
        EXPECT_EQ(sc.st().contest.Totals.points, 2);
        EXPECT_EQ(sc.Row(20, 21, 29), Call9("Q2DEF"));
        EXPECT_EQ(sc.Row(StatusLineRow, 21, 29), std::string(9, ' '));
    }
}

// A character inserted before eight typed ones fills the call field to its last column;
// a completion to a shorter call must blank all nine, or the field shows one not logged.
TEST_F(CallCheckFlow, CompletionOfANineCharacterTextBlanksTheWholeField) {
    sc.con.Type("EFGHIJKL").Extended(Home).Type("D").Do([&] { EXPECT_EQ(sc.Row(StatusLineRow, 21, 29), "DEFGHIJKL"); });
    sc.con.Key(TabCode).Do([&] {
        EXPECT_EQ(sc.st().entry.CallField, "Q2DEF");
        EXPECT_EQ(sc.Row(StatusLineRow, 21, 29), Call9("Q2DEF"));
        EXPECT_EQ(sc.BackColourAt(29, StatusLineRow), LightGray);
        EXPECT_EQ(sc.Row(2, ListX, ListX + 8), Call9("Q2DEF"));
    });
    sc.Run();
}

TEST_F(CallCheckFlow, SidePanelUnderBackspaceHelpAndEsc) {
    sc.con.Type("Q1").Do([&] { ExpectListed(2, "K7Q1B", LightGray); });
    sc.con.Key(BackspaceCode).Do([&] {
        EXPECT_TRUE(SidePanelBlank(sc));
        EXPECT_EQ(sc.st().entry.CallField, "Q");
    });
    sc.con.Key(BackspaceCode);

    auto expectHelp = [&] {
        EXPECT_EQ(sc.Row(2, 58, 73), " Alt+F1/F2 Bands");
        EXPECT_EQ(sc.Row(15, 58, 79), " F12       Logging QSO");
        EXPECT_EQ(sc.TextColourAt(59, 2), Blue);
        EXPECT_EQ(sc.BackColourAt(59, 2), LightGray);
        EXPECT_EQ(sc.BackColourAt(58, 16), Blue);
        EXPECT_EQ(sc.st().entry.HelpShown, 1);
    };
    sc.con.Extended(AltH).Do(expectHelp);
    // Typing paints the list over the help text; Esc blanks the panel with help still on.
    sc.con.Type("Q1").Do([&] {
        ExpectListed(2, "K7Q1B", LightGray);
        ExpectRowsBlank(5, 20);
    });
    sc.con.Key(EscCode).Do([&] {
        EXPECT_TRUE(SidePanelBlank(sc));
        EXPECT_EQ(sc.st().entry.HelpShown, 1);
    });
    // So the next Alt+H switches help off, blanking the blank panel once more.
    sc.con.Extended(AltH).Do([&] {
        EXPECT_TRUE(SidePanelBlank(sc));
        EXPECT_EQ(sc.st().entry.HelpShown, 0);
    });
    sc.con.Extended(AltH).Do(expectHelp);
    // While help is on, a logged QSO leaves the side panel as the call check left it.
    sc.con.Type("Q1XYZ");
    LogByKeys(sc, "", "599");
    sc.Run();
    EXPECT_EQ(sc.st().contest.Totals.QSOs, 1);
    ExpectListed(2, "Q1XYZ", LightGray);
    EXPECT_EQ(sc.st().entry.HelpShown, 1);
    EXPECT_EQ(sc.con.screen.ScreenCursorX(), 21);
    EXPECT_EQ(sc.con.screen.ScreenCursorY(), StatusLineRow);
}

}  // namespace
}  // namespace talven::testing
