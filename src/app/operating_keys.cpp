// Enter that sends, CQ repeated, typed CW and the keyer's reports, on the main screen.
#include "app/operating_keys.h"

#include <array>
#include <span>
#include <string>

#include "app/station_keys.h"
#include "console/keys.h"
#include "model/call_check.h"
#include "model/record_station.h"
#include "station/enter_message.h"

namespace talven {
namespace {

constexpr int CqKey = 1;

bool IsBandKey(std::uint8_t scan) { return scan == AltB || scan == AltV || scan == AltF1 || scan == AltF2; }
bool IsFunctionKey(std::uint8_t scan) { return (scan >= F1 && scan <= F10) || scan == F11 || scan == F12; }

// A typed character (which goes on into the field), Esc, Enter, a band key or any
// function key.
bool StopsAutoCq(std::uint8_t key, std::uint8_t scan) {
    if (key == ExtendedKey) return IsBandKey(scan) || IsFunctionKey(scan);
    return key == EscCode || key == EnterCode || (key >= ' ' && key < 0x7F);
}

// While the keyer is free, the next typed character goes to it.
void HandTypedCw(Logger& lg) {
    MorseKeyer* keyer = lg.station.keyer();
    TypedCw& typed = lg.station.operating().typed;
    if (keyer->TypesAhead()) {
        // The keyer paces them from its own buffer.
        while (const auto sign = typed.Hand()) keyer->SendTyped(*sign, lg.con.MonotonicNow());
        return;
    }
    if (keyer->Sending() || !typed.Waiting()) return;
    if (const auto sign = typed.Hand()) keyer->Send(std::string(1, *sign), lg.con.MonotonicNow());
}

void TypedCwKey(Logger& lg, std::uint8_t key, std::uint8_t scan) {
    MorseKeyer* keyer = lg.station.keyer();
    TypedCw& typed = lg.station.operating().typed;
    if (key == EnterCode || (key == ExtendedKey && scan == AltK)) {
        typed.End();
    } else if (key == EscCode) {
        typed.Abort();
        keyer->Abort(lg.con.MonotonicNow());
    } else if (key == BackspaceCode) {
        if (!typed.TakeBack() && keyer->TakeBack()) typed.TakenBackByKeyer();
    } else if (key == ExtendedKey) {
        // The speed still changes; the fields and the other commands wait.
        if (scan == PgUp) ChangeKeyerSpeed(lg, 1);
        if (scan == PgDn) ChangeKeyerSpeed(lg, -1);
    } else if (const auto sign = TypedCw::SignFor(key)) {
        typed.Typed(*sign);
    }
    HandTypedCw(lg);
}

// Keys that exist only with a keyer; true when the key was one.
bool KeyOfItsOwn(Logger& lg, std::uint8_t scan) {
    Operating& op = lg.station.operating();
    switch (scan) {
        case F9:
            op.autoCq.Start(lg.con.MonotonicNow());
            ServeOperating(lg);
            return true;
        case AltM:
            if (op.enterSends)
                op.mode = op.mode == OperatingMode::Run ? OperatingMode::SearchAndPounce : OperatingMode::Run;
            return true;
        case AltK:
            op.autoCq.Stop();
            op.typed.Begin();
            return true;
        case AltPgUp: op.autoCq.ChangePause(1); return true;
        case AltPgDn: op.autoCq.ChangePause(-1); return true;
        default: return false;
    }
}

}  // namespace

bool OperatingKey(Logger& lg, std::uint8_t key, std::uint8_t scan) {
    MorseKeyer* keyer = lg.station.keyer();
    if (keyer == nullptr) return false;
    Operating& op = lg.station.operating();
    op.notice.clear();
    if (op.typed.On()) {
        TypedCwKey(lg, key, scan);
        return true;
    }
    if (op.autoCq.Running() && StopsAutoCq(key, scan)) {
        op.autoCq.Stop();
        if (key == EscCode) {
            // Esc alone is taken by the stop: it also stops the CQ going out.
            keyer->Abort(lg.con.MonotonicNow());
            return true;
        }
        // F9 while CQ is repeated stops it as any function key does, and no more.
        if (key == ExtendedKey && scan == F9) return true;
    }
    return key == ExtendedKey && KeyOfItsOwn(lg, scan);
}

bool SendForEnter(Logger& lg) {
    if (lg.station.keyer() == nullptr || !lg.station.operating().enterSends) return true;
    const ContestState& st = lg.st;
    const Operating& op = lg.station.operating();
    std::string call(st.entry.CallField);
    if (!call.empty() && call.size() <= 3) {
        // Enter completes a suffix before it logs: the completed call is the one sent.
        if (const auto completed = CompletionFor(st)) call = *completed;
    }
    EnterSituation situation;
    situation.callTyped = !call.empty();
    situation.numberTyped = !st.entry.NumberField.empty();
    situation.inNumberField = st.entry.ActiveField == 2;
    situation.callAccepted = IsPlausibleCall(call);
    situation.exchangeSent = op.sent.exchange;
    situation.callChanged = op.sent.CallChanged(call);
    situation.duplicate = !call.empty() && IsDuplicate(st, call, st.contest.CurrentBand);
    situation.toldBefore = op.sent.ToldBefore(call);
    const EnterMessageKeys keys = EnterMessage(op.mode, situation, op.dupes);
    if (keys.count == 0) return true;
    // The macros take the call as Enter leaves it.
    const Text<9> typed = st.entry.CallField;
    lg.st.entry.CallField = call;
    SendMessages(lg, std::span(keys.keys.data(), static_cast<std::size_t>(keys.count)));
    lg.st.entry.CallField = typed;
    return !keys.holds;
}

void ServeOperating(Logger& lg) {
    MorseKeyer* keyer = lg.station.keyer();
    if (keyer == nullptr) return;
    AutoCq& autoCq = lg.station.operating().autoCq;
    while (const auto report = keyer->TakeReport()) {
        if (report->kind == KeyerReport::Kind::Sent) autoCq.SendingEnded(report->at);
        else autoCq.Stop();
    }
    const Moment now = lg.con.MonotonicNow();
    // Once a practice's time is up, the QSO in progress is finished and no new one called.
    if (lg.practice && lg.practice->Over(now)) autoCq.Stop();
    // A CQ due waits for what is being sent; one the keyer will not take ends the run, as
    // does a keyer that loses it.
    if (autoCq.CqDue(now) && !keyer->Sending()) {
        const std::array<int, 1> cq{CqKey};
        if (SendMessages(lg, cq)) autoCq.CqSent();
        else autoCq.Stop();
    }
    HandTypedCw(lg);
}

void PlanOperating(const Logger& lg, WaitPlan& plan) {
    const MorseKeyer* keyer = lg.station.keyer();
    if (keyer == nullptr) return;
    const AutoCq& autoCq = lg.station.operating().autoCq;
    const Moment now = lg.con.MonotonicNow();
    // A CQ due behind other text waits for the keyer's report, which ends the wait itself.
    if (autoCq.CqDue(now) && keyer->Sending()) return;
    plan.WakeBy(autoCq.NextChange(now));
}

void NoteSent(Logger& lg, int functionKey, std::string_view messageText) {
    QsoSent& sent = lg.station.operating().sent;
    sent.Note(messageText, lg.st.entry.CallField);
    // Told by hand or by Enter, the station knows it was worked before.
    if (functionKey == kBeforeKey) sent.toldBefore = lg.st.entry.CallField;
}

}  // namespace talven
