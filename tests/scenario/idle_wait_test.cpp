// The main screen's idle wait: short waits that end as soon as a key is there.
#include <gtest/gtest.h>

#include <vector>

#include "core/logger.h"

#include "app/dispatch.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

class WaitRecorder : public HeadlessConsole {
public:
    WaitRecorder() : HeadlessConsole(2026, 12, 22, 10, 5, 0) {}
    void WaitForKey(int milliseconds) override {
        waits.push_back(milliseconds);
        HeadlessConsole::WaitForKey(milliseconds);
    }
    std::vector<int> waits;
};

struct IdleWait : ::testing::Test {
    IdleWait() : folder(temp.path()), lg(con, folder, memory) { InitKeyTable(lg); }
    TempFolder temp;
    WaitRecorder con;
    SystemFolder folder;
    FixedMemory memory{500000};
    Logger lg;
};

TEST_F(IdleWait, WaitsInSteps40MsLongUntilAKeyComes) {
    con.Idle(200).Type("q");
    DispatchKey(lg);
    // No wait longer than 40 ms, and none more than needed to see the key.
    ASSERT_FALSE(con.waits.empty());
    for (int ms : con.waits) EXPECT_EQ(ms, 40);
    const int waited = 40 * static_cast<int>(con.waits.size());
    EXPECT_GE(waited, 200);
    EXPECT_LE(waited, 240);
    EXPECT_EQ(lg.st.CallField, "Q");
}

TEST_F(IdleWait, AKeyAlreadyThereCostsOneWait) {
    con.Type("Q1");
    DispatchKey(lg);
    DispatchKey(lg);
    EXPECT_EQ(con.waits, std::vector<int>(2, 40));
    EXPECT_EQ(lg.st.CallField, "Q1");
}

}  // namespace
}  // namespace talven::testing
