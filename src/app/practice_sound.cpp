// Feeding the practice's sound out.
#include "app/practice_sound.h"

#include <algorithm>
#include <span>

#include "model/control_characters.h"

namespace talven {
namespace {

CwMixer* Mixer(Logger& lg) { return lg.sound && lg.practice && lg.practice->Begun() ? lg.practice->Sound() : nullptr; }

// How long samples last, rounded up to the clock's next step.
Span Lasting(const CwMixer& mixer, long long samples) {
    const long long rate = mixer.SampleRate();
    return Span((samples * 1000 + rate - 1) / rate);
}

void LetSoundGo(Logger& lg) {
    lg.soundProblem = VisibleText(lg.sound->Failure());
    lg.station.operating().notice = "Sound: " + lg.soundProblem + "; practice goes on as text";
    lg.sound.reset();
}

// Hands the device what it has not yet taken of the block; false when it failed.
bool WritePending(Logger& lg) {
    SoundFeed& feed = lg.feed;
    if (feed.from == feed.to) return true;
    const auto pending = std::span(feed.block).subspan(feed.from, feed.to - feed.from);
    const long long taken = lg.sound->Write(pending);
    if (taken < 0) return false;
    feed.from += static_cast<std::size_t>(taken);
    return true;
}

// A device that took part of the block has room for the rest once it has played as much.
bool HeldBack(Logger& lg, Moment now) {
    SoundFeed& feed = lg.feed;
    if (feed.from == feed.to) return false;
    feed.due = now + std::max(Span(1), Lasting(*lg.practice->Sound(), static_cast<long long>(feed.to - feed.from)));
    return true;
}

}  // namespace

void PlanSound(Logger& lg, WaitPlan& plan) {
    if (Mixer(lg) != nullptr) plan.WakeBy(lg.feed.due);
}

void ServeSound(Logger& lg) {
    CwMixer* mixer = Mixer(lg);
    if (mixer == nullptr) return;
    const Moment now = lg.con.MonotonicNow();
    // A wake-up for something else finds no period due; a key waiting is answered first.
    if (now < lg.feed.due || lg.con.KeyWaiting()) return;
    SoundFeed& feed = lg.feed;
    SoundOut& out = *lg.sound;
    const long long period = mixer->SamplesIn(kSoundPeriod);
    if (feed.block.empty()) feed.block.resize(static_cast<std::size_t>(period));
    if (!WritePending(lg)) return LetSoundGo(lg);
    if (HeldBack(lg, now)) return;

    // How far the sound may go now, and how much short of a period each bound leaves.
    const long long clock = mixer->SampleAt(now);
    long long lacking = 0;
    long long wanted = period;
    if (out.RealTime()) {
        const long long room = out.Room();
        if (room < 0) return LetSoundGo(lg);
        // Never further ahead of the clock than the buffer, whatever a device says it
        // holds; never more than the device holds room for.
        const long long buffer = mixer->SamplesIn(kSoundBuffer);
        const long long queued = out.Queued();
        const long long takes = std::min(buffer - queued, room);
        // Sound behind the clock is caught up while the device takes it; what a device could
        // not take in time (one slow to start, say) is let go, so that what it plays next is
        // what is on the air now, and a key's sidetone is not heard late.
        if (mixer->RenderedSamples() < clock && takes < period) mixer->SkipTo(clock);
        const long long byClock = clock + buffer - mixer->RenderedSamples();
        wanted = std::min({period, byClock, takes});
        lacking = std::max(period - byClock, period - takes);
    } else {
        wanted = std::min(period, clock - mixer->RenderedSamples());
    }
    // Nothing is held back here: what the device left of the last block went first.
    if (wanted > 0) {
        feed.from = 0;
        feed.to = static_cast<std::size_t>(wanted);
        mixer->Render(std::span(feed.block).first(feed.to));
        if (!WritePending(lg)) return LetSoundGo(lg);
        if (HeldBack(lg, now)) return;
        lacking += wanted;
    }
    if (!out.RealTime()) lacking = mixer->RenderedSamples() + period - clock;
    // Due again once a whole period may go; at once when one already may, keys first.
    feed.due = lacking <= 0 ? now : now + std::max(Span(1), Lasting(*mixer, lacking));
}

}  // namespace talven
