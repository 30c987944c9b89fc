// The help panel and the call alert.
#include "screen/help.h"

namespace talven {

void ShowHelp(Logger&) {}
bool CheckCallSign(Logger& lg) {
    std::string_view call = lg.st.CallField.view();
    bool digit = false;
    bool letter = false;
    for (char c : call) {
        digit = digit || (c >= '0' && c <= '9') || c == '?';
        letter = letter || (c >= 'A' && c <= 'Z');
    }
    return call.size() >= 4 && digit && letter;
}

}  // namespace talven
