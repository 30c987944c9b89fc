// The partial call check and call completion.
#include "screen/call_check.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "model/formats.h"
#include "model/record_station.h"
#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/primitives.h"

namespace talven {

namespace {

// The side panel's list: two columns of nineteen 9-column slots.
constexpr int ListX = 59, ListY = 2, ListColumnStep = 12, ListSlotWidth = 9;

constexpr std::string_view DupeAlert = " DUPE ";

// A call of the file may be as long as the call field: its slot is one column wider than
// a station's, so that the ninth character does not scroll the one-row window.
constexpr std::size_t FileCallShown = 9;

void OpenSlot(Console& con, int shown, int width) {
    const int x = ListX + ListColumnStep * (shown / CallMatchRows);
    const int y = ListY + shown % CallMatchRows;
    con.SetWindow(x, y, x + width - 1, y);
}

void ShowFileCall(Console& con, const PanelCall& call, int shown) {
    OpenSlot(con, shown, ListSlotWidth + 1);
    const int colour = call.worked ? LightRed : call.group == CallGroup::OneOff ? OneOffColour : FileMatchColour;
    const std::string_view text = call.call.substr(0, FileCallShown);
    const std::size_t odd = call.odd < 0 ? text.size() : std::min(static_cast<std::size_t>(call.odd), text.size());
    con.SetTextColour(colour);
    con.WriteText(text.substr(0, odd));
    if (odd < text.size()) {
        con.SetTextColour(OffCharacterColour);
        con.WriteText(text.substr(odd, 1));
        con.SetTextColour(colour);
        con.WriteText(text.substr(odd + 1));
    }
}

void ShowDuplicate(Console& con, const ContestState& st, std::string_view call8) {
    SetWindow(con, SidePanelBelowTop);
    con.SetTextColour(LightGray);
    con.WriteText(QsoInfoHeading);
    con.NewLine();
    con.SetTextColour(White);
    if (const QsoLine* earlier = LatestQsoOnBand(st, call8)) {
        con.WriteText(QsoInfoLine(earlier->view()));
        con.NewLine();
    }
    SetWindow(con, AlertText);
    con.SetTextColour(Yellow);
    con.SetBackColour(Red);
    con.WriteText(DupeAlert);
}

void ClearAlertArea(Console& con) {
    con.SetBackColour(LightGray);
    SetWindow(con, AlertArea);
    con.ClearWindow();
}

}  // namespace

std::string QsoInfoLine(std::string_view line) {
    std::string info(Field(line, QsoLineColumn::Band));
    info.append(" ").append(Field(line, QsoLineColumn::Time));
    info.append("  ").append(Field(line, QsoLineColumn::Exchange));
    return info;
}

int FirstFileSlot(const ContestState& st, const CallMatches& matches) {
    // The slots of rows 2 to 4: the duplicate's heading and QSO take the last two.
    constexpr int BelowDuplicate = 3;
    const bool duplicateShown = st.entry.DupeFlag == 1 && st.entry.NewTourShown != 1;
    return duplicateShown ? std::max(matches.count, BelowDuplicate) : matches.count;
}

void ShowCallMatches(Console& con, const ContestState& st, const CallMatches& matches,
                     const std::vector<PanelCall>& fileCalls) {
    OpenPane(con, SidePanel, Blue, LightGray);
    for (int shown = 0; shown < matches.count; ++shown) {
        const StationEntry& entry = st.contest.StationTable[matches.station[static_cast<std::size_t>(shown)]];
        OpenSlot(con, shown, ListSlotWidth);
        con.SetTextColour(WorkedOn(entry, st.contest.CurrentBand) ? LightRed : LightGray);
        con.WriteText(entry.Sub(1, 8));
    }
    const int first = FirstFileSlot(st, matches);
    for (std::size_t k = 0; k < fileCalls.size(); ++k) ShowFileCall(con, fileCalls[k], first + static_cast<int>(k));

    // The tour banner owns the alert area until the next QSO is logged.
    if (st.entry.NewTourShown != 1) {
        if (st.entry.DupeFlag == 1) {
            ShowDuplicate(con, st, StationKey(st.entry.CallField));
        } else {
            ClearAlertArea(con);
        }
    }
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
}

void ShowCompletedCall(Console& con, std::string_view call, std::size_t shownWidth) {
    // A nine-character text reaches the field's last column, where a write would scroll
    // the one-row field blank: the field is written through a window one column wider,
    // as its own typing writes it.
    con.SetWindow(CallFieldX1, StatusRow, CallFieldX2 + 1, StatusRow);
    con.WriteText((std::string(call) + std::string(9, ' ')).substr(0, shownWidth));
}

}  // namespace talven
