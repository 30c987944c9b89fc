// The folders the program runs in: a fresh temporary folder per run, and the station list
// and the 5000-QSO backup that the heavy runs start from.
#pragma once

#include <string>
#include <vector>

namespace bench {

class TempFolder {
public:
    explicit TempFolder(bool keep);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    bool keep_;
};

// 2000 distinct plausible calls (a letter prefix, a digit, two or three letters), in a
// fixed pseudo-random order, the same in every run.
std::vector<std::string> StationCalls(int count);
void WriteStationList(const std::string& path, const std::vector<std::string>& calls);
// The log header and `count` QSO lines on 14 MHz, worked from the station calls at a
// steady pace from 00:00 on DEC.22.2026. Returns the file's size in bytes.
long WriteBackup(const std::string& path, const std::string& own_call, const std::vector<std::string>& calls, int count);

long FileSize(const std::string& path);

}  // namespace bench
