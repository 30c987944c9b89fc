// The practice's band as sound: every caller's CW at its own pitch, speed and loudness,
// fading, over band noise and static, and the operator's sidetone, mixed into mono 16-bit
// samples on the session's clock, all of it from the session's seed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sys/moment.h"

namespace talven {

struct MixerSettings {
    int sampleRate = 8000;
    int pitchHz = 600;   // the operator's: the sidetone, and the middle of the callers
    int difficulty = 1;  // as the pile-up's: fading from 1, static from 2
    std::uint64_t seed = 1;
    Moment origin{};        // the console's moment of the first sample
    bool bandNoise = true;  // hiss and static; without, the signals alone, as a meter takes them
};

class CwMixer {
public:
    // The rise and the fall of every element: long enough that a key-down makes no click.
    static constexpr double kRiseMs = 5.0;

    explicit CwMixer(const MixerSettings& settings);

    // A caller's transmission: text keyed from start at wpm, offsetHz from the operator's
    // pitch, loudness 0 to 1.
    void AddCaller(std::string_view caller, std::string_view text, Moment start, int wpm, int offsetHz,
                   double loudness);
    // The operator's sending from start; a later call with the same start replaces it (text
    // queued behind it).
    void AddSidetone(std::string_view text, Moment start, int wpm);
    // The operator's sending stops at the moment (Esc): the element on the air falls at once.
    void StopSidetone(Moment at);

    // The next samples, from where the last call ended.
    void Render(std::span<std::int16_t> out);
    long long RenderedSamples() const { return rendered_; }
    // Goes on from sample without rendering what lies before it: sound that came too late.
    void SkipTo(long long sample);
    int SampleRate() const { return settings_.sampleRate; }
    // The samples a span of the console's clock holds, and the sample at a moment: the one
    // place where the sound's count of samples meets the clock.
    long long SamplesIn(Span span) const { return span.count() * settings_.sampleRate / 1000; }
    long long SampleAt(Moment at) const { return SamplesIn(at - settings_.origin); }

private:
    struct Element {
        long long on = 0, off = 0;  // samples
    };
    struct Keying {
        std::vector<Element> elements;
        double phaseStep = 0;  // radians a sample
        double amplitude = 0;
        bool sidetone = false;
        Moment start{};
        long long endSample = 0;  // of the last element's fall
        int fading = -1;          // its place in fades_, none below 0
    };
    struct Fade {
        double hz[4];
        double phase[4];
    };

    Keying MakeKeying(std::string_view text, Moment start, int wpm, double hz, double amplitude) const;
    double Envelope(const Keying& k, long long n) const;
    double FadeGain(int fade, long long n) const;
    double NoiseAt(long long n) const;
    double StaticAt(long long n) const;
    void DropFinished();

    MixerSettings settings_;
    std::vector<Keying> keyings_;
    std::vector<Fade> fades_;
    std::vector<std::string> fadingCallers_;
    long long rendered_ = 0;
    std::vector<double> mix_;  // the slice being mixed, its room kept
    long long riseSamples_ = 1;
};

}  // namespace talven
