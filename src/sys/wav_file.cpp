// The practice's sound into a WAV file: only a new file, or one that already is a WAV, is
// ever written; it stops before its disk runs short, or at 2 GB.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "sys/sound_out.h"

namespace talven {
namespace {

constexpr std::size_t HeaderBytes = 44;
// The sound never grows past this, nor leaves its disk less than this free: the log, the
// backup and the sheet of the practice may be on the same disk.
constexpr unsigned long long MaxFileBytes = 2ULL << 30;
constexpr unsigned long long KeptFreeBytes = 64ULL << 20;

// Takes the low byte first by shifting, whatever the host's byte order: 44100 (0xAC44) in 4 bytes
// becomes 44 AC 00 00.
void PutLe(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Why what stands at a path is no file to write the sound to; empty for a regular file.
std::string NotAFile(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISFIFO(st.st_mode)) return "it is a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    return "";
}

// Whether the open file begins as a WAV file does; the offset is left where it was.
bool HoldsWav(int fd) {
    char head[12] = {};
    ssize_t n = 0;
    do n = ::pread(fd, head, sizeof head, 0);
    while (n < 0 && errno == EINTR);
    return n == static_cast<ssize_t>(sizeof head) && std::memcmp(head, "RIFF", 4) == 0 &&
           std::memcmp(head + 8, "WAVE", 4) == 0;
}

constexpr std::string_view NotAWav = "it is not a WAV file; only a new file or a WAV file is written";

std::string WithErrno(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// Opens a file that exists, without following a link or waiting on a FIFO, and checks it
// is a WAV file before anything is written to it; -1 with the reason set otherwise.
int OpenExistingWav(const std::string& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        reason = errno == ELOOP ? "it is a symbolic link" : WithErrno("it cannot be opened");
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) reason = WithErrno("it cannot be examined");
    else if (reason = NotAFile(st); reason.empty() && !HoldsWav(fd)) reason = NotAWav;
    if (reason.empty()) return fd;
    ::close(fd);
    return -1;
}

// What the disk holding fd has free for the program; -1 when it cannot be told.
long long FreeBytesOnDisk(int fd) {
    struct statvfs disk {};
    if (::fstatvfs(fd, &disk) != 0) return -1;
    return static_cast<long long>(std::min<unsigned long long>(
        static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize, static_cast<unsigned long long>(1) << 62));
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

    long long Write(std::span<const std::int16_t> samples) override {
        if (!failure_.empty()) return -1;
        bytes_.resize(samples.size() * 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto s = static_cast<std::uint16_t>(samples[i]);
            bytes_[2 * i] = static_cast<char>(s & 0xff);
            bytes_[2 * i + 1] = static_cast<char>(s >> 8);
        }
        if (!MayGrow(bytes_.size())) return -1;
        if (!WriteAt(bytes_.data(), bytes_.size(), static_cast<off_t>(HeaderBytes + dataBytes_))) return -1;
        dataBytes_ += bytes_.size();
        return WriteHeader() ? static_cast<long long>(samples.size()) : -1;
    }

private:
    // The file stops, valid as it stands, before it passes its limit or its disk runs short.
    bool MayGrow(std::size_t adding) {
        failure_ = WavStopReason(HeaderBytes + dataBytes_, adding, FreeBytesOnDisk(fd_));
        return failure_.empty();
    }

    bool WriteAt(const void* data, std::size_t size, off_t at) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            const ssize_t n = ::pwrite(fd_, p, size, at);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                failure_ = WithErrno("the sound file cannot be written");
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
    std::string bytes_;  // the samples as the file holds them, grown once to a write's size
    std::string failure_;
};

}  // namespace

std::string WavStopReason(unsigned long long fileBytes, unsigned long long adding, long long freeBytes) {
    if (fileBytes + adding > MaxFileBytes) return "the WAV file stopped at 2 GB";
    if (freeBytes < 0) return WithErrno("the sound file's disk cannot be measured");
    if (static_cast<unsigned long long>(freeBytes) < adding + KeptFreeBytes)
        return "the WAV file stopped: 64 MB left on disk";
    return "";
}

std::string WavPathRefused(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) return WithErrno("it cannot be examined");
        // A new file: its folder must be there to take it.
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        struct stat in {};
        if (::stat(folder.c_str(), &in) != 0 || !S_ISDIR(in.st_mode)) return "its folder is not there";
        return "";
    }
    if (std::string reason = NotAFile(st); !reason.empty()) return reason;
    std::string reason;
    const int fd = OpenExistingWav(path, reason);
    if (fd >= 0) ::close(fd);
    return reason;
}

std::unique_ptr<SoundOut> OpenWavFile(const std::string& path, int sampleRate, std::string& failure) {
    // A new file is made, never one a link points to; one that is there already is
    // replaced only when it is a WAV file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EEXIST) {
        std::string reason;
        fd = OpenExistingWav(path, reason);
        if (fd < 0) {
            failure = path + ": " + reason;
            return nullptr;
        }
        if (::ftruncate(fd, 0) != 0) {
            failure = path + ": " + WithErrno("it cannot be emptied");
            ::close(fd);
            return nullptr;
        }
    } else if (fd < 0) {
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
