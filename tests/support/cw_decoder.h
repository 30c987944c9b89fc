// A CW decoder for the tests: the tone at one pitch found in mono samples, then its dots,
// dashes and gaps read by their lengths into text, one transmission after another.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace talven::support {

struct DecodedCw {
    long long startMs = 0;  // the first key-down, from the first sample
    std::string text;
};

// Every transmission heard at pitchHz, keyed above half the loudest level there: silences
// longer than a dozen dots part them.
std::vector<DecodedCw> DecodeCw(std::span<const std::int16_t> samples, int sampleRate, int pitchHz);

// How loud the tone at pitchHz is in each slice of the samples (a Hann-windowed Goertzel
// filter over 30 ms, every 5 ms).
std::vector<double> ToneLevels(std::span<const std::int16_t> samples, int sampleRate, int pitchHz);
constexpr int kToneStepMs = 5;

struct WavSound {
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<std::int16_t> samples;
};
// A PCM WAV file's samples; sampleRate 0 when it is no such file.
WavSound ReadWav(const std::string& path);
// Raw 16-bit little-endian samples, as ALSA's file plugin writes them.
std::vector<std::int16_t> ReadRawSamples(const std::string& path);

}  // namespace talven::support
