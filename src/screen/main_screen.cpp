// The contest screen: its boxes and labels, the band, tour and total counters, and the list
// of the last six QSOs.
#include "screen/main_screen.h"

#include <algorithm>
#include <string>

#include "model/formats.h"
#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven {
namespace {

// Everything below the title bar is drawn into one pane; its window starts at screen
// column 2, row 2, so a screen place (x, y) is window place (x - 1, y - 1).
constexpr int FieldX1 = 2, FieldY1 = 2, FieldX2 = 80, FieldY2 = 22;

void WriteAt(Console& con, int screenX, int screenY, std::string_view text) {
    con.MoveCursor(screenX - FieldX1 + 1, screenY - FieldY1 + 1);
    con.WriteText(text);
}

void FrameAt(Console& con, int screenX1, int screenY1, int screenX2, int screenY2) {
    DrawFrame(con, screenX1 - FieldX1 + 1, screenY1 - FieldY1 + 1, screenX2 - FieldX1 + 1, screenY2 - FieldY1 + 1,
              LightGray);
}

void DrawRateLabels(Console& con) {
    WriteAt(con, 2, 2, "Last 10 min:");
    WriteAt(con, 14, 3, "QSOs/hour");
}

void DrawBandBox(Console& con) {
    FrameAt(con, 23, 2, 40, 13);
    WriteAt(con, 29, 3, "QSOs   QSO");
    WriteAt(con, 36, 4, "pts");
    for (int band = 1; band <= BandCount; ++band) WriteAt(con, 25, 4 + band, BandName[band]);
}

// Drawn after the band box: its left edge takes the place of the band box's right edge.
void DrawTourBox(Console& con) {
    FrameAt(con, 40, 2, 54, 13);
    WriteAt(con, 41, 3, "Typ QSOs Pts ");
    for (int tour = 1; tour <= TourCount; ++tour) WriteAt(con, 42, 3 + tour, std::to_string(tour));
}

// Drawn last: its top edge takes the place of the bottom edges of both boxes above.
void DrawLogBox(Console& con, const ContestState& st) {
    FrameAt(con, 2, 13, 57, 22);
    WriteAt(con, 4, 13, st.contest.OwnCall + " log:");
    WriteAt(con, 6, 14, "N Band UT      Station    Sent    Rcvd   Pts");
}

void DrawTotalsLabel(Console& con, const ContestState& st) {
    OpenPane(con, 24, 12, 39, 12, LightGray, Blue);
    con.WriteText(" Sum:");
    con.WriteNumber(st.contest.Totals.points, 6);
}

void DrawTitleBar(Console& con) {
    OpenPane(con, 25, 1, 80, 1, Blue, Cyan);
    con.WriteText("TALVEN CONTEST");
    con.SetTextColour(LightGray);
    con.MoveCursor(42, 1);
    con.WriteText("Alt+H = Help");
}

void DrawStatusLine(Console& con, const ContestState& st) {
    OpenPane(con, EntryLineArea, LightGray, Blue);
    con.WriteText("    " + std::string(BandName[st.contest.CurrentBand]) + " " + st.contest.HourText + ":" +
                  st.contest.MinuteText + ":");
}

}  // namespace

void ShowTourCounters(Console& con, const ContestState& st) {
    con.SetWindow(45, 4, 53, 12);
    con.SetBackColour(Blue);
    con.SetTextColour(LightGray);
    con.ClearWindow();
    const int last = std::min<int>(st.contest.TourIndex, TourCount);
    for (int tour = 1; tour <= last; ++tour) {
        // Each row is placed on its own, so that a tour of a thousand QSOs or more, which
        // fills the window's width, does not push the later tours a row down.
        con.MoveCursor(1, tour);
        con.WriteNumber(st.contest.TourStats[tour].QSOs, 3);
        con.WriteNumber(st.contest.TourStats[tour].points, 5);
    }
}

void DrawMainScreen(Console& con, const ContestState& st) {
    OpenPane(con, FieldX1, FieldY1, FieldX2, FieldY2, Blue, LightGray);
    DrawRateLabels(con);
    DrawBandBox(con);
    DrawTourBox(con);
    DrawLogBox(con, st);
    ShowTourCounters(con, st);
    DrawTotalsLabel(con, st);
    DrawTitleBar(con);
    DrawStatusLine(con, st);
}

void ShowCounters(Console& con, const ContestState& st) {
    // Eleven characters fill the window's width, so each band wraps onto the next row.
    con.SetWindow(29, 5, 39, 13);
    for (int band = 1; band <= BandCount; ++band) {
        const bool current = band == st.contest.CurrentBand;
        con.SetBackColour(current ? LightGray : Blue);
        con.SetTextColour(current ? Blue : LightGray);
        con.WriteNumber(st.contest.BandStats[band].QSOs, 4);
        con.WriteNumber(st.contest.BandStats[band].points, 6);
        con.WriteText(" ");
    }

    con.SetBackColour(Blue);
    con.SetTextColour(LightGray);
    const int tourRow = st.contest.TourIndex + 3;
    con.SetWindow(45, tourRow, 57, tourRow);
    con.WriteNumber(st.contest.TourStats[st.contest.TourIndex].QSOs, 3);
    con.WriteNumber(st.contest.TourStats[st.contest.TourIndex].points, 5);

    // The window starts at the blank after " Sum:": a QSO total of a thousand or more takes
    // that blank instead of reaching the window's last column, where the one-row window
    // would scroll and blank the whole totals row.
    con.SetWindow(29, 12, 39, 12);
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
    con.WriteNumber(st.contest.Totals.QSOs, 4);
    con.WriteNumber(st.contest.Totals.points, 6);
}

void RedrawLogBoxEdge(Console& con, const ContestState& st) {
    OpenPane(con, 10, 22, 58, 22, Blue, LightGray);
    for (int i = 0; i < 47; ++i) con.WriteChar(FrameBottom);
    con.WriteChar(FrameBottomRight);
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
    ReturnToActiveField(con, st);
}

void ShowLastQsos(Console& con, const ContestState& st) {
    constexpr int ListRows = 6;
    OpenPane(con, LogBoxList, Blue, LightGray);
    int first = 1;
    if (st.contest.QsoCount < ListRows) {
        for (int row = st.contest.QsoCount; row < ListRows; ++row) con.NewLine();
    } else {
        first = st.contest.QsoCount - (ListRows - 1);
    }
    for (int i = first; i <= st.contest.QsoCount; ++i) {
        const QsoLine& line = st.contest.QsoLineStore[i]->line;
        con.WriteText(std::string(Field(line, QsoLineColumn::BandAndTime)) + "   " +
                      std::string(Field(line, QsoLineColumn::ListedRest)));
        if (i < st.contest.QsoCount) con.NewLine();
    }
}

void ShowRewriting(Console& con, const ContestState& st) {
    con.MoveCursor(14, 3);
    con.WriteText(std::string("Rewriting ") + st.contest.OwnCall + " Log...");
}

}  // namespace talven
