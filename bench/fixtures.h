// The folders the program runs in: a fresh temporary folder per run, and the station list
// and the 5000-QSO backup that the heavy runs start from.
#pragma once

#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace bench {

using talven::support::TempFolder;

// 2000 distinct plausible calls (a letter prefix, a digit, two or three letters), in a
// fixed pseudo-random order, the same in every run.
std::vector<std::string> StationCalls(int count);
void WriteStationList(const std::string& path, const std::vector<std::string>& calls);
// The log header and `count` QSO lines on 14 MHz, worked from the station calls at a
// steady pace from 00:00 on DEC.22.2026. Returns the file's size in bytes.
long WriteBackup(const std::string& path, const std::string& own_call, const std::vector<std::string>& calls,
                 int count);

long FileSize(const std::string& path);

}  // namespace bench
