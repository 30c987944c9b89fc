// The real program heard through ALSA with no sound card: the default device routed by a
// configuration of the test's own to ALSA's file plugin, what talven played read back by
// the CW decoder the same as its WAV file of the same seeded practice; and nothing played
// outside a practice. The library's own messages never reach the terminal, and the WAV file
// is never anything but a new file or a WAV file.
#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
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
        const std::string heard = RowWhenStill(s, 24);
        LeavePractice(s);
        return heard;
    }
    // Alt+X, yes, and the key after the sheet: the program has ended.
    static void LeavePractice(PtySession& s) {
        s.Send("\x1bx");
        s.Pump(100);
        s.Send("y");
        EXPECT_TRUE(s.WaitForText(1, 24, "The sheet is in Q1ABC.prc. Press a key.", 15000));
        s.Send(" ");
        EXPECT_TRUE(s.WaitForExit());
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

TEST_F(PracticeSoundTest, TheLibrarysMessagesNeverReachTheTerminalNorAnEscapeOfTheDevicesName) {
    // A device name from a configuration file: ALSA's own error names it as it stands.
    WriteFile(dir_ / "asound.conf", "pcm.!default \"evil\x1b]2;PWNED-TITLE\x07\"\n");
    fs::create_directories(dir_ / "practice");
    PtySession s(Run({"--practice", "--seed", "3", (dir_ / "practice").string()}, true));
    StartContest(s, false);
    ASSERT_TRUE(s.WaitForText(2, 23, "PRACTICE 0:0")) << s.Text(1, 23, 80);
    EXPECT_NE(s.Text(1, 23, 40).find("no sound"), std::string::npos) << s.Text(1, 23, 80);
    LeavePractice(s);
    ASSERT_TRUE(s.Status().has_value());
    const std::string& bytes = s.Output();
    EXPECT_EQ(bytes.find("PWNED-TITLE\x07"), std::string::npos) << "the title sequence reached the terminal";
    EXPECT_EQ(bytes.find("\x1b]2;"), std::string::npos);
    EXPECT_EQ(bytes.find("ALSA lib"), std::string::npos) << "the library printed on the terminal";
    // Its first word is the reason told after the end, each control written out visibly.
    EXPECT_NE(bytes.find("talven: the practice was not heard: no sound device (Unknown PCM evil\\x1B]2;PWNED-TITLE"
                         "\\x07)"),
              std::string::npos)
        << bytes.substr(bytes.size() > 400 ? bytes.size() - 400 : 0);
}

// What stands where --practice-wav points, made in the test's folder; the path named.
struct Refused {
    const char* what;
    std::function<fs::path(const fs::path&)> make;
    const char* reason;
};

TEST_F(PracticeSoundTest, AWavFileNamedOverAnythingButANewFileOrAWavIsRefusedAtStartAndLeftByteForByte) {
    const std::string log =
        "  80 22-Dec-26 10:06  0001  Q2AB          0007      1\r\n"
        "  80 22-Dec-26 10:07  0002  Q3CD          0008      1\r\n"
        "  80 22-Dec-26 10:08  0003  Q4EF          0009      1\r\n";
    const auto logIn = [&](const fs::path& folder) {
        WriteFile(folder / "Q1ABC.all", log);
        return folder / "Q1ABC.all";
    };
    const std::vector<Refused> table = {
        {"a contest's log", [&](const fs::path& d) { return logIn(d / "contest"); }, "it is not a WAV file"},
        {"Talven.ini, read-only",
         [](const fs::path& d) {
             WriteFile(d / "contest/Talven.ini", "Q1ABC\r\n0007\r\n");
             fs::permissions(d / "contest/Talven.ini",
                             fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return d / "contest/Talven.ini";
         },
         "it is not a WAV file"},
        {"an empty file",
         [](const fs::path& d) {
             WriteFile(d / "empty.wav", "");
             return d / "empty.wav";
         },
         "it is not a WAV file"},
        {"a link to the log",
         [&](const fs::path& d) {
             fs::create_symlink(logIn(d / "contest"), d / "link.wav");
             return d / "link.wav";
         },
         "it is a symbolic link"},
        {"a link to a WAV file",
         [](const fs::path& d) {
             WriteFile(d / "old.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16) + std::string(28, '\0'));
             fs::create_symlink(d / "old.wav", d / "link.wav");
             return d / "link.wav";
         },
         "it is a symbolic link"},
        {"a FIFO",
         [](const fs::path& d) {
             ::mkfifo((d / "pipe.wav").c_str(), 0644);
             return d / "pipe.wav";
         },
         "it is a FIFO"},
        {"a device", [](const fs::path&) { return fs::path("/dev/null"); }, "it is a device"},
        {"a folder",
         [&](const fs::path& d) {
             logIn(d / "contest");
             return d / "contest";
         },
         "it is a folder"},
        {"a folder that is not there", [](const fs::path& d) { return d / "nowhere/band.wav"; },
         "its folder is not there"},
        {"a new file named as the log", [](const fs::path& d) { return d / "Q1ABC.all"; },
         "that name is one of talven's own files"},
    };
    for (const Refused& row : table) {
        SCOPED_TRACE(row.what);
        const fs::path folder = dir_ / "cases" / row.what;
        fs::create_directories(folder);
        const fs::path path = row.make(folder);
        struct stat before {};
        ::lstat(path.c_str(), &before);
        const std::string bytes = fs::is_regular_file(fs::symlink_status(path)) ? ReadFile(path) : "";
        const std::string pointed = fs::is_symlink(path) ? ReadFile(fs::canonical(path)) : "";
        PtyOptions o = Run({"--practice", "--practice-wav", path.string()}, false);
        o.env.push_back({"XDG_STATE_HOME", (folder / "state").string()});
        const auto started = std::chrono::steady_clock::now();
        PtySession s(o);
        ASSERT_TRUE(s.WaitForExit(1000)) << "refused at once, a FIFO never waited on";
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(s.Status()->code, 1);
        EXPECT_NE(s.Output().find("talven: cannot write the practice's sound to " + path.string() + ": " + row.reason),
                  std::string::npos)
            << s.Output();
        EXPECT_FALSE(s.AltScreen()) << "refused before the screen";
        EXPECT_FALSE(fs::exists(folder / "state")) << "no practice folder made";
        struct stat after {};
        ::lstat(path.c_str(), &after);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        if (fs::is_regular_file(fs::symlink_status(path))) {
            EXPECT_EQ(ReadFile(path), bytes);
        }
        if (!pointed.empty()) {
            EXPECT_EQ(ReadFile(fs::canonical(path)), pointed);
        }
        EXPECT_FALSE(fs::exists(fs::path(path.string() + ".tmp")));
    }
}

TEST_F(PracticeSoundTest, APracticesOwnLogNamedFromItsFolderIsRefusedAndKeepsEveryQso) {
    // The practice's folder from an earlier run, its log of QSOs, entered and named plainly.
    const fs::path practice = dir_ / "practice";
    std::string log;
    for (int i = 1; i <= 88; ++i) {
        char line[80];
        std::snprintf(line, sizeof line, "  80 22-Dec-26 10:%02d  %04d  Q%dAB          0007      1\r\n", i % 60, i,
                      2 + i % 8);
        log += line;
    }
    WriteFile(practice / "Q1ABC.all", log);
    WriteFile(practice / ".talven-practice", "talven practice\r\n");
    PtyOptions o = Run({"--practice", "--practice-wav", "Q1ABC.all", "."}, false);
    o.workDir = practice.string();
    PtySession s(o);
    ASSERT_TRUE(s.WaitForExit(1000));
    EXPECT_EQ(s.Status()->code, 1);
    EXPECT_NE(s.Output().find((practice / "Q1ABC.all").string() + ": it is not a WAV file"), std::string::npos)
        << s.Output();
    EXPECT_EQ(ReadFile(practice / "Q1ABC.all"), log);
}

}  // namespace
}  // namespace talven
