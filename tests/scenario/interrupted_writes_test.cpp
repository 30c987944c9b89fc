// What a run killed or stopped in the middle of a write leaves behind, and how the next
// start deals with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "console/keys.h"
#include "logfile/loader.h"
#include "scenario/harness.h"

namespace talven::testing {
namespace {

// A quit killed while it wrote the configuration, the summary, the Cabrillo or the ADIF file leaves
// their temporary files; the next start removes them and the files they were to replace stay whole.
TEST(InterruptedWrites, TemporariesOfAKilledQuitAreRemovedAtTheNextStart) {
    Scenario sc;
    sc.WriteFile("Talven.ini", "Q1ABC\r\n3\r\n0512\r\n");
    sc.WriteFile("Talven.ini.tmp", "Q1A");
    sc.WriteFile("Q1ABC.sum", "Contest     : TALVEN CONTEST\r\n");
    sc.WriteFile("Q1ABC.sum.tmp", "Cont");
    sc.WriteFile("Q1ABC.cbr", "START-OF-LOG: 3.0\r\n");
    sc.WriteFile("Q1ABC.cbr.tmp", "STA");
    sc.WriteFile("Q1ABC.adi", "talven\r\n");
    sc.WriteFile("Q1ABC.adi.tmp", "tal");
    sc.con.Type(" ").Key(EnterCode);  // the own call comes from the configuration
    sc.Run();
    ASSERT_FALSE(sc.Ended());
    EXPECT_FALSE(sc.FileExists("Talven.ini.tmp"));
    EXPECT_FALSE(sc.FileExists("Q1ABC.sum.tmp"));
    EXPECT_FALSE(sc.FileExists("Q1ABC.cbr.tmp"));
    EXPECT_FALSE(sc.FileExists("Q1ABC.adi.tmp"));
    EXPECT_EQ(sc.ReadFile("Talven.ini"), "Q1ABC\r\n3\r\n0512\r\n");
    EXPECT_EQ(sc.ReadFile("Q1ABC.sum"), "Contest     : TALVEN CONTEST\r\n");
    EXPECT_EQ(sc.ReadFile("Q1ABC.cbr"), "START-OF-LOG: 3.0\r\n");
    EXPECT_EQ(sc.ReadFile("Q1ABC.adi"), "talven\r\n");
}

// A run under another own call, killed while it wrote, leaves temporaries under that
// call's names; the start removes every name the program makes, and nothing else.
TEST(InterruptedWrites, TemporariesOfARunUnderAnotherCallAreRemovedAndNothingElse) {
    const char* removed[] = {"K9ZZ.all.tmp", "K9ZZ.sum.tmp",  "K9ZZ.cbr.tmp",
                             "K9ZZ.adi.tmp", "Q1ABC.all.tmp", "Talven.ini.tmp"};
    const char* kept[] = {"K9ZZ.all",       "K9ZZ.bak.tmp",     "notes.tmp",   ".all.tmp",
                          "Talven.lst.tmp", "K9ZZ.all.tmp.old", "k9zz.ALL.TMP"};
    Scenario sc;
    for (const char* name : removed) sc.WriteFile(name, "x");
    for (const char* name : kept) sc.WriteFile(name, "x");
    sc.StartUp("Q1ABC", "0001");
    sc.Run();
    ASSERT_FALSE(sc.Ended());
    for (const char* name : removed) EXPECT_FALSE(sc.FileExists(name)) << name;
    for (const char* name : kept) EXPECT_EQ(sc.ReadFile(name), "x") << name;
}

// Holds the size a file may grow to, as a disk that fills up does: a write that crosses
// it is cut short, and the next one fails.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    sighandler_t oldHandler_;
};

TEST(InterruptedWrites, AnAppendCutShortLeavesTheFileAsItWas) {
    TempFolder tmp;
    SystemFolder dir(tmp.path());
    const std::string before = "Contest: TALVEN CONTEST\r\n";
    ASSERT_EQ(dir.ReplaceDurably("Q1ABC.all", before), 0);
    const std::string line = "MAR.02.2024  1.8  CW  10:15  T5FIRST     0001     1234      1\r\n";
    int openErr = 0, writeErr = 0;
    {
        FileSizeLimit limit(before.size() + 58);  // room for all but the line's last columns
        dir.AppendDurably("Q1ABC.all", line, openErr, writeErr);
    }
    EXPECT_EQ(openErr, 0);
    EXPECT_NE(writeErr, 0);
    EXPECT_EQ(dir.ReadWholeFile("Q1ABC.all", LogSizeLimit).content, before);
}

}  // namespace
}  // namespace talven::testing
