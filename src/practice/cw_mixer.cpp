// The band's sound, sample by sample.
#include "practice/cw_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "practice/calls.h"
#include "practice/random.h"
#include "station/morse_timing.h"

namespace talven {
namespace {

constexpr double FullScale = 32767.0;
constexpr double CallerLevel = 0.22;  // a caller at loudness 1
constexpr double SidetoneLevel = 0.3;
constexpr double InterfererLevel = 0.12;
// The band's hiss by difficulty, and the share of callers that fade.
constexpr double NoiseLevel[] = {0.01, 0.02, 0.03, 0.04};
constexpr double FadingShare[] = {0.0, 0.3, 0.5, 0.7};
// Bursts of static from difficulty 2: the chance that a second holds one.
constexpr double StaticChance[] = {0.0, 0.0, 0.1, 0.25};
constexpr double StaticLevel = 0.5;
// An interfering station calls over a transmission at the hardest difficulty.
constexpr double InterferenceChance = 0.2;
constexpr int InterfererMinOffsetHz = 220, InterfererMaxOffsetHz = 300;
// Fading is the sum of a few slow paths; the gain is taken afresh every so many samples.
constexpr double MaxFadeHz = 0.3;
constexpr long long FadeStepSamples = 64;

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// A number in [-1, 1) that depends only on the seed, the stream and the sample, so that
// sound rendered in any slices is the same.
double Hashed(std::uint64_t seed, std::uint64_t stream, long long n) {
    const std::uint64_t h = Mix(seed ^ Mix(stream ^ Mix(static_cast<std::uint64_t>(n))));
    return static_cast<double>(h >> 11) * 0x1.0p-52 - 1.0;
}

std::uint64_t CallHash(std::string_view call) {
    std::uint64_t h = 1469598103934665603ULL;
    for (char c : call) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    return h;
}

}  // namespace

CwMixer::CwMixer(const MixerSettings& settings)
    : settings_(settings), riseSamples_(std::max(1LL, std::llround(kRiseMs * settings.sampleRate / 1000.0))) {
    settings_.difficulty = std::clamp(settings_.difficulty, 0, 3);
}

CwMixer::Keying CwMixer::MakeKeying(std::string_view text, Moment start, int wpm, double hz, double amplitude) const {
    Keying k;
    k.start = start;
    k.phaseStep = 2 * std::numbers::pi * hz / settings_.sampleRate;
    k.amplitude = amplitude;
    // A dot in samples; each edge is placed from the start and rounded to a sample, so that
    // no rounding adds up along the text.
    const double dot = static_cast<double>(kMorseDotMsAtOneWpm) / 1000.0 * settings_.sampleRate / std::max(1, wpm);
    const double at = static_cast<double>(std::max(SampleAt(start), rendered_));
    for (const MorseElement& e : MorseElements(text)) {
        k.elements.push_back({std::llround(at + static_cast<double>(e.onDots) * dot),
                              std::llround(at + static_cast<double>(e.offDots) * dot)});
    }
    k.endSample = k.elements.empty() ? 0 : k.elements.back().off + riseSamples_;
    return k;
}

void CwMixer::AddCaller(std::string_view caller, std::string_view text, Moment start, int wpm, int offsetHz,
                        double loudness) {
    Keying k = MakeKeying(text, start, wpm, settings_.pitchHz + offsetHz, CallerLevel * loudness);
    const std::uint64_t who = CallHash(caller);
    if (Hashed(settings_.seed, who, 0) * 0.5 + 0.5 < FadingShare[settings_.difficulty]) {
        const auto known = std::find(fadingCallers_.begin(), fadingCallers_.end(), caller);
        k.fading = static_cast<int>(known - fadingCallers_.begin());
        if (known == fadingCallers_.end()) {
            Fade f{};
            for (int i = 0; i < 4; ++i) {
                f.hz[i] = MaxFadeHz * (0.5 + 0.5 * Hashed(settings_.seed, who, 1 + i));
                f.phase[i] = std::numbers::pi * Hashed(settings_.seed, who, 5 + i);
            }
            fades_.push_back(f);
            fadingCallers_.emplace_back(caller);
        }
    }
    keyings_.push_back(std::move(k));
    if (settings_.difficulty < 3) return;
    // Now and then another station calls CQ over it, off to one side of the callers.
    PracticeRandom random(Mix(settings_.seed ^ who ^ static_cast<std::uint64_t>((start - settings_.origin).count())));
    if (!random.Chance(InterferenceChance)) return;
    const int side = random.Chance(0.5) ? 1 : -1;
    const int hz = settings_.pitchHz + side * random.Between(InterfererMinOffsetHz, InterfererMaxOffsetHz);
    const long long lateMs = random.Between(0, 1500);
    keyings_.push_back(MakeKeying("CQ " + GeneratedCall(random), start + Span(lateMs), random.Between(18, 35), hz,
                                  InterfererLevel * (0.5 + random.Unit())));
}

void CwMixer::AddSidetone(std::string_view text, Moment start, int wpm) {
    Keying k = MakeKeying(text, start, wpm, settings_.pitchHz, SidetoneLevel);
    k.sidetone = true;
    for (Keying& held : keyings_) {
        if (!held.sidetone || held.start != start || held.elements.empty()) continue;
        // Text queued behind what is on the air: the same keying, longer; where it began stays.
        const long long shift = held.elements.front().on - k.elements.front().on;
        for (Element& e : k.elements) e = {e.on + shift, e.off + shift};
        k.endSample += shift;
        held = std::move(k);
        return;
    }
    keyings_.push_back(std::move(k));
}

void CwMixer::StopSidetone(Moment at) {
    const long long stop = std::max(SampleAt(at), rendered_);
    for (Keying& k : keyings_) {
        if (!k.sidetone) continue;
        std::erase_if(k.elements, [stop](const Element& e) { return e.on >= stop; });
        if (!k.elements.empty()) k.elements.back().off = std::min(k.elements.back().off, stop);
        k.endSample = k.elements.empty() ? 0 : k.elements.back().off + riseSamples_;
    }
}

double CwMixer::Envelope(const Keying& k, long long n) const {
    // The first element whose fall has not ended by n.
    const auto e = std::lower_bound(k.elements.begin(), k.elements.end(), n,
                                    [this](const Element& el, long long at) { return el.off + riseSamples_ <= at; });
    if (e == k.elements.end() || n < e->on) return 0;
    // A raised cosine over the rise from the key-down, and over the fall from the key-up.
    const double up = std::min(1.0, static_cast<double>(n - e->on) / static_cast<double>(riseSamples_));
    const double down = n < e->off ? 1.0 : 1.0 - static_cast<double>(n - e->off) / static_cast<double>(riseSamples_);
    const double x = std::min(up, down);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

double CwMixer::FadeGain(int fade, long long n) const {
    const Fade& f = fades_[static_cast<std::size_t>(fade)];
    const double t = static_cast<double>(n - n % FadeStepSamples) / settings_.sampleRate;
    double re = 0, im = 0;
    for (int i = 0; i < 4; ++i) {
        const double a = 2 * std::numbers::pi * f.hz[i] * t + f.phase[i];
        re += std::cos(a);
        im += std::sin(a);
    }
    // Four paths of equal strength: a Rayleigh-like gain whose mean square is 1.
    return std::sqrt(re * re + im * im) / 2.0;
}

double CwMixer::NoiseAt(long long n) const {
    // Two draws for a hiss closer to the band's than a flat one.
    return NoiseLevel[settings_.difficulty] * (Hashed(settings_.seed, 1, n) + Hashed(settings_.seed, 2, n));
}

double CwMixer::StaticAt(long long n) const {
    const double chance = StaticChance[settings_.difficulty];
    if (chance <= 0) return 0;
    const long long second = n / settings_.sampleRate;
    if (Hashed(settings_.seed, 3, second) * 0.5 + 0.5 >= chance) return 0;
    const long long start =
        second * settings_.sampleRate +
        static_cast<long long>((Hashed(settings_.seed, 4, second) * 0.5 + 0.5) * settings_.sampleRate * 0.8);
    const double decay = settings_.sampleRate * (0.01 + 0.04 * (Hashed(settings_.seed, 5, second) * 0.5 + 0.5));
    if (n < start) return 0;
    const double age = static_cast<double>(n - start);
    return StaticLevel * std::exp(-age / decay) * Hashed(settings_.seed, 6, n);
}

void CwMixer::Render(std::span<std::int16_t> out) {
    const long long first = rendered_;
    // The mix of a slice, in one buffer kept from slice to slice.
    std::vector<double>& mix = mix_;
    mix.resize(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const long long n = first + static_cast<long long>(i);
        mix[i] = settings_.bandNoise ? NoiseAt(n) + StaticAt(n) : 0.0;
    }
    const long long last = first + static_cast<long long>(out.size());
    for (const Keying& k : keyings_) {
        if (k.elements.empty() || k.elements.front().on >= last || k.endSample <= first) continue;
        const long long from = std::max(first, k.elements.front().on);
        const long long to = std::min(last, k.endSample);
        const long long origin = k.elements.front().on;
        for (long long n = from; n < to; ++n) {
            const double envelope = Envelope(k, n);
            if (envelope <= 0) continue;
            const double gain = k.fading >= 0 ? FadeGain(k.fading, n) : 1.0;
            mix[static_cast<std::size_t>(n - first)] +=
                k.amplitude * gain * envelope * std::sin(k.phaseStep * static_cast<double>(n - origin));
        }
    }
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i], -1.0, 1.0) * FullScale));
    rendered_ = last;
    DropFinished();
}

void CwMixer::SkipTo(long long sample) {
    if (sample <= rendered_) return;
    rendered_ = sample;
    DropFinished();
}

void CwMixer::DropFinished() {
    std::erase_if(keyings_, [this](const Keying& k) { return k.endSample <= rendered_; });
}

}  // namespace talven
