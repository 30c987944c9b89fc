// Quick corrections from the main screen: deleting the last QSO and overtyping the number
// to send.
#pragma once

#include "core/logger.h"

namespace talven {

void DeleteLastQso(Logger& lg);
void EditSentNumber(Logger& lg);

}  // namespace talven
