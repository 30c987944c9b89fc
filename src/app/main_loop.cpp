// Start-up and the main loop.
#include "app/main_loop.h"

#include "app/dispatch.h"
#include "core/clock.h"
#include "core/logging.h"
#include "screen/entry_fields.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"
#include "screen/tour_banner.h"
#include "setup/dialogue.h"
#include "sys/program_exit.h"

namespace talven {

void RunProgram(Logger& lg) {
    try {
        lg.con.SetWindow(1, 1, 80, 25);
        lg.con.BreakCheckOff();
        InitKeyTable(lg);
        StartUpDialogue(lg);
        lg.st.MinuteCounts.fill(0);
        lg.st.MinuteSlot = 1;
        for (;;) EntryCycle(lg);
    } catch (const ProgramExit& end) {
        // A failure report leaves the plain screen behind, wherever it was raised.
        if (end.resetScreen) ResetScreen(lg.con);
        throw;
    }
}

void EntryCycle(Logger& lg) {
    ContestState& st = lg.st;
    PrepareEntry(lg);
    while (st.LoopState <= KeepReading) DispatchKey(lg);
    if (st.LoopState != QsoToLog) return;

    AppendQso(lg);
    st.RelayDigits = st.NumberField.Sub(3, 2);
    if (st.NewTourShown == 1) {
        // The banner of a new tour stands until its first QSO is logged.
        st.NewTourShown = 0;
        ClearTourBanner(lg.con);
    }
}

void PrepareEntry(Logger& lg) {
    ContestState& st = lg.st;
    st.DupeFlag = 0;
    if (st.LoopState == QsoToLog) {
        ShowLastQsos(lg.con, lg.st);
        ShowCounters(lg.con, lg.st);
        NextSentNumber(lg);
    }
    if (st.LoopState == EntryAbandoned || st.LoopState == QsoToLog) {
        // What went out belonged to the QSO just ended.
        lg.station.operating().sent = {};
        if (st.HelpShown != 1) BlankSidePanel(lg.con);
        st.CallField = "";
        st.NumberField = "";
        st.ActiveField = 1;
        st.FieldCursor = 1;
        // While the tour banner stands, the alert area beside the number field keeps it.
        OpenPane(lg.con, NumberFieldX1, StatusRow, st.NewTourShown == 1 ? 45 : 55, StatusRow, LightGray, Blue);
        lg.con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
        lg.con.ClearWindow();
        lg.con.MoveCursor(1, 1);
    }
    st.LoopState = KeepReading;
}

}  // namespace talven
