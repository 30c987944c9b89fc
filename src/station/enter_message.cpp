// The messages Enter sends in a run and in search and pounce.
#include "station/enter_message.h"

namespace talven {
namespace {

constexpr int CqKey = 1, ExchangeKey = 2, ThanksKey = 3, OwnCallKey = 4, CallKey = 5, AgainKey = 7;

EnterMessageKeys Keys() { return {}; }
EnterMessageKeys Keys(int first) { return {{first, 0}, 1}; }
EnterMessageKeys Keys(int first, int second) { return {{first, second}, 2}; }
EnterMessageKeys Held(int key) { return {{key, 0}, 1, true}; }

}  // namespace

EnterMessageKeys EnterMessage(OperatingMode mode, const EnterSituation& s, DupeHandling dupes) {
    const bool run = mode == OperatingMode::Run;
    // Answering others, Enter on nothing typed gives the own call.
    if (!s.callTyped && !s.numberTyped) return run ? Keys(CqKey) : Keys(OwnCallKey);
    // Only the number: the call was not copied. Enter in the empty number field once the
    // exchange has gone out: the other's number was not copied.
    if (!s.callTyped) return Keys(AgainKey);
    // A duplicate is told so before anything of a QSO goes to it; once the exchange has
    // gone out the QSO is under way.
    if (run && dupes == DupeHandling::TellBefore && s.duplicate && !s.toldBefore && !s.exchangeSent)
        return Held(kBeforeKey);
    if (!s.numberTyped) {
        if (s.inNumberField && s.exchangeSent) return Keys(AgainKey);
        return run ? Keys(CallKey, ExchangeKey) : Keys(OwnCallKey);
    }
    if (!s.callAccepted) return Keys();
    if (!run) return Keys(ExchangeKey);
    // A call corrected after it went out goes back before the thanks.
    return s.callChanged ? Keys(CallKey, ThanksKey) : Keys(ThanksKey);
}

void QsoSent::Note(std::string_view messageText, std::string_view callField) {
    if (messageText.find("{CALL}") != std::string_view::npos) call = callField;
    if (messageText.find("{SENT}") != std::string_view::npos) exchange = true;
}

}  // namespace talven
