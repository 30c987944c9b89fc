// Delete last QSO and edit the number to send.
#include "edit/quick_fixes.h"

#include <string>

#include "console/keys.h"
#include "core/logging.h"
#include "core/screens.h"
#include "edit/quit.h"
#include "logfile/rewrite.h"
#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"

namespace talven {
namespace {

// The QSO logged last is the last one without a place in the store when there is one:
// the store holds the log's first QSOs.
void RemoveLastQso(ContestState& st) {
    if (!st.contest.UnstoredLogLines.empty()) {
        st.contest.UnstoredLogLines.pop_back();
        return;
    }
    st.contest.QsoLineStore[st.contest.QsoCount].reset();
    --st.contest.QsoCount;
}

}  // namespace

void ClearStatusBanner(Console& con, ContestState& st) {
    SetWindow(con, TourBannerArea);
    con.SetBackColour(LightGray);
    con.ClearWindow();
    // The banner is gone, so the alerts may use its place again.
    st.entry.NewTourShown = 0;
}

void DeleteLastQso(Console& con, ContestState& st, const Folder& dir) {
    if (st.contest.QsoCount == 0) return;
    OpenPane(con, LogBox, Blue, LightGray);
    RemoveLastQso(st);
    const HourMinute last = RewriteLog(con, st, dir);
    if (last.found) {
        st.contest.LastHour = static_cast<std::int16_t>(last.hour);
        st.contest.LastMinute = static_cast<std::uint16_t>(last.minute);
    }
    ClearStatusBanner(con, st);
    // A deleted QSO that was the only one of the last tour takes that tour's row away.
    ShowTourCounters(con, st);
    ShowCounters(con, st);
    ShowLastQsos(con, st);
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
    NextSentNumber(con, st);
    con.SetBackColour(LightGray);
    con.SetTextColour(Blue);
}

void EditSentNumber(Console& con, ContestState& st, const Folder& dir, const StationDetails& details,
                    const PracticeSession* practice) {
    std::string number = st.contest.SentNumber.str();
    const int after = static_cast<int>(number.size()) + 1;
    int p = 1;
    con.SetTextColour(Red);
    for (bool editing = true; editing;) {
        con.SetWindow(32, StatusRow, 36, StatusRow);
        con.SetBackColour(LightGray);
        con.ClearWindow();
        con.WriteText(number);
        con.MoveCursor(p, 1);
        std::uint8_t scan = 0;
        const std::uint8_t key = ReadKey(con, scan);
        if (key >= '0' && key <= '9') {
            if (p < after) number[p++ - 1] = static_cast<char>(key);
        } else if (key == BackspaceCode) {
            p = std::max(1, p - 1);
        } else if (key == EnterCode || key == EscCode) {
            editing = false;
        } else if (key == ExtendedKey) {
            switch (scan) {
                case Home: p = 1; break;
                case Left: p = std::max(1, p - 1); break;
                case Right: p = std::min(after, p + 1); break;
                case End: p = after; break;
                case Ins:
                case AltIns: editing = false; break;
                case AltX:
                    ConfirmQuit(con, st, dir, details, practice);
                    con.SetTextColour(Red);
                    break;
                default: break;
            }
        }
    }
    con.SetTextColour(Blue);
    con.SetWindow(32, StatusRow, 36, StatusRow);
    con.WriteText(number);
    st.contest.RelayDigits = number.substr(0, 2);
    st.contest.SentNumber = number;
    ReturnToActiveField(con, st);
}

}  // namespace talven
