// The practice's band heard, on the virtual clock: the WAV file of a seeded session read by
// a CW decoder gives every caller's transmissions as the pile-up sent them, apart by pitch,
// and the sidetone the operator's messages; [practice] text = no leaves row 24 empty, and
// a contest has no sound.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sched.h>
#include <span>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "console/keys.h"
#include "practice/practice_keyer.h"
#include "scenario/harness.h"
#include "screen/practice_view.h"
#include "support/cw_decoder.h"
#include "support/temp_folder.h"

namespace talven::testing {
namespace {

constexpr int Wpm = 28;
constexpr int PitchHz = 700;
// Callers on the air together this far apart in pitch are told apart by the decoder.
constexpr int ApartHz = 100;
// Each transmission is read from the sound this long before it to this long after.
constexpr long long MarginMs = 300;
constexpr Moment GiveUp = MomentAtMs(120'000);

struct SoundRun {
    explicit SoundRun(std::uint64_t seed, bool text = true, std::shared_ptr<RunFiles> files = RunFiles::OnDisk(),
                      int activity = 4)
        : sc(std::move(files)) {
        PracticeSettings settings;
        settings.seed = seed;
        settings.difficulty = 0;
        settings.activity = activity;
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
                    if (t.caller == call && !NumberIn(t.text, call).empty()) number = NumberIn(t.text, call);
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
            t.start = sc.lg->con.MonotonicNow();
            t.wpm = keyer.SpeedWpm();
            keyed.push_back(t);
        });
    }

    // Once nothing is being sent, nobody is on the air and somebody has been heard.
    void AfterQuiet(std::function<void()> then) {
        sc.con.Idle(200).Do([this, then] {
            const auto* keyer = dynamic_cast<const Polled*>(sc.lg->station.keyer());
            const bool quiet = keyer->NextDeadline() == WaitPlan::kNoDeadline;
            if (sc.lg->con.MonotonicNow() > GiveUp) {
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
    // Few enough callers on the air at once to stand apart in pitch.
    SoundRun run(10, true, RunFiles::OnDisk(), 2);
    run.WorkOne();
    ASSERT_EQ(run.sc.ExitCode(), 0);
    const support::WavSound wav = support::ReadWav(run.sc.FilePath("band.wav"));
    ASSERT_EQ(wav.sampleRate, 8000);
    ASSERT_EQ(wav.channels, 1);
    ASSERT_EQ(wav.bits, 16);
    const long long start = MsOf(run.sc.lg->practice->Start());

    // The band as it was sent: every caller's transmission, and the operator's at the pitch.
    std::vector<Transmission> sent = run.sc.lg->practice->Aired();
    sent.insert(sent.end(), run.keyed.begin(), run.keyed.end());
    std::sort(sent.begin(), sent.end(), [](const auto& x, const auto& y) { return x.start < y.start; });
    bool together = false;
    for (const Transmission& a : sent) {
        for (const Transmission& b : sent) {
            if (&a == &b || a.start >= b.End() || b.start >= a.End()) continue;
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
        const long long from = wav.sampleRate * std::max(0LL, MsOf(t.start) - start - MarginMs) / 1000;
        const long long end = wav.sampleRate * (MsOf(t.End()) - start) / 1000;
        ASSERT_LE(end, static_cast<long long>(wav.samples.size())) << t.text << ": the sound is cut short";
        const long long to = std::min<long long>(wav.samples.size(), end + wav.sampleRate * MarginMs / 1000);
        const auto slice =
            std::span(wav.samples).subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        const auto heard = support::DecodeCw(slice, wav.sampleRate, PitchHz + t.pitchOffsetHz);
        ASSERT_EQ(heard.size(), 1u) << t.caller << ": " << t.text;
        EXPECT_EQ(heard[0].text, t.text) << t.caller;
        EXPECT_NEAR(static_cast<double>(heard[0].startMs + from * 1000 / wav.sampleRate),
                    static_cast<double>(MsOf(t.start) - start), 15)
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

// A sound device on the virtual clock: it plays a sample every 1/8000 s from the first
// write, holds at most 50 ms, and counts each time it finds nothing left to play. A
// stingy one takes only part of each write, as a device does whose room was less than
// it said.
class ClockedDevice final : public SoundOut {
public:
    static constexpr long long kHolds = 400;
    explicit ClockedDevice(Console& con) : con_(con) {}
    int SampleRate() const override { return 8000; }
    bool RealTime() const override { return true; }
    long long Room() override { return kHolds - Queued(); }
    long long Queued() override {
        if (samples.empty()) return 0;
        const long long due = (MsOf(con_.MonotonicNow()) - firstMs_) * 8;
        if (due > static_cast<long long>(samples.size()) && !dry_) ++underruns_;
        dry_ = due > static_cast<long long>(samples.size());
        return std::max(0LL, static_cast<long long>(samples.size()) - due);
    }
    long long Write(std::span<const std::int16_t> more) override {
        if (samples.empty()) firstMs_ = MsOf(con_.MonotonicNow());
        EXPECT_LE(static_cast<long long>(more.size()), Room());
        if (stingy) more = more.first(more.size() - more.size() / 3);
        samples.insert(samples.end(), more.begin(), more.end());
        return static_cast<long long>(more.size());
    }
    const std::string& Failure() const override { return failure_; }
    int Underruns() const override { return underruns_; }
    // The sample being played at the moment.
    long long PlayingAt(long long ms) const { return (ms - firstMs_) * 8; }

    std::vector<std::int16_t> samples;
    bool stingy = false;

private:
    Console& con_;
    long long firstMs_ = 0;
    bool dry_ = false;
    int underruns_ = 0;
    std::string failure_;
};

TEST(PracticeSound, AMinuteOfCqsOnADeviceNeverRunsItDryAndEscSilencesTheSidetoneWithinItsBuffer) {
    SoundRun run(7);
    auto device = std::make_unique<ClockedDevice>(run.sc.con);
    ClockedDevice& played = *device;
    run.sc.lg->sound = std::move(device);
    run.sc.StartUp("Q1ABC", "0001");
    // CQ after CQ for a minute, the callers answering each; then a CQ cut short by Esc.
    long long escMs = 0;
    std::function<void(int)> cq = [&](int left) {
        run.sc.con.Key(EnterCode);
        run.AfterQuiet([&, left] {
            if (left > 0) return cq(left - 1);
            run.sc.con.Key(EnterCode).Idle(200).Do([&] {
                run.sc.con.Idle(800).Do([&] {
                    escMs = MsOf(run.sc.lg->con.MonotonicNow());
                    run.sc.con.Key(EscCode).Idle(200).Do(
                        [&] { run.sc.con.Idle(3000).Extended(AltX).Type("Y").Idle(100).Key(' '); });
                });
            });
        });
    };
    run.sc.con.Idle(200).Do([&] { cq(3); });
    run.sc.Run();
    ASSERT_EQ(run.sc.ExitCode(), 0);
    ASSERT_GT(played.samples.size(), 8000u * 70);
    EXPECT_EQ(played.Underruns(), 0);
    EXPECT_GE(run.sc.lg->practice->Aired().size(), 4u);

    // The sidetone stands at the pitch up to Esc, and is gone one buffer and a fall after.
    const std::vector<double> levels = support::ToneLevels(played.samples, 8000, PitchHz);
    const auto level = [&](long long sample) { return levels[static_cast<std::size_t>(sample / 40)]; };
    const long long esc = played.PlayingAt(escMs);
    const double keyed = *std::max_element(levels.begin() + (esc - 4000) / 40, levels.begin() + esc / 40);
    const long long silentFrom = esc + ClockedDevice::kHolds + 40 + 120;  // the fall, and the filter's half-width
    for (long long n = silentFrom; n < silentFrom + 8000; n += 40)
        ASSERT_LT(level(n), keyed / 10) << "at " << (n - esc) / 8 << " ms after Esc";
}

TEST(PracticeSound, ADeviceTakingPartOfEachWriteGetsTheRestLaterAndNothingRenderedIsLost) {
    SoundRun run(7);
    auto device = std::make_unique<ClockedDevice>(run.sc.con);
    ClockedDevice& played = *device;
    played.stingy = true;
    run.sc.lg->sound = std::move(device);
    run.sc.StartUp("Q1ABC", "0001");
    long long heldBack = -1;
    run.sc.con.Idle(200).Do([&] {
        run.Enter();
        run.AfterQuiet([&] {
            heldBack = static_cast<long long>(run.sc.lg->feed.to - run.sc.lg->feed.from);
            EXPECT_EQ(static_cast<long long>(played.samples.size()) + heldBack,
                      run.sc.lg->practice->Sound()->RenderedSamples())
                << "every sample rendered was played or is still to be";
            run.sc.con.Extended(AltX).Type("Y").Idle(100).Key(' ');
        });
    });
    run.sc.Run();
    ASSERT_EQ(run.sc.ExitCode(), 0);
    ASSERT_GE(heldBack, 0);
    // The CQ as the device played it, every element whole.
    const auto sidetone = support::DecodeCw(played.samples, 8000, PitchHz);
    ASSERT_FALSE(sidetone.empty());
    EXPECT_EQ(sidetone.front().text, "CQ TEST Q1ABC Q1ABC TEST");
}

// A filesystem of its own for this test process alone: a tmpfs of the size asked, mounted in
// a mount namespace of the process's own (as root; otherwise in a user namespace of its own
// as well), so that a disk can be filled without touching any other.
class SmallDisk {
public:
    explicit SmallDisk(int megabytes) {
        if (!OwnMounts()) {
            problem = std::string("no mount namespace of the test's own (") + std::strerror(errno) + ")";
            return;
        }
        const std::string size = "size=" + std::to_string(megabytes) + "m";
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, size.c_str()) != 0) {
            problem = std::string("no tmpfs could be mounted (") + std::strerror(errno) + ")";
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    const std::string& Path() const { return folder_.path(); }
    long long FreeBytes() const {
        struct statvfs disk {};
        ::statvfs(folder_.path().c_str(), &disk);
        return static_cast<long long>(disk.f_bavail * disk.f_frsize);
    }
    std::string problem;

private:
    static bool OwnMounts() {
        if (::unshare(CLONE_NEWNS) == 0) return true;
        const std::string uid = std::to_string(::getuid()), gid = std::to_string(::getgid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        return true;
    }

    support::TempFolder folder_{"talven-small-disk"};
    bool mounted_ = false;
};

TEST(PracticeSound, OnASmallDiskTheWavStopsWith64MbLeftFreeAndTheLogKeepsEveryQso) {
    SmallDisk disk(66);
    ASSERT_EQ(disk.problem, "");
    SoundRun run(7, true, RunFiles::OnDisk(disk.Path()));
    run.sc.StartUp("Q1ABC", "0001");
    // About two minutes fill what is over 64 MB; the practice goes on past them.
    std::string said;
    long long freeWhenStopped = 0;
    run.sc.con.Idle(180'000).Do([&] {
        said = run.sc.Row(23);
        freeWhenStopped = disk.FreeBytes();
    });
    for (const char* call : {"Q2AB", "Q3CDE", "Q4FG"})
        run.sc.con.Type(call).Key(' ').Type("0005").Key(EnterCode).Idle(300);
    run.sc.con.Extended(AltX).Type("Y").Idle(100).Key(' ');
    run.sc.Run();
    ASSERT_EQ(run.sc.ExitCode(), 0);
    EXPECT_TRUE(said.starts_with(" Sound: the WAV file stopped: 64 MB left on disk; practice goes on as text")) << said;
    EXPECT_EQ(run.sc.lg->sound, nullptr);
    EXPECT_GE(freeWhenStopped, 64LL << 20);
    const std::string log = run.sc.ReadFile("Q1ABC.all");
    for (const char* call : {"Q2AB ", "Q3CDE ", "Q4FG "})
        EXPECT_NE(log.find(std::string("  CW  10:08  ") + call), std::string::npos) << log;
    // The file plays as it stands: its header tells all it holds, a minute and more.
    const support::WavSound wav = support::ReadWav(run.sc.FilePath("band.wav"));
    ASSERT_EQ(wav.sampleRate, 8000);
    EXPECT_GT(wav.samples.size(), 8000u * 60);
}

TEST(PracticeSound, AWavOfAnEarlierPracticeIsWrittenAfreshAndOneThatIsNoWavIsLeftAsItIs) {
    const support::TempFolder folder;
    const std::string wavPath = folder.File("band.wav"), logPath = folder.File("Q1ABC.all");
    std::ofstream(wavPath, std::ios::binary) << std::string("RIFF\x24\x10\0\0WAVEfmt ", 16) << std::string(4000, 'x');
    std::ofstream(logPath, std::ios::binary) << "  80 22-Dec-26 10:06  0001  Q2AB          0007      1\r\n";
    std::string failure;
    EXPECT_NE(OpenWavFile(wavPath, 8000, failure), nullptr) << failure;
    EXPECT_EQ(support::ReadWav(wavPath).sampleRate, 8000);
    EXPECT_TRUE(support::ReadWav(wavPath).samples.empty());
    EXPECT_EQ(OpenWavFile(logPath, 8000, failure), nullptr);
    EXPECT_EQ(failure, logPath + ": it is not a WAV file; only a new file or a WAV file is written");
    std::ifstream log(logPath, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(log), {}),
              "  80 22-Dec-26 10:06  0001  Q2AB          0007      1\r\n");
}

// Where a WAV file stops: at 2 GB, whatever the disk has free, or before its disk has less
// than 64 MB free.
TEST(PracticeSound, AWavStopsAtTwoGigabytesOrBeforeItsDiskHasLessThan64MbFree) {
    constexpr long long Mb = 1LL << 20;
    const struct {
        unsigned long long file, adding;
        long long free;
        std::string reason;
    } table[] = {
        {44, 320, 1024 * Mb, ""},
        {(2ULL << 30) - 320, 320, 1LL << 40, ""},
        {(2ULL << 30) - 319, 320, 1LL << 40, "the WAV file stopped at 2 GB"},
        {44, 320, 64 * Mb + 320, ""},
        {44, 320, 64 * Mb + 319, "the WAV file stopped: 64 MB left on disk"},
        {44, 320, 0, "the WAV file stopped: 64 MB left on disk"},
    };
    for (const auto& row : table)
        EXPECT_EQ(WavStopReason(row.file, row.adding, row.free), row.reason) << row.file << " + " << row.adding;
}

// A device that takes sound until it is pulled out.
class PulledDevice final : public SoundOut {
public:
    int SampleRate() const override { return 8000; }
    bool RealTime() const override { return true; }
    long long Room() override { return pulled ? -1 : 400; }
    long long Queued() override { return 0; }
    long long Write(std::span<const std::int16_t> more) override {
        return pulled ? -1 : static_cast<long long>(more.size());
    }
    const std::string& Failure() const override { return failure_; }
    int Underruns() const override { return 0; }
    bool pulled = false;

private:
    std::string failure_ = "the sound device failed (unplugged)";
};

TEST(PracticeSound, ADeviceFailingMidSessionIsSaidOnTheStationLineAndThePracticeGoesOnAsText) {
    SoundRun run(7);
    auto device = std::make_unique<PulledDevice>();
    PulledDevice& pulled = *device;
    run.sc.lg->sound = std::move(device);
    run.sc.StartUp("Q1ABC", "0001");
    std::string said, later;
    run.sc.con.Idle(500).Do([&] {
        pulled.pulled = true;
        run.sc.con.Idle(500).Do([&] {
            said = run.sc.Row(23);
            run.Enter();
            run.AfterQuiet([&] {
                later = run.sc.Row(23);
                run.sc.con.Extended(AltX).Type("Y").Idle(100).Key(' ');
            });
        });
    });
    run.sc.Run();
    ASSERT_EQ(run.sc.ExitCode(), 0);
    EXPECT_EQ(said.substr(0, 60),
              std::string(" Sound: the sound device failed (unplugged); practice goes on").substr(0, 60));
    EXPECT_EQ(run.sc.lg->sound, nullptr);
    EXPECT_FALSE(run.sc.lg->practice->Aired().empty()) << "the callers still answer";
    EXPECT_TRUE(later.starts_with(" PRACTICE ")) << later;
    EXPECT_NE(later.find("no sound"), std::string::npos) << later;
}

}  // namespace
}  // namespace talven::testing
