// PulseAudio started, watched through its log, recorded through its monitor, stopped.
#include "support/sound_server.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <string_view>

#include "support/cw_decoder.h"

namespace talven::testing {
namespace {

namespace fs = std::filesystem;

// The lines of a log that hold one of the texts.
int CountLines(const std::string& log, std::initializer_list<std::string_view> texts) {
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        count += std::any_of(texts.begin(), texts.end(),
                             [&](std::string_view t) { return line.find(t) != std::string::npos; })
                     ? 1
                     : 0;
    return count;
}

std::string Socket(const fs::path& folder) { return (folder / "native").string(); }

}  // namespace

SoundServer::SoundServer(const fs::path& folder) : folder_(folder) {
    fs::create_directories(folder_ / "home");
    fs::create_directories(folder_ / "run");
    const std::string sink =
        "module-null-sink sink_name=band rate=" + std::to_string(kSampleRate) + " channels=1 format=s16le";
    const std::string protocol = "module-native-protocol-unix socket=" + Socket(folder_) + " auth-anonymous=1";
    // No configuration of the machine's is read (-n), the server stays when idle, and its
    // debug log (-vvvv) goes to the output kept for the test.
    server_ = std::make_unique<Daemon>(
        "pulseaudio",
        std::vector<std::string>{"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                 "--log-target=stderr", "-vvvv", "-L", sink, "-L", protocol},
        std::vector<std::pair<std::string, std::string>>{{"HOME", (folder_ / "home").string()},
                                                         {"XDG_RUNTIME_DIR", (folder_ / "run").string()},
                                                         {"XDG_CONFIG_HOME", (folder_ / "home").string()}});
    if (!server_->Running()) return;
    if (!server_->WaitForOutput("Daemon startup complete", 20000))
        ADD_FAILURE() << "PulseAudio did not start:\n" << server_->Output();
}

SoundServer::~SoundServer() {
    if (recorder_) recorder_->Kill();
    if (server_) server_->Stop();
}

std::string SoundServer::AlsaConfiguration() const {
    return "pcm.!default {\n  type pulse\n  server \"unix:" + Socket(folder_) + "\"\n}\n";
}

std::string SoundServer::Log() const { return server_ ? server_->Output() : std::string(); }

int SoundServer::StreamsMade(const std::string& log) { return CountLines(log, {"sink-input.c: Created input"}); }

int SoundServer::TimesRunDry(const std::string& log) {
    // The server's word each time it finds a stream's queue empty while it plays, before it
    // tells the stream's client that it ran dry.
    return CountLines(log, {"Implicit underrun of", "Actual underrun of"});
}

std::vector<double> SoundServer::BuffersAskedMs(const std::string& log) {
    constexpr std::string_view Asked = "Requested tlength=";
    std::vector<double> buffers;
    for (std::size_t at = log.find(Asked); at != std::string::npos; at = log.find(Asked, at + 1))
        buffers.push_back(std::strtod(log.c_str() + at + Asked.size(), nullptr));
    return buffers;
}

void SoundServer::StartRecording() {
    recorder_ = std::make_unique<Daemon>(
        "parec", std::vector<std::string>{"--server=unix:" + Socket(folder_), "--device=band.monitor", "--raw",
                                          "--format=s16le", "--rate=" + std::to_string(kSampleRate), "--channels=1",
                                          "--latency-msec=10", (folder_ / "recorded.raw").string()});
    // What plays before the recorder's stream is made is not kept.
    if (recorder_->Running() && !server_->WaitForOutput("Created output", 10000))
        ADD_FAILURE() << "the recorder never joined the sink's monitor";
}

std::vector<std::int16_t> SoundServer::StopRecording() {
    if (!recorder_) return {};
    recorder_->Stop();
    recorder_.reset();
    return support::ReadRawSamples((folder_ / "recorded.raw").string());
}

}  // namespace talven::testing
