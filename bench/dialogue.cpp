// The start-up dialogue, prompt by prompt.
#include "dialogue.h"

namespace bench {
namespace {

// Plays a fixed start-up conversation through a Session: wait for a prompt on the screen, send the
// keys, and wait for their effect before sending more. Each wait is given the full timeout_ms, and
// the first to run out ends the dialogue with the name of what was missing and a dump of the
// screen. Clock readings around the waits become the millisecond figures.
double Ms(std::int64_t from, std::int64_t to) { return static_cast<double>(to - from) / 1e6; }

bool Shows(const VtScreen& screen, const char* text) { return screen.Contains(text); }

}  // namespace

bool MainScreenShown(const VtScreen& screen) { return screen.Contains("Last 10 min:") && screen.Contains("N Band UT"); }

std::string ScreenDump(const VtScreen& screen) {
    std::string dump;
    for (int row = 1; row <= kRows; ++row) dump += "    |" + screen.Text(row) + "|\n";
    return dump;
}

StartUpTimes AnswerStartUpDialogue(Session& session, int timeout_ms) {
    StartUpTimes times;
    // times is captured by reference, so figures measured before the failure are returned too,
    // with ok still false.
    auto stuck = [&](const char* what) {
        times.stuck_at = what;
        if (!session.child().Running()) times.stuck_at += " (the program had ended)";
        times.screen_dump = ScreenDump(session.screen());
        return times;
    };
    const std::int64_t start = session.started_ns();

    std::int64_t prompt =
        session.WaitFor([](const VtScreen& s) { return Shows(s, "Any key to continue"); }, timeout_ms);
    if (prompt < 0) return stuck("the free-memory prompt (\"Any key to continue,\")");
    times.first_prompt_ms = Ms(start, prompt);
    session.child().Write(" ");

    if (session.WaitFor([](const VtScreen& s) { return Shows(s, "OWN CALL:"); }, timeout_ms) < 0)
        return stuck("the own-call box (\"OWN CALL:\")");
    session.child().Write(kOwnCall);
    const std::string typed = kOwnCall;
    // Only the start of the nine-column field is compared, so whatever follows the typed call does
    // not matter.
    if (session.WaitFor([&](const VtScreen& s) { return s.Text(7, 42, 50).starts_with(typed); }, timeout_ms) < 0)
        return stuck("the own call echoed in its field (row 7, columns 42-50)");

    // The clock is read before Enter is sent, so the write counts towards load_ms; a prompt
    // 2,500,000 ns later gives 2.5.
    std::int64_t enter = NowNs();
    session.child().Write("\r");
    auto next_prompt = [](const VtScreen& s) { return Shows(s, "log is not found. OK?") || Shows(s, "SENT  NR:"); };
    std::int64_t loaded = session.WaitFor(next_prompt, timeout_ms);
    if (loaded < 0) return stuck("the answer to the own call (\"log is not found. OK?\" or \"SENT  NR:\")");
    times.load_ms = Ms(enter, loaded);
    // Only the missing-log question needs this extra key; if the number box is already up, the
    // space is not sent.
    if (!Shows(session.screen(), "SENT  NR:")) {
        session.child().Write(" ");
        if (session.WaitFor([](const VtScreen& s) { return Shows(s, "SENT  NR:"); }, timeout_ms) < 0)
            return stuck("the number-to-send box (\"SENT  NR:\")");
    }

    // Waiting for four blanks before typing keeps the new digits from mixing with a number already
    // in the field.
    session.child().Write("\x1b");
    if (session.WaitFor([](const VtScreen& s) { return s.Text(8, 42, 45) == "    "; }, timeout_ms) < 0)
        return stuck("Esc emptying the number to send (row 8, columns 42-45)");
    session.child().Write("0001");
    if (session.WaitFor([](const VtScreen& s) { return s.Text(8, 42, 45) == "0001"; }, timeout_ms) < 0)
        return stuck("the digits 0001 in the number to send (row 8, columns 42-45)");

    std::int64_t last_key = NowNs();
    session.child().Write("\r");
    std::int64_t shown = session.WaitFor(MainScreenShown, timeout_ms);
    if (shown < 0) return stuck("the main screen (\"Last 10 min:\", \"N Band UT\")");
    times.last_key_ms = Ms(last_key, shown);
    times.total_ms = Ms(start, shown);
    times.ok = true;
    return times;
}

}  // namespace bench
