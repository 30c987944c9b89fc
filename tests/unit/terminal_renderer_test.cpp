// Rendering the screen model on a terminal: only changed cells are sent, colours are
// mapped to the terminal's, the bottom-right cell is written, and no screen byte ever
// reaches the terminal as a control character. A small interpreter of the bytes stands
// in for the terminal.
#include <array>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/terminal_renderer.h"

namespace talven {
namespace {

// What the VT100 line-drawing set shows for the bytes a frame uses.
char32_t LineDrawingGlyph(char byte) {
    switch (byte) {
        case 'j': return U'┘';
        case 'k': return U'┐';
        case 'l': return U'┌';
        case 'm': return U'└';
        case 'n': return U'┼';
        case 'q': return U'─';
        case 't': return U'├';
        case 'u': return U'┤';
        case 'v': return U'┴';
        case 'w': return U'┬';
        case 'x': return U'│';
        // Bytes without a line-drawing shape stand for themselves. The cast through unsigned char
        // keeps a byte above 0x7F from turning into a huge code point where char is signed.
        default: return static_cast<unsigned char>(byte);
    }
}

// An 80x25 terminal with auto-wrap off, reading only the sequences a renderer may send;
// anything else fails the test.
class FakeTerminal {
public:
    struct Shown {
        char32_t glyph = ' ';
        // The 0x1000000 bit keeps an RGB colour apart from an index: RGB black is 0x1000000, while
        // ANSI black is 0.
        int fg = -1, bg = -1;  // ANSI index 0-15, or 0x1000000 + RGB; -1 the default
        bool blink = false;
    };

    // Cursor, colours, character set and cells carry over from one call to the next, so frames
    // must be applied in the order they were rendered. A failed ASSERT only leaves the function it
    // stands in, so callers that loop look at HasFatalFailure.
    void Apply(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            // The character set sequences are tested first, because the general ESC branch below
            // accepts nothing but a [ after the ESC.
            if (b == 0x1B && i + 2 < bytes.size() && bytes[i + 1] == '(') {
                ASSERT_TRUE(bytes[i + 2] == '0' || bytes[i + 2] == 'B') << "character set " << bytes[i + 2];
                lineDrawing_ = bytes[i + 2] == '0';
                i += 3;
            } else if (b == 0x1B) {
                ASSERT_LT(i + 1, bytes.size());
                ASSERT_EQ(bytes[i + 1], '[') << "a lone ESC reached the terminal";
                // The parameters run up to the first byte from 0x40 to 0x7E, which names the
                // command. For ESC [5;10H, Control gets "5;10" and 'H'.
                std::size_t j = i + 2;
                while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7E)) ++j;
                ASSERT_LT(j, bytes.size());
                Control(bytes.substr(i + 2, j - i - 2), bytes[j]);
                i = j + 1;
            } else if (b == '\r') {
                x_ = 1;
                ++i;
            } else if (b == '\b') {
                x_ = std::max(1, x_ - 1);
                ++i;
            } else {
                ASSERT_GE(b, 0x20) << "control byte " << int(b) << " reached the terminal";
                ASSERT_NE(b, 0x7F) << "DEL reached the terminal";
                // The lead byte gives the length of the UTF-8 sequence and the top bits of the
                // character; each further byte adds six bits. E2 80 A2 has length 3 and goes from
                // 0x02 to 0x80 to 0x2022, the bullet.
                std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : length == 3 ? (b & 0x0F) : (b & 0x07);
                for (std::size_t k = 1; k < length; ++k)
                    c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
                // The line-drawing set changes one-byte characters only; a longer sequence keeps
                // its decoded value.
                if (lineDrawing_ && length == 1) c = LineDrawingGlyph(static_cast<char>(b));
                cells_[y_ - 1][x_ - 1] = Shown{c, fg_, bg_, blink_};
                x_ = std::min(80, x_ + 1);  // auto-wrap off: the last column holds the cursor
                i += length;
            }
        }
    }

    const Shown& At(int x, int y) const { return cells_[y - 1][x - 1]; }
    int X() const { return x_; }
    int Y() const { return y_; }
    bool LineDrawing() const { return lineDrawing_; }

private:
    static std::vector<int> Numbers(const std::string& p) {
        // The list starts with one zero, so an empty parameter string still gives n[0], and a
        // number left out reads as 0: "5;10" gives 5 and 10, and ";3" gives 0 and 3.
        std::vector<int> n{0};
        for (char c : p) {
            if (c == ';') n.push_back(0);
            else n.back() = n.back() * 10 + (c - '0');
        }
        return n;
    }

    void Control(const std::string& p, char final) {
        if (!p.empty() && p[0] == '?') {
            // Mode 2026 is synchronized output, which brackets a frame and changes no cell. It has
            // to return before Numbers, which reads only digits and semicolons.
            ASSERT_TRUE(p == "?2026") << p;
            return;
        }
        const std::vector<int> n = Numbers(p);
        // A missing or zero count means 1 for cursor moves, so a bare ESC [H goes to the top left.
        // J and m read n itself, because 0 has its own meaning for them.
        const int first = std::max(1, n[0]);
        switch (final) {
            case 'H':
                y_ = first;
                x_ = n.size() > 1 ? std::max(1, n[1]) : 1;
                break;
            case 'G': x_ = first; break;
            case 'C': x_ = std::min(80, x_ + first); break;
            case 'D': x_ = std::max(1, x_ - first); break;
            case 'A': y_ = std::max(1, y_ - first); break;
            case 'B': y_ = std::min(25, y_ + first); break;
            case 'J':
                ASSERT_EQ(n[0], 2);
                // Erased cells take the background in force at that moment, so a colour set before
                // the erase shows over the whole screen. The cursor stays where it was.
                for (auto& row : cells_) row.fill(Shown{' ', fg_, bg_, false});
                break;
            case 'm': Colours(n); break;
            default: FAIL() << "unexpected sequence ending " << final;
        }
    }

    // Parameters act from left to right on the current state, and those not named keep their
    // value. "0;93;44" resets everything, then sets text 11 and background 4.
    void Colours(const std::vector<int>& n) {
        for (std::size_t i = 0; i < n.size(); ++i) {
            const int v = n[i];
            if (v == 0) {
                fg_ = bg_ = -1;
                blink_ = false;
            } else if (v >= 30 && v <= 37) {
                fg_ = v - 30;
            } else if (v >= 90 && v <= 97) {
                fg_ = v - 90 + 8;
            } else if (v >= 40 && v <= 47) {
                bg_ = v - 40;
            } else if (v == 5 || v == 25) {
                blink_ = v == 5;
            } else if ((v == 38 || v == 48) && i + 4 < n.size() && n[i + 1] == 2) {
                // 38;2;255;255;85 becomes 0x1FFFF55. The index then skips the four parameters
                // used, or the colour parts would be read as codes of their own and a 0 among them
                // would reset everything.
                const int rgb = 0x1000000 | (n[i + 2] << 16) | (n[i + 3] << 8) | n[i + 4];
                (v == 38 ? fg_ : bg_) = rgb;
                i += 4;
            } else {
                FAIL() << "unexpected colour parameter " << v;
            }
        }
    }

    // Rows come first and indexes start at 0, while x_ and y_ count from 1 as the terminal's own
    // positions do; hence the - 1 at each access.
    std::array<std::array<Shown, 80>, 25> cells_{};
    int x_ = 1, y_ = 1;
    int fg_ = -1, bg_ = -1;
    bool blink_ = false;
    bool lineDrawing_ = false;
};

// The ANSI index a text-screen colour must come out as.
int AnsiIndex(int dos) {
    // Text-screen colours have blue in bit 1 and red in bit 4, and ANSI has them the other way
    // round, so 1 and 4 swap, as do 3 and 6. Bit 8, the bright half, stays: yellow is 14, which
    // gives 8 + 3 = 11, sent as 93.
    constexpr std::array<int, 8> ansi = {0, 4, 2, 6, 1, 5, 3, 7};
    return (dos & 8) + ansi[dos & 7];
}

// How a terminal of the glyph set shows a screen byte.
char32_t ShownGlyph(std::uint8_t glyph, GlyphSet set) {
    if (set == GlyphSet::Utf8) return Cp437ToUnicode(glyph);
    const AsciiGlyph ascii = Cp437ToAscii(glyph);
    return ascii.lineDrawing ? LineDrawingGlyph(ascii.byte) : static_cast<char32_t>(ascii.byte);
}

// Colours are compared as ANSI indexes, so the renderer must have been made with false; one made
// with true sends RGB values, which would not match. The first difference ends the comparison.
void ExpectShows(const FakeTerminal& t, const ScreenModel& m, GlyphSet set = GlyphSet::Utf8) {
    for (int y = 1; y <= 25; ++y) {
        for (int x = 1; x <= 80; ++x) {
            const Cell& c = m.At(x, y);
            const auto& s = t.At(x, y);
            ASSERT_EQ(s.glyph, ShownGlyph(c.glyph, set)) << x << "," << y;
            ASSERT_EQ(s.bg, AnsiIndex(c.attr.back())) << x << "," << y;
            // A blank shows no text colour and does not blink.
            if (c.glyph == ' ' || c.glyph == 0 || c.glyph == 255) continue;
            ASSERT_EQ(s.fg, AnsiIndex(c.attr.text())) << x << "," << y;
            ASSERT_EQ(s.blink, c.attr.blink()) << x << "," << y;
        }
    }
    EXPECT_EQ(t.X(), m.ScreenCursorX());
    EXPECT_EQ(t.Y(), m.ScreenCursorY());
}

TEST(TerminalRenderer, SendsOnlyTheCellsThatChanged) {
    ScreenModel m;
    TerminalRenderer r(false);
    FakeTerminal t;
    t.Apply(r.Frame(m));
    // The renderer remembers what it sent, so an unchanged model gives no bytes at all, not even a
    // cursor move.
    EXPECT_EQ(r.Frame(m), "");

    m.MoveCursor(10, 5);
    m.WriteChar('Q');
    // MoveCursor takes the column first, while the escape sequence has the row first. No colour is
    // sent because the glyph has the colours the first frame ended with.
    EXPECT_EQ(r.Frame(m), "\x1b[5;10HQ");
    // Typing on: the terminal's cursor is already there and moves with the glyph.
    m.WriteChar('R');
    EXPECT_EQ(r.Frame(m), "R");
    // A field redrawn whole with one character changed sends that character.
    m.SetWindow(10, 5, 20, 5);
    m.ClearWindow();
    m.WriteText("QX");
    // The cursor stood in column 12 after the R. Only column 11 differs, so one backspace and the
    // X are enough, and the cursor ends in column 12 again.
    EXPECT_EQ(r.Frame(m), "\bX");
}

TEST(TerminalRenderer, BlanksClearedInAnotherTextColourAreNotSentAgain) {
    ScreenModel m;
    TerminalRenderer r(false);
    // The bytes are dropped on purpose: the call is there so that the renderer has a full screen
    // to compare the next frames with.
    r.Frame(m);
    m.SetWindow(20, 10, 40, 12);
    m.SetTextColour(Yellow);
    m.ClearWindow();
    // Going back to the full window puts the cursor at the top left, where the first frame left
    // it; otherwise the next frame would hold a cursor move and not be empty.
    m.SetWindow(1, 1, 80, 25);
    EXPECT_EQ(r.Frame(m), "");
    // A new background is seen, and so is a glyph written on one of those blanks.
    m.SetWindow(20, 10, 20, 10);
    m.SetBackColour(Blue);
    m.ClearWindow();
    m.SetWindow(1, 1, 80, 25);
    // One blank is sent: the move to row 10, column 20, yellow on blue, the space, then the cursor
    // back to the top left.
    EXPECT_EQ(r.Frame(m), "\x1b[10;20H\x1b[93;44m \x1b[H");
    m.MoveCursor(21, 10);
    m.WriteChar('Q');
    EXPECT_NE(r.Frame(m).find('Q'), std::string::npos);
}

TEST(TerminalRenderer, TerminalShowsTheModelAfterEveryFrame) {
    // The fixed seed makes a failing frame come up again on the next run.
    std::mt19937 random(7);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    ScreenModel m;
    TerminalRenderer r(false);
    FakeTerminal t;
    for (int frame = 0; frame < 200; ++frame) {
        for (int step = pick(1, 6); step > 0; --step) {
            const int x1 = pick(1, 80), y1 = pick(1, 25);
            // The far corner is drawn from the near one up to the screen edge, so a window is at
            // least one cell and never turned inside out.
            m.SetWindow(x1, y1, pick(x1, 80), pick(y1, 25));
            m.SetTextColour(pick(0, 31));
            m.SetBackColour(pick(0, 7));
            if (pick(0, 3) == 0) m.ClearWindow();
            m.MoveCursor(pick(1, 3), 1);
            std::string text;
            // All 256 byte values are drawn, so control bytes and line-drawing glyphs land on the
            // screen among letters.
            for (int n = pick(0, 12); n > 0; --n) text += static_cast<char>(pick(0, 255));
            m.WriteText(text);
        }
        // Several edits go into one frame, and both the renderer and the fake terminal live
        // through all 200. A cell the renderer wrongly takes for unchanged therefore shows up as a
        // difference.
        t.Apply(r.Frame(m));
        ExpectShows(t, m);
        // A fatal failure inside Apply or ExpectShows returns only from that function; without
        // this line the loop would go on and repeat the failure for each later frame.
        if (HasFatalFailure()) return;
    }
}

TEST(TerminalRenderer, WithoutUtf8FramesComeFromTheLineDrawingSetAndTheRestIsAscii) {
    std::mt19937 random(11);
    auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    // Frame pieces, blocks and arrows, the glyphs that switch sets, among plain text.
    const std::string glyphs =
        "\xc9\xcd\xbb\xba\xc8\xbc\xcb\xca\xc4\xb3\xda\xd9\xdb\xdc\xb1\x18\x19\x1a\x1b\x81"
        "AB9 ";
    ScreenModel m;
    TerminalRenderer r(false, GlyphSet::Ascii);
    FakeTerminal t;
    for (int frame = 0; frame < 200; ++frame) {
        for (int step = pick(1, 6); step > 0; --step) {
            const int x1 = pick(1, 80), y1 = pick(1, 25);
            m.SetWindow(x1, y1, pick(x1, 80), pick(y1, 25));
            m.SetTextColour(pick(0, 15));
            m.SetBackColour(pick(0, 1));
            if (pick(0, 5) == 0) m.ClearWindow();
            m.MoveCursor(pick(1, 3), 1);
            std::string text;
            // The glyph string is split after \x81 because the escape would otherwise take the A,
            // B and 9 as further hex digits.
            for (int n = pick(0, 12); n > 0; --n) text += glyphs[pick(0, static_cast<int>(glyphs.size()) - 1)];
            m.WriteText(text);
        }
        const std::string bytes = r.Frame(m);
        // One byte of 0x80 or above would mean that UTF-8 got through to a terminal that cannot
        // show it.
        for (char b : bytes) ASSERT_LT(static_cast<unsigned char>(b), 0x80) << "frame " << frame;
        t.Apply(bytes);
        ExpectShows(t, m, GlyphSet::Ascii);
        // Text written after a frame is plain.
        ASSERT_FALSE(t.LineDrawing()) << "frame " << frame;
        if (HasFatalFailure()) return;
    }
}

TEST(TerminalRenderer, RowsBelowAShortTerminalAreNotDrawn) {
    ScreenModel m;
    m.SetWindow(1, 23, 80, 25);
    m.WriteText("below");
    // The cursor must end on row 22 as well, since the last check refuses any move to row 23.
    m.SetWindow(1, 22, 80, 22);
    m.WriteText("last");
    TerminalRenderer r(false);
    // Set before the first frame, which would otherwise draw all the rows.
    r.ShowRows(22);
    const std::string frame = r.Frame(m);
    EXPECT_NE(frame.find("last"), std::string::npos);
    EXPECT_EQ(frame.find("below"), std::string::npos);
    EXPECT_EQ(frame.find("\x1b[23"), std::string::npos);
}

struct ColourCase {
    int text, back;
    // The part between ESC [ and m, in the order the renderer writes it: reset, text, background,
    // then 5 if the text blinks.
    const char* parameters;
};

TEST(TerminalRenderer, MapsTextScreenColoursToTheTerminals) {
    const std::vector<ColourCase> ansi = {
        {Blue, Black, "0;34;40"},     {Red, Black, "0;31;40"},     {Yellow, Blue, "0;93;44"},
        {LightGray, Blue, "0;37;44"}, {Brown, Cyan, "0;33;46"},    {LightRed, Red, "0;91;41"},
        {DarkGray, Green, "0;90;42"}, {White, Magenta, "0;97;45"}, {Red + BlinkColour, LightGray, "0;31;47;5"},
    };
    for (const ColourCase& c : ansi) {
        ScreenModel m;
        m.SetTextColour(c.text);
        m.SetBackColour(c.back);
        m.WriteChar('x');
        // A new renderer for each case knows nothing of the terminal's colours, so its first cell
        // carries the full set, starting with the 0 that resets.
        const std::string frame = TerminalRenderer(false).Frame(m);
        EXPECT_NE(frame.find("\x1b[H\x1b[" + std::string(c.parameters) + "mx"), std::string::npos) << c.parameters;
    }
    ScreenModel m;
    m.SetTextColour(Yellow);
    m.SetBackColour(Blue);
    m.WriteChar('x');
    m.SetTextColour(Red + BlinkColour);
    m.WriteChar('y');
    m.SetTextColour(Red);
    m.WriteChar('z');
    // With true the colours go out as RGB. Only the first cell names everything; y changes the
    // text colour and turns blinking on, keeping the background, and z needs no more than 25 to
    // stop the blinking.
    const std::string frame = TerminalRenderer(true).Frame(m);
    EXPECT_NE(frame.find("\x1b[0;38;2;255;255;85;48;2;0;0;170mx\x1b[38;2;170;0;0;5my\x1b[25mz"), std::string::npos);
}

TEST(TerminalRenderer, WritesTheBottomRightCellAndPlacesTheCursorAfterIt) {
    ScreenModel m;
    TerminalRenderer r(false);
    FakeTerminal t;
    t.Apply(r.Frame(m));
    // The blue row reaches column 80 of row 25. With auto-wrap off the cursor stays in that column
    // after the last cell, so the move to column 5, row 3 has to start from there and not from a
    // following line.
    m.SetWindow(1, 25, 80, 25);
    m.SetBackColour(Blue);
    m.ClearWindow();
    m.SetWindow(1, 1, 80, 25);
    m.MoveCursor(5, 3);
    t.Apply(r.Frame(m));
    EXPECT_EQ(t.At(80, 25).bg, AnsiIndex(Blue));
    ExpectShows(t, m);
}

TEST(TerminalRenderer, ControlBytesShowAsGlyphsNeverAsControls) {
    ScreenModel m;
    // The zero byte is added on its own, as a plain C string would end at it; it must come out as
    // a blank.
    m.WriteText(std::string("\x07\x1b\x7f\x08\x0d\x0a", 6) + std::string(1, '\0'));
    const std::string frame = TerminalRenderer(false).Frame(m);
    // Backspace, carriage return and ESC are not searched for, because the renderer may use them
    // itself to move the cursor. A lone ESC is caught by Apply further down.
    EXPECT_EQ(frame.find('\x07'), std::string::npos);
    EXPECT_EQ(frame.find('\x7f'), std::string::npos);
    EXPECT_EQ(frame.find('\n'), std::string::npos);
    // The glyphs in the order written: bullet, left arrow, house, inverse bullet, note, inverse
    // circle and the blank for the zero byte. They stand side by side, so neither the 0x0D nor the
    // 0x0A moved the cursor in the model.
    EXPECT_NE(frame.find("\xe2\x80\xa2\xe2\x86\x90\xe2\x8c\x82\xe2\x97\x98\xe2\x99\xaa\xe2\x97\x99 "),
              std::string::npos);
    FakeTerminal t;
    t.Apply(frame);  // fails on any stray control byte or ESC
    ExpectShows(t, m);
}

}  // namespace
}  // namespace talven
