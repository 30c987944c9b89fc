// A sound server as a Linux desktop runs one, started for a test: PulseAudio with a null
// sink that plays at the pace of the clock to no card, on a socket of the test's own. ALSA's
// default device is routed to it by a configuration the test hands the program. The
// server's log tells every stream it made, the buffer each asked for and every time one ran
// dry; a recorder on the sink's monitor keeps what the sink played, in the sink's own time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/daemon.h"

namespace talven::testing {

class SoundServer {
public:
    static constexpr int kSampleRate = 8000;  // the sink's: mono, 16-bit

    // Started in folder (its socket, its home and its log there); fails the test when it
    // does not come up.
    explicit SoundServer(const std::filesystem::path& folder);
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // An ALSA configuration whose default device plays to this server.
    std::string AlsaConfiguration() const;

    // The server's log so far.
    std::string Log() const;
    // Of a log: how many playback streams the server made, how many times it found one
    // with nothing to play, and the buffer (target length) each asked for, in ms.
    static int StreamsMade(const std::string& log);
    static int TimesRunDry(const std::string& log);
    static std::vector<double> BuffersAskedMs(const std::string& log);

    // Records what the sink plays from now until StopRecording; its samples.
    void StartRecording();
    std::vector<std::int16_t> StopRecording();

private:
    std::filesystem::path folder_;
    std::unique_ptr<Daemon> server_;
    std::unique_ptr<Daemon> recorder_;
};

}  // namespace talven::testing
