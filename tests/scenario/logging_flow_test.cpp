// Logging QSOs from the entry line: Enter and F12, the log file, duplicates, the relay
// exchange, the store limit and a log that can no longer be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "logfile/formats.h"
#include "scenario/harness.h"
#include "screen/keys.h"

namespace talven::testing {
namespace {

TEST(Logging, QsoIsAppendedToTheLogByteForByte) {
    Scenario sc;
    sc.StartUp("Q1ABC", "0001");
    sc.con.Do([&] {
        sc.st().HourText = "10";
        sc.st().MinuteText = "05";
    });
    sc.con.Type("q1xyz").Key(TabCode).Type("599").Key(EnterCode);
    sc.Run();
    EXPECT_EQ(sc.ReadFile("Q1ABC.all"),
              LogHeaderText("Q1ABC") + "DEC.22.2026  1.8  CW  10:05  Q1XYZ       0001     5909      1\r\n");
}

}  // namespace
}  // namespace talven::testing
