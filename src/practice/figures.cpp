// Counting the operator's figures of a practice.
#include "practice/figures.h"

#include <algorithm>

#include "model/qso.h"

namespace talven {
namespace {

// Sums up a practice twice over, for the whole and for each ten minutes, from the log, the
// stations' QSOs and the operator's record. FiguresOf places QSOs by their log minutes and repeats
// and reactions by their moments, then derives rates and medians once everything is counted. The
// judgement gives only the number of blocks, so these line up with the checker's. An empty string
// from CallErrorKind or NumberErrorKind is what FiguresOf counts as a right copy.
constexpr Span Block = std::chrono::minutes(10);
constexpr int BlockMinutes = 10;
constexpr double MsAnHour = 3'600'000.0;

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // With no blank left, find gives npos and min turns it into the end of the text. Several
        // blanks in a row give no empty words.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) words.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Whether a and b differ only in two neighbouring characters, swapped.
bool Swapped(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    std::size_t first = 0;
    while (first < a.size() && a[first] == b[first]) ++first;
    // The length test comes first, as it guards the reads at first + 1; it also turns away equal
    // strings and those that differ only in the last character.
    if (first + 1 >= a.size() || a[first] != b[first + 1] || a[first + 1] != b[first]) return false;
    return a.substr(first + 2) == b.substr(first + 2);
}

int Differing(std::string_view a, std::string_view b) {
    int count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i] ? 1 : 0;
    return count;
}

// Whether shorter is longer with one character left out.
bool OneLeftOut(std::string_view shorter, std::string_view longer) {
    if (shorter.size() + 1 != longer.size()) return false;
    std::size_t same = 0;
    while (same < shorter.size() && shorter[same] == longer[same]) ++same;
    // Skips the first character of longer that does not fit: for "AB" and "AXB", same is 1 and
    // both rests are "B". When shorter is all matched, both rests are empty.
    return shorter.substr(same) == longer.substr(same + 1);
}

std::optional<Span> Median(std::vector<Span> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    // An even count takes the mean of the middle two, cut to whole milliseconds: 300 and 401 give
    // 350.
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The time practised in block b: its ten minutes of the clock, within the practice.
Span Practised(std::size_t b, const OperatorRecord& r) {
    // Blocks begin at the start of the practice's first minute, not at its first moment. With an
    // offset of 20 seconds and 15 minutes elapsed, block 0 holds 9:40 and block 1 holds 5:20.
    const Span from = std::max(static_cast<long long>(b) * Block, r.startOffset);
    const Span to = std::min(static_cast<long long>(b + 1) * Block, r.startOffset + r.elapsed);
    return std::max(Span(0), to - from);
}

// QSOs an hour, at qsos in the time given.
double PerHour(int qsos, Span in) { return in > Span(0) ? qsos * MsAnHour / static_cast<double>(in.count()) : 0; }

}  // namespace

bool AsksForRepeat(std::string_view message) {
    for (const std::string& word : Words(message)) {
        // AGN has to stand as a word of its own, while a "?" counts anywhere in a word.
        if (word == "AGN" || word.find('?') != std::string::npos) return true;
    }
    return false;
}

std::string CallErrorKind(std::string_view logged, std::string_view truth) {
    if (logged == truth) return "";
    // A swap differs in two places, so without this test it would end as "more wrong".
    if (Swapped(logged, truth)) return "two characters swapped";
    if (logged.size() == truth.size() && Differing(logged, truth) == 1) return "one character wrong";
    if (OneLeftOut(logged, truth)) return "a character missing";
    if (OneLeftOut(truth, logged)) return "a character too many";
    return "more wrong";
}

// Unlike for calls, a difference in length has no kind of its own and falls to the last answer.
std::string NumberErrorKind(std::string_view logged, std::string_view truth) {
    if (logged == truth) return "";
    if (Swapped(logged, truth)) return "two digits swapped";
    if (logged.size() == truth.size() && Differing(logged, truth) == 1) return "one digit wrong";
    return "more digits wrong";
}

OperatorFigures FiguresOf(const std::vector<CheckedQso>& log, const std::vector<StationQso>& stations,
                          const Judgement& judgement, const OperatorRecord& record, int startMinuteOfDay) {
    OperatorFigures f;
    const std::size_t blocks = std::max<std::size_t>(judgement.perTenMinutes.size(), 1);
    f.perTenMinutes.resize(blocks);
    const auto blockAt = [&](Span at) {
        // Moments count from the practice's start, so the offset is added to reach the blocks'
        // clock: 9:50 with an offset of 20 seconds is 10:10, in block 1. Anything past the end
        // goes to the last block.
        return std::min(blocks - 1, static_cast<std::size_t>((record.startOffset + at) / Block));
    };
    // One list for each block, and a last one, at index blocks, for the whole practice.
    std::vector<std::vector<Span>> reactions(blocks + 1);
    const std::vector<int> minutes = RunningMinutes(log, startMinuteOfDay);
    for (std::size_t i = 0; i < log.size(); ++i) {
        const int fromStart = std::max(0, minutes[i] - startMinuteOfDay);
        Figures& block = f.perTenMinutes[std::min(blocks - 1, static_cast<std::size_t>(fromStart / BlockMinutes))];
        for (Figures* stretch : {&f.whole, &block}) ++stretch->qsos;
        const auto station = std::find_if(stations.begin(), stations.end(),
                                          [i](const StationQso& s) { return s.logIndex == static_cast<int>(i) + 1; });
        // Such a QSO still counts towards the rate, but not among those judged.
        if (station == stations.end() || i >= record.firstCopies.size()) continue;
        // The copy as first logged is what the operator heard; a correction later is the log's.
        const FirstCopy& copy = record.firstCopies[i];
        const std::string callKind = CallErrorKind(copy.call, station->call);
        const std::string numberKind = NumberErrorKind(WidenNumber(copy.received), station->sent);
        for (Figures* stretch : {&f.whole, &block}) {
            ++stretch->judged;
            stretch->callsRight += callKind.empty() ? 1 : 0;
            stretch->numbersRight += numberKind.empty() ? 1 : 0;
            stretch->bustedCalls += callKind.empty() ? 0 : 1;
            stretch->wrongNumbers += numberKind.empty() ? 0 : 1;
        }
        if (!callKind.empty()) ++f.bustedByKind[callKind];
        if (!numberKind.empty()) ++f.wrongByKind[numberKind];
    }
    for (const Span at : record.repeats)
        for (Figures* stretch : {&f.whole, &f.perTenMinutes[blockAt(at)]}) ++stretch->repeats;
    for (const Reaction& r : record.reactions) {
        reactions[blockAt(r.at)].push_back(r.after);
        reactions[blocks].push_back(r.after);
    }
    for (std::size_t b = 0; b < blocks; ++b) {
        Figures& block = f.perTenMinutes[b];
        // Divides by the time practised in the block, so a first or last block cut short is not
        // rated too low: 3 QSOs in 5 minutes are 36 an hour. A block without time gets 0.
        block.perHour = PerHour(block.qsos, Practised(b, record));
        block.medianReaction = Median(reactions[b]);
    }
    f.whole.perHour = PerHour(f.whole.qsos, record.elapsed);
    f.whole.medianReaction = Median(reactions[blocks]);
    return f;
}

}  // namespace talven
