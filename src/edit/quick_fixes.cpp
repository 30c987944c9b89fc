// Delete last QSO and edit the number to send.
#include "edit/quick_fixes.h"

namespace talven {

void DeleteLastQso(Logger&) {}
void EditSentNumber(Logger&) {}

}  // namespace talven
