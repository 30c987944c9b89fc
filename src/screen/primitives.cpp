// Drawing primitives and the one-line editor.
#include "screen/primitives.h"

#include <algorithm>
#include <string>

#include "console/keys.h"
#include "sys/program_exit.h"

namespace talven {

// Draws panes, frames and boxes and edits a line of text through the console's current window and
// colours, which stay set for whatever is written next. The boxes and the editor build on
// OpenPane, which sets the colours before clearing so that the blanks take them. EditLine redraws
// its field before each key, and ends on Enter or with an exception.
void OpenPane(Console& con, int x1, int y1, int x2, int y2, int background, int text) {
    con.SetWindow(x1, y1, x2, y2);
    con.SetTextColour(text);
    con.SetBackColour(background);
    con.ClearWindow();
}

void ResetScreen(Console& con) { OpenPane(con, 1, 1, 80, 25, Black, LightGray); }

void DrawFrame(Console& con, int x1, int y1, int x2, int y2, int colour) {
    con.SetTextColour(colour);
    con.MoveCursor(x1, y1);
    con.WriteChar(FrameTopLeft);
    for (int x = x1 + 1; x < x2; ++x) con.WriteChar(FrameTop);
    con.WriteChar(FrameTopRight);
    // The corners belong to the horizontal runs, so the sides cover only the rows between y1 and
    // y2.
    for (int y = y1 + 1; y < y2; ++y) {
        con.MoveCursor(x1, y);
        con.WriteChar(FrameLeft);
        con.MoveCursor(x2, y);
        con.WriteChar(FrameRight);
    }
    con.MoveCursor(x1, y2);
    con.WriteChar(FrameBottomLeft);
    for (int x = x1 + 1; x < x2; ++x) con.WriteChar(FrameBottom);
    con.WriteChar(FrameBottomRight);
}

void OpenBox(Console& con, int x, int y, int width, int background) {
    // With x 10, y 5 and width 18 the window is columns 12-26, rows 6-8.
    OpenPane(con, x + 2, y + 1, x + width - 2, y + 3, background, White);
}

void LabelBox(Console& con, std::string_view label, int x, int y, int labelColour, int background) {
    OpenBox(con, x, y, 18, background);
    con.SetTextColour(labelColour);
    con.MoveCursor(4, 1);
    // From column 4, nine characters end at column 12 of the 15, so the label cannot wrap.
    con.WriteText(label.substr(0, 9));
}

void Beep(Console& con) {
    constexpr int BeepHz = 880;
    constexpr int BeepMs = 100;
    con.ToneOn(BeepHz);
    con.Pause(BeepMs);
    con.ToneOff();
}

std::uint8_t UpperCase(std::uint8_t key) { return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key; }

std::uint8_t ReadKey(Console& con, std::uint8_t& scan) {
    std::uint8_t key = con.NextKey();
    // The second code must be taken here, or the next read would return it as a typed character.
    scan = key == ExtendedKey ? con.NextKey() : 0;
    return key;
}

namespace {

// Only capitals pass, so the key has to go through UpperCase first.
bool EditLineAccepts(std::uint8_t key) {
    return key == ' ' || key == '/' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

}  // namespace

void EditLine(Console& con, int x, int y, int maxLength, int background, int text, Text<9>& value) {
    std::string line = value.str();
    // pos is the 1-based place of the next insertion, from 1 to the length plus 1; it starts
    // behind the text.
    int pos = static_cast<int>(line.size()) + 1;
    for (;;) {
        OpenPane(con, x, y, x + maxLength, y, background, text);
        // A value longer than the field (a nine-character call read from the
        // configuration) would reach the field's last column, which scrolls the one-row
        // field blank; it is written through a window one column wider instead.
        con.SetWindow(x, y, x + maxLength + 1, y);
        con.WriteText(line);
        con.SetWindow(x, y, x + maxLength, y);
        // The field has maxLength + 1 columns, the last for the cursor behind a full text; a
        // longer value's cursor is held there.
        con.MoveCursor(std::min(pos, maxLength + 1), 1);
        const int len = static_cast<int>(line.size());

        std::uint8_t scan = 0;
        std::uint8_t key = UpperCase(ReadKey(con, scan));
        if (key == ExtendedKey) {
            switch (scan) {
                case Home: pos = 1; break;
                case End: pos = len + 1; break;
                case Left: pos = pos > 1 ? pos - 1 : 1; break;
                case Right: pos = pos <= len ? pos + 1 : len + 1; break;
                case Del:
                    if (pos <= len) line.erase(pos - 1, 1);
                    break;
                case AltX: ResetScreen(con); throw ProgramExit{0, ""};
                default: break;
            }
        } else if (EditLineAccepts(key)) {
            // A value that starts out too long can still be shortened, but takes no new character
            // until it is below maxLength.
            if (len < maxLength) {
                line.insert(line.begin() + (pos - 1), static_cast<char>(key));
                ++pos;
            }
        } else if (key == BackspaceCode) {
            if (len > 0 && pos > 1) {
                // The character before the cursor has index pos - 2: in "AB" with pos 3, index 1
                // removes the B.
                line.erase(pos - 2, 1);
                --pos;
            }
        } else if (key == EscCode) {
            line.clear();
            pos = 1;
        } else if (key == EnterCode && len > 0) {
            value = line;
            return;
        }
        // Enter on an empty line also comes here and the loop goes on; value follows each edit,
        // not just the final Enter.
        value = line;
    }
}

}  // namespace talven
