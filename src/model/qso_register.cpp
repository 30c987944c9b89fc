// Registering one QSO.
#include "model/qso_register.h"

#include <memory>
#include <new>

#include "model/record_station.h"

namespace talven {

char RegisterQso(ContestState& st, const Qso& qso) {
    const int band = qso.band;
    st.entry.DupeFlag = 0;
    ++st.contest.BandStats[band].QSOs;
    ++st.contest.TourStats[st.contest.TourIndex].QSOs;
    ++st.contest.Totals.QSOs;
    char pointMark = '1';
    RecordStation(st, qso.call, band, pointMark);
    return pointMark;
}

bool StoreHasRoom(const ContestState& st) {
    return st.contest.QsoCount < st.contest.QsoCapacity && st.contest.QsoCount < QsoStoreSize;
}

bool StoreQsoLine(ContestState& st, std::string_view qsoLine, std::string_view year, int mode) {
    if (!StoreHasRoom(st)) return false;
    std::unique_ptr<StoredQso> qso(new (std::nothrow) StoredQso);
    if (!qso) return false;
    qso->line = qsoLine;
    qso->year = year;
    qso->mode = static_cast<std::uint8_t>(mode);
    st.contest.QsoLineStore[++st.contest.QsoCount] = std::move(qso);
    return true;
}

void KeepQsoLine(ContestState& st, std::string_view qsoLine, std::string_view year, int mode,
                 std::string_view logLine) {
    // Once a QSO has gone without a place, later ones go without too, so that memory
    // always holds the oldest QSOs in their order; the others keep their log lines, so that
    // a log written afresh from memory still holds them.
    if (st.contest.UnstoredLogLines.empty() && StoreQsoLine(st, qsoLine, year, mode)) return;
    st.contest.UnstoredLogLines.emplace_back(logLine);
}

void KeepQso(ContestState& st, const Qso& qso) {
    const StoredQso memory = MemoryLineOf(qso);
    KeepQsoLine(st, memory.line.view(), memory.year.view(), memory.mode, LogLineOf(qso));
}

}  // namespace talven
