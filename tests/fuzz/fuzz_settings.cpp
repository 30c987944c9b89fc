// Fuzz target: any bytes as the station's settings file. A file read without an error gives
// only values that passed their checks: the station settings taken from it go together,
// and no value the Cabrillo header is given can break a header line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/settings_sections.h"
#include "logfile/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SettingsRead read = ParseSettings(text, SettingSections());
    if (!read.error.empty()) {
        // An error quotes no control character but a tab back to the terminal.
        for (char c : read.error)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) std::abort();
        return 0;
    }
    const StationSetup setup = StationSetupFrom(read.settings);
    const StationSettings& station = setup.station;
    if (!SpeedProblem(station.wpm).empty()) std::abort();
    for (const std::string& message : station.messages)
        if (!MessageProblem(message).empty()) std::abort();
    const StationDetails& details = setup.details;
    if (details.address.size() > AddressLineLimit) std::abort();
    for (const std::string* value : {&details.name, &details.email, &details.soapbox, &details.location})
        for (char c : *value)
            if (c == '\r' || c == '\n') std::abort();
    return 0;
}
