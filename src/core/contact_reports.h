// Telling the station's other programs of each QSO logged, edited or deleted.
#pragma once

#include <string>
#include <string_view>

#include "model/qso.h"
#include "model/state.h"
#include "station/broadcast.h"

namespace talven {

// Sends the document of the QSO with its tag, when broadcasts are on; an edited QSO also
// names the call and time it had before the edit.
void ReportContact(Broadcaster& told, const ContestState& st, ContactKind kind, const Qso& qso, const QsoTag& tag,
                   const Qso* before = nullptr);
// The same for a QSO the editor or the deletion holds as its log line (oldLogLine: the
// line before the edit).
void ReportContact(Broadcaster& told, const ContestState& st, ContactKind kind, std::string_view logLine,
                   const QsoTag& tag, std::string_view oldLogLine = {});

}  // namespace talven
