// Driving the station's connections from the main loop.
#include "station/station_link.h"

#include <algorithm>
#include <poll.h>
#include <utility>

#include "station/band_plan.h"
#include "station/keyer_client.h"
#include "station/rig_client.h"
#include "station/rig_keyer.h"

namespace talven {
namespace {

// A connection being made, or a request the socket would not take yet, shows only as a
// socket ready for writing, which the idle wait does not watch: it is looked at this often.
constexpr int kWriteCheckMs = 20;

}  // namespace

StationLink::StationLink(const StationSettings& settings) : settings_(settings), broadcaster_(settings.broadcast) {
    RigClient* rig = nullptr;
    if (settings.rig) {
        auto client = std::make_unique<RigClient>(*settings.rig);
        rig = client.get();
        radio_ = std::move(client);
        polled_.push_back(rig);
    }
    if (settings.keyerOnRig && rig != nullptr) {
        keyer_ = std::make_unique<RigKeyer>(*rig, settings.wpm);
    } else if (settings.keyer) {
        auto client = std::make_unique<KeyerClient>(*settings.keyer, settings.wpm);
        polled_.push_back(client.get());
        keyer_ = std::move(client);
    }
}

StationLink::StationLink(std::unique_ptr<Radio> radio, std::unique_ptr<MorseKeyer> keyer, StationSettings settings)
    : radio_(std::move(radio)), keyer_(std::move(keyer)), settings_(std::move(settings)),
      broadcaster_(settings_.broadcast) {
    if (radio_) polled_.push_back(radio_.get());
    if (auto* client = dynamic_cast<Polled*>(keyer_.get())) polled_.push_back(client);
}

std::size_t StationLink::Watch(std::span<WatchedFd> into) const {
    std::size_t count = 0;
    for (const Polled* p : polled_) {
        if (count == into.size()) break;
        if (p->Fd() < 0 || (p->WantedEvents() & POLLIN) == 0) continue;
        into[count++] = WatchedFd{p->Fd(), false};
    }
    return count;
}

int StationLink::WakeWithinMs(long long nowMs) const {
    long long within = -1;
    for (const Polled* p : polled_) {
        long long due = std::max(0LL, p->NextDeadlineMs() - nowMs);
        if (p->Fd() >= 0 && (p->WantedEvents() & POLLOUT) != 0) due = std::min<long long>(due, kWriteCheckMs);
        if (within < 0 || due < within) within = due;
    }
    if (broadcaster_.On() && reported_.connected) {
        const long long due = std::max(0LL, nextRadioReportMs_ - nowMs);
        if (within < 0 || due < within) within = due;
    }
    // Beyond a second the idle wait ends on its own anyway.
    return within < 0 ? -1 : static_cast<int>(std::min(within, 1000LL));
}

void StationLink::Serve(long long nowMs) {
    for (Polled* p : polled_) {
        if (p->Fd() >= 0 && p->WantedEvents() != 0) {
            pollfd fd{p->Fd(), p->WantedEvents(), 0};
            if (::poll(&fd, 1, 0) > 0) p->OnReady(fd.revents, nowMs);
        }
        if (p->NextDeadlineMs() <= nowMs) p->OnTimer(nowMs);
    }
}

std::optional<long long> StationLink::TakeNewFrequency() {
    if (!RadioConnected() || !radio_->FrequencyHz()) {
        followedHz_.reset();
        return std::nullopt;
    }
    const long long hz = *radio_->FrequencyHz();
    if (followedHz_ == hz) return std::nullopt;
    followedHz_ = hz;
    if (const int band = BandOfFrequencyHz(hz); band != 0) lastOnBandHz_[static_cast<std::size_t>(band)] = hz;
    return hz;
}

void StationLink::ReportRadio(std::string_view ownCall, long long nowMs) {
    if (!broadcaster_.On() || radio_ == nullptr) return;
    RadioReport now;
    now.ownCall = ownCall;
    // A radio whose frequency is not known yet has nothing to tell.
    now.connected = radio_->Connected() && radio_->FrequencyHz().has_value();
    if (now.connected) {
        now.hz = *radio_->FrequencyHz();
        now.mode = radio_->Mode();
    }
    const bool changed = now.connected != reported_.connected || now.hz != reported_.hz || now.mode != reported_.mode;
    if (!changed && !(now.connected && nowMs >= nextRadioReportMs_)) return;
    broadcaster_.Send(RadioDocument(now));
    reported_ = now;
    nextRadioReportMs_ = nowMs + RadioReportMs;
}

long long StationLink::FrequencyForBand(int band) const {
    if (band < 1 || band > kBands) return 0;
    const long long last = lastOnBandHz_[static_cast<std::size_t>(band)];
    return last != 0 ? last : CwEndOfBandHz(band);
}

}  // namespace talven
