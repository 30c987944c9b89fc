// The radio and the keyer on the main screen, with a radio and a keyer that the test
// stands in for: the band that follows the radio, the keys that move it or key CW, and
// the station line.
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "scenario/fake_radio.h"
#include "scenario/harness.h"
#include "screen/station_line.h"
#include "station/band_plan.h"
#include "station/station_link.h"

namespace talven::testing {
namespace {

// Records what it is asked and keys nothing. Send does not set sending: a test sets it to play a
// message in progress, and Abort clears it.
class FakeKeyer final : public MorseKeyer {
public:
    bool Send(std::string_view text, Moment) override {
        sent.emplace_back(text);
        return true;
    }
    void Abort(Moment) override {
        ++aborts;
        sending = false;
    }
    bool ChangeSpeed(int steps, Moment) override {
        // Uses the program's own stepping, so the tests see its real step, 28 to 30 wpm for one
        // step up. It reports success even where the speed does not change.
        wpm = SteppedSpeedWpm(wpm, steps);
        return true;
    }
    int SpeedWpm() const override { return wpm; }
    bool Sending() const override { return sending; }
    // A fixed text, whatever was sent, so that the station line can be compared word for word.
    std::string_view TextBeingSent() const override { return sending ? "CQ TEST" : ""; }
    bool Answering() const override { return true; }
    std::optional<KeyerReport> TakeReport() override { return std::nullopt; }

    std::vector<std::string> sent;
    int aborts = 0;
    bool sending = false;
    int wpm = 28;
};

constexpr int Row21 = 21;
constexpr long long Hz14025 = 14'025'000;

// Puts the fakes behind a real StationLink, which owns them. The tests reach them through radio
// and keyer, which are null for a part left out and valid only until the link is replaced.
struct StationFlow : ::testing::Test {
    explicit StationFlow(bool withRadio = true, bool withKeyer = true, StationSettings settings = {}) {
        auto radioOwned = withRadio ? std::make_unique<FakeRadio>() : nullptr;
        auto keyerOwned = withKeyer ? std::make_unique<FakeKeyer>() : nullptr;
        // The pointers are taken before the move below, which leaves both owners empty.
        radio = radioOwned.get();
        keyer = keyerOwned.get();
        sc.lg->station = StationLink(std::move(radioOwned), std::move(keyerOwned), std::move(settings));
    }
    std::string Row23() const { return sc.Row(StationRow); }
    static std::string Padded(std::string text) {
        // Brings the text to the width of a screen row, cutting it if it is longer.
        text.resize(80, ' ');
        return text;
    }
    // The keyer's part stands from column 41.
    static std::string Line(std::string radioPart, std::string_view keyerPart) {
        // Filling to 40 characters puts the keyer's part at index 40 of the row, which is column
        // 41.
        radioPart.resize(40, ' ');
        return Padded(radioPart.append(keyerPart));
    }

    Scenario sc;
    FakeRadio* radio = nullptr;
    FakeKeyer* keyer = nullptr;
};

TEST_F(StationFlow, TheBandFollowsTheRadioAsABandKeyWouldAndStaysWhenItLeavesTheBands) {
    // The idle time after the change lets the program read the new frequency before the checks.
    sc.StartUp().Type("Q1X").Idle(100).Do([&] { radio->hz = 7'012'000; }).Idle(100);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().contest.CurrentBand, 3);
        EXPECT_EQ(sc.Row(Row21, 8, 10), "7  ");
        // The counters' bar stands on the 7 MHz row, the third band row.
        EXPECT_EQ(sc.BackColourAt(29, 7), LightGray);
        // The first band's row, where the bar stood at the start, has its plain background back.
        EXPECT_EQ(sc.BackColourAt(29, 5), Blue);
        EXPECT_EQ(sc.st().entry.CallField, "Q1X");
        // 10.12 MHz lies in none of the contest's bands: band 3 has to stay and the station line
        // has to say why.
        radio->hz = 10'120'000;
    });
    sc.con.Idle(100);
    sc.Run();
    EXPECT_EQ(sc.st().contest.CurrentBand, 3);
    EXPECT_NE(Row23().find("10120.0 kHz out of band"), std::string::npos) << Row23();
}

TEST_F(StationFlow, BandKeysMoveTheRadioToItsLastFrequencyOnTheBandOrTheCwEnd) {
    // The radio has not yet been on band 5, so there is no last frequency to return to and AltB
    // takes it to the CW end.
    sc.StartUp().Do([&] { radio->hz = Hz14025; }).Idle(100).Extended(AltB).Idle(100);
    sc.con.Do([&] {
        EXPECT_EQ(sc.st().contest.CurrentBand, 5);
        EXPECT_EQ(radio->hz, CwEndOfBandHz(5));
        // Turns the dial within band 5. The idle time before AltV matters: the program must have
        // read 21050 kHz to bring the radio back to it at the end.
        radio->hz = 21'050'000;
    });
    sc.con.Idle(100).Extended(AltV).Idle(100);
    sc.con.Do([&] { EXPECT_EQ(radio->hz, Hz14025); });
    sc.con.Extended(AltF2).Idle(100);
    sc.Run();
    EXPECT_EQ(sc.st().contest.CurrentBand, 5);
    EXPECT_EQ(radio->hz, 21'050'000);
}

TEST_F(StationFlow, DigitsInTheCallFieldWithEnterTuneTheRadioAndLogNothing) {
    // The digits are taken as kHz, so 14025 becomes 14,025,000 Hz, and the band follows to 4 as it
    // would after a turn of the dial.
    sc.StartUp().Type("14025").Key(EnterCode).Idle(100);
    sc.Run();
    EXPECT_EQ(radio->hz, Hz14025);
    EXPECT_EQ(sc.st().contest.QsoCount, 0);
    EXPECT_EQ(sc.st().entry.CallField, "");
    EXPECT_EQ(sc.st().contest.CurrentBand, 4);
}

TEST_F(StationFlow, FunctionKeysSendTheirMessagesWithTheMacrosFilledIn) {
    StationSettings settings;
    // Messages count from 0, so this is the one for F2. With the cuts below, 0 is sent as T and 1
    // as A, which turns 0001 into TTTA.
    settings.messages[1] = "{CALL} {SENT} {MYCALL}";
    settings.cuts = ParseCutNumbers("0T 1A").cuts;
    // Replacing the link destroys the fixture's fakes. keyer is fetched again from the new link;
    // radio must not be used in this test.
    sc.lg->station = StationLink(nullptr, std::make_unique<FakeKeyer>(), settings);
    keyer = dynamic_cast<FakeKeyer*>(sc.lg->station.keyer());
    sc.StartUp("Q1ABC", "0001").Type("dl1xyz").Extended(F1).Extended(F1 + 1).Extended(F8);
    sc.Run();
    // An ASSERT, since the lines below index into the vector.
    ASSERT_EQ(keyer->sent.size(), 3u);
    EXPECT_EQ(keyer->sent[0], "CQ TEST Q1ABC Q1ABC TEST");
    // {SENT} is the number the status line shows, its digits cut.
    EXPECT_EQ(sc.Row(Row21, 32, 35), "0001");
    EXPECT_EQ(keyer->sent[1], "DL1XYZ TTTA Q1ABC");
    // Sending a message leaves the call in its field, in capitals although it was typed in small
    // letters.
    EXPECT_EQ(sc.st().entry.CallField, "DL1XYZ");
}

TEST_F(StationFlow, EscWhileSendingStopsTheCwAndKeepsTheCall) {
    // The first Esc reaches the keyer, whose Abort clears sending. The second therefore finds
    // nothing being sent and has its usual effect of emptying the call field, without another
    // abort.
    sc.StartUp().Type("DL1").Do([&] { keyer->sending = true; }).Key(EscCode);
    sc.con.Do([&] {
        EXPECT_EQ(keyer->aborts, 1);
        EXPECT_EQ(sc.st().entry.CallField, "DL1");
    });
    sc.con.Key(EscCode);
    sc.Run();
    EXPECT_EQ(keyer->aborts, 1);
    EXPECT_EQ(sc.st().entry.CallField, "");
}

TEST_F(StationFlow, PgUpAndPgDnChangeTheSpeedShownOnTheStationLine) {
    // A step is 2 wpm: 28 goes up to 30, then two steps down give 26.
    sc.StartUp().Extended(PgUp).Idle(100);
    sc.con.Do([&] { EXPECT_EQ(Row23().substr(40, 9), "CW 30 wpm"); });
    sc.con.Extended(PgDn).Extended(PgDn).Idle(100);
    sc.Run();
    EXPECT_EQ(keyer->wpm, 26);
    EXPECT_EQ(Row23().substr(40, 9), "CW 26 wpm");
}

TEST_F(StationFlow, TheStationLineShowsRadioAndKeyerInLightGrayOnBlack) {
    sc.StartUp().Do([&] { radio->hz = Hz14025; }).Idle(100);
    sc.con.Do([&] {
        EXPECT_EQ(Row23(), Line(" Radio 14025.0 kHz  CW", "CW 28 wpm"));
        // A mode other than CW adds a warning to the radio's part, and a message in progress adds
        // its text to the keyer's part.
        radio->mode = "USB";
        keyer->sending = true;
    });
    sc.con.Idle(100).Do([&] {
        EXPECT_EQ(Row23(), Line(" Radio 14025.0 kHz  USB not CW", "CW 28 wpm  CQ TEST"));
        // A lost radio takes its frequency and mode off the line, while the keyer's part stays.
        radio->connected = false;
    });
    sc.con.Idle(100);
    sc.Run();
    EXPECT_EQ(Row23(), Line(" Radio not connected", "CW 28 wpm  CQ TEST"));
    for (int x = 1; x <= 80; ++x) {
        EXPECT_EQ(sc.TextColourAt(x, StationRow), LightGray) << x;
        EXPECT_EQ(sc.BackColourAt(x, StationRow), Black) << x;
    }
}

// Without a radio or a keyer the program is what it was: row 23 stays blank, the
// function keys and PgUp/PgDn do nothing, digits and Enter go on to the number field.
struct NothingConfigured : StationFlow {
    // Both pointers are null here, so tests on this fixture must not use radio or keyer.
    NothingConfigured() : StationFlow(false, false) {}
};

TEST_F(NothingConfigured, RowTwentyThreeStaysBlankAndTheStationKeysAreInert) {
    std::vector<std::string> before;
    // Keeps the whole screen once the call is typed, to compare it row by row after the station
    // keys. Rows count from 1 and the vector from 0.
    sc.StartUp().Type("DL1").Idle(100).Do([&] {
        for (int y = 1; y <= 25; ++y) before.push_back(sc.Row(y));
    });
    // Relies on the codes of F1 to F8 following one another.
    for (std::uint8_t key = F1; key <= F8; ++key) sc.con.Extended(key);
    sc.con.Extended(PgUp).Extended(PgDn).Idle(100);
    sc.Run();
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(sc.Row(y), before[static_cast<std::size_t>(y - 1)]) << y;
    EXPECT_EQ(Row23(), Padded(""));
    EXPECT_EQ(sc.st().entry.CallField, "DL1");
}

TEST_F(NothingConfigured, FrequencyDigitsAndEnterAreAnEntryAsBefore) {
    sc.StartUp().Type("14025").Key(EnterCode);
    sc.Run();
    // Without a radio the digits stay in the call field as typed, Enter moves on to field 2, and
    // the band remains the first.
    EXPECT_EQ(sc.st().entry.CallField, "14025");
    EXPECT_EQ(sc.st().entry.ActiveField, 2);
    EXPECT_EQ(sc.st().contest.CurrentBand, 1);
}

}  // namespace
}  // namespace talven::testing
