// Fuzz target: any bytes as a log file, split into lines and read by the log-line rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/formats.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    std::string_view content(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : SplitLines(content)) {
        if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
        if (!IsQsoLine(line)) continue;
        LogLineFields fields = ReadLogLine(line);
        if (fields.band < 1 || fields.band > 6) std::abort();
        if (fields.date.size() > 11) std::abort();
        if (fields.hasTime && fields.time.size() != 5) std::abort();
        if (fields.hasCall && (fields.call.size() != 9 || fields.sent.size() != 4 || fields.received.size() != 4))
            std::abort();
    }
    return 0;
}
