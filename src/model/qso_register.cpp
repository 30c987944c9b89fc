// Registering one QSO.
#include "model/qso_register.h"

#include <memory>
#include <new>

#include "model/record_station.h"

namespace talven {

char RegisterQso(ContestState& st, int band) {
    st.DupeFlag = 0;
    ++st.BandStats[band].QSOs;
    ++st.TourStats[st.TourIndex].QSOs;
    ++st.Totals.QSOs;
    char pointMark = '1';
    RecordStation(st, band, pointMark);
    return pointMark;
}

bool StoreHasRoom(const ContestState& st) { return st.QsoCount < st.QsoCapacity && st.QsoCount < QsoStoreSize; }

bool StoreQsoLine(ContestState& st, std::string_view qsoLine, std::string_view year, int mode, const QsoTag& tag) {
    if (!StoreHasRoom(st)) return false;
    std::unique_ptr<StoredQso> qso(new (std::nothrow) StoredQso);
    if (!qso) return false;
    qso->line = qsoLine;
    qso->year = year;
    qso->mode = static_cast<std::uint8_t>(mode);
    qso->tag = tag;
    st.QsoLineStore[++st.QsoCount] = std::move(qso);
    return true;
}

void KeepQsoLine(ContestState& st, std::string_view qsoLine, std::string_view year, int mode, std::string_view logLine,
                 const QsoTag& tag) {
    // Once a QSO has gone without a place, later ones go without too, so that memory
    // always holds the oldest QSOs in their order; the others keep their log lines, so that
    // a log written afresh from memory still holds them.
    if (st.UnstoredLogLines.empty() && StoreQsoLine(st, qsoLine, year, mode, tag)) return;
    st.UnstoredTags.resize(st.UnstoredLogLines.size());
    st.UnstoredLogLines.emplace_back(logLine);
    st.UnstoredTags.push_back(tag);
}

QsoTag UnstoredTag(const ContestState& st, std::size_t i) {
    return i < st.UnstoredTags.size() ? st.UnstoredTags[i] : QsoTag{};
}

bool QsoIdInUse(const ContestState& st, std::uint64_t id) {
    for (int i = 1; i <= st.QsoCount; ++i)
        if (st.QsoLineStore[i]->tag.id == id) return true;
    for (const QsoTag& tag : st.UnstoredTags)
        if (tag.id == id) return true;
    return false;
}

}  // namespace talven
