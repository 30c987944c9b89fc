// Start-up and the main loop.
#include "app/main_loop.h"

#include "app/dispatch.h"
#include "app/practice.h"
#include "app/station_keys.h"
#include "core/clock.h"
#include "core/contact_reports.h"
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
        // A radio gives each QSO a frequency to keep beside the log.
        if (lg.station.radio() != nullptr) lg.st.contest.KeepsFrequencies = true;
        StartUpDialogue(lg.con, lg.st, lg.dir, lg.mem);
        BeginPractice(lg);
        lg.st.contest.MinuteCounts.fill(0);
        lg.st.contest.MinuteSlot = 1;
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
    while (st.entry.LoopState <= KeepReading) DispatchKey(lg);
    if (st.entry.LoopState != QsoToLog) return;

    QsoTag tag = RadioTagOfNewQso(lg);
    const Qso qso = AppendQso(lg.con, lg.st, lg.dir, tag);
    st.contest.RelayDigits = RelayDigitsOf(qso);
    NotePracticeQso(lg, qso);
    ReportContact(lg.station.broadcaster(), lg.st, ContactKind::Logged, qso, tag);
    if (st.entry.NewTourShown == 1) {
        // The banner of a new tour stands until its first QSO is logged.
        st.entry.NewTourShown = 0;
        ClearTourBanner(lg.con);
    }
}

void PrepareEntry(Logger& lg) {
    ContestState& st = lg.st;
    st.entry.DupeFlag = 0;
    if (st.entry.LoopState == QsoToLog) {
        ShowLastQsos(lg.con, lg.st);
        ShowCounters(lg.con, lg.st);
        NextSentNumber(lg.con, lg.st);
    }
    if (st.entry.LoopState == EntryAbandoned || st.entry.LoopState == QsoToLog) {
        // What went out belonged to the QSO just ended.
        lg.station.operating().sent = {};
        if (st.entry.HelpShown != 1) BlankSidePanel(lg.con);
        st.entry.CallField = "";
        st.entry.NumberField = "";
        st.entry.ActiveField = 1;
        st.entry.FieldCursor = 1;
        // While the tour banner stands, the alert area beside the number field keeps it.
        OpenPane(lg.con, NumberFieldX1, StatusRow, st.entry.NewTourShown == 1 ? 45 : 55, StatusRow, LightGray, Blue);
        lg.con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow);
        lg.con.ClearWindow();
        lg.con.MoveCursor(1, 1);
    }
    st.entry.LoopState = KeepReading;
}

}  // namespace talven
