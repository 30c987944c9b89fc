// One run of the program as the benchmark sees it: the child in its terminal, the
// emulated screen, and the measured answer to each key.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "least_bytes.h"
#include "proc_stats.h"
#include "support/pty_driver.h"
#include "vt_screen.h"

namespace bench {

using Predicate = std::function<bool(const VtScreen&)>;

struct Answer {
    bool answered = false;  // false: the key's effect never showed within the timeout
    double latency_ms = 0;  // key written -> the answer on the terminal
    long bytes = 0;         // everything the program sent for the key, settled
    LeastBytes least;       // what the screen change needed at least
};

class Session {
public:
    Session(const std::vector<std::string>& argv, const std::string& folder, bool truecolor);

    // Writes `keys`, waits until `shown` holds (checked at the end of each synchronized
    // frame, and after each read that leaves no frame open), then collects
    // the output until it has been quiet for `settle_ms`.
    Answer Key(const std::string& keys, const Predicate& shown, int timeout_ms = 1000, int settle_ms = 10);
    // Waits until `shown` holds; returns the time it did, or -1 on timeout.
    std::int64_t WaitFor(const Predicate& shown, int timeout_ms);
    // Reads for `ms` milliseconds, whatever comes.
    void Listen(int ms);
    void Quiet(int quiet_ms, int limit_ms = 500);

    talven::support::PtyDriver& child() { return child_; }
    const VtScreen& screen() const { return screen_; }
    std::int64_t started_ns() const { return started_ns_; }
    long bytes_received() const { return bytes_; }
    bool frames_seen() const { return screen_.frame_ends() > 0; }
    // Called whenever what arrived has become visible: at every frame end, and after every
    // read that leaves no frame open.
    std::function<void()> on_shown;

private:
    // Reads once, feeding the screen; returns false on timeout.
    bool Pump(int timeout_ms);

    std::int64_t started_ns_;
    talven::support::PtyDriver child_;
    VtScreen screen_;
    long bytes_ = 0;
    std::int64_t chunk_ns_ = 0;
    const Predicate* waiting_for_ = nullptr;
    std::int64_t shown_ns_ = -1;
};

}  // namespace bench
