// Feeding the practice's sound out.
#include "app/practice_sound.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace talven {
namespace {

// A device is topped up this often, a few times within its buffer.
constexpr Span Refill{10};

CwMixer* Mixer(Logger& lg) { return lg.sound && lg.practice && lg.practice->Begun() ? lg.practice->Sound() : nullptr; }

// The samples the output wants now: a file up to the clock, a device up to its buffer and
// the room it has.
long long Wanted(Logger& lg, CwMixer& mixer, long long room) {
    SoundOut& out = *lg.sound;
    const Moment now = lg.con.MonotonicNow();
    if (!out.RealTime()) return mixer.SampleAt(now) - mixer.RenderedSamples();
    const Span buffer(kSoundBufferMs);
    // Never further ahead of the clock than the buffer, whatever a device says it holds.
    const long long byClock = mixer.SampleAt(now + buffer) - mixer.RenderedSamples();
    return std::min({mixer.SamplesIn(buffer) - out.Queued(), byClock, room});
}

void LetSoundGo(Logger& lg) {
    lg.soundProblem = lg.sound->Failure();
    lg.station.operating().notice = "Sound: " + lg.soundProblem + "; practice goes on as text";
    lg.sound.reset();
}

}  // namespace

void PlanSound(Logger& lg, WaitPlan& plan) {
    if (Mixer(lg) == nullptr || !lg.sound->RealTime()) return;
    lg.sound->Watch(plan);
    plan.WakeBy(lg.con.MonotonicNow() + Refill);
}

void ServeSound(Logger& lg) {
    CwMixer* mixer = Mixer(lg);
    if (mixer == nullptr) return;
    const long long room = lg.sound->Room();
    if (room < 0) return LetSoundGo(lg);
    const long long wanted = Wanted(lg, *mixer, room);
    if (wanted <= 0) return;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(wanted));
    mixer->Render(samples);
    if (!lg.sound->Write(samples)) LetSoundGo(lg);
}

}  // namespace talven
