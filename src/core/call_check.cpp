// Checking the call as it is typed.
#include "core/call_check.h"

#include <algorithm>

#include "model/call_check.h"
#include "screen/call_check.h"
#include "screen/help.h"

namespace talven {

void CheckPartialCall(Console& con, ContestState& st) {
    const CallMatches matches = MatchingStations(st);
    st.entry.DupeFlag = matches.duplicate ? 1 : 0;
    ShowCallMatches(con, st, matches, SuperCheckMatches(st, CallMatchCapacity - FirstFileSlot(st, matches)));
}

void CompleteCall(Console& con, ContestState& st) {
    const std::optional<std::string> call = CompletionFor(st);
    if (!call) return;
    // A longer typed text is blanked out beyond the call, so that the field shows what
    // will be logged.
    const std::size_t shownWidth = std::max(call->size(), st.entry.CallField.size());
    st.entry.CallField = *call;
    ShowCompletedCall(con, *call, shownWidth);
    CheckPartialCall(con, st);
}

bool CheckCallSign(Console& con, ContestState& st) {
    if (IsPlausibleCall(st.entry.CallField.view())) return true;
    ShowCallAlert(con, st);
    return false;
}

}  // namespace talven
