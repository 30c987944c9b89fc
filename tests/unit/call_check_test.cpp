// The side panel's list of matching stations, the duplicate display and call completion.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "core/call_check.h"
#include "screen/help.h"
#include "unit/entry_line_fixture.h"

namespace talven::testing {
namespace {

constexpr int ListLeft = 59, ListRight = 71;

using CallCheck = EntryLineFixture;

// The nine-column slot of list column x on row y: the call in its first eight.
std::string Slot(const std::string& call) { return (call + std::string(9, ' ')).substr(0, 9); }

TEST_F(CallCheck, ListsCallsContainingTheTypedTextInTableOrder) {
    AddStation("AB1CD");
    AddStation("K1AB");
    AddStation("Q11A");  // "11" inside the call
    AddStation("Q1AA");  // "11" only in its band marks
    MarkWorked(4, 1);
    MarkWorked(4, 2);
    AddStation("Q1ABCDEA");  // eight characters, band 1 mark right after the last
    MarkWorked(5, 1);
    AddStation("W1ABC");
    st.contest.CurrentBand = 4;

    TypeCall("AB");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot("AB1CD"));
    EXPECT_EQ(Row(3, ListLeft, ListLeft + 8), Slot("K1AB"));
    EXPECT_EQ(Row(4, ListLeft, ListLeft + 8), Slot("Q1ABCDEA"));
    EXPECT_EQ(Row(5, ListLeft, ListLeft + 8), Slot("W1ABC"));
    EXPECT_EQ(Row(6, 58, 80), std::string(23, ' '));
    for (int y = 2; y <= 5; ++y) {
        EXPECT_EQ(TextAt(ListLeft, y), LightGray) << "row " << y;
        EXPECT_EQ(BackAt(ListLeft, y), Blue) << "row " << y;
    }
    EXPECT_EQ(BackAt(80, 20), Blue);

    // Only the first place of the text in the whole entry counts, and it must start
    // within the call: at character 8 it does, among the band marks it does not.
    TypeCall("11");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot("Q11A"));
    EXPECT_EQ(Row(3, 58, 80), std::string(23, ' '));
    TypeCall("A1");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot("Q1ABCDEA"));
    EXPECT_EQ(Row(3, 58, 80), std::string(23, ' '));
    EXPECT_EQ(Current(), BlueOnLightGray());
}

TEST_F(CallCheck, ShowsThirtyEightInTwoColumnsAndSkipsTheRest) {
    // 38 calls that contain "Q1AB" sort before "Q1AB" itself, which is worked on this band:
    // as the 39th match it is not shown and does not make the call a duplicate.
    std::vector<std::string> calls;
    for (char first : {'A', 'B'})
        for (char second = 'A'; second <= 'Z' && calls.size() < 38; ++second)
            calls.push_back(std::string{first, second} + "Q1AB");
    for (const std::string& call : calls) AddStation(call);
    AddStation("Q1AB");
    MarkWorked(39, 3);
    AddStation("Q1ABZ");
    st.contest.CurrentBand = 3;

    TypeCall("Q1AB");
    CheckPartialCall(con, st);
    for (int k = 0; k < 19; ++k) {
        EXPECT_EQ(Row(2 + k, ListLeft, ListLeft + 8), Slot(calls[k])) << "match " << k;
        EXPECT_EQ(Row(2 + k, ListRight, ListRight + 8), Slot(calls[19 + k])) << "match " << 19 + k;
        EXPECT_EQ(Row(2 + k, 68, 70), "   ");
    }
    EXPECT_EQ(st.entry.DupeFlag, 0);
    EXPECT_EQ(Row(21, 46, 54), std::string(9, ' '));
}

TEST_F(CallCheck, WorkedCallIsRedAndADuplicateOnlyOnItsBand) {
    AddStation("K1AB");
    AddStation("K1ABC");
    AddStation("W1XYZ");
    MarkWorked(2, 3);
    AddQso(3, "10:01", "K1ABC", "0012", "0034");
    AddQso(3, "10:03", "K1ABC", "3456", "7890", '-');
    AddQso(4, "10:04", "K1ABC", "9012", "1111");
    AddQso(3, "10:05", "W1XYZ", "1122", "3344");
    st.contest.CurrentBand = 3;

    // A partial match of a worked call: light red, but no duplicate.
    TypeCall("K1AB");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot("K1AB"));
    EXPECT_EQ(TextAt(ListLeft, 2), LightGray);
    EXPECT_EQ(Row(3, ListLeft, ListLeft + 8), Slot("K1ABC"));
    EXPECT_EQ(TextAt(ListLeft, 3), LightRed);
    EXPECT_EQ(st.entry.DupeFlag, 0);
    EXPECT_EQ(Row(21, 46, 54), std::string(9, ' '));

    // The exact call: the heading and the newest QSO with it on this band, and " DUPE ".
    TypeCall("K1ABC");
    CheckPartialCall(con, st);
    EXPECT_EQ(st.entry.DupeFlag, 1);
    EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot("K1ABC"));
    EXPECT_EQ(TextAt(ListLeft, 2), LightRed);
    EXPECT_EQ(Row(3, 58, 80), "Mc  UT     Sent  Rcvd  ");
    EXPECT_EQ(TextAt(58, 3), LightGray);
    EXPECT_EQ(BackAt(58, 3), Blue);
    // Band under "Mc", time from "UT", the last two sent under "Sent", received under "Rcvd".
    EXPECT_EQ(Row(4, 58, 60), "7  ");
    EXPECT_EQ(Row(4, 62, 66), "10:03");
    EXPECT_EQ(Row(4, 69, 70), "56");
    EXPECT_EQ(Row(4, 75, 78), "7890");
    EXPECT_EQ(Row(4, 58, 80), "7   10:03  56    7890  ");
    EXPECT_EQ(TextAt(58, 4), White);
    EXPECT_EQ(Row(21, 48, 53), " DUPE ");
    for (int x = 48; x <= 53; ++x) {
        EXPECT_EQ(TextAt(x, 21), Yellow);
        EXPECT_EQ(BackAt(x, 21), Red);
    }
    EXPECT_EQ(BackAt(54, 21), LightGray);
    EXPECT_EQ(Current(), BlueOnLightGray());

    // On another band the same call is neither red nor a duplicate, and the alert goes.
    st.contest.CurrentBand = 4;
    CheckPartialCall(con, st);
    EXPECT_EQ(TextAt(ListLeft, 2), LightGray);
    EXPECT_EQ(st.entry.DupeFlag, 0);
    EXPECT_EQ(Row(3, 58, 80), std::string(23, ' '));
    EXPECT_EQ(Row(21, 46, 54), std::string(9, ' '));
    for (int x = 46; x <= 54; ++x) EXPECT_EQ(BackAt(x, 21), LightGray);

    st.contest.CurrentBand = 3;
    CheckPartialCall(con, st);
    EXPECT_EQ(st.entry.DupeFlag, 1);
    EXPECT_EQ(Row(21, 48, 53), " DUPE ");
}

TEST_F(CallCheck, DuplicateWithoutItsQsoInMemoryShowsTheHeadingAlone) {
    AddStation("K1ABC");
    MarkWorked(1, 2);
    st.contest.CurrentBand = 2;
    TypeCall("K1ABC");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(3, 58, 78), "Mc  UT     Sent  Rcvd");
    EXPECT_EQ(Row(4, 58, 80), std::string(23, ' '));
    EXPECT_EQ(Row(21, 48, 53), " DUPE ");
}

TEST_F(CallCheck, ListIsDrawnButTheTourBannerStaysUntouched) {
    AddStation("K1ABC");
    AddStation("W1XYZ");
    MarkWorked(1, 1);
    AddQso(1, "10:01", "K1ABC", "0012", "0034");
    OpenPane(con, 46, StatusRow, 55, StatusRow, Red, White);
    con.WriteText(" NEW TOUR");
    st.entry.NewTourShown = 1;
    std::vector<Cell> banner;
    for (int x = 46; x <= 55; ++x) banner.push_back(con.screen.At(x, 21));

    for (const char* typed : {"K1ABC", "W1"}) {
        TypeCall(typed);
        CheckPartialCall(con, st);
        for (int x = 46; x <= 55; ++x) EXPECT_EQ(con.screen.At(x, 21), banner[x - 46]) << typed << " column " << x;
        EXPECT_EQ(Row(3, 58, 80), std::string(23, ' ')) << typed;
        EXPECT_EQ(Current(), BlueOnLightGray());
    }
    TypeCall("K1ABC");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot("K1ABC"));
    EXPECT_EQ(TextAt(ListLeft, 2), LightRed);
    EXPECT_EQ(st.entry.DupeFlag, 1);
}

TEST_F(CallCheck, CheckWithoutDuplicateClearsACallAlert) {
    AddStation("K1ABC");
    TypeCall("K1");
    EXPECT_FALSE(CheckCallSign(con, st));
    ASSERT_EQ(Row(21, 48, 52), "CALL?");
    CheckPartialCall(con, st);
    EXPECT_EQ(Row(21, 46, 54), std::string(9, ' '));
    EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot("K1ABC"));
}

struct Completion : EntryLineFixture {
    Completion() {
        AddStation("AB1CD");  // no suffix of "AB": CD
        AddStation("K1AB");
        AddStation("K1ABC");
        AddStation("QR");  // no digit: no suffix
        AddStation("W2ABC");
    }
};

TEST_F(Completion, TypedSuffixBecomesTheFirstCallInTableOrder) {
    struct Case {
        const char* typed;
        const char* completed;
    };
    for (const Case& c : {Case{"ABC", "K1ABC"}, Case{"AB", "K1AB"}, Case{"ABCD", "K1ABC"}, Case{"ABCDEFGH", "K1ABC"},
                          Case{"CD", "AB1CD"}}) {
        TypeCall(c.typed);
        con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
        CompleteCall(con, st);
        EXPECT_EQ(st.entry.CallField, c.completed) << c.typed;
        // The field shows exactly the completed call, a longer typed text blanked out.
        EXPECT_EQ(Row(21, 21, 29), Slot(c.completed)) << c.typed;
        EXPECT_EQ(Row(2, ListLeft, ListLeft + 8), Slot(c.completed)) << c.typed;
        EXPECT_EQ(Current(), BlueOnLightGray());
    }
}

TEST_F(Completion, NoSuffixMatchChangesNothing) {
    con.SetWindow(58, 2, 80, 20);
    con.WriteText("side panel");
    for (const char* typed : {"ABX", "A", "", "1AB", "QR"}) {
        TypeCall(typed);
        const std::string field = Row(21, 21, 29);
        CompleteCall(con, st);
        EXPECT_EQ(st.entry.CallField, typed);
        EXPECT_EQ(Row(21, 21, 29), field) << typed;
        EXPECT_EQ(Row(2, 58, 67), "side panel") << typed;
    }
}

}  // namespace
}  // namespace talven::testing
