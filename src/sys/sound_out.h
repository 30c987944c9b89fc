// Where the practice's sound goes: a sound device or a WAV file, taking mono 16-bit samples
// without ever blocking, and telling how much it holds not yet heard. Nothing of it is in
// the wait: the writer wakes on the console's clock when the next period is due.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "sys/moment.h"

namespace talven {

class SoundOut {
public:
    virtual ~SoundOut() = default;

    virtual int SampleRate() const = 0;
    // A device plays at its own pace: the writer keeps it a short buffer ahead. A file
    // takes the sound as fast as it comes.
    virtual bool RealTime() const = 0;
    // Samples it takes now without waiting; negative when it has failed.
    virtual long long Room() = 0;
    // Samples written and not yet heard.
    virtual long long Queued() = 0;
    // Writes the samples, all of them or as many as there is room for: how many it took,
    // from the first; negative when it failed.
    virtual long long Write(std::span<const std::int16_t> samples) = 0;
    // Why it failed, for the station line.
    virtual const std::string& Failure() const = 0;
    // How often the device ran dry.
    virtual int Underruns() const = 0;
};

// The sound written to a WAV file (mono, 16-bit); the header is kept true after every
// write, so that the file plays whenever the practice ends. Only a new file is made, or a
// file that already is a WAV replaced; a link is never followed, nor a FIFO waited on. Null
// with failure set when the file cannot be made or is no WAV file.
std::unique_ptr<SoundOut> OpenWavFile(const std::string& path, int sampleRate, std::string& failure);
// Why path is no place for the sound, read without touching anything there: a link, a
// folder, a FIFO, a device, a file that is not a WAV, a folder that is not there; empty
// when a WAV may be written there.
std::string WavPathRefused(const std::string& path);
// Why a WAV file of fileBytes stops rather than take `adding` more, with freeBytes left on
// its disk (negative: not known): at 2 GB, or before its disk has less than 64 MB free;
// empty when it may grow.
std::string WavStopReason(unsigned long long fileBytes, unsigned long long adding, long long freeBytes);

// ALSA's default device at a rate near the one asked, with at most buffer of sound held;
// null with failure set when there is no device, or when the program was built without ALSA.
std::unique_ptr<SoundOut> OpenSoundDevice(int sampleRate, Span buffer, std::string& failure);
// Whether the program was built with ALSA.
bool SoundDeviceBuilt();

}  // namespace talven
