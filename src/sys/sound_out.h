// Where the practice's sound goes: a sound device or a WAV file, taking mono 16-bit samples
// without ever blocking, and telling how much it holds not yet heard.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "sys/wait_plan.h"

namespace talven {

class SoundOut {
public:
    virtual ~SoundOut() = default;

    virtual int SampleRate() const = 0;
    // A device plays at its own pace: the writer keeps it a short buffer ahead. A file
    // takes the sound as fast as it comes.
    virtual bool RealTime() const = 0;
    // The device's descriptors join the wait, for room to write.
    virtual void Watch(WaitPlan& plan) const = 0;
    // Samples it takes now without waiting; negative when it has failed.
    virtual long long Room() = 0;
    // Samples written and not yet heard.
    virtual long long Queued() = 0;
    // Writes the samples, all of them or as many as there is room for; false when it failed.
    virtual bool Write(std::span<const std::int16_t> samples) = 0;
    // Why it failed, for the station line.
    virtual const std::string& Failure() const = 0;
    // How often the device ran dry.
    virtual int Underruns() const = 0;
};

// The sound written to a WAV file (mono, 16-bit); the header is kept true after every
// write, so that the file plays whenever the practice ends. Null with failure set when the
// file cannot be made.
std::unique_ptr<SoundOut> OpenWavFile(const std::string& path, int sampleRate, std::string& failure);

// ALSA's default device at a rate near the one asked, with at most bufferMs of sound held;
// null with failure set when there is no device, or when the program was built without ALSA.
std::unique_ptr<SoundOut> OpenSoundDevice(int sampleRate, int bufferMs, std::string& failure);
// Whether the program was built with ALSA.
bool SoundDeviceBuilt();

}  // namespace talven
