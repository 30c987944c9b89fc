// How the operator keys beside the function keys, on the main screen: Enter that sends the
// message first, the Run and S&P switch, CQ repeated by itself, typed CW, and the keyer's
// reports that time them. None of it exists without a keyer.
#pragma once

#include <cstdint>

#include "app/logger.h"
#include "sys/wait_plan.h"

namespace talven {

// The key (and the scan code that followed a 0) when typed CW, a key of its own, or a key
// that stops CQ repeated takes it; true when nothing else may act on it.
bool OperatingKey(Logger& lg, std::uint8_t key, std::uint8_t scan);
// Enter: the message for the fields and the mode goes out first, when Enter sends one.
// False when that message is all Enter does (a duplicate told "QSO B4"): the QSO stays
// open, unlogged.
bool SendForEnter(Logger& lg);
// The keyer's reports since the last wait end CQs and free the keyer for typed CW; a CQ
// due goes out.
void ServeOperating(Logger& lg);
// The moments the wait must end by: the next CQ, the next second of its countdown.
void PlanOperating(const Logger& lg, WaitPlan& plan);
// The message of a function key went out with the call field as it is now.
void NoteSent(Logger& lg, int functionKey, std::string_view messageText);

}  // namespace talven
