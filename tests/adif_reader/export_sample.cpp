// Writes a small log with the cases an ADIF reader must see (a date change, a time that goes
// back, a duplicate, SSB, a call damaged by a control byte) into the folder given, and
// exports it, for the check by an independent ADIF reader.
#include <cstdio>
#include <fstream>
#include <string>

#include "logfile/exports.h"
#include "model/formats.h"

namespace {

std::string Line(const char* date, const char* band, const char* mode, const char* time, std::string call,
                 const char* sent, const char* received, char mark) {
    call.resize(9, ' ');
    return talven::MakeLogLine(date, band, mode, time, call, sent, received, mark) + std::string(talven::LineEnd);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace talven;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string log = LogHeaderText("Q1ABC/P") +
                            Line("DEC.21.2026", "1.8", "CW", "23:58", "Q2XYZ", "0001", "0711", '1') +
                            Line("DEC.22.2026", "3.5", "CW", "00:10", "Q3ABC", "1102", "0712", '1') +
                            Line("DEC.22.2026", "3.5", "CW", "00:05", "Q4EDIT", "1203", "0713", '1') +
                            Line("DEC.22.2026", "3.5", "CW", "00:12", "Q3ABC", "1304", "0714", '-') +
                            Line("DEC.22.2026", "7  ", "SB", "01:00", "Q5SSB", "1405", "0715", '1') +
                            Line("DEC.22.2026", "28 ", "CW", "01:02",
                                 "Q6\x01"
                                 "BAD",
                                 "1506", "0716", '1') +
                            ScoreFooterText(5);
    const std::string path = std::string(argv[1]) + "/sample.bak";
    std::ofstream(path, std::ios::binary) << log;
    const ExportResult result = ExportLogFile(path, StationDetails{}, CalendarDay{2026, 12, 22}, ClockTime{8, 9, 10});
    if (!result.error.empty()) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    for (const std::string& written : result.written) std::printf("%s\n", written.c_str());
    return 0;
}
