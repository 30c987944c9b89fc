// The names of the program's own files, which no other file it writes may take.
#include <gtest/gtest.h>

#include "app/practice_folder.h"

namespace talven {
namespace {

TEST(OwnFileNames, EveryFileOfAContestOrAPracticeFolderAndOnlyThoseIsTheProgramsOwn) {
    const struct {
        const char* path;
        bool own;
    } table[] = {
        {"Q1ABC.all", true},
        {"/home/op/practice/Q1ABC.all", true},
        {"Q1ABC.bak", true},
        {"Q1ABC.sum", true},
        {"Q1ABC.cbr", true},
        {"Q1ABC.adi", true},
        {"Q1ABC.frq", true},
        {"Q1ABC.prc", true},
        {"Q1ABC-P.all", true},
        {"band.all", true},  // a log of any own call
        {"Q1ABC.all.tmp", true},
        {"Talven.ini", true},
        {"Talven.lst", true},
        {"contest/Talven.ini", true},
        {"Talven.ini.tmp", true},
        {".talven-practice", true},
        {"/tmp/.talven-practice", true},
        {"band.wav", false},
        {"/tmp/practice/band.wav", false},
        {"Q1ABC.all.wav", false},
        {"Q1ABC.ALL", false},  // not a name the program writes: Linux tells the two apart
        {"talven.ini", false},
        {"My Talven.ini", false},
        {"Talven.ini/band.wav", false},  // only the last name counts
        {"Q1ABC.all/band.wav", false},
        {"band.tmp", false},
        {"Q1ABC.allx", false},
    };
    for (const auto& row : table) EXPECT_EQ(NamesOwnFile(row.path), row.own) << row.path;
}

}  // namespace
}  // namespace talven
