// Checking the call as it is typed.
#include "core/call_check.h"

#include <algorithm>

#include "model/call_check.h"
#include "screen/call_check.h"
#include "screen/help.h"

namespace talven {

void CheckPartialCall(Logger& lg) {
    const CallMatches matches = MatchingStations(lg.st);
    lg.st.DupeFlag = matches.duplicate ? 1 : 0;
    ShowCallMatches(lg.con, lg.st, matches);
}

void CompleteCall(Logger& lg) {
    ContestState& st = lg.st;
    const std::optional<std::string> call = CompletionFor(st);
    if (!call) return;
    // A longer typed text is blanked out beyond the call, so that the field shows what
    // will be logged.
    const std::size_t shownWidth = std::max(call->size(), st.CallField.size());
    st.CallField = *call;
    ShowCompletedCall(lg.con, *call, shownWidth);
    CheckPartialCall(lg);
}

bool CheckCallSign(Logger& lg) {
    if (IsPlausibleCall(lg.st.CallField.view())) return true;
    ShowCallAlert(lg.con, lg.st);
    return false;
}

}  // namespace talven
