// Logging a QSO.
#include "core/logging.h"

namespace talven {

int FieldsFilled(const ContestState& st) { return (st.CallField.empty() ? 0 : 1) + (st.NumberField.empty() ? 0 : 2); }
void EnterKey(Logger&) {}
void F12Key(Logger&) {}
void AppendQso(Logger&) {}
void LogQso(Logger&) {}
std::string WidenNumber(std::string_view typed) { return std::string(typed); }
std::string BuildQsoLines(Logger&, char) { return {}; }
void NextSentNumber(Logger&) {}

}  // namespace talven
