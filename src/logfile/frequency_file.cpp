// Reading and writing the frequency file.
#include "logfile/frequency_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "model/formats.h"

namespace talven {
namespace {

constexpr std::string_view NoMode = "-";
// Frequencies above this are no radio's; a larger figure is damage.
constexpr std::int64_t MaxHz = 1'000'000'000'000;

// The next blank-separated word of rest, taken off its front with the blank after it.
std::string_view TakeWord(std::string_view& rest) {
    const std::size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
    return word;
}

template <typename Number>
bool ReadWhole(std::string_view text, Number& value, int base = 10) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool PrintableWord(std::string_view word) {
    for (char c : word)
        if (c <= ' ' || c > '~') return false;
    return !word.empty();
}

// A line as FrequencyLine writes it; none for anything else.
std::optional<std::pair<std::string, QsoTag>> ReadLine(std::string_view line) {
    std::string_view rest = line;
    const std::string_view id = TakeWord(rest);
    const std::string_view hz = TakeWord(rest);
    const std::string_view mode = TakeWord(rest);
    QsoTag tag;
    if (id.size() != QsoIdDigits || !ReadWhole(id, tag.id, 16) || tag.id == 0) return std::nullopt;
    if (!ReadWhole(hz, tag.hz) || tag.hz < 0 || tag.hz > MaxHz) return std::nullopt;
    if (!PrintableWord(mode) || mode.size() > decltype(tag.radioMode)::Capacity) return std::nullopt;
    if (mode != NoMode) tag.radioMode = mode;
    if (rest.size() != QsoKeyWidth) return std::nullopt;
    return std::pair{std::string(rest), tag};
}

}  // namespace

std::string QsoKeyOf(std::string_view logLine) { return Fitted(logLine, QsoKeyWidth); }

std::uint64_t DerivedQsoId(std::string_view ownCall, std::string_view key, int attempt) {
    // FNV-1a over the own call, the key and the attempt.
    std::uint64_t hash = 14695981039346656037ULL;
    auto mix = [&hash](std::string_view bytes) {
        for (char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    };
    mix(ownCall);
    mix("\n");
    mix(key);
    mix("\n" + std::to_string(attempt));
    // 0 stands for no identifier.
    return hash == 0 ? 1 : hash;
}

std::string QsoIdText(std::uint64_t id) {
    std::string text(QsoIdDigits, '0');
    for (std::size_t i = QsoIdDigits; i-- > 0; id >>= 4) text[i] = "0123456789abcdef"[id & 0xF];
    return text;
}

std::string FrequencyLine(std::string_view key, const QsoTag& tag) {
    // A mode that would not read back as one word, as a radio's daemon might send it, is none.
    const std::string mode = PrintableWord(tag.radioMode) ? tag.radioMode.str() : std::string(NoMode);
    return QsoIdText(tag.id) + " " + std::to_string(tag.hz) + " " + mode + " " + QsoKeyOf(key);
}

FrequencyBook::FrequencyBook(std::string_view content) {
    for (std::string_view line : SplitLines(content))
        if (auto read = ReadLine(line)) tags_[read->first].push_back(read->second);
    // Taken from the back, the first line of each key first.
    for (auto& [key, tags] : tags_) std::reverse(tags.begin(), tags.end());
}

std::optional<QsoTag> FrequencyBook::Take(std::string_view key, int band) {
    const auto found = tags_.find(key);
    if (found == tags_.end() || found->second.empty()) return std::nullopt;
    QsoTag tag = found->second.back();
    found->second.pop_back();
    // The radio's frequency is kept only inside the band the QSO is logged on.
    if (!BandHoldsHz(band, tag.hz)) tag.hz = 0;
    return tag;
}

FrequencyFileRead ReadFrequencyFile(const Folder& dir, std::string_view base) {
    WholeFile file = dir.ReadWholeFile(FrequencyFileName(base), FrequencyFileSizeLimit);
    FrequencyFileRead read;
    if (file.refusal == FileRefusal::TooLarge) read.oversized = true;
    else if (file.err != 0 || file.refusal != FileRefusal::None) read.unread = file.opened || file.err != ENOENT;
    else read.content = std::move(file.content);
    return read;
}

void AppendFrequencyLine(const Folder& dir, std::string_view base, std::string_view key, const QsoTag& tag) {
    const std::string name = FrequencyFileName(base);
    const std::string line = FrequencyLine(key, tag) + std::string(LineEnd);
    int openErr = 0;
    int writeErr = 0;
    dir.AppendDurably(name, line, openErr, writeErr);
    if (openErr == ENOENT) dir.ReplaceDurably(name, line);
}

void ReplaceFrequencyFile(const Folder& dir, std::string_view base, const std::string& lines) {
    dir.ReplaceDurably(FrequencyFileName(base), lines);
}

}  // namespace talven
