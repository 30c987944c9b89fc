// Control characters in bytes from files: which are found, how a message shows them, and
// how a file name made from a call maps them.
#include <gtest/gtest.h>
#include <string>

#include "model/control_characters.h"
#include "model/formats.h"

namespace talven {
namespace {

TEST(ControlCharacters, EachFormIsShownAsAnEscapeAndMappedInAFileName) {
    const struct {
        std::string_view call;
        const char* shown;  // in a message
        const char* base;   // the file base name made from it
    } cases[] = {
        {"Q1ABC", "Q1ABC", "Q1ABC"},
        {"Q1\x1b[2J", "Q1\\x1B[2J", "Q1-[2J"},
        {"Q1\x7f\x08", "Q1\\x7F\\x08", "Q1--"},
        {"Q1\x9b"
         "31m",
         "Q1\\x9B31m", "Q1-31m"},  // CSI as a raw byte
        {"Q1\xc2\x9b"
         "31m",
         "Q1\\u009B31m", "Q1-31m"},                    // CSI in UTF-8
        {"Q1\x90\xc2\x90", "Q1\\x90\\u0090", "Q1--"},  // DCS both ways
        {"Q1\xc2\x85"
         "A",
         "Q1\\u0085A", "Q1-A"},  // NEL, a line end to some terminals
        {"Q1\x80\xc2\x80\x9f\xc2\x9f", "Q1\\x80\\u0080\\x9F\\u009F", "Q1----"},
        // Characters beyond ASCII that are no controls stay as they are, the bytes of a
        // UTF-8 letter among them; a raw byte above the C1 set does too.
        {"DL\xc3\x9c"
         "A",
         "DL\xc3\x9c"
         "A",
         "DL\xc3\x9c"
         "A"},
        {"Q1\xc2\xa0\xe2\x94\xac", "Q1\xc2\xa0\xe2\x94\xac", "Q1\xc2\xa0\xe2\x94\xac"},
        {"Q1\xa2\xff", "Q1\xa2\xff", "Q1\xa2\xff"},
        // A lead byte without its continuation is a byte of its own; what follows is read
        // afresh.
        {"Q1\xc2", "Q1\xc2", "Q1\xc2"},
        {"Q1\xe2\x9b", "Q1\xe2\\x9B", "Q1\xe2-"},
        {"Q1\xe0\x82\x9b", "Q1\xe0\\x82\\x9B", "Q1\xe0--"},  // an overlong form of CSI
        {"Q1/P", "Q1/P", "Q1-P"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VisibleText(c.call), c.shown) << c.call;
        EXPECT_EQ(MakeLogBaseName(c.call), c.base) << c.call;
    }
}

TEST(ControlCharacters, LineEndsOfAMessageStay) {
    EXPECT_EQ(VisibleText("talven: one\ntalven: two\r"), "talven: one\ntalven: two\\x0D");
}

}  // namespace
}  // namespace talven
