// Row 24 of a practice: what the stations send, each character as its sound ends, each
// caller in a voice of his own while he is on the air, and the QSO in progress held at the
// start of the row for as long as it lasts.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "practice/pileup.h"

namespace talven {

// One cell of the row: its character, the voice of the caller who sent it (-1 for a blank
// between transmissions), and whether it belongs to the QSO in progress.
struct HeardCell {
    char glyph = ' ';
    int voice = -1;
    bool inQso = false;
    bool operator==(const HeardCell&) const = default;
};

class HeardLayout {
public:
    // The last column stays blank: a character there would scroll the one-row window.
    static constexpr std::size_t kWidth = 79;
    // Voices told apart at a glance; more callers at once share them, the longest on the
    // air first.
    static constexpr int kVoices = 6;

    // A caller's transmission, sent after the operator's message of this round; onTheAir:
    // the callers still calling or in a QSO, whose voices stay theirs.
    void Add(const Transmission& t, int round, const std::vector<std::string>& onTheAir);
    // After the operator's message of this round: the station in the QSO, empty when none.
    void InQso(const std::string& call, int round);
    // The row as it stands at now.
    void Update(Moment now);
    const std::vector<HeardCell>& Cells() const { return cells_; }
    // The next moment a character's sound ends; WaitPlan's no-deadline when none is keyed.
    Moment NextChange() const;
    // The voice of a caller on the row; -1 for one it does not hold.
    int VoiceOf(const std::string& call) const;

private:
    struct Segment {
        Transmission t;
        int round = 0;
        int voice = 0;
        std::size_t shown = 0;  // its characters whose sound has ended
    };

    bool InBox(const Segment& s) const;
    int NewVoice(const std::vector<std::string>& onTheAir);
    void Lay();

    std::vector<Segment> segments_;
    std::map<std::string, int> voices_;
    int nextVoice_ = 0;
    std::string qsoCall_;  // the station whose QSO holds the start of the row
    int qsoRound_ = 0;     // the round its QSO began in
    bool qsoOn_ = false;   // still in the QSO; else held until a newer round is heard
    std::vector<HeardCell> cells_ = std::vector<HeardCell>(kWidth);
};

// When character index of a transmission has been keyed in full.
Moment CharacterEnd(const Transmission& t, std::size_t index);

}  // namespace talven
