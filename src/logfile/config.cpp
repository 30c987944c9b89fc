// Reading and writing the configuration file.
#include "logfile/config.h"

#include <string>

#include "model/formats.h"
#include "sys/folder.h"
#include "sys/run_time_error.h"

namespace talven {
namespace {

constexpr int NormalAttributes = 0;
constexpr int ReadOnlyArchive = 33;
// Three short lines; far more is not a configuration the program wrote.
constexpr std::size_t ConfigSizeLimit = std::size_t{1} << 20;

}  // namespace

void ReadConfig(ContestState& st, const Folder& dir) {
    st.contest.ConfigFile = ConfigFileName;
    WholeFile file = dir.ReadWholeFile(st.contest.ConfigFile, ConfigSizeLimit);
    if (!file.opened && OpenFailedForWant(file.err))
        RunTimeFileError(file.err, FileOperation::Open, st.contest.ConfigFile);
    if (!file.opened) return;
    if (file.refusal != FileRefusal::None) RunTimeRefusal(st.contest.ConfigFile, file.refusal, ConfigSizeLimit);
    if (file.err != 0) RunTimeFileError(file.err, FileOperation::Read, st.contest.ConfigFile);

    std::vector<std::string_view> lines = SplitLines(file.content);
    if (!lines.empty()) st.contest.OwnCall = lines[0].substr(0, 9);
    // The line holds a band index, not a frequency: "3.5" is band 3.
    if (lines.size() >= 2 && !lines[1].empty() && lines[1][0] >= '1' && lines[1][0] <= '6')
        st.contest.CurrentBand = static_cast<std::int8_t>(lines[1][0] - '0');
}

void WriteConfig(ContestState& st, const Folder& dir) {
    if (st.contest.ConfigFile.empty()) st.contest.ConfigFile = ConfigFileName;
    dir.SetFileAttributes(st.contest.ConfigFile, NormalAttributes);
    std::string content = st.contest.OwnCall.str();
    content.append(LineEnd).append(std::to_string(st.contest.CurrentBand)).append(LineEnd);
    content.append(st.contest.SentNumber.view()).append(LineEnd);
    // Written beside the old file and renamed over it, so that a crash leaves either
    // the old settings or the new ones, never half a file.
    if (int err = dir.ReplaceDurably(st.contest.ConfigFile, content); err != 0)
        RunTimeReplaceError(dir, err, FileOperation::Write, st.contest.ConfigFile);
    dir.SetFileAttributes(st.contest.ConfigFile, ReadOnlyArchive);
}

}  // namespace talven
