// The practice's band heard, on the virtual clock: the WAV file of a seeded session read by
// a CW decoder gives every caller's transmissions as the pile-up sent them, apart by pitch,
// and the sidetone the operator's messages; [practice] text = no leaves row 24 empty, and
// a contest has no sound.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "console/keys.h"
#include "practice/practice_keyer.h"
#include "scenario/harness.h"
#include "screen/practice_view.h"
#include "support/cw_decoder.h"

namespace talven::testing {
namespace {

constexpr int Wpm = 28;
constexpr int PitchHz = 700;
// Callers on the air together this far apart in pitch are told apart by the decoder.
constexpr int ApartHz = 100;
// Each transmission is read from the sound this long before it to this long after.
constexpr long long MarginMs = 300;
constexpr long long GiveUpMs = 120'000;

struct SoundRun {
    explicit SoundRun(std::uint64_t seed, bool text = true) {
        PracticeSettings settings;
        settings.seed = seed;
        settings.difficulty = 0;
        settings.activity = 4;
        settings.pitchHz = PitchHz;
        settings.text = text;
        sc.lg->practice = std::make_unique<PracticeSession>(settings);
        StationSettings station;
        station.enterSends = true;
        sc.lg->station = StationLink(nullptr, std::make_unique<PracticeKeyer>(*sc.lg->practice, Wpm), station);
        std::string failure;
        sc.lg->sound = OpenWavFile(sc.FilePath("band.wav"), 8000, failure);
        EXPECT_TRUE(sc.lg->sound) << failure;
    }

    // CQ, the first caller heard worked with its number as heard, then CQ once more.
    void WorkOne() {
        sc.StartUp("Q1ABC", "0001");
        sc.con.Idle(200);
        Enter();
        AfterQuiet([this] {
            call = sc.lg->practice->Aired().front().caller;
            sc.con.Type(call);
            Enter();
            AfterQuiet([this] {
                for (const Transmission& t : sc.lg->practice->Aired())
                    if (t.caller == call && t.text != call && t.text.find(' ') == std::string::npos) number = t.text;
                sc.con.Type(number);
                Enter();
                AfterQuiet([this] {
                    Enter();
                    AfterQuiet([this] { sc.con.Extended(AltX).Type("Y").Idle(100).Key(' '); });
                });
            });
        });
        sc.Run();
    }

    // Enter, and what the keyer keys for it, from when, as the sidetone is to sound it.
    void Enter() {
        sc.con.Key(EnterCode).Do([this] {
            const MorseKeyer& keyer = *sc.lg->station.keyer();
            Transmission t;
            t.text = std::string(keyer.TextBeingSent());
            t.startMs = sc.lg->con.MonotonicMs();
            t.wpm = keyer.SpeedWpm();
            keyed.push_back(t);
        });
    }

    // Once nothing is being sent, nobody is on the air and somebody has been heard.
    void AfterQuiet(std::function<void()> then) {
        sc.con.Idle(200).Do([this, then] {
            const auto* keyer = dynamic_cast<const Polled*>(sc.lg->station.keyer());
            const bool quiet = keyer->NextDeadlineMs() == WaitPlan::kNoDeadline;
            if (sc.lg->con.MonotonicMs() > GiveUpMs) {
                ADD_FAILURE() << "nobody answered";
                sc.con.Extended(AltX).Type("Y").Idle(100).Key(' ');
                return;
            }
            if (!quiet || sc.lg->practice->Aired().empty()) return AfterQuiet(then);
            then();
        });
    }

    Scenario sc;
    std::string call;
    std::string number;
    std::vector<Transmission> keyed;  // the operator's, at the pitch
};

TEST(PracticeSound, TheWavOfASeededSessionDecodesToEveryTransmissionCallerByCallerAndTheSidetoneToTheMessages) {
    SoundRun run(4);
    run.WorkOne();
    ASSERT_EQ(run.sc.ExitCode(), 0);
    const support::WavSound wav = support::ReadWav(run.sc.FilePath("band.wav"));
    ASSERT_EQ(wav.sampleRate, 8000);
    ASSERT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.bits, 16);
    const long long startMs = run.sc.lg->practice->StartMs();

    // The band as it was sent: every caller's transmission, and the operator's at the pitch.
    std::vector<Transmission> sent = run.sc.lg->practice->Aired();
    sent.insert(sent.end(), run.keyed.begin(), run.keyed.end());
    std::sort(sent.begin(), sent.end(), [](const auto& x, const auto& y) { return x.startMs < y.startMs; });
    bool together = false;
    for (const Transmission& a : sent) {
        for (const Transmission& b : sent) {
            if (&a == &b || a.startMs >= b.EndMs() || b.startMs >= a.EndMs()) continue;
            together = together || (!a.caller.empty() && !b.caller.empty());
            ASSERT_GE(std::abs(a.pitchOffsetHz - b.pitchOffsetHz), ApartHz)
                << a.text << " and " << b.text << " are on the air together: the seed is to give a band apart";
        }
    }
    ASSERT_TRUE(together) << "a pile-up: callers on the air at once";
    ASSERT_EQ(run.keyed.size(), 4u);
    EXPECT_EQ(run.keyed[0].text, "CQ TEST Q1ABC Q1ABC TEST");
    EXPECT_EQ(run.keyed[1].text, run.call + " 0001");

    // Each transmission heard at its pitch while it is on the air, with a margin on each
    // side: the callers beside it in pitch are not heard there.
    for (const Transmission& t : sent) {
        const long long from = wav.sampleRate * std::max(0LL, t.startMs - startMs - MarginMs) / 1000;
        const long long end = wav.sampleRate * (t.EndMs() - startMs) / 1000;
        ASSERT_LE(end, static_cast<long long>(wav.samples.size())) << t.text << ": the sound is cut short";
        const long long to = std::min<long long>(wav.samples.size(), end + wav.sampleRate * MarginMs / 1000);
        const auto slice =
            std::span(wav.samples).subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        const auto heard = support::DecodeCw(slice, wav.sampleRate, PitchHz + t.pitchOffsetHz);
        ASSERT_EQ(heard.size(), 1u) << t.caller << ": " << t.text;
        EXPECT_EQ(heard[0].text, t.text) << t.caller;
        EXPECT_NEAR(static_cast<double>(heard[0].startMs + from * 1000 / wav.sampleRate),
                    static_cast<double>(t.startMs - startMs), 15)
            << t.caller << ": " << t.text;
    }
}

TEST(PracticeSound, WithoutTextRowTwentyFourStaysEmptyWhileTheBandIsHeard) {
    SoundRun run(7, false);
    run.WorkOne();
    ASSERT_EQ(run.sc.ExitCode(), 0);
    EXPECT_FALSE(run.sc.lg->practice->Aired().empty());
    EXPECT_EQ(run.sc.Row(HeardRow), std::string(80, ' '));
    EXPECT_GT(support::ReadWav(run.sc.FilePath("band.wav")).samples.size(), 8000u * 20);
}

}  // namespace
}  // namespace talven::testing
