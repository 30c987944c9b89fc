// Driving the program key by key and timing its answers.
#include "session.h"

namespace bench {
namespace {

// Drives a child program in a terminal and times when a predicate first holds on its emulated
// screen. Key and WaitFor set waiting_for_ and reset shown_ns_, then loop on Pump. Pump, or the
// frame-end callback that runs inside Feed, tests the predicate and stores the time. waiting_for_
// points at the caller's predicate, so it is cleared before either returns.
talven::support::SpawnOptions SpawnOptionsOf(const std::vector<std::string>& argv, const std::string& folder,
                                             bool truecolor) {
    talven::support::SpawnOptions o;
    o.argv = argv;
    o.workDir = folder;
    o.env = {{"LANG", "C.UTF-8"}};
    if (truecolor) o.env.emplace_back("COLORTERM", "truecolor");
    o.cols = kColumns;
    o.rows = kRows;
    return o;
}

}  // namespace

Session::Session(const std::vector<std::string>& argv, const std::string& folder, bool truecolor)
    : started_ns_(NowNs()), child_(SpawnOptionsOf(argv, folder, truecolor)) {
    // Runs in the middle of Feed, so a frame is judged as it ended even when the same chunk
    // already begins the next.
    screen_.on_frame_end = [this] {
        if (waiting_for_ != nullptr && shown_ns_ < 0 && (*waiting_for_)(screen_)) shown_ns_ = chunk_ns_;
        if (on_shown) on_shown();
    };
}

bool Session::Pump(int timeout_ms) {
    std::string chunk = child_.Read(timeout_ms);
    if (chunk.empty()) return false;
    // Stamped before Feed, because the callback reads it; time spent emulating stays out of the
    // latency.
    chunk_ns_ = NowNs();
    bytes_ += static_cast<long>(chunk.size());
    screen_.Feed(chunk);
    // Outside a synchronized frame the terminal shows what arrives as it arrives.
    if (!screen_.in_frame()) {
        if (waiting_for_ != nullptr && shown_ns_ < 0 && (*waiting_for_)(screen_)) shown_ns_ = chunk_ns_;
        if (on_shown) on_shown();
    }
    return true;
}

std::int64_t Session::WaitFor(const Predicate& shown, int timeout_ms) {
    std::int64_t deadline = NowNs() + std::int64_t{timeout_ms} * 1'000'000;
    waiting_for_ = &shown;
    shown_ns_ = -1;
    // It may be on the screen already, from a frame that has fully arrived.
    if (shown(screen_)) shown_ns_ = NowNs();
    while (shown_ns_ < 0 && child_.Running()) {
        // Rounds down, so less than 1 ms left ends the wait.
        std::int64_t left = (deadline - NowNs()) / 1'000'000;
        if (left <= 0) break;
        Pump(static_cast<int>(left));
    }
    waiting_for_ = nullptr;
    return shown_ns_;
}

Answer Session::Key(const std::string& keys, const Predicate& shown, int timeout_ms, int settle_ms) {
    Answer answer;
    // A copy, since Pump goes on changing the screen that Least compares it with.
    Grid before = screen_.grid();
    long bytes_before = bytes_;
    std::int64_t written = NowNs();
    child_.Write(keys);
    std::int64_t deadline = written + std::int64_t{timeout_ms} * 1'000'000;
    waiting_for_ = &shown;
    shown_ns_ = -1;
    while (shown_ns_ < 0 && child_.Running()) {
        std::int64_t left = (deadline - NowNs()) / 1'000'000;
        if (left <= 0) break;
        Pump(static_cast<int>(left));
    }
    waiting_for_ = nullptr;
    if (shown_ns_ >= 0) {
        answer.answered = true;
        answer.latency_ms = static_cast<double>(shown_ns_ - written) / 1e6;
    }
    // Output after the answer still counts towards the key's bytes.
    Quiet(settle_ms, 200);
    answer.bytes = bytes_ - bytes_before;
    answer.least = Least(before, screen_.grid());
    return answer;
}

void Session::Listen(int ms) {
    std::int64_t deadline = NowNs() + std::int64_t{ms} * 1'000'000;
    for (;;) {
        std::int64_t left = (deadline - NowNs()) / 1'000'000;
        if (left <= 0 || !child_.Running()) return;
        Pump(static_cast<int>(left));
    }
}

void Session::Quiet(int quiet_ms, int limit_ms) {
    std::int64_t limit = NowNs() + std::int64_t{limit_ms} * 1'000'000;
    // The limit is tested between reads, so the last read may overrun it by up to quiet_ms.
    while (Pump(quiet_ms) && NowNs() < limit) {}
}

}  // namespace bench
