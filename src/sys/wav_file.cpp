// The practice's sound into a WAV file.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

#include "sys/sound_out.h"

namespace talven {
namespace {

// Stores samples as 16-bit mono PCM in a WAV file behind the SoundOut interface. OpenWavFile
// empties the file and writes a header for no data; each Write then puts its samples after the
// data so far and writes the header again, so the sizes in it match the file after every
// successful Write. The first failed write fills failure_, which is never cleared: later Writes
// return false and Room gives -1.
constexpr std::size_t HeaderBytes = 44;

// Takes the low byte first by shifting, whatever the host's byte order: 44100 (0xAC44) in 4 bytes
// becomes 44 AC 00 00.
void PutLe(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

class WavFile final : public SoundOut {
public:
    // Takes ownership of fd, which the destructor closes; a copy would close it a second time.
    WavFile(int fd, int sampleRate) : fd_(fd), rate_(sampleRate) {}
    ~WavFile() override { ::close(fd_); }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    int SampleRate() const override { return rate_; }
    bool RealTime() const override { return false; }
    void Watch(WaitPlan&) const override {}
    long long Room() override { return failure_.empty() ? 1 << 20 : -1; }
    long long Queued() override { return 0; }
    const std::string& Failure() const override { return failure_; }
    int Underruns() const override { return 0; }

    bool WriteHeader() {
        unsigned char h[HeaderBytes] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
        PutLe(h + 16, 16, 4);  // the format block's length
        PutLe(h + 20, 1, 2);   // PCM
        PutLe(h + 22, 1, 2);   // mono
        PutLe(h + 24, static_cast<std::uint32_t>(rate_), 4);
        // Bytes per second, at two bytes a sample: 44100 gives 88200.
        PutLe(h + 28, static_cast<std::uint32_t>(rate_ * 2), 4);
        PutLe(h + 32, 2, 2);
        PutLe(h + 34, 16, 2);
        constexpr std::string_view DataTag = "data";
        std::copy(DataTag.begin(), DataTag.end(), h + 36);
        const std::uint32_t data = static_cast<std::uint32_t>(dataBytes_);
        // The RIFF length leaves out its own tag and length field, 8 bytes: 1000 bytes of data
        // give 1036 here and 1000 at offset 40.
        PutLe(h + 4, data + HeaderBytes - 8, 4);
        PutLe(h + 40, data, 4);
        return WriteAt(h, HeaderBytes, 0);
    }

    bool Write(std::span<const std::int16_t> samples) override {
        if (!failure_.empty()) return false;
        std::string bytes(samples.size() * 2, '\0');
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto s = static_cast<std::uint16_t>(samples[i]);
            bytes[2 * i] = static_cast<char>(s & 0xff);
            bytes[2 * i + 1] = static_cast<char>(s >> 8);
        }
        if (!WriteAt(bytes.data(), bytes.size(), static_cast<off_t>(HeaderBytes + dataBytes_))) return false;
        // Counted only once all the samples are written, since the next offset and both header
        // lengths come from it.
        dataBytes_ += bytes.size();
        return WriteHeader();
    }

private:
    bool WriteAt(const void* data, std::size_t size, off_t at) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            // pwrite may take only part, so the loop goes on with the rest. The explicit offset
            // lets the header be rewritten without moving a file position.
            const ssize_t n = ::pwrite(fd_, p, size, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure_ = std::string("the sound file cannot be written (") + std::strerror(errno) + ")";
                return false;
            }
            p += n;
            size -= static_cast<std::size_t>(n);
            at += n;
        }
        return true;
    }

    int fd_;
    int rate_;
    std::size_t dataBytes_ = 0;
    std::string failure_;
};

}  // namespace

std::unique_ptr<SoundOut> OpenWavFile(const std::string& path, int sampleRate, std::string& failure) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = "cannot write " + path + " (" + std::strerror(errno) + ")";
        return nullptr;
    }
    auto wav = std::make_unique<WavFile>(fd, sampleRate);
    if (!wav->WriteHeader()) {
        failure = wav->Failure();
        return nullptr;
    }
    return wav;
}

}  // namespace talven
