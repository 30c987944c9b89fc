// The real program heard through ALSA with no sound card: the default device routed by a
// configuration of the test's own to ALSA's file plugin, what talven played read back by
// the CW decoder the same as its WAV file of the same seeded practice; and nothing played
// outside a practice.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/cw_decoder.h"
#include "sys/sound_out.h"
#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;

constexpr int Rate = 8000;
constexpr int PitchHz = 600;

class PracticeSoundTest : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SoundDeviceBuilt()) << "talven was built without ALSA: install libasound2-dev (pkg-config alsa)";
        WriteFile(dir_ / "config/talven/talven.conf",
                  "[keyer]\nwpm = 40\n[messages]\nf1 = CQ Q1ABC\n[practice]\ndifficulty = 0\npitch = 600\n");
        // ALSA reads this configuration alone: the default device writes its samples to a
        // file and plays them to nothing.
        WriteFile(dir_ / "asound.conf", "pcm.!default {\n  type file\n  slave.pcm { type null }\n  file \"" +
                                            (dir_ / "played.raw").string() + "\"\n  format \"raw\"\n}\n");
    }
    PtyOptions Run(std::vector<std::string> arguments, bool throughAlsa) const {
        PtyOptions o = Options();
        o.rows = 24;
        o.env = {{"HOME", dir_.string()}, {"XDG_CONFIG_HOME", (dir_ / "config").string()}};
        if (throughAlsa) o.env.push_back({"ALSA_CONFIG_PATH", (dir_ / "asound.conf").string()});
        o.arguments = std::move(arguments);
        return o;
    }
    // A CQ, the first callers heard out to the end of their calls, and the practice left.
    std::string CallOnce(PtySession& s) {
        StartContest(s, false);
        EXPECT_TRUE(s.WaitForText(2, 23, "PRACTICE 0:0")) << s.Text(1, 23, 80);
        EXPECT_EQ(s.Text(1, 23, 40).find("no sound"), std::string::npos) << s.Text(1, 23, 80);
        s.Send("\x1bOP");  // F1
        for (int i = 0; i < 300 && s.Text(1, 24, 1) == " "; ++i) s.Pump(50);
        // Row 24 grows as each character is keyed: the calls are whole once it has stood
        // still for longer than the slowest character takes.
        std::string heard = s.Text(1, 24, 79);
        for (int i = 0, still = 0; i < 400 && still < 30; ++i) {
            s.Pump(50);
            const std::string now = s.Text(1, 24, 79);
            still = now == heard ? still + 1 : 0;
            heard = now;
        }
        s.Send("\x1bx");
        s.Pump(100);
        s.Send("y");
        EXPECT_TRUE(s.WaitForText(1, 24, "The sheet is in Q1ABC.prc. Press a key.", 15000));
        s.Send(" ");
        EXPECT_TRUE(s.WaitForExit());
        return heard;
    }
};

// The operator's first message, then each text of row 24 heard at some pitch, once: how
// many 10 Hz steps beside a caller's pitch still decode him depends on where in the sound
// his call began, which the keys' real timing moves by a few ms from one run to the next.
std::vector<std::string> Decoded(const std::vector<std::int16_t>& sound, const std::string& heardRow) {
    std::vector<std::string> texts;
    const auto sidetone = support::DecodeCw(sound, Rate, PitchHz);
    texts.push_back(sidetone.empty() ? "" : sidetone.front().text);
    for (int hz = PitchHz - 300; hz <= PitchHz + 300; hz += 10)
        for (const auto& d : support::DecodeCw(sound, Rate, hz))
            if (heardRow.find(d.text) != std::string::npos && d.text.size() >= 4 &&
                std::find(texts.begin() + 1, texts.end(), d.text) == texts.end())
                texts.push_back(d.text);
    return texts;
}

TEST_F(PracticeSoundTest, WhatTalvenPlayedThroughAlsaDecodesAsItsWavOfTheSamePractice) {
    std::filesystem::create_directories(dir_ / "played");
    std::filesystem::create_directories(dir_ / "written");
    std::string heardPlayed, heardWritten;
    {
        PtySession s(Run({"--practice", "--seed", "29", (dir_ / "played").string()}, true));
        heardPlayed = CallOnce(s);
    }
    {
        PtySession s(Run(
            {"--practice", "--seed", "29", "--practice-wav", (dir_ / "band.wav").string(), (dir_ / "written").string()},
            false));
        heardWritten = CallOnce(s);
    }
    ASSERT_EQ(heardPlayed, heardWritten) << "the same seed, the same callers";
    ASSERT_NE(heardPlayed[0], ' ') << "somebody called";
    const std::vector<std::int16_t> played = support::ReadRawSamples((dir_ / "played.raw").string());
    const support::WavSound wav = support::ReadWav((dir_ / "band.wav").string());
    ASSERT_EQ(wav.sampleRate, Rate);
    ASSERT_GT(played.size(), static_cast<std::size_t>(Rate) * 5) << "ALSA's file plugin took what talven played";
    const std::vector<std::string> fromDevice = Decoded(played, heardPlayed);
    EXPECT_EQ(fromDevice.front(), "CQ Q1ABC");
    EXPECT_GE(fromDevice.size(), 2u) << "a caller heard at its pitch: " << heardPlayed;
    EXPECT_EQ(fromDevice, Decoded(wav.samples, heardWritten));
}

TEST_F(PracticeSoundTest, AContestPlaysNothing) {
    PtySession s(Run({}, true));
    StartContest(s, false);
    s.Send("\x1bOP");
    s.Pump(1000);
    s.Send("\x1bx");
    s.Pump(100);
    s.Send("y");
    ASSERT_TRUE(s.WaitForExit());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "played.raw"));
}

}  // namespace
}  // namespace talven
