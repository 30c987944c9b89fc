// Delete last QSO and edit the number to send.
#include "edit/quick_fixes.h"

#include <string>

#include "console/keys.h"
#include "core/contact_reports.h"
#include "core/logging.h"
#include "core/screens.h"
#include "edit/quit.h"
#include "logfile/rewrite.h"
#include "model/qso_register.h"
#include "screen/areas.h"
#include "screen/entry_fields.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"

namespace talven {
namespace {

// The QSO logged last is the last one without a place in the store when there is one:
// the store holds the log's first QSOs.
void RemoveLastQso(ContestState& st) {
    if (!st.UnstoredLogLines.empty()) {
        st.UnstoredLogLines.pop_back();
        if (st.UnstoredTags.size() > st.UnstoredLogLines.size()) st.UnstoredTags.pop_back();
        return;
    }
    st.QsoLineStore[st.QsoCount].reset();
    --st.QsoCount;
}

}  // namespace

void ClearStatusBanner(Logger& lg) {
    SetWindow(lg.con, TourBannerArea);
    lg.con.SetBackColour(LightGray);
    lg.con.ClearWindow();
    // The banner is gone, so the alerts may use its place again.
    lg.st.NewTourShown = 0;
}

void DeleteLastQso(Logger& lg) {
    ContestState& st = lg.st;
    if (st.QsoCount == 0) return;
    const Text<9> savedCall = st.CallField;
    const Text<4> savedNumber = st.NumberField;
    OpenPane(lg.con, LogBox, Blue, LightGray);
    const bool unstored = !st.UnstoredLogLines.empty();
    const std::string deletedLine =
        unstored ? st.UnstoredLogLines.back() : LogLineOfStored(st, *st.QsoLineStore[st.QsoCount]);
    const QsoTag deletedTag =
        unstored ? UnstoredTag(st, st.UnstoredLogLines.size() - 1) : st.QsoLineStore[st.QsoCount]->tag;
    RemoveLastQso(st);
    const HourMinute last = RewriteLog(lg);
    ReportContact(lg, ContactKind::Deleted, deletedLine, deletedTag);
    st.CallField = savedCall;
    st.NumberField = savedNumber;
    if (last.found) {
        st.LastHour = static_cast<std::int16_t>(last.hour);
        st.LastMinute = static_cast<std::uint16_t>(last.minute);
    }
    ClearStatusBanner(lg);
    // A deleted QSO that was the only one of the last tour takes that tour's row away.
    ShowTourCounters(lg.con, lg.st);
    ShowCounters(lg.con, lg.st);
    ShowLastQsos(lg.con, lg.st);
    lg.con.SetBackColour(LightGray);
    lg.con.SetTextColour(Blue);
    NextSentNumber(lg);
    lg.con.SetBackColour(LightGray);
    lg.con.SetTextColour(Blue);
}

void EditSentNumber(Logger& lg) {
    ContestState& st = lg.st;
    std::string number = st.SentNumber.str();
    const int after = static_cast<int>(number.size()) + 1;
    int p = 1;
    lg.con.SetTextColour(Red);
    for (bool editing = true; editing;) {
        lg.con.SetWindow(32, StatusRow, 36, StatusRow);
        lg.con.SetBackColour(LightGray);
        lg.con.ClearWindow();
        lg.con.WriteText(number);
        lg.con.MoveCursor(p, 1);
        std::uint8_t scan = 0;
        const std::uint8_t key = ReadKey(lg.con, scan);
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
                    ConfirmQuit(lg);
                    lg.con.SetTextColour(Red);
                    break;
                default: break;
            }
        }
    }
    lg.con.SetTextColour(Blue);
    lg.con.SetWindow(32, StatusRow, 36, StatusRow);
    lg.con.WriteText(number);
    st.RelayDigits = number.substr(0, 2);
    st.SentNumber = number;
    ReturnToActiveField(lg.con, lg.st);
}

}  // namespace talven
