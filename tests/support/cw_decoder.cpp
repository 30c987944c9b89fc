// Decoding CW by ear, as a program would.
#include "support/cw_decoder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>

namespace talven::support {
namespace {

// Turns recorded sound into text without being told the keying speed. The level at one pitch is
// measured in overlapping windows, cut at half the loudest into key-down and key-up runs, and the
// dot's length is estimated from the shortest of these runs. Every run is then read as a multiple
// of that dot, which makes it a dot, a dash or one of the kinds of gap. Lengths are counted in
// steps of kToneStepMs until a start time is reported. Two readers load 16-bit samples from files.
constexpr int WindowMs = 30;

const std::map<std::string, char>& SignsToCharacters() {
    static const std::map<std::string, char> signs = {
        {".-", 'A'},    {"-...", 'B'},   {"-.-.", 'C'},  {"-..", 'D'},    {".", 'E'},     {"..-.", 'F'},
        {"--.", 'G'},   {"....", 'H'},   {"..", 'I'},    {".---", 'J'},   {"-.-", 'K'},   {".-..", 'L'},
        {"--", 'M'},    {"-.", 'N'},     {"---", 'O'},   {".--.", 'P'},   {"--.-", 'Q'},  {".-.", 'R'},
        {"...", 'S'},   {"-", 'T'},      {"..-", 'U'},   {"...-", 'V'},   {".--", 'W'},   {"-..-", 'X'},
        {"-.--", 'Y'},  {"--..", 'Z'},   {"-----", '0'}, {".----", '1'},  {"..---", '2'}, {"...--", '3'},
        {"....-", '4'}, {".....", '5'},  {"-....", '6'}, {"--...", '7'},  {"---..", '8'}, {"----.", '9'},
        {"-..-.", '/'}, {"..--..", '?'}, {"-...-", '='}, {"..--.-", '_'},
    };
    return signs;
}

struct Run {
    bool on = false;
    long long startStep = 0;
    long long steps = 0;
};

// Shorter than the shortest dot (40 wpm): the click of a neighbour's key, not a sign.
constexpr long long GlitchSteps = 3;

// The tone's level above half its loudest, as runs of key-down and key-up; a glitch (the
// keying of a station beside it) is taken into the runs around it.
std::vector<Run> KeyRuns(const std::vector<double>& levels) {
    // The threshold is relative to the whole recording, so a station under half the loudest level
    // is not seen. In pure silence loudest is 0 and every step is key-up.
    const double loudest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    std::vector<Run> raw;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const bool on = loudest > 0 && levels[i] > loudest / 2;
        if (raw.empty() || raw.back().on != on) raw.push_back({on, static_cast<long long>(i), 0});
        ++raw.back().steps;
    }
    std::vector<Run> runs;
    for (const Run& r : raw) {
        // The first run is kept however short, having none before it to join. Runs of 10 on, 2 off
        // and 8 on become one of 20: the 2 are absorbed as a glitch, then the 8 match the run they
        // follow.
        const bool glitch = r.steps < GlitchSteps && !runs.empty();
        if (glitch || (!runs.empty() && runs.back().on == r.on)) runs.back().steps += r.steps;
        else runs.push_back(r);
    }
    return runs;
}

// The dot's length in steps: the gaps inside characters are the shortest silences.
double DotSteps(const std::vector<Run>& runs) {
    std::vector<long long> gaps, marks;
    // The first and last runs are left out, since silence around the sound is no gap and a mark
    // there may be cut off. A mark at the very start is still taken in below.
    for (std::size_t i = 1; i + 1 < runs.size(); ++i) (runs[i].on ? marks : gaps).push_back(runs[i].steps);
    if (runs.size() > 1 && runs.front().on) marks.push_back(runs.front().steps);
    if (gaps.empty() && marks.empty()) return 1;
    const long long shortest = std::min(gaps.empty() ? marks.front() : *std::min_element(gaps.begin(), gaps.end()),
                                        marks.empty() ? gaps.front() : *std::min_element(marks.begin(), marks.end()));
    // Averages the runs under 1.6 times the shortest, which keeps out those of three dots. Gaps of
    // 6, 7 and 18 with marks of 6 and 19 give a limit of 9.6 and a dot of 19 / 3, about 6.3. The
    // shortest run always qualifies, so count is not zero.
    double sum = 0;
    int count = 0;
    for (const auto* list : {&gaps, &marks})
        for (long long g : *list)
            if (static_cast<double>(g) < 1.6 * static_cast<double>(shortest)) sum += static_cast<double>(g), ++count;
    return sum / count;
}

}  // namespace

std::vector<double> ToneLevels(std::span<const std::int16_t> samples, int sampleRate, int pitchHz) {
    const std::size_t window = static_cast<std::size_t>(sampleRate * WindowMs / 1000);
    const std::size_t step = static_cast<std::size_t>(sampleRate * kToneStepMs / 1000);
    // The coefficient of the Goertzel recurrence, which measures one frequency without a whole
    // Fourier transform.
    const double k = 2 * std::cos(2 * std::numbers::pi * pitchHz / sampleRate);
    std::vector<double> hann(window);
    for (std::size_t i = 0; i < window; ++i)
        hann[i] = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(window - 1));
    std::vector<double> levels;
    // Each level stands for the middle of its window.
    for (std::size_t at = 0; at + window <= samples.size() + window / 2; at += step) {
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < window; ++i) {
            const std::size_t n = at + i;
            // The window is shifted back by half its length and reads zeros before the sound. At
            // 8000 Hz it has 240 samples, and the first is centred on sample 0. The first test
            // must come first, as the unsigned subtraction would wrap.
            const double x = n >= window / 2 && n - window / 2 < samples.size() ? samples[n - window / 2] : 0;
            const double s = x * hann[i] + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // Rounding can bring the squared magnitude just below zero, and its root would then not be
        // a number.
        levels.push_back(std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)));
    }
    return levels;
}

std::vector<DecodedCw> DecodeCw(std::span<const std::int16_t> samples, int sampleRate, int pitchHz) {
    const std::vector<Run> runs = KeyRuns(ToneLevels(samples, sampleRate, pitchHz));
    const double dot = DotSteps(runs);
    std::vector<DecodedCw> decoded;
    std::string sign;
    // A sign is only built up after a transmission has been pushed, so back() exists whenever sign
    // is not empty. An unknown sign becomes an asterisk.
    const auto endSign = [&] {
        if (sign.empty()) return;
        const auto found = SignsToCharacters().find(sign);
        decoded.back().text += found == SignsToCharacters().end() ? '*' : found->second;
        sign.clear();
    };
    bool inTransmission = false;
    for (const Run& run : runs) {
        const double units = static_cast<double>(run.steps) / dot;
        if (run.on) {
            if (!inTransmission) decoded.push_back({run.startStep * kToneStepMs, ""});
            inTransmission = true;
            sign += units < 2 ? '.' : '-';
            continue;
        }
        if (!inTransmission) continue;
        if (units < 2) continue;  // inside a character
        endSign();
        // With a dot of 6 steps, a gap of 18 is 3 units and just ends the character, 42 is 7 units
        // and adds a space, and 80 is over 13 units, so the next mark opens a new entry.
        if (units >= 12) inTransmission = false;
        else if (units >= 5) decoded.back().text += ' ';
    }
    if (inTransmission) endSign();
    // The sound may end within a word space.
    for (DecodedCw& d : decoded)
        while (d.text.ends_with(' ')) d.text.pop_back();
    return decoded;
}

WavSound ReadWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    WavSound wav;
    // Builds the value from the highest byte down: 44 AC in hexadecimal gives AC44, or 44100. It
    // checks no bounds, so the length test has to come first in the condition below.
    const auto le = [&](std::size_t at, int size) {
        unsigned value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    // Accepts only PCM with a plain 44-byte header whose two sizes agree with the file: 16044
    // bytes need 16036 at offset 4 and 16000 at 40. Anything else, an unreadable file included,
    // returns the WavSound as it was constructed.
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0 || le(20, 2) != 1 || le(4, 4) + 8 != bytes.size() ||
        le(40, 4) + 44 != bytes.size())
        return wav;
    wav.channels = static_cast<int>(le(22, 2));
    wav.sampleRate = static_cast<int>(le(24, 4));
    wav.bits = static_cast<int>(le(34, 2));
    // Read as 16-bit whatever bits says, with the channels left interleaved; an odd last byte is
    // dropped.
    for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
        wav.samples.push_back(static_cast<std::int16_t>(le(at, 2)));
    return wav;
}

std::vector<std::int16_t> ReadRawSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    // The bytes go through unsigned char so that a low byte of 80 or more in hexadecimal does not
    // spread its sign over the high one. FF FF comes out as -1.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
        samples.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                                    static_cast<unsigned char>(bytes[at + 1]) << 8));
    return samples;
}

}  // namespace talven::support
