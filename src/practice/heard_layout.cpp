// Laying out row 24 from the transmissions on the air.
#include "practice/heard_layout.h"

#include <algorithm>

#include "station/morse_timing.h"
#include "sys/wait_plan.h"

namespace talven {
namespace {

// The blanks between two transmissions of the pile-up, and between the QSO's.
constexpr std::size_t PileupGap = 2;
constexpr std::size_t QsoGap = 1;

void Append(std::vector<HeardCell>& cells, const std::string& heard, std::size_t shown, int voice, bool inQso) {
    for (std::size_t i = 0; i < shown; ++i) cells.push_back({heard[i], voice, inQso});
}

// The newest width cells of cells: what came first goes off the start.
void KeepNewest(std::vector<HeardCell>& cells, std::size_t width) {
    if (cells.size() > width) cells.erase(cells.begin(), cells.end() - static_cast<long>(width));
}

}  // namespace

Moment CharacterEnd(const Transmission& t, std::size_t index) {
    return t.start + MorseDuration(std::string_view(t.text).substr(0, index + 1), t.wpm);
}

void HeardLayout::Add(const Transmission& t, int round, const std::vector<std::string>& onTheAir) {
    auto voice = voices_.find(t.caller);
    if (voice == voices_.end()) voice = voices_.emplace(t.caller, NewVoice(onTheAir)).first;
    segments_.push_back({t, round, voice->second, 0});
}

int HeardLayout::NewVoice(const std::vector<std::string>& onTheAir) {
    // A caller gone from the air gives his voice back.
    std::erase_if(voices_, [&](const auto& held) {
        return std::find(onTheAir.begin(), onTheAir.end(), held.first) == onTheAir.end();
    });
    // The next voice in turn that nobody holds, so that a voice just given back is not at
    // once another's; when all are held, the next in turn.
    int chosen = nextVoice_;
    for (int step = 0; step < kVoices; ++step) {
        const int candidate = (nextVoice_ + step) % kVoices;
        const bool held =
            std::any_of(voices_.begin(), voices_.end(), [candidate](const auto& v) { return v.second == candidate; });
        if (!held) {
            chosen = candidate;
            break;
        }
    }
    nextVoice_ = (chosen + 1) % kVoices;
    return chosen;
}

void HeardLayout::InQso(const std::string& call, int round) {
    if (!call.empty() && (call != qsoCall_ || !qsoOn_)) {
        qsoCall_ = call;
        qsoRound_ = round;
    }
    qsoOn_ = !call.empty();
}

bool HeardLayout::InBox(const Segment& s) const {
    return !qsoCall_.empty() && s.t.inQso && s.t.caller == qsoCall_ && s.round >= qsoRound_;
}

void HeardLayout::Update(Moment now) {
    for (Segment& s : segments_)
        while (s.shown < s.t.text.size() && CharacterEnd(s.t, s.shown) <= now) ++s.shown;
    // The pile-up shows the newest round that has begun to be heard.
    int round = -1;
    int boxRound = -1;
    for (const Segment& s : segments_) {
        if (s.shown == 0) continue;
        if (InBox(s)) boxRound = std::max(boxRound, s.round);
        else round = std::max(round, s.round);
    }
    // A QSO over stays in sight until the next callers are heard.
    if (!qsoOn_ && round > boxRound) qsoCall_.clear();
    std::erase_if(segments_, [&](const Segment& s) { return !InBox(s) && s.round < round; });
    Lay();
}

void HeardLayout::Lay() {
    std::vector<HeardCell> box;
    std::vector<HeardCell> pileup;
    std::vector<const Segment*> order;
    for (const Segment& s : segments_)
        if (s.shown > 0) order.push_back(&s);
    std::stable_sort(order.begin(), order.end(),
                     [](const Segment* a, const Segment* b) { return a->t.start < b->t.start; });
    for (const Segment* s : order) {
        const bool inBox = InBox(*s);
        std::vector<HeardCell>& part = inBox ? box : pileup;
        if (!part.empty()) part.resize(part.size() + (inBox ? QsoGap : PileupGap), {' ', -1, inBox});
        Append(part, s->t.heard, s->shown, s->voice, inBox);
    }
    cells_.clear();
    if (!box.empty()) {
        // A blank of the QSO's own on either side, then one of the row's.
        KeepNewest(box, kWidth - 3);
        const int voice = box.back().voice;
        cells_.push_back({' ', voice, true});
        cells_.insert(cells_.end(), box.begin(), box.end());
        cells_.push_back({' ', voice, true});
        cells_.push_back({});
    }
    KeepNewest(pileup, kWidth - cells_.size());
    cells_.insert(cells_.end(), pileup.begin(), pileup.end());
    cells_.resize(kWidth);
}

Moment HeardLayout::NextChange() const {
    Moment next = WaitPlan::kNoDeadline;
    for (const Segment& s : segments_)
        if (s.shown < s.t.text.size()) next = std::min(next, CharacterEnd(s.t, s.shown));
    return next;
}

int HeardLayout::VoiceOf(const std::string& call) const {
    const auto found = voices_.find(call);
    return found == voices_.end() ? -1 : found->second;
}

}  // namespace talven
