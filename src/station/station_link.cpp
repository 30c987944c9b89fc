// Driving the station's connections from the main loop.
#include "station/station_link.h"

#include <utility>

#include "station/band_plan.h"
#include "station/keyer_client.h"
#include "station/rig_client.h"
#include "station/rig_keyer.h"
#include "station/winkeyer_client.h"

namespace talven {

StationLink::StationLink(const StationSettings& settings)
    : StationLink(settings, settings.rig ? TcpOpener(*settings.rig) : SocketOpener{},
                  settings.keyer ? UdpOpener(*settings.keyer) : SocketOpener{}) {}

StationLink::StationLink(const StationSettings& settings, SocketOpener openRig, SocketOpener openKeyer)
    : settings_(settings), broadcaster_(settings.broadcast) {
    TakeOperatingSettings();
    RigClient* rig = nullptr;
    if (settings.rig) {
        auto client = std::make_unique<RigClient>(std::move(openRig));
        rig = client.get();
        radio_ = std::move(client);
        polled_.push_back(rig);
    }
    // One keyer at most is made: the radio's own goes before a WinKeyer, and a WinKeyer before
    // cwdaemon. RigKeyer holds a reference to the RigClient, so radio_ has to outlive it; keyer_
    // is declared after radio_ and is therefore destroyed first.
    if (settings.keyerOnRig && rig != nullptr) {
        auto keyer = std::make_unique<RigKeyer>(*rig, settings.wpm);
        polled_.push_back(keyer.get());
        keyer_ = std::move(keyer);
    } else if (settings.winkeyer) {
        auto client = std::make_unique<WinkeyerClient>(*settings.winkeyer, settings.wpm, settings.followKnob,
                                                       settings.winkeyerSetUp);
        polled_.push_back(client.get());
        keyer_ = std::move(client);
    } else if (settings.keyer) {
        auto client = std::make_unique<KeyerClient>(std::move(openKeyer), settings.wpm);
        polled_.push_back(client.get());
        keyer_ = std::move(client);
    }
}

// settings_ is declared before broadcaster_ and so is filled first; the broadcaster reads it there
// because the parameter has been moved from.
StationLink::StationLink(std::unique_ptr<Radio> radio, std::unique_ptr<MorseKeyer> keyer, StationSettings settings)
    : radio_(std::move(radio)), keyer_(std::move(keyer)), settings_(std::move(settings)),
      broadcaster_(settings_.broadcast) {
    if (radio_) polled_.push_back(radio_.get());
    // A keyer need not be a Polled. The cast of a null pointer gives null, so an absent keyer adds
    // nothing.
    if (auto* client = dynamic_cast<Polled*>(keyer_.get())) polled_.push_back(client);
    TakeOperatingSettings();
}

void StationLink::TakeOperatingSettings() {
    operating_.enterSends = settings_.enterSends;
    operating_.dupes = settings_.dupes;
    operating_.autoCq = AutoCq(settings_.cqPauseMs);
}

void StationLink::PlanWait(WaitPlan& plan) const {
    for (const Polled* p : polled_) {
        plan.Watch(p->Fd(), p->Wants());
        plan.WakeBy(p->NextDeadline());
    }
    // Once a disconnected radio has been reported nothing is repeated, and the old report time
    // would keep waking the loop for no work.
    if (broadcaster_.On() && reported_.connected) plan.WakeBy(nextRadioReport_);
}

void StationLink::Serve(const WaitPlan& plan, Moment now) {
    for (Polled* p : polled_) {
        if (const WatchedFd found = plan.Found(p->Fd()); found.ready) p->OnReady(found, now);
        // The deadline is asked for after OnReady, since bytes just read may have moved it: an
        // echo from the WinKeyer can put off the overdue end of sending.
        if (p->NextDeadline() <= now) p->OnTimer(now);
    }
}

void StationLink::SecondBegan(Moment now) {
    if (radio_ != nullptr) radio_->SecondBegan(now);
}

std::optional<long long> StationLink::TakeNewFrequency() {
    if (!RadioConnected() || !radio_->FrequencyHz()) {
        // Forgetting it makes the same frequency count as new when the radio returns: 14025000 is
        // handed out once, then not again until it changes or the connection drops.
        followedHz_.reset();
        return std::nullopt;
    }
    const long long hz = *radio_->FrequencyHz();
    if (followedHz_ == hz) return std::nullopt;
    followedHz_ = hz;
    if (const int band = BandOfFrequencyHz(hz); band != 0) lastOnBandHz_[static_cast<std::size_t>(band)] = hz;
    return hz;
}

void StationLink::ReportRadio(std::string_view ownCall, Moment now) {
    if (!broadcaster_.On() || radio_ == nullptr) return;
    RadioReport current;
    current.ownCall = ownCall;
    // A radio whose frequency is not known yet has nothing to tell.
    current.connected = radio_->Connected() && radio_->FrequencyHz().has_value();
    if (current.connected) {
        current.hz = *radio_->FrequencyHz();
        current.mode = radio_->Mode();
    }
    // The own call is not compared, so a new one alone sends nothing and goes out with the next
    // report.
    const bool changed =
        current.connected != reported_.connected || current.hz != reported_.hz || current.mode != reported_.mode;
    if (!changed && !(current.connected && now >= nextRadioReport_)) return;
    broadcaster_.Send(RadioDocument(current));
    reported_ = current;
    // Counted from the last report of either sort: after one at 0 s and a change at 4 s, the next
    // repeat is due at 14 s.
    nextRadioReport_ = now + kRadioReportInterval;
}

long long StationLink::FrequencyForBand(int band) const {
    // Keeps the index inside the array, whose slot 0 belongs to no band.
    if (band < 1 || band > BandCount) return 0;
    const long long last = lastOnBandHz_[static_cast<std::size_t>(band)];
    return last != 0 ? last : CwEndOfBandHz(band);
}

}  // namespace talven
