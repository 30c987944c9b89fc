// How the operator keys beside the function keys: Enter that sends the message in a run or
// in search and pounce, CQ repeated by itself, typed CW, and what went out in the QSO.
#pragma once

#include <string>

#include "station/auto_cq.h"
#include "station/enter_message.h"
#include "station/typed_cw.h"

namespace talven {

struct Operating {
    bool enterSends = false;  // Enter sends the message first
    OperatingMode mode = OperatingMode::Run;
    DupeHandling dupes = DupeHandling::Work;
    AutoCq autoCq;
    TypedCw typed;
    QsoSent sent;
    // A word for the operator on the station line, in the radio's place, until the next key.
    std::string notice;
};

}  // namespace talven
