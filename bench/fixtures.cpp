// Building the benchmark's folders and files.
#include "fixtures.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace bench {

// Generates the benchmark's input: a list of distinct calls, and the files built from such a list.
// The generator starts from a constant, so a given count yields the same calls in the same order
// on each run, and the backup's rows follow from the row index and the arguments alone.
std::vector<std::string> StationCalls(int count) {
    static const char* const prefixes[] = {"Q", "QA", "QB", "QC", "QD", "QE", "QF", "4Q", "5Q", "QZ"};
    std::uint32_t state = 12345;
    auto next = [&state](std::uint32_t n) {
        // Unsigned arithmetic wraps at 32 bits, and the upper half is used because the low bits of
        // such a generator repeat quickly. The first step gives 54236, so next(10) is 6 and the
        // first prefix is QF.
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    std::set<std::string> seen;
    std::vector<std::string> calls;
    while (static_cast<int>(calls.size()) < count) {
        std::string call = prefixes[next(10)];
        call += static_cast<char>('0' + next(10));
        int letters = 2 + static_cast<int>(next(2));
        for (int i = 0; i < letters; ++i) call += static_cast<char>('A' + next(26));
        if (seen.insert(call).second) calls.push_back(call);
    }
    return calls;
}

void WriteStationList(const std::string& path, const std::vector<std::string>& calls) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& call : calls) out << call << "\r\n";
}

long WriteBackup(const std::string& path, const std::string& own_call, const std::vector<std::string>& calls,
                 int count) {
    std::ofstream out(path, std::ios::binary);
    const std::string rule(68, '_');
    out << "Contest: TALVEN CONTEST\r\n"
        << "Station: " << own_call << "\r\n"
        << "LOG for ALL BANDs\r\n"
        << rule << "\r\n\r\n"
        << "DATE         BAND MODE UT    STN        SENT     RCVD     QSO  MULT\r\n"
        << std::string(58, ' ') << "pts\r\n"
        << rule << "\r\n\r\n";
    for (int i = 0; i < count; ++i) {
        // With a count of 480, the last row (479) gives minute 239, printed as 03:59.
        int minutes = i * 240 / count;  // four hours, eight tours
        char line[80];
        // The stride scatters the calls: with 1000 of them, rows 0, 1 and 2 take entries 0, 919
        // and 838. calls must not be empty when count is above zero.
        std::snprintf(line, sizeof line, "DEC.22.2026  14   CW  %02d:%02d  %-9s   %04d     %04d      1\r\n",
                      minutes / 60, minutes % 60, calls[static_cast<std::size_t>(i * 7919) % calls.size()].c_str(),
                      (i * 37) % 10000, (i * 53 + 11) % 10000);
        out << line;
    }
    // Closing flushes the buffer, so that the size taken next includes the last rows.
    out.close();
    return FileSize(path);
}

long FileSize(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

}  // namespace bench
