// The partial call check and call completion.
#include "screen/call_check.h"

namespace talven {

void CheckPartialCall(Logger&) {}
void CompleteCall(Logger&) {}

}  // namespace talven
