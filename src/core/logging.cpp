// Logging a QSO.
#include "core/logging.h"

#include "core/entry_fields.h"

namespace talven {

int FieldsFilled(const ContestState& st) { return (st.CallField.empty() ? 0 : 1) + (st.NumberField.empty() ? 0 : 2); }
void EnterKey(Logger&) {}
void F12Key(Logger&) {}
void AppendQso(Logger&) {}
void LogQso(Logger&) {}
std::string WidenNumber(std::string_view typed) { return std::string(typed); }
std::string BuildQsoLines(Logger&, char) { return {}; }
void NextSentNumber(Logger& lg) {
    ContestState& st = lg.st;
    std::string own(st.SentNumber.Sub(3, 2));
    if (own.size() == 1) own = "0" + own;
    st.SentNumber = st.RelayDigits + own;
    lg.con.SetWindow(32, StatusRow, 38, StatusRow);
    lg.con.WriteText(st.SentNumber);
    ReturnToActiveField(lg);
}

}  // namespace talven
