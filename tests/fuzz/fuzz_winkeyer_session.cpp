// Fuzz target: any bytes as what a WinKeyer sends, between the host's own requests taken
// from the same input; the speed stays within the keyer's range, what is shown gone out
// never passes the text, and what waits to be written stays bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "station/winkeyer_session.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace talven;
    // The first byte also chooses whether the PTT times, weighting and sidetone are set.
    WinkeyerSetUp setUp;
    if (size > 0 && (data[0] & 2U) != 0) {
        setUp.pttLeadMs = 2500;
        setUp.pttTailMs = 0;
        setUp.weight = 90;
        setUp.sidetoneHz = WinkeyerSetUp::kSidetoneOff;
    }
    WinkeyerSession session(28, size > 0 && (data[0] & 1U) != 0, setUp);
    session.LineOpened(Moment{});
    Moment now{};
    for (std::size_t i = 0; i < size; ++i, now += 7ms) {
        const std::uint8_t b = data[i];
        // One byte in eight is a request of the host's, the rest come from the keyer.
        if ((b & 0x07U) == 0x07U && i + 1 < size) {
            const std::uint8_t request = data[++i];
            switch (request % 6) {
                case 0: session.Send("CQ TEST", now); break;
                case 1: session.SendTyped(static_cast<char>('A' + request % 26), now); break;
                case 2: session.Abort(now); break;
                case 3: session.TakeBack(); break;
                case 4: session.SetSpeed(10 + request % 41); break;
                default: {
                    const std::string bytes = session.ToWrite();
                    session.Written(bytes.size() / 2);
                    break;
                }
            }
        } else {
            session.Take(std::string_view(reinterpret_cast<const char*>(&b), 1), now);
        }
        if (session.SpeedWpm() < MorseKeyer::kMinSpeedWpm || session.SpeedWpm() > MorseKeyer::kMaxSpeedWpm)
            std::abort();
        if (session.SentCount() > session.TextBeingSent().size()) std::abort();
        const std::string bytes = session.ToWrite();
        if (bytes.size() > 1024) std::abort();
        session.TakeReport();
    }
    (void)session.CloseRequest();
    return 0;
}
