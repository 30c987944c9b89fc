// The practice's sound through ALSA's default device, never waited on, and the library's
// own error messages kept from the terminal.
#include <alsa/asoundlib.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "sys/sound_out.h"

namespace talven {
namespace {

// The library reports its errors through one handler for the whole process, which is
// handed nothing of the caller's: the first message since the last was taken waits here.
// Left to the library, every message would be printed on the terminal over the screen.
std::string& FirstLibraryMessage() {
    static std::string message;
    return message;
}

void KeepFirstMessage(const char*, int, const char*, int, const char* format, ...) {
    if (!FirstLibraryMessage().empty()) return;
    char text[160];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    if (n > 0) FirstLibraryMessage() = text;
}

// What went wrong: the library's own first word on it where it said one, else the error's
// name.
std::string TakeReason(int error) {
    std::string reason = FirstLibraryMessage().empty() ? snd_strerror(error) : FirstLibraryMessage();
    FirstLibraryMessage().clear();
    return reason;
}

class AlsaDevice final : public SoundOut {
public:
    AlsaDevice(snd_pcm_t* pcm, int sampleRate) : pcm_(pcm), rate_(sampleRate) {}
    ~AlsaDevice() override {
        // What is still queued is dropped: the practice is over.
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }
    // A copy would close the same handle a second time.
    AlsaDevice(const AlsaDevice&) = delete;
    AlsaDevice& operator=(const AlsaDevice&) = delete;

    int SampleRate() const override { return rate_; }
    bool RealTime() const override { return true; }
    const std::string& Failure() const override { return failure_; }
    int Underruns() const override { return underruns_; }

    long long Room() override {
        if (!failure_.empty()) return -1;
        snd_pcm_sframes_t room = snd_pcm_avail_update(pcm_);
        // An underrun shows up here as a negative count; after recovery the room is asked for once
        // more, and only a second error is final.
        if (room < 0 && Recovered(static_cast<int>(room))) room = snd_pcm_avail_update(pcm_);
        if (room < 0) return Failed(static_cast<int>(room));
        return room;
    }

    long long Queued() override {
        if (!failure_.empty()) return 0;
        snd_pcm_sframes_t delay = 0;
        // An unreadable delay counts as nothing queued and sets no failure; the next Room or Write
        // meets the error and deals with it.
        if (snd_pcm_delay(pcm_, &delay) < 0) return 0;
        return delay;
    }

    long long Write(std::span<const std::int16_t> samples) override {
        long long taken = 0;
        while (!samples.empty() && failure_.empty()) {
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data(), samples.size());
            if (n == -EAGAIN) break;  // full: the caller keeps the rest for when there is room
            if (n < 0) {
                if (!Recovered(static_cast<int>(n))) return Failed(static_cast<int>(n));
                continue;
            }
            samples = samples.subspan(static_cast<std::size_t>(n));
            taken += n;
        }
        return failure_.empty() ? taken : -1;
    }

private:
    // A device run dry is counted and started again; a suspended one is woken.
    bool Recovered(int error) {
        if (error == -EPIPE) ++underruns_;
        if (error != -EPIPE && error != -ESTRPIPE && error != -EINTR) return false;
        const bool recovered = snd_pcm_recover(pcm_, error, 1) == 0;
        FirstLibraryMessage().clear();  // the library's note of the underrun is no failure
        return recovered;
    }

    long long Failed(int error) {
        failure_ = "the sound device failed (" + TakeReason(error) + ")";
        return -1;
    }

    snd_pcm_t* pcm_;
    int rate_;
    int underruns_ = 0;
    std::string failure_;
};

// Playback starts with the first period written, and the device counts as ready for more
// once it has room for a whole period.
int SetStartAndRoom(snd_pcm_t* pcm) {
    snd_pcm_uframes_t buffer = 0, period = 0;
    int error = snd_pcm_get_params(pcm, &buffer, &period);
    snd_pcm_sw_params_t* sw = nullptr;
    if (error >= 0) error = snd_pcm_sw_params_malloc(&sw);
    if (error < 0) return error;
    error = snd_pcm_sw_params_current(pcm, sw);
    if (error >= 0) error = snd_pcm_sw_params_set_start_threshold(pcm, sw, period);
    if (error >= 0) error = snd_pcm_sw_params_set_avail_min(pcm, sw, period);
    if (error >= 0) error = snd_pcm_sw_params(pcm, sw);
    snd_pcm_sw_params_free(sw);
    return error;
}

}  // namespace

bool SoundDeviceBuilt() { return true; }

std::unique_ptr<SoundOut> OpenSoundDevice(int sampleRate, Span buffer, std::string& failure) {
    snd_lib_error_set_handler(KeepFirstMessage);
    FirstLibraryMessage().clear();
    snd_pcm_t* pcm = nullptr;
    int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0) {
        failure = "no sound device (" + TakeReason(error) + ")";
        return nullptr;
    }
    // ALSA's plug converts to whatever the device takes; the latency bounds the buffer.
    error =
        snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, static_cast<unsigned>(sampleRate),
                           1, static_cast<unsigned>(std::chrono::microseconds(buffer).count()));
    if (error < 0) {
        failure = "the sound device takes no 16-bit mono (" + TakeReason(error) + ")";
        snd_pcm_close(pcm);
        return nullptr;
    }
    if (error = SetStartAndRoom(pcm); error < 0) {
        failure = "the sound device cannot be set up (" + TakeReason(error) + ")";
        snd_pcm_close(pcm);
        return nullptr;
    }
    FirstLibraryMessage().clear();
    return std::make_unique<AlsaDevice>(pcm, sampleRate);
}

}  // namespace talven
