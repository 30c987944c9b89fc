// The station's part in the main screen's wait and keys.
#include "app/station_keys.h"

#include "app/dispatch.h"
#include "core/call_check.h"
#include "model/text.h"
#include "screen/entry_fields.h"
#include "screen/station_line.h"
#include "station/band_plan.h"
#include "station/messages.h"

namespace talven {
namespace {

constexpr std::size_t MinFrequencyDigits = 4;
constexpr std::size_t MaxFrequencyDigits = 6;

}  // namespace

void WaitForKeyOrStation(Logger& lg) {
    WaitPlan plan;
    lg.station.PlanWait(plan);
    lg.con.IdleWait(plan);
    const long long now = lg.con.MonotonicMs();
    lg.station.Serve(plan, now);
    lg.station.ReportRadio(lg.st.OwnCall.view(), now);
}

bool FollowStation(Logger& lg) {
    if (!lg.station.Configured()) return false;
    bool followed = false;
    if (const auto hz = lg.station.TakeNewFrequency()) {
        const int band = BandOfFrequencyHz(*hz);
        if (band != 0 && band != lg.st.CurrentBand) {
            lg.st.CurrentBand = static_cast<std::int8_t>(band);
            ChangeBand(lg, KeepBand);
            if (lg.st.CallField.size() > 1) CheckPartialCall(lg);
            followed = true;
        }
    }
    if (ShowStationLine(lg.con, lg.station) || followed) ReturnToActiveField(lg.con, lg.st);
    return followed;
}

void MoveRadioToBand(Logger& lg) {
    if (!lg.station.RadioConnected()) return;
    lg.station.radio()->SetFrequency(lg.station.FrequencyForBand(lg.st.CurrentBand));
}

bool TuneToTypedFrequency(Logger& lg) {
    const std::string_view typed = lg.st.CallField;
    if (lg.st.ActiveField != 1 || !lg.station.RadioConnected()) return false;
    if (typed.size() < MinFrequencyDigits || typed.size() > MaxFrequencyDigits || !AllDigits(typed)) return false;
    lg.station.radio()->SetFrequency(std::stoll(std::string(typed)) * 1000);
    return true;
}

void SendMessage(Logger& lg, int functionKey) {
    MorseKeyer* keyer = lg.station.keyer();
    if (keyer == nullptr) return;
    const StationSettings& settings = lg.station.Settings();
    const MessageFields fields{lg.st.OwnCall, lg.st.CallField, lg.st.SentNumber};
    keyer->Send(ExpandMessage(settings.messages[static_cast<std::size_t>(functionKey - 1)], fields, settings.cuts),
                lg.con.MonotonicMs());
}

bool StopSending(Logger& lg) {
    MorseKeyer* keyer = lg.station.keyer();
    if (keyer == nullptr || !keyer->Sending()) return false;
    keyer->Abort(lg.con.MonotonicMs());
    return true;
}

void ChangeKeyerSpeed(Logger& lg, int steps) {
    if (MorseKeyer* keyer = lg.station.keyer()) keyer->ChangeSpeed(steps, lg.con.MonotonicMs());
}

}  // namespace talven
