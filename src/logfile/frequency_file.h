// The frequency file beside the log: for each QSO logged with a radio, its identifier and
// the radio's frequency and mode, keyed by the QSO's log line, whose layout has no room
// for them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bands.h"
#include "model/formats.h"
#include "model/state.h"
#include "sys/folder.h"

namespace talven {

inline std::string FrequencyFileName(std::string_view base) { return std::string(base) + ".frq"; }

// The columns of a log line that name its QSO: everything before the point mark, which a
// rewrite or a start-up works out afresh. A QSO edited gets another key with its new line.
constexpr std::size_t QsoKeyWidth = 54;

// The longest line FrequencyLine writes, with its line end: the identifier, a frequency
// inside the bands (eight digits at most), the longest mode and the key, parted by blanks.
constexpr std::size_t QsoIdDigits = 16;
constexpr std::size_t FrequencyDigits = 8;
static_assert(Bands[BandCount].highKhz * 1000LL < 100'000'000, "a frequency of the bands has eight digits");
constexpr std::size_t LongestFrequencyLine =
    QsoIdDigits + 1 + FrequencyDigits + 1 + decltype(QsoTag::radioMode)::Capacity + 1 + QsoKeyWidth + LineEnd.size();
// The most of a frequency file that is read: a line for each QSO that a log within its
// own limit can hold, each QSO on a line of the shortest with the shortest line end. A
// file beyond it is damage, written afresh at the next start.
constexpr std::size_t FrequencyFileSizeLimit = LogSizeLimit / (ShortestQsoLine + 1) * LongestFrequencyLine;
std::string QsoKeyOf(std::string_view logLine);

// The identifier of a QSO that has none kept: made from the own call and its key, so that
// a start-up gives a QSO it reads back the one it had when it was logged. A later attempt
// gives another, for a QSO whose first one is taken.
std::uint64_t DerivedQsoId(std::string_view ownCall, std::string_view key, int attempt);
// As 16 hexadecimal digits.
std::string QsoIdText(std::uint64_t id);

// One line of the file, without its line end:
// identifier, frequency in Hz (0: none), the radio's mode ("-": none), then the key.
std::string FrequencyLine(std::string_view key, const QsoTag& tag);

// The tags of a frequency file by the key of their QSO. A line that cannot be read is
// passed over: a damaged file loses the frequencies it no longer holds, never a QSO.
class FrequencyBook {
public:
    FrequencyBook() = default;
    explicit FrequencyBook(std::string_view content);
    // The tag of the next QSO with this key, in the order of the file; each line serves
    // one QSO, so that two QSOs with the same line keep their own frequencies. A
    // frequency outside the QSO's band is damage, and is read as none.
    std::optional<QsoTag> Take(std::string_view key, int band);

private:
    std::map<std::string, std::vector<QsoTag>, std::less<>> tags_;
};

// The frequency file of the log base name in the folder. A file that is missing, that
// cannot be read, or that is refused, only costs the QSOs their frequencies.
struct FrequencyFileRead {
    std::string content;     // empty unless the file was read
    bool unread = false;     // there, but not read: left as it is, and only appended to
    bool oversized = false;  // larger than FrequencyFileSizeLimit: to be written afresh
};
FrequencyFileRead ReadFrequencyFile(const Folder& dir, std::string_view base);
// Appends one QSO's line, flushed to the disk, as the log line is; a failure is not
// reported: the QSO is in the log, and it only goes without its frequency.
void AppendFrequencyLine(const Folder& dir, std::string_view base, std::string_view key, const QsoTag& tag);
// Writes the file afresh from the lines given (each ending CR LF), or leaves it as it was.
void ReplaceFrequencyFile(const Folder& dir, std::string_view base, const std::string& lines);

}  // namespace talven
