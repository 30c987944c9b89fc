// The practice heard through a sound server, as an operator's desktop plays it: PulseAudio
// with a sink that plays at the pace of the clock, ALSA's default device routed to it, and
// every processor kept busy meanwhile. What counts is the server's own word: its log names
// each time it found talven's stream with nothing to play, and its monitor records what it
// played, sample by sample in its own time.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "station/morse_timing.h"
#include "support/sound_server.h"
#include "sys/sound_out.h"
#include "terminal/terminal_fixture.h"

namespace talven {
namespace {

using namespace talven::testing;
using Clock = std::chrono::steady_clock;

constexpr int PitchHz = 600;
constexpr int Wpm = 40;
constexpr std::string_view Cq = "CQ Q1ABC TEST";
// The most sound talven may hold ahead of what is heard.
constexpr double OneBufferMs = 50;

// Every processor busy for as long as it lives.
class ProcessorsBusy {
public:
    ProcessorsBusy() {
        for (unsigned i = 0; i < std::max(1U, std::thread::hardware_concurrency()); ++i)
            spinners_.emplace_back([this] {
                unsigned long turns = 0;
                while (!done_.load(std::memory_order_relaxed)) ++turns;
                sink_ += turns;
            });
    }
    ~ProcessorsBusy() {
        done_ = true;
        for (std::thread& t : spinners_) t.join();
    }
    ProcessorsBusy(const ProcessorsBusy&) = delete;
    ProcessorsBusy& operator=(const ProcessorsBusy&) = delete;

private:
    std::atomic<bool> done_{false};
    std::atomic<unsigned long> sink_{0};
    std::vector<std::thread> spinners_;
};

// Whether the station line says the practice has no sound, or that its sound failed.
bool SaysNoSound(const std::string& stationLine) {
    return stationLine.find("no sound") != std::string::npos || stationLine.find("Sound:") != std::string::npos;
}

class SoundServerTest : public TerminalTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(SoundDeviceBuilt()) << "talven was built without ALSA: install libasound2-dev (pkg-config alsa)";
        server_ = std::make_unique<SoundServer>(dir_ / "server");
        ASSERT_FALSE(HasFailure());
        WriteFile(dir_ / "asound.conf", server_->AlsaConfiguration());
    }
    void TearDown() override { server_.reset(); }

    PtyOptions Practice(const std::string& practiceSettings) {
        WriteFile(dir_ / "config/talven/talven.conf",
                  "[keyer]\nwpm = " + std::to_string(Wpm) + "\n[messages]\nf1 = " + std::string(Cq) +
                      "\n[practice]\npitch = " + std::to_string(PitchHz) + "\n" + practiceSettings);
        std::filesystem::create_directories(dir_ / "contest");
        PtyOptions o = Options();
        o.rows = 24;
        o.env = {{"HOME", dir_.string()},
                 {"XDG_CONFIG_HOME", (dir_ / "config").string()},
                 {"ALSA_CONFIG_PATH", (dir_ / "asound.conf").string()}};
        o.arguments = {"--practice", "--seed", "31", (dir_ / "contest").string()};
        return o;
    }
    void Begin(PtySession& s) {
        StartContest(s, false);
        ASSERT_TRUE(s.WaitForText(2, 23, "PRACTICE 0:0")) << s.Text(1, 23, 80);
        ASSERT_FALSE(SaysNoSound(s.Text(1, 23, 80))) << "the sound is up: " << s.Text(1, 23, 80);
    }
    // The server's log as it stands when the practice is still playing, then the practice left.
    std::string LeaveAndKeepTheLog(PtySession& s) {
        s.Pump(300);
        const std::string log = server_->Log();
        EXPECT_FALSE(SaysNoSound(s.Text(1, 23, 80))) << "the sound never failed: " << s.Text(1, 23, 80);
        s.Send("\x1bx");
        s.Pump(100);
        s.Send("y");
        EXPECT_TRUE(s.WaitForText(1, 24, "The sheet is in Q1ABC.prc. Press a key.", 15000)) << s.Text(1, 24, 80);
        s.Send(" ");
        EXPECT_TRUE(s.WaitForExit(15000));
        return log;
    }

    std::unique_ptr<SoundServer> server_;
};

// Pumps the screen for ms of real time.
void PumpFor(PtySession& s, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) s.Pump(20);
}

TEST_F(SoundServerTest, ALoudPileUpPlaysAMinuteUnderLoadAndTheServerNeverFindsItsStreamDry) {
    PtySession s(Practice("difficulty = 3\nactivity = 5\n"));
    Begin(s);
    ASSERT_FALSE(HasFailure());
    server_->StartRecording();
    {
        const ProcessorsBusy busy;
        // The operator at work for a minute: CQ after CQ to a crowded band, typing into the
        // call field while the callers answer, and now and then a CQ cut short.
        const auto end = Clock::now() + std::chrono::seconds(60);
        for (int round = 0; Clock::now() < end; ++round) {
            s.Send("\x1bOP");  // F1
            PumpFor(s, round % 4 == 3 ? 700 : 3000);
            if (round % 4 == 3) {
                s.Send("\x1b");  // cut short
                PumpFor(s, 300);
                continue;
            }
            s.Send("Q1");
            PumpFor(s, 1500);
            s.Send("\x7f\x7f");
        }
    }
    const std::string log = LeaveAndKeepTheLog(s);
    const std::vector<std::int16_t> played = server_->StopRecording();

    EXPECT_EQ(SoundServer::StreamsMade(log), 1) << "a stream made afresh is a stream that failed";
    EXPECT_EQ(SoundServer::TimesRunDry(log), 0);
    const std::vector<double> buffers = SoundServer::BuffersAskedMs(log);
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_LE(buffers.front(), OneBufferMs);
    // The sink played the whole minute, talven's band in it.
    ASSERT_GE(played.size(), static_cast<std::size_t>(SoundServer::kSampleRate) * 59);
    EXPECT_GT(*std::max_element(played.begin(), played.end()), 0) << "talven's sound reached the sink";
}

// The spans in which the sidetone sounds, in ms of the recording: a quiet band, so that only
// the sidetone passes a tenth of full scale; parted by a silence longer than a word space.
struct Span {
    double fromMs = 0, toMs = 0;
};
std::vector<Span> SidetoneSpans(const std::vector<std::int16_t>& samples) {
    constexpr int Loud = 3277;
    constexpr double Parting = 500;
    std::vector<Span> spans;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(static_cast<int>(samples[i])) < Loud) continue;
        const double ms = 1000.0 * static_cast<double>(i) / SoundServer::kSampleRate;
        if (spans.empty() || ms - spans.back().toMs > Parting) spans.push_back({ms, ms});
        spans.back().toMs = ms;
    }
    return spans;
}

// Where the last key-up of text falls that comes no later than ms after its start.
double LastKeyUpWithinMs(std::string_view text, int wpm, double ms) {
    const auto dotMs = static_cast<double>(MorseDot(wpm).count());
    double last = 0;
    for (const MorseElement& e : MorseElements(text))
        if (static_cast<double>(e.offDots) * dotMs <= ms) last = static_cast<double>(e.offDots) * dotMs;
    return last;
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Pumps the screen until the station line shows the CQ being keyed (or no longer), for at
// most 2 s; whether it did.
bool PumpUntilTheStationLineShowsTheCq(PtySession& s, bool shown) {
    const auto until = Clock::now() + std::chrono::seconds(2);
    while ((s.Text(1, 23, 80).find(Cq) != std::string::npos) != shown)
        if (Clock::now() > until) return false;
        else s.Pump(5);
    return true;
}

TEST_F(SoundServerTest, EscStopsTheSidetoneWithinOneBufferOfTheKey) {
    // Nobody answers a CQ cut short, and the quietest band has no static: what passes a
    // tenth of full scale is the sidetone alone.
    PtySession s(Practice("difficulty = 0\n"));
    Begin(s);
    ASSERT_FALSE(HasFailure());
    server_->StartRecording();
    // The server plays a new stream a moment after its first samples (about 1.8 s here);
    // talven lets go of the sound of that moment rather than play everything late.
    PumpFor(s, 3000);
    // Each CQ's keys as the test sent them and as the station line showed talven had read
    // them (it shows the message while it is keyed). talven keyed no longer than from F1 sent
    // to the CQ shown gone, nor shorter than from the CQ shown to Esc sent: bounds that a key
    // read late, by talven or by the test, under the load cannot make wrong.
    std::vector<double> mostMs, leastMs;
    {
        const ProcessorsBusy busy;
        for (int held : {900, 1300, 1700}) {
            const auto f1 = Clock::now();
            s.Send("\x1bOP");
            ASSERT_TRUE(PumpUntilTheStationLineShowsTheCq(s, true)) << s.Text(1, 23, 80);
            const auto shown = Clock::now();
            PumpFor(s, held - static_cast<int>(MsBetween(f1, shown)));
            const auto esc = Clock::now();
            s.Send("\x1b");
            ASSERT_TRUE(PumpUntilTheStationLineShowsTheCq(s, false)) << s.Text(1, 23, 80);
            const auto gone = Clock::now();
            mostMs.push_back(MsBetween(f1, gone));
            leastMs.push_back(MsBetween(shown, esc));
            PumpFor(s, 1200);
        }
    }
    const std::string log = LeaveAndKeepTheLog(s);
    const std::vector<Span> spans = SidetoneSpans(server_->StopRecording());

    // What the server holds of talven's sound, and so how far the heard lags the keyed.
    const std::vector<double> buffers = SoundServer::BuffersAskedMs(log);
    ASSERT_EQ(buffers.size(), 1u);
    EXPECT_LE(buffers.front(), OneBufferMs);
    const double wholeCqMs = static_cast<double>(MorseDuration(Cq, Wpm).count());
    ASSERT_EQ(spans.size(), mostMs.size()) << "each CQ heard once";
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const double heardMs = spans[i].toMs - spans[i].fromMs;
        const double keyedWholeMs = LastKeyUpWithinMs(Cq, Wpm, leastMs[i]);
        SCOPED_TRACE("CQ " + std::to_string(i + 1) + ": keyed " + std::to_string(leastMs[i]) + " to " +
                     std::to_string(mostMs[i]) + " ms, its elements keyed whole " + std::to_string(keyedWholeMs) +
                     " ms, heard " + std::to_string(heardMs) + " ms");
        // Both ends of what is heard lag the keys by what the server holds; the sidetone
        // outlasts the keyed time by no more than that buffer, and far less than the whole CQ.
        EXPECT_LE(heardMs, mostMs[i] + buffers.front());
        EXPECT_LT(heardMs, wholeCqMs - 500);
        // Every element keyed whole before Esc is heard: an Esc in a gap (up to a word space)
        // shortens what is heard by that gap, never more, give or take what the lag varies.
        EXPECT_GE(heardMs, keyedWholeMs - OneBufferMs) << "the sidetone sounded from F1 to Esc";
    }
}

}  // namespace
}  // namespace talven
