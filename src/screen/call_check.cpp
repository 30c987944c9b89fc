// The partial call check and call completion.
#include "screen/call_check.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/entry_fields.h"
#include "core/record_station.h"
#include "screen/primitives.h"

namespace talven {

namespace {

// The side panel's list: two columns of nineteen 9-column slots.
constexpr int ListRows = 19;
constexpr int ListCapacity = 2 * ListRows;
constexpr int ListX = 59, ListY = 2, ListColumnStep = 12, ListSlotWidth = 9;

constexpr std::string_view QsoInfoHeading = "Mc  UT     Sent  Rcvd";
constexpr std::string_view DupeAlert = " DUPE ";

// The typed call as it is compared with whole calls: blank-padded and cut to eight, so a
// ninth typed character plays no part.

// The typed text may stand anywhere in the call, but a place among the band marks does
// not count: only the first occurrence in the whole entry is looked at.
bool MatchesCall(const StationEntry& entry, std::string_view typed) {
    std::size_t at = Pos(typed, entry.view());
    return at >= 1 && at <= BandMarkOffset;
}

bool WorkedOn(const StationEntry& entry, int band) { return entry.At(BandMarkOffset + band) == '1'; }

// Band, time and the exchange of an earlier QSO, lined up under the heading.
std::string QsoInfoLine(std::string_view line) {
    std::string info(Copy(line, 10, 3));
    info.append(" ").append(Copy(line, 14, 5)).append("  ").append(Copy(line, 33, 11));
    return info;
}

// The newest QSO in memory with this call on the current band, or nullptr.
const QsoLine* LatestQsoOnBand(const ContestState& st, std::string_view call8) {
    for (int i = st.QsoCount; i >= 1; --i) {
        const QsoLine& line = st.QsoLineStore[i]->line;
        if (line.Sub(20, 8) == call8 && line.Sub(10, 3) == BandName[st.CurrentBand]) return &line;
    }
    return nullptr;
}

void ShowDuplicate(Logger& lg, std::string_view call8) {
    Console& con = lg.con;
    con.SetWindow(58, 3, 80, 20);
    con.SetTextColour(LightGray);
    con.WriteText(QsoInfoHeading);
    con.NewLine();
    con.SetTextColour(White);
    if (const QsoLine* earlier = LatestQsoOnBand(lg.st, call8)) {
        con.WriteText(QsoInfoLine(earlier->view()));
        con.NewLine();
    }
    con.SetWindow(48, StatusRow, 54, StatusRow);
    con.SetTextColour(Yellow);
    con.SetBackColour(Red);
    con.WriteText(DupeAlert);
}

void ClearAlertArea(Logger& lg) {
    lg.con.SetBackColour(LightGray);
    lg.con.SetWindow(46, StatusRow, 54, StatusRow);
    lg.con.ClearWindow();
}

}  // namespace

void CheckPartialCall(Logger& lg) {
    ContestState& st = lg.st;
    Console& con = lg.con;
    OpenPane(con, 58, 2, 80, 20, Blue, LightGray);
    st.DupeFlag = 0;

    const std::string_view typed = st.CallField.view();
    const std::string call8 = StationKey(st.CallField);
    int shown = 0;
    for (int j = 1; j <= st.StationCount && shown < ListCapacity; ++j) {
        const StationEntry& entry = st.StationTable[j];
        if (!MatchesCall(entry, typed)) continue;
        const int x = ListX + ListColumnStep * (shown / ListRows);
        const int y = ListY + shown % ListRows;
        con.SetWindow(x, y, x + ListSlotWidth - 1, y);
        if (WorkedOn(entry, st.CurrentBand)) {
            con.SetTextColour(LightRed);
            if (entry.Sub(1, 8) == call8) st.DupeFlag = 1;
        } else {
            con.SetTextColour(LightGray);
        }
        con.WriteText(entry.Sub(1, 8));
        ++shown;
    }

    // The tour banner owns the alert area until the next QSO is logged.
    if (st.NewTourShown != 1) {
        if (st.DupeFlag == 1) {
            ShowDuplicate(lg, call8);
        } else {
            ClearAlertArea(lg);
        }
    }
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
}

void CompleteCall(Logger& lg) {
    ContestState& st = lg.st;
    // An empty field is no suffix: it would otherwise complete to a known call without
    // a digit, whose suffix is empty too.
    if (st.CallField.empty()) return;
    const std::string_view suffix = st.CallField.Sub(1, 3);
    for (int j = 1; j <= st.StationCount; ++j) {
        if (st.SuffixTable[j] != suffix) continue;
        const std::string call = WithoutTrailingBlanks(st.StationTable[j].Sub(1, 8));
        // A longer typed text is blanked out beyond the call, so that the field shows
        // what will be logged. A nine-character text reaches the field's last column,
        // where a write would scroll the one-row field blank: the field is written
        // through a window one column wider, as its own typing writes it.
        const std::size_t shownWidth = std::max(call.size(), st.CallField.size());
        st.CallField = call;
        lg.con.SetWindow(CallFieldX1, StatusRow, CallFieldX2 + 1, StatusRow);
        lg.con.WriteText((call + std::string(9, ' ')).substr(0, shownWidth));
        CheckPartialCall(lg);
        return;
    }
}

}  // namespace talven
