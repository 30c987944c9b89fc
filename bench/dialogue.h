// Answering the start-up dialogue as fast as the program reads the keys, and timing it.
#pragma once

#include <string>

#include "session.h"

namespace bench {

constexpr const char* kOwnCall = "Q1ABC";

struct StartUpTimes {
    bool ok = false;
    std::string stuck_at;        // the prompt that never came, when not ok
    std::string screen_dump;     // the screen at that moment
    double first_prompt_ms = 0;  // program started -> the memory prompt
    double load_ms = 0;          // Enter after the own call -> the next prompt (the log loaded)
    double last_key_ms = 0;      // Enter after the number to send -> the main screen
    double total_ms = 0;         // program started -> the main screen
};

bool MainScreenShown(const VtScreen& screen);
StartUpTimes AnswerStartUpDialogue(Session& session, int timeout_ms);
std::string ScreenDump(const VtScreen& screen);

}  // namespace bench
