// Quick corrections from the main screen: deleting the last QSO and overtyping the number
// to send.
#pragma once

#include "core/logger.h"

namespace talven {

// Removes the QSO logged last and rebuilds the log and the counts without it.
void DeleteLastQso(Logger& lg);
// Overtypes the four characters of SentNumber in the status line.
void EditSentNumber(Logger& lg);
// Blanks the banner place of the status line after a rebuild.
void ClearStatusBanner(Logger& lg);

}  // namespace talven
