// The whole contest state, one struct: the contest (fixed tables, stations, QSO lines,
// score counters, the exchange numbers, the clock texts), the entry line and the key table.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/bands.h"
#include "model/super_check.h"
#include "model/text.h"

namespace talven {

constexpr int ModeCount = 2;
constexpr int TourCount = 8;
constexpr int StationCapacity = 2000;
constexpr int QsoStoreSize = 5000;
constexpr int MinuteSlotCount = 10;

// Index 0 of every 1-based table below is unused.
inline constexpr std::array<std::string_view, ModeCount + 1> ModeName = {"", "CW", "SB"};

inline constexpr std::string_view FarewellText = "GOOD LUCK IN THE CONTEST !";

// Characters 1-8: the call, blank-padded; character 8 + band: "1" when the station
// scored on that band in the current tour.
using StationEntry = Text<14>;
// One QSO as a fixed-column display line (see the log line layouts).
using QsoLine = Text<54>;
// Characters of an entry that hold the band marks.
constexpr std::size_t BandMarkOffset = 8;

// What the log line of a QSO has no room for and the station's files keep beside it: the
// identifier the station's other programs know the QSO by, and the radio's frequency and
// mode at the moment it was logged (0 and empty when there was no radio to ask).
struct QsoTag {
    std::uint64_t id = 0;
    std::int64_t hz = 0;
    Text<8> radioMode;
};

// One QSO held in memory: its display line, and what that line has no room for, so that
// a log written afresh from memory keeps each QSO's own year and mode.
struct StoredQso {
    QsoLine line;
    Text<4> year;
    std::uint8_t mode = 1;
    QsoTag tag;
};

struct Score {
    std::uint16_t QSOs = 0;
    std::uint16_t points = 0;
};

// What a key of the main key table does with the key in LastKey; the main loop maps each
// to its handler.
enum class KeyAction : std::uint8_t { Ignore, Backspace, SwitchField, CallCharacter, Digit };

// LoopState values: what the main loop does after a key.
enum LoopStates : std::int8_t { KeepReading = 0, BandShown = 1, EntryAbandoned = 2, QsoToLog = 3 };

// The contest: stations, the QSOs in memory, scores, the band and exchange, the clock
// texts, tours and the rate meter, and the files.
struct Contest {
    // Station data.
    std::array<StationEntry, StationCapacity + 1> StationTable{};
    std::array<Text<3>, StationCapacity + 1> SuffixTable{};
    std::uint16_t StationCount = 0;
    // Entries of the station list left out at its last reading, each with a character no
    // call has; the start-up says how many.
    std::uint16_t StationsLeftOut = 0;
    // The super check partial file's calls, read once at start; none unless one is set.
    SuperCheckCalls SuperCheck;

    // QSOs in memory, oldest first; slots 1..QsoCount in use.
    std::array<std::unique_ptr<StoredQso>, QsoStoreSize + 1> QsoLineStore{};
    std::uint16_t QsoCount = 0;
    std::uint16_t QsoCapacity = 0;
    // Log lines of the QSOs that got no place in the store (it was full), oldest first: a
    // log written afresh from memory writes them back, so that no QSO leaves the log.
    std::vector<std::string> UnstoredLogLines;
    // The tags of those QSOs, in the same order; a line without one has none.
    std::vector<QsoTag> UnstoredTags;
    // Whether the QSOs' frequencies are kept in their file beside the log: with a radio,
    // and whenever the file was there at the start.
    bool KeepsFrequencies = false;
    // The file was there at the start but could not be read: lines are still appended to
    // it, but it is not written afresh, which would drop the frequencies it holds.
    bool FrequencyFileUnread = false;

    // Score counters.
    std::array<Score, BandCount + 1> BandStats{};
    std::array<Score, TourCount + 1> TourStats{};
    Score Totals{};
    std::array<std::uint8_t, MinuteSlotCount + 1> MinuteCounts{};
    std::uint16_t HourlyRate = 0;

    // Station, band and exchange.
    Text<9> OwnCall;
    Text<9> LogBaseName;
    std::int8_t CurrentBand = 1;
    std::uint8_t CurrentMode = 1;
    Text<4> SentNumber{"0000"};
    Text<3> RelayDigits{"00"};
    std::uint8_t RewriteBand = 1;

    // Clock, date, tours and rate meter.
    Text<4> ContestYear{"2001"};
    Text<6> DateText;
    Text<2> HourText;
    Text<2> MinuteText;
    Text<2> SecondText;
    Text<5> TimeText;
    std::int16_t LastHour = 25;
    std::uint16_t LastMinute = 60;
    std::int16_t LastSecond = 60;
    std::uint8_t MinuteSlot = 1;
    std::uint8_t RateBlock = 0;
    std::uint8_t TourIndex = 1;

    // Files.
    std::string LogFile;     // name the log is bound to, set once by the loader
    std::string ConfigFile;  // name of the configuration file, set by ReadConfig
};

// The entry line: the QSO being entered, its cursor, the flags of what the status line and
// the side panel show, and what the main loop does next.
struct EntryLine {
    Text<9> CallField;
    Text<4> NumberField;
    std::uint8_t ActiveField = 1;
    std::int8_t FieldCursor = 1;
    std::uint8_t DupeFlag = 0;
    std::uint8_t LastKey = 0;
    std::uint8_t NewTourShown = 0;
    std::uint8_t HelpShown = 0;
    // The log editor's note on a band it did not take stands on the log box's edge until
    // the next key.
    std::uint8_t EditorNoteShown = 0;
    std::int8_t LoopState = QsoToLog;
};

struct ContestState {
    Contest contest;
    EntryLine entry;
    std::array<KeyAction, 256> KeyTable{};
};

}  // namespace talven
