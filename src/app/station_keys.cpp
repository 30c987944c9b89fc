// The station's part in the main screen's wait and keys.
#include "app/station_keys.h"

#include <array>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/operating_keys.h"
#include "app/practice.h"
#include "app/practice_sound.h"
#include "core/call_check.h"
#include "edit/quit.h"
#include "model/text.h"
#include "screen/entry_fields.h"
#include "screen/practice_view.h"
#include "screen/station_line.h"
#include "station/band_plan.h"
#include "station/messages.h"

namespace talven {
namespace {

// The typed digits are whole kHz, so 7025 passes and becomes 7025000 Hz, while three digits or
// seven are left to the caller as no frequency.
constexpr std::size_t MinFrequencyDigits = 4;
constexpr std::size_t MaxFrequencyDigits = 6;

}  // namespace

// All that can end the wait is gathered in one plan first. The wait marks in that plan what it
// found, and the same plan then goes to the station's Serve, so it must live through the whole
// function.
void WaitForKeyOrStation(Logger& lg) {
    WaitPlan plan;
    lg.station.PlanWait(plan);
    PlanOperating(lg, plan);
    if (lg.practice) plan.WakeBy(lg.practice->NextCloseCheck(lg.con.MonotonicNow()));
    PlanSound(lg, plan);
    lg.con.IdleWait(plan);
    // Read only after the wait, which can last up to a second: the moment from before it would be
    // stale for what is served below.
    const Moment now = lg.con.MonotonicNow();
    // A second the clock's tick will show after this wait: the radio's poll goes with it.
    if (lg.con.ReadTime().second != lg.st.contest.LastSecond) lg.station.SecondBegan(now);
    lg.station.Serve(plan, now);
    ServeOperating(lg);
    lg.station.ReportRadio(lg.st.contest.OwnCall.view(), now);
    ServeSound(lg);
}

// The result tells of a band change only; a station line drawn anew on the same band still gives
// false.
bool FollowStation(Logger& lg) {
    if (!lg.station.Configured()) return false;
    bool followed = false;
    if (const auto hz = lg.station.TakeNewFrequency()) {
        const int band = BandOfFrequencyHz(*hz);
        // Band 0 stands for a frequency on no band and leaves the logging band alone, as does
        // tuning within the current one.
        if (band != 0 && band != lg.st.contest.CurrentBand) {
            lg.st.contest.CurrentBand = static_cast<std::int8_t>(band);
            ChangeBand(lg, KeepBand);
            // With two or more characters typed, the call is checked again for the new band.
            if (lg.st.entry.CallField.size() > 1) CheckPartialCall(lg.con, lg.st);
            followed = true;
        }
    }
    const Moment now = lg.con.MonotonicNow();
    bool drawn = ShowStationLine(lg.con, lg.station, now, PracticeLead(lg));
    if (lg.practice) {
        // The time set for the practice is up and its last QSO made: it closes as a quit does.
        if (lg.practice->Finished(now)) CloseDown(lg.con, lg.st, lg.dir, lg.details, lg.practice.get());
        // ShowHeardLine stands left of the ||, so it runs even when the station line was already
        // drawn; the other way round it would be skipped.
        if (lg.practice->Settings().text) drawn = ShowHeardLine(lg.con, lg.practice->Heard().Cells()) || drawn;
    }
    if (drawn || followed) ReturnToActiveField(lg.con, lg.st);
    return followed;
}

QsoTag RadioTagOfNewQso(const Logger& lg) {
    QsoTag tag;
    if (!lg.station.RadioConnected()) return tag;
    const Radio& radio = *lg.station.radio();
    const std::optional<long long> hz = radio.FrequencyHz();
    // After a band key the radio may still report its old band. Its frequency is then left out of
    // the tag, while its mode is taken all the same.
    if (hz && BandOfFrequencyHz(*hz) == lg.st.contest.CurrentBand) tag.hz = *hz;
    tag.radioMode = radio.Mode();
    return tag;
}

void MoveRadioToBand(Logger& lg) {
    if (!lg.station.RadioConnected()) return;
    lg.station.radio()->SetFrequency(lg.station.FrequencyForBand(lg.st.contest.CurrentBand));
}

// None leaves the text to the caller's usual handling of Enter; the other two results mean that it
// was taken as a frequency.
TypedFrequency TuneToTypedFrequency(Logger& lg) {
    const std::string_view typed = lg.st.entry.CallField;
    if (lg.st.entry.ActiveField != 1 || !lg.station.Configured()) return TypedFrequency::None;
    if (typed.size() < MinFrequencyDigits || typed.size() > MaxFrequencyDigits || !AllDigits(typed))
        return TypedFrequency::None;
    if (!lg.station.RadioConnected()) {
        // Digits alone are no call to log; the operator learns why nothing moved.
        lg.station.operating().notice = "No radio to tune to " + std::string(typed) + " kHz";
        ShowStationLine(lg.con, lg.station, lg.con.MonotonicNow());
        ReturnToActiveField(lg.con, lg.st);
        return TypedFrequency::NoRadio;
    }
    // At most six digits keep the product below 1000000000. The logging band is not set here:
    // FollowStation changes it when the radio's new frequency comes in.
    lg.station.radio()->SetFrequency(std::stoll(std::string(typed)) * 1000);
    return TypedFrequency::Tuned;
}

bool SendMessages(Logger& lg, std::span<const int> functionKeys) {
    MorseKeyer* keyer = lg.station.keyer();
    if (keyer == nullptr || functionKeys.empty()) return false;
    const StationSettings& settings = lg.station.Settings();
    const MessageFields fields{lg.st.contest.OwnCall, lg.st.entry.CallField, lg.st.contest.SentNumber};
    std::vector<std::string> parts;
    std::size_t joined = 0;
    for (const int key : functionKeys) {
        // Keys count from 1, so F1 reads messages[0]; a key must lie between 1 and the number of
        // messages.
        const std::string& message = settings.messages[static_cast<std::size_t>(key - 1)];
        parts.push_back(ExpandMessage(message, fields, settings.cuts));
        // One blank is counted after each part, and the last has none. Texts of 5 and 3 characters
        // give 6 + 4 = 10, less 1 is 9, the length once joined. At least one key is given, so the
        // subtraction cannot wrap below zero.
        joined += parts.back().size() + 1;
        NoteSent(lg, key, message);
    }
    // As one text unless that is more than the keyer takes at once.
    if (joined - 1 <= kLongestSentText) {
        std::string text = parts.front();
        for (std::size_t i = 1; i < parts.size(); ++i) text.append(" ").append(parts[i]);
        parts = {text};
    }
    bool sent = true;
    // Send stands left of the &&, so the later parts still go to the keyer after one was refused;
    // one refusal makes the result false.
    for (const std::string& part : parts) sent = keyer->Send(part, lg.con.MonotonicNow()) && sent;
    return sent;
}

void SendMessage(Logger& lg, int functionKey) {
    const std::array<int, 1> key{functionKey};
    SendMessages(lg, key);
}

bool StopSending(Logger& lg) {
    MorseKeyer* keyer = lg.station.keyer();
    // False when nothing is going out, which leaves Esc free for another use.
    if (keyer == nullptr || !keyer->Sending()) return false;
    keyer->Abort(lg.con.MonotonicNow());
    return true;
}

void ChangeKeyerSpeed(Logger& lg, int steps) {
    if (MorseKeyer* keyer = lg.station.keyer()) keyer->ChangeSpeed(steps, lg.con.MonotonicNow());
}

}  // namespace talven
