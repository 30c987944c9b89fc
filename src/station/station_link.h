// The radio and the keyer of the station as the main loop drives them: their descriptors
// for the idle wait, their service after it, the frequencies the radio last had on each
// band, and the messages of the function keys.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "model/bands.h"
#include "station/broadcast.h"
#include "station/morse_keyer.h"
#include "station/operating.h"
#include "station/radio.h"
#include "station/station_settings.h"
#include "sys/net_socket.h"
#include "sys/wait_plan.h"

namespace talven {

class StationLink {
public:
    // Neither a radio nor a keyer.
    StationLink() = default;
    // rigctld and cwdaemon as the settings name them.
    explicit StationLink(const StationSettings& settings);
    // The same, each connection opened by its opener instead of at its address: a test's
    // peers. An opener may be empty for a connection the settings do not ask for.
    StationLink(const StationSettings& settings, SocketOpener openRig, SocketOpener openKeyer);
    // Any radio and keyer, either of them absent.
    StationLink(std::unique_ptr<Radio> radio, std::unique_ptr<MorseKeyer> keyer, StationSettings settings);

    bool Configured() const { return radio_ != nullptr || keyer_ != nullptr; }
    Radio* radio() const { return radio_.get(); }
    MorseKeyer* keyer() const { return keyer_.get(); }
    bool RadioConnected() const { return radio_ != nullptr && radio_->Connected(); }
    const StationSettings& Settings() const { return settings_; }
    Operating& operating() { return operating_; }
    const Operating& operating() const { return operating_; }

    // Hands the idle wait every connection's descriptor with what it waits for, and the
    // earliest of their deadlines.
    void PlanWait(WaitPlan& plan) const;
    // After the wait: each connection takes what was found on its socket and runs its
    // timers that are due. Never waits.
    void Serve(const WaitPlan& plan, Moment now);
    // The clock's second began on this wake-up; the radio's poll goes with it.
    void SecondBegan(Moment now);

    // A frequency the radio reports for the first time since it last changed, or since
    // the connection came; it becomes the band's last frequency.
    std::optional<long long> TakeNewFrequency();
    // Where a move to the band puts the radio: its last frequency there, else the CW end.
    long long FrequencyForBand(int band) const;

    // The station's other programs, when any are to be told.
    Broadcaster& broadcaster() { return broadcaster_; }
    // Tells them of the radio when its frequency, its mode or its connection has changed
    // since they were last told, and while it is connected at least every kRadioReportInterval.
    void ReportRadio(std::string_view ownCall, Moment now);
    static constexpr Span kRadioReportInterval{10'000};

private:
    void TakeOperatingSettings();

    std::unique_ptr<Radio> radio_;
    std::unique_ptr<MorseKeyer> keyer_;
    std::vector<Polled*> polled_;
    StationSettings settings_;
    Operating operating_;
    std::optional<long long> followedHz_;
    std::array<long long, BandCount + 1> lastOnBandHz_{};  // by band 1..6; 0: never there
    Broadcaster broadcaster_;
    RadioReport reported_;  // what the other programs were last told of the radio
    Moment nextRadioReport_{};
};

}  // namespace talven
