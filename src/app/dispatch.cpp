// Key dispatch on the main screen.
#include "app/dispatch.h"

#include "app/operating_keys.h"
#include "app/practice.h"
#include "app/station_keys.h"
#include "console/keys.h"
#include "core/call_check.h"
#include "core/clock.h"
#include "core/logging.h"
#include "edit/editor.h"
#include "edit/quick_fixes.h"
#include "edit/quit.h"
#include "model/formats.h"
#include "model/record_station.h"
#include "screen/areas.h"
#include "screen/call_check.h"
#include "screen/entry_fields.h"
#include "screen/help.h"
#include "screen/main_screen.h"
#include "screen/primitives.h"

namespace talven {
namespace {

// Typing goes on while the cursor stands at most here.
constexpr int LastCallTypingColumn = 8;
constexpr int LastNumberTypingColumn = 6;
constexpr int LastNumberDeleteColumn = 5;

void OpenCallField(Console& con) { con.SetWindow(CallFieldX1, StatusRow, CallFieldX2, StatusRow); }
void OpenNumberField(Console& con) { con.SetWindow(NumberFieldX1, StatusRow, NumberFieldX2, StatusRow); }

int FieldLength(const ContestState& st) {
    return static_cast<int>(st.entry.ActiveField == 1 ? st.entry.CallField.size() : st.entry.NumberField.size());
}

// Writes text over the call field and leaves its window current with the cursor at
// FieldCursor. A nine-character call fills the field's last column, which would scroll
// the one-row window blank; it is written through a window one column wider instead, so
// that the call being logged stays on the screen. The text is held to the field's nine
// columns: the blank that erases an old last character is not needed after a full call, and
// in the wider window's last column it would scroll the call blank all the same.
void ShowCallField(Logger& lg, std::string_view text) {
    lg.con.SetWindow(CallFieldX1, StatusRow, CallFieldX2 + 1, StatusRow);
    lg.con.WriteText(text.substr(0, CallFieldX2 - CallFieldX1 + 1));
    OpenCallField(lg.con);
    lg.con.MoveCursor(lg.st.entry.FieldCursor, 1);
}

void ShowNumberField(Logger& lg, std::string_view text) {
    OpenNumberField(lg.con);
    lg.con.WriteText(text);
    lg.con.MoveCursor(lg.st.entry.FieldCursor, 1);
}

// The call check needs two characters; with fewer the side panel goes blank. Either way
// the status line's background is back.
void RecheckCall(Logger& lg, bool paneBlanking) {
    if (lg.st.entry.CallField.size() >= 2) {
        CheckPartialCall(lg.con, lg.st);
        return;
    }
    if (paneBlanking) {
        OpenPane(lg.con, SidePanel, Blue, Blue);
    } else {
        BlankSidePanel(lg.con);
    }
    lg.con.SetBackColour(LightGray);
}

void ClearField(Logger& lg) {
    ContestState& st = lg.st;
    st.entry.FieldCursor = 1;
    if (st.entry.ActiveField == 1) {
        st.entry.CallField = "";
        BlankSidePanel(lg.con);
        lg.con.SetBackColour(LightGray);
        // The tour banner stands in the alert area until the next QSO.
        if (st.entry.NewTourShown != 1) {
            SetWindow(lg.con, TourBannerArea);
            lg.con.ClearWindow();
        }
        OpenCallField(lg.con);
    } else {
        st.entry.NumberField = "";
        OpenNumberField(lg.con);
    }
    lg.con.ClearWindow();
}

void JumpToCallEnd(Logger& lg) {
    lg.st.entry.ActiveField = 1;
    lg.st.entry.FieldCursor = static_cast<std::int8_t>(lg.st.entry.CallField.size() + 1);
    OpenCallField(lg.con);
    lg.con.MoveCursor(lg.st.entry.FieldCursor, 1);
}

void DeleteKey(Logger& lg) {
    ContestState& st = lg.st;
    if (st.entry.ActiveField == 1) {
        st.entry.CallField.Delete(st.entry.FieldCursor);
        RecheckCall(lg, true);
        ShowCallField(lg, st.entry.CallField + " ");
    } else if (st.entry.FieldCursor <= LastNumberDeleteColumn) {
        st.entry.NumberField.Delete(st.entry.FieldCursor);
        ShowNumberField(lg, st.entry.NumberField + " ");
    }
}

void ToggleHelp(Logger& lg) {
    if (lg.st.entry.HelpShown == 1) {
        lg.st.entry.HelpShown = 0;
        OpenPane(lg.con, SidePanel, Blue, Blue);
        lg.con.SetBackColour(LightGray);
        ReturnToActiveField(lg.con, lg.st);
    } else {
        lg.st.entry.HelpShown = 1;
        ShowHelp(lg.con, lg.st);
    }
}

void BandKey(Logger& lg, int direction) {
    ChangeBand(lg, direction);
    if (lg.st.entry.CallField.size() > 1) CheckPartialCall(lg.con, lg.st);
    MoveRadioToBand(lg);
}

void MoveFieldCursor(Logger& lg, int column) {
    lg.st.entry.FieldCursor = static_cast<std::int8_t>(column);
    ReturnToActiveField(lg.con, lg.st);
}

void ExtendedKeyCommand(Logger& lg, std::uint8_t scan) {
    ContestState& st = lg.st;
    switch (scan) {
        case AltW: st.entry.LoopState = EntryAbandoned; break;
        case AltE:
            if (st.contest.QsoCount > 0) {
                EditLog(lg.con, lg.st, lg.dir, &lg.station.broadcaster());
                ChangeBand(lg, KeepBand);
            }
            break;
        case AltY:
            if (st.contest.QsoCount > 0) DeleteLastQso(lg.con, lg.st, lg.dir, &lg.station.broadcaster());
            break;
        case AltD:
            if (!st.entry.CallField.empty()) ListCallQsos(lg);
            break;
        case AltH: ToggleHelp(lg); break;
        case AltX: ConfirmQuit(lg.con, lg.st, lg.dir, lg.details, lg.practice.get()); break;
        case AltB:
        case AltF2: BandKey(lg, BandUp); break;
        case AltV:
        case AltF1: BandKey(lg, BandDown); break;
        case Home: MoveFieldCursor(lg, 1); break;
        case Left:
            if (st.entry.FieldCursor > 1) MoveFieldCursor(lg, st.entry.FieldCursor - 1);
            break;
        case Right:
            MoveFieldCursor(lg,
                            st.entry.FieldCursor <= FieldLength(st) ? st.entry.FieldCursor + 1 : st.entry.FieldCursor);
            break;
        case End: MoveFieldCursor(lg, FieldLength(st) + 1); break;
        case Ins:
        case AltIns: EditSentNumber(lg.con, lg.st, lg.dir, lg.details, lg.practice.get()); break;
        case Del: DeleteKey(lg); break;
        case F12: F12Key(lg.con, lg.st); break;
        case PgUp: ChangeKeyerSpeed(lg, 1); break;
        case PgDn: ChangeKeyerSpeed(lg, -1); break;
        default:
            if (scan >= F1 && scan <= F8) SendMessage(lg, scan - F1 + 1);
            break;
    }
}

bool GoesThroughKeyTable(std::uint8_t key) {
    return key == BackspaceCode || key == TabCode || key == ' ' || (key >= 47 && key <= 90);
}

}  // namespace

void InitKeyTable(Logger& lg) {
    auto& table = lg.st.KeyTable;
    table.fill(KeyAction::Ignore);
    table[BackspaceCode] = KeyAction::Backspace;
    table[TabCode] = KeyAction::SwitchField;
    table[' '] = KeyAction::SwitchField;
    table['/'] = KeyAction::CallCharacter;
    for (int c = 'A'; c <= 'Z'; ++c) table[c] = KeyAction::CallCharacter;
    for (int c = '0'; c <= '9'; ++c) table[c] = KeyAction::Digit;
    table['?'] = KeyAction::Digit;
}

void RunKeyAction(Logger& lg, KeyAction action) {
    switch (action) {
        case KeyAction::Backspace: BackspaceKey(lg); break;
        case KeyAction::SwitchField: SwitchField(lg); break;
        case KeyAction::CallCharacter: CallCharKey(lg); break;
        case KeyAction::Digit: DigitKey(lg); break;
        case KeyAction::Ignore: break;
    }
}

void DispatchKey(Logger& lg) {
    // The clock runs only while the main screen waits for a key. Nothing it shows changes
    // between two full seconds, so ticking once a second shows the same screen as ticking
    // more often, and an idle station costs its battery next to nothing. The tick after
    // each wait puts the second in which a key comes on the screen before the key is
    // answered.
    // A band that follows the radio ends the entry cycle as a band key does, before any
    // key is read.
    ClockTick(lg.con, lg.st);
    if (FollowStation(lg)) return;
    while (!lg.con.KeyWaiting()) {
        WaitForKeyOrStation(lg);
        ClockTick(lg.con, lg.st);
        if (FollowStation(lg)) return;
    }

    ContestState& st = lg.st;
    st.entry.LastKey = UpperCase(lg.con.NextKey());
    const std::uint8_t scan = st.entry.LastKey == ExtendedKey ? lg.con.NextKey() : 0;
    NotePracticeKey(lg);
    if (st.entry.EditorNoteShown != 0) {
        st.entry.EditorNoteShown = 0;
        RedrawLogBoxEdge(lg.con, st);
    }
    if (OperatingKey(lg, st.entry.LastKey, scan)) return;
    if (GoesThroughKeyTable(st.entry.LastKey)) {
        RunKeyAction(lg, st.KeyTable[st.entry.LastKey]);
        return;
    }
    switch (st.entry.LastKey) {
        case EscCode:
            if (!StopSending(lg)) ClearField(lg);
            break;
        case EnterCode:
            switch (TuneToTypedFrequency(lg)) {
                case TypedFrequency::Tuned: ClearField(lg); break;
                case TypedFrequency::NoRadio: break;
                case TypedFrequency::None:
                    if (SendForEnter(lg)) EnterKey(lg.con, lg.st);
                    else KeepQsoOpen(lg.con, lg.st);
                    break;
            }
            break;
        case '\'': JumpToCallEnd(lg); break;
        case ExtendedKey: ExtendedKeyCommand(lg, scan); break;
        default: break;
    }
}

void BackspaceKey(Logger& lg) {
    ContestState& st = lg.st;
    if (st.entry.ActiveField == 1) {
        if (st.entry.FieldCursor <= 1) return;
        --st.entry.FieldCursor;
        st.entry.CallField.Delete(st.entry.FieldCursor);
        RecheckCall(lg, false);
        ShowCallField(lg, st.entry.CallField + " ");
    } else if (st.entry.FieldCursor > 1) {
        --st.entry.FieldCursor;
        st.entry.NumberField.Delete(st.entry.FieldCursor);
        ShowNumberField(lg, st.entry.NumberField + " ");
    } else {
        // Back over the start of the number lands at the end of the call.
        st.entry.ActiveField = 1;
        st.entry.FieldCursor = static_cast<std::int8_t>(st.entry.CallField.size() + 1);
        ShowCallField(lg, st.entry.CallField);
    }
}

void SwitchField(Logger& lg) {
    ContestState& st = lg.st;
    if (st.entry.ActiveField == 1) {
        OpenCallField(lg.con);
        CompleteCall(lg.con, lg.st);
        st.entry.ActiveField = 2;
        st.entry.FieldCursor = static_cast<std::int8_t>(st.entry.NumberField.size() + 1);
        ShowNumberField(lg, st.entry.NumberField);
    } else {
        st.entry.ActiveField = 1;
        st.entry.FieldCursor = static_cast<std::int8_t>(st.entry.CallField.size() + 1);
        ShowCallField(lg, st.entry.CallField);
    }
}

void CallCharKey(Logger& lg) {
    ContestState& st = lg.st;
    if (st.entry.ActiveField != 1 || st.entry.FieldCursor > LastCallTypingColumn) return;
    st.entry.CallField.Insert(st.entry.FieldCursor, static_cast<char>(st.entry.LastKey));
    if (st.entry.CallField.size() > 1) CheckPartialCall(lg.con, lg.st);
    ++st.entry.FieldCursor;
    ShowCallField(lg, st.entry.CallField);
}

void DigitKey(Logger& lg) {
    ContestState& st = lg.st;
    if (st.entry.ActiveField == 1) {
        CallCharKey(lg);
        return;
    }
    if (st.entry.FieldCursor > LastNumberTypingColumn) return;
    st.entry.NumberField.Insert(st.entry.FieldCursor, static_cast<char>(st.entry.LastKey));
    ++st.entry.FieldCursor;
    ShowNumberField(lg, st.entry.NumberField);
}

void ChangeBand(Logger& lg, int direction) {
    ContestState& st = lg.st;
    if (direction == BandUp)
        st.contest.CurrentBand = st.contest.CurrentBand >= BandCount ? 1 : st.contest.CurrentBand + 1;
    if (direction == BandDown)
        st.contest.CurrentBand = st.contest.CurrentBand <= 1 ? BandCount : st.contest.CurrentBand - 1;
    ShowCounters(lg.con, lg.st);
    lg.con.SetWindow(8, StatusRow, 11, StatusRow);
    lg.con.WriteText(BandName[st.contest.CurrentBand]);
    st.entry.LoopState = BandShown;
}

void ListCallQsos(Logger& lg) {
    ContestState& st = lg.st;
    const std::string key = StationKey(st.entry.CallField);
    // Row 2 of the side panel keeps what it showed.
    OpenPane(lg.con, SidePanelBelowTop, Blue, LightGray);
    lg.con.WriteText(QsoInfoHeading);
    lg.con.NewLine();
    lg.con.SetTextColour(White);
    for (int i = 1; i <= st.contest.QsoCount; ++i) {
        const QsoLine& line = st.contest.QsoLineStore[i]->line;
        if (Field(line, QsoLineColumn::Station) != key) continue;
        lg.con.WriteText(QsoInfoLine(line.view()));
        lg.con.NewLine();
    }
    lg.con.SetBackColour(LightGray);
    lg.con.SetTextColour(Blue);
    ReturnToActiveField(lg.con, lg.st);
}

}  // namespace talven
