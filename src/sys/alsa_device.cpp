// The practice's sound through ALSA's default device, never waited on.
#include <alsa/asoundlib.h>
#include <cerrno>
#include <poll.h>

#include "sys/sound_out.h"

namespace talven {
namespace {

// Plays 16-bit mono samples through a non-blocking ALSA handle, which OpenSoundDevice opens and
// configures and the returned object then owns and closes. A caller waits on the descriptors from
// Watch, asks Room how much fits and hands that to Write. Errors that Recovered cannot clear go to
// Failed, and its text in failure_ doubles as the stop flag: once set it stays, and Watch, Room,
// Queued and Write leave the device alone.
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

    void Watch(WaitPlan& plan) const override {
        if (!failure_.empty()) return;
        pollfd fds[4];
        const int count = snd_pcm_poll_descriptors(pcm_, fds, 4);
        for (int i = 0; i < count; ++i) {
            const bool in = (fds[i].events & POLLIN) != 0, out = (fds[i].events & POLLOUT) != 0;
            // The direction comes from the events ALSA asks for, as a playback device may well
            // wait on a descriptor that becomes readable.
            plan.Watch(fds[i].fd, in && out ? Interest::Both : in ? Interest::Read : Interest::Write);
        }
    }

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

    // True says that the device still works, not that every sample was taken, so a span should be
    // no longer than the room just reported.
    bool Write(std::span<const std::int16_t> samples) override {
        while (!samples.empty() && failure_.empty()) {
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, samples.data(), samples.size());
            if (n == -EAGAIN) return true;  // full: the rest waits for room
            if (n < 0) {
                // Failed returns -1, so the comparison is false: the line records the failure and
                // returns false in one step.
                if (!Recovered(static_cast<int>(n))) return Failed(static_cast<int>(n)) >= 0;
                continue;
            }
            // With one channel a frame is one sample: if 200 of 480 are taken, the loop goes on
            // with the last 280.
            samples = samples.subspan(static_cast<std::size_t>(n));
        }
        return failure_.empty();
    }

private:
    // A device run dry is counted and started again; a suspended one is woken.
    bool Recovered(int error) {
        if (error == -EPIPE) ++underruns_;
        // Other errors, such as a device unplugged, are not tried again.
        if (error != -EPIPE && error != -ESTRPIPE && error != -EINTR) return false;
        return snd_pcm_recover(pcm_, error, 1) == 0;
    }

    long long Failed(int error) {
        failure_ = std::string("the sound device failed (") + snd_strerror(error) + ")";
        return -1;
    }

    snd_pcm_t* pcm_;
    int rate_;
    int underruns_ = 0;
    std::string failure_;
};

}  // namespace

bool SoundDeviceBuilt() { return true; }

std::unique_ptr<SoundOut> OpenSoundDevice(int sampleRate, int bufferMs, std::string& failure) {
    snd_pcm_t* pcm = nullptr;
    int error = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0) {
        failure = std::string("no sound device (") + snd_strerror(error) + ")";
        return nullptr;
    }
    // ALSA's plug converts to whatever the device takes; the latency bounds the buffer.
    error = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                               static_cast<unsigned>(sampleRate), 1, static_cast<unsigned>(bufferMs) * 1000U);
    // The latency is given in microseconds, so a bufferMs of 50 is passed as 50000.
    if (error < 0) {
        failure = std::string("the sound device takes no 16-bit mono (") + snd_strerror(error) + ")";
        // No AlsaDevice owns the handle yet, so it has to be closed here.
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaDevice>(pcm, sampleRate);
}

}  // namespace talven
