// The practice band's mixer: callers keyed at once at their own pitches read back apart by
// a CW decoder, the sidetone among them, the same sound in any slices and from the same
// seed, elements that rise and fall without a click, and the sidetone stopped at once.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

#include "practice/cw_mixer.h"
#include "support/cw_decoder.h"

namespace talven {
namespace {

using support::DecodeCw;

constexpr int Rate = 8000;

MixerSettings Band(int difficulty, std::uint64_t seed = 5) {
    MixerSettings s;
    s.sampleRate = Rate;
    s.difficulty = difficulty;
    s.seed = seed;
    return s;
}

std::vector<std::int16_t> Rendered(CwMixer& mixer, long long ms, std::size_t slice = 4000) {
    std::vector<std::int16_t> all(static_cast<std::size_t>(mixer.SamplesIn(Span(ms))));
    for (std::size_t at = 0; at < all.size(); at += slice)
        mixer.Render(std::span(all).subspan(at, std::min(slice, all.size() - at)));
    return all;
}

struct Keyed {
    const char* caller;
    const char* text;
    long long startMs;
    int wpm;
    int offsetHz;
    double loudness;
};

TEST(CwMixer, CallersKeyedAtOnceAreReadBackApartByPitchAndTheSidetoneAtThePitch) {
    const std::vector<Keyed> pileup = {
        {"Q2AB", "Q2AB Q2AB", 300, 24, -260, 0.5}, {"Q3XYZ", "Q3XYZ", 450, 30, -100, 1.0},
        {"Q4K", "Q4K", 200, 18, 120, 0.6},         {"Q5LM", "5NN 1234", 1500, 33, 280, 0.8},
        {"Q4K", "R 0T9N TU", 6000, 18, 120, 0.6},
    };
    CwMixer mixer(Band(0));
    for (const Keyed& k : pileup)
        mixer.AddCaller(k.caller, k.text, MomentAtMs(k.startMs), k.wpm, k.offsetHz, k.loudness);
    mixer.AddSidetone("CQ Q1ABC TEST", MomentAtMs(14000), 28);
    const std::vector<std::int16_t> sound = Rendered(mixer, 20000);

    for (const int offset : {-260, -100, 120, 280}) {
        std::vector<support::DecodedCw> wanted;
        for (const Keyed& k : pileup)
            if (k.offsetHz == offset) wanted.push_back({k.startMs, k.text});
        const auto heard = DecodeCw(sound, Rate, 600 + offset);
        ASSERT_EQ(heard.size(), wanted.size()) << "at " << offset << " Hz";
        for (std::size_t i = 0; i < heard.size(); ++i) {
            EXPECT_EQ(heard[i].text, wanted[i].text) << "at " << offset << " Hz";
            EXPECT_NEAR(static_cast<double>(heard[i].startMs), static_cast<double>(wanted[i].startMs), 10);
        }
    }
    const auto sidetone = DecodeCw(sound, Rate, 600);
    ASSERT_EQ(sidetone.size(), 1u);
    EXPECT_EQ(sidetone[0].text, "CQ Q1ABC TEST");
}

TEST(CwMixer, TheSameSeedSoundsTheSameInAnySlicesAndAnotherSeedDoesNot) {
    const auto band = [](std::uint64_t seed, std::size_t slice) {
        CwMixer mixer(Band(3, seed));
        mixer.AddCaller("Q2AB", "Q2AB", MomentAtMs(100), 25, 80, 0.8);
        mixer.AddCaller("Q3CD", "Q3CD", MomentAtMs(200), 30, -90, 0.6);
        mixer.AddSidetone("TU", MomentAtMs(1500), 30);
        return Rendered(mixer, 4000, slice);
    };
    const std::vector<std::int16_t> whole = band(9, 32000);
    EXPECT_EQ(band(9, 37), whole) << "sliced as a device takes it";
    EXPECT_EQ(band(9, 32000), whole) << "a replay";
    EXPECT_NE(band(10, 32000), whole) << "another seed";
}

// A pitch of a quarter of the rate puts every odd sample on the sine's peak, so that the
// envelope reads straight off the samples.
struct Envelope {
    static constexpr int PitchHz = Rate / 4;
    explicit Envelope(const std::vector<std::int16_t>& sound) {
        for (std::size_t n = 1; n < sound.size(); n += 2) level.push_back(std::abs(sound[n]) / 32767.0);
    }
    double LargestStep() const {
        double step = 0;
        for (std::size_t i = 1; i < level.size(); ++i) step = std::max(step, std::abs(level[i] - level[i - 1]));
        return step;
    }
    std::vector<double> level;  // every second sample
};

TEST(CwMixer, ElementsRiseAndFallWithinTheRiseTimeAndNoFaster) {
    MixerSettings clean = Band(0);
    clean.bandNoise = false;
    clean.pitchHz = Envelope::PitchHz;
    CwMixer mixer(clean);
    mixer.AddSidetone("TEST", MomentAtMs(10), 40);
    const Envelope envelope(Rendered(mixer, 1000));
    const double top = *std::max_element(envelope.level.begin(), envelope.level.end());
    ASSERT_GT(top, 0.25);
    // A raised cosine over the rise climbs at most pi/2 of its height per rise, a sample;
    // two samples a step, and a quantum of rounding.
    const double rise = CwMixer::kRiseMs * Rate / 1000;
    EXPECT_LE(envelope.LargestStep(), top * std::numbers::pi / (2 * rise) * 2 * 1.02 + 2 / 32767.0);
    // Yet the element is up within the rise: from nothing to the full level in 5 ms.
    const auto first = std::find_if(envelope.level.begin(), envelope.level.end(), [](double l) { return l > 0; });
    const auto full = std::find_if(first, envelope.level.end(), [top](double l) { return l >= top * 0.999; });
    EXPECT_LE((full - first) * 2, static_cast<long>(rise) + 2);
}

TEST(CwMixer, TheSidetoneStoppedFallsWithoutAClickAndIsSilentWithinTheRise) {
    MixerSettings clean = Band(0);
    clean.bandNoise = false;
    clean.pitchHz = Envelope::PitchHz;
    CwMixer mixer(clean);
    mixer.AddSidetone("TTTTT", MomentAtMs(0), 20);  // dashes of 180 ms
    std::vector<std::int16_t> sound = Rendered(mixer, 100);
    // Stopped in the first dash, at a moment already rendered: it falls from there.
    mixer.StopSidetone(MomentAtMs(50));
    const std::vector<std::int16_t> after = Rendered(mixer, 1000);
    sound.insert(sound.end(), after.begin(), after.end());
    const Envelope envelope(sound);
    const double rise = CwMixer::kRiseMs * Rate / 1000;
    EXPECT_LE(envelope.LargestStep(), 0.3 * std::numbers::pi / (2 * rise) * 2 * 1.02 + 2 / 32767.0);
    const std::size_t silentFrom =
        static_cast<std::size_t>((mixer.SamplesIn(100ms) + static_cast<long long>(rise)) / 2 + 1);
    for (std::size_t i = silentFrom; i < envelope.level.size(); ++i) ASSERT_EQ(envelope.level[i], 0) << i;
}

}  // namespace
}  // namespace talven
