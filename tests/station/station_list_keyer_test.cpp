// A station list spoilt by an editor or a file of another character set, met by keys: what
// the call check offers, what completion logs, what reaches the keyer, and what the
// start-up says, with a UDP socket of the test's own standing where cwdaemon would.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "scenario/harness.h"
#include "scenario/operator_keys.h"
#include "station/station_link.h"
#include "support/broadcast_listener.h"

namespace talven::testing {
namespace {

constexpr int ListX = 59;
constexpr int NoticeRow = 12;

// The texts to key that a keyer's port has been sent, passing over the requests (speed,
// echo), which open with ESC.
std::vector<std::string> TextsToKey(BroadcastListener& keyer) {
    std::vector<std::string> texts;
    for (const std::string& d : keyer.Heard())
        if (!d.empty() && d[0] != '\x1b') texts.push_back(d);
    return texts;
}

TEST(SpoiltStationList, OnlyCallsThatCouldBeTypedAreOfferedCompletedKeyedAndLogged) {
    const std::string notice1 = "Talven.lst: 1 entry left out, with a character no call has";
    const struct {
        const char* what;
        std::string list;  // Q9XYZ is listed besides
        std::vector<std::string> offered;
        std::string completed;
        std::string notice;
    } cases[] = {
        {"clean", "", {"Q9XYZ"}, "Q9XYZ", ""},
        {"byte-order mark", "\xEF\xBB\xBFQ1XYZ\r\n", {"Q1XYZ", "Q9XYZ"}, "Q1XYZ", ""},
        {"ESC", "\x1bQ1XYZ\r\n", {"Q9XYZ"}, "Q9XYZ", notice1},
        {"DEL", "\x7fQ1XYZ\r\n", {"Q9XYZ"}, "Q9XYZ", notice1},
        {"BS", "\bQ1XYZ\r\n", {"Q9XYZ"}, "Q9XYZ", notice1},
        {"C1 byte", "\x9bQ1XYZ\r\n", {"Q9XYZ"}, "Q9XYZ", notice1},
        {"C1 in UTF-8", "\xc2\x9bQ1XYZ\r\n", {"Q9XYZ"}, "Q9XYZ", notice1},
        {"UTF-8 letter", "\xc3\x9cQ1XYZ\r\n", {"Q9XYZ"}, "Q9XYZ", notice1},
        {"two of them",
         "\xEF\xBB\xBF\x1bQ1XYZ\r\nQ1\xc2\x85XYZ\r\n",
         {"Q9XYZ"},
         "Q9XYZ",
         "Talven.lst: 2 entries left out, with a character no call has"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BroadcastListener keyer;  // where cwdaemon would stand, answering nothing
        Scenario sc;
        StationSettings settings;
        settings.keyer = keyer.Address();
        sc.lg->station = StationLink(settings);
        sc.WriteFile("Talven.lst", c.list + "Q9XYZ\r\n");

        // The notice stands under the sent-number box while the number is asked for.
        std::string noticeRow;
        int noticeColour = -1;
        std::vector<std::string> offered;
        sc.con.Type(" ").Type("Q1ABC").Key(EnterCode).Type(" ").Do([&] {
            noticeRow = sc.Row(NoticeRow);
            noticeColour = sc.TextColourAt(10, NoticeRow);
        });
        sc.con.Key(EscCode).Type("0001").Key(EnterCode);
        // The check on two typed letters, then completion of the suffix by Tab.
        sc.con.Type("XY").Do([&] {
            for (int y = 2; y <= 20; ++y)
                if (std::string slot = WithoutTrailingBlanks(sc.Row(y, ListX, ListX + 8)); !slot.empty())
                    offered.push_back(slot);
        });
        sc.con.Type("Z").Key(TabCode).Type("11").Extended(F1 + 4);
        sc.con.WaitFor([&] { return !TextsToKey(keyer).empty(); });
        sc.con.Key(EnterCode);
        sc.Run();

        EXPECT_EQ(noticeRow, c.notice.empty() ? std::string(80, ' ') : Fitted(std::string(9, ' ') + c.notice, 80));
        if (!c.notice.empty()) {
            EXPECT_EQ(noticeColour, Yellow);
        }
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(TextsToKey(keyer), std::vector<std::string>{c.completed});
        const std::vector<std::string> logged = QsoLines(sc.ReadFile("Q1ABC.all"));
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].substr(LogCallAt, 9), Call9(c.completed));
    }
}

}  // namespace
}  // namespace talven::testing
