// The folder held in memory.
#include "sys/memory_folder.h"

#include <cerrno>

namespace talven {

// Keeps files as strings in files_ and lets a test plant failures that later calls use up.
// FailCall queues a failure, and the operations ask Planted for an errno before they change
// files_, so a failed call leaves the content as it was. Calls that need an existing file answer
// ENOENT first, without counting against a plan. The occurrence is stored as the matching calls
// still to pass: 3 becomes 2, so two calls succeed and the third fails.
void MemoryFolder::FailCall(FolderCall call, int err, const std::string& name, int occurrence) {
    failures_.push_back(PlantedFailure{call, name, occurrence - 1, err});
}

int MemoryFolder::Planted(FolderCall call, const std::string& name) const {
    for (auto it = failures_.begin(); it != failures_.end(); ++it) {
        if (it->call != call || (!it->name.empty() && it->name != name)) continue;
        if (it->callsToPass > 0) {
            --it->callsToPass;
            continue;
        }
        // Copied out first, since erasing the entry invalidates the iterator. Each plan fires
        // once.
        const int err = it->err;
        failures_.erase(it);
        return err;
    }
    return 0;
}

std::string MemoryFolder::Read(const std::string& name) const {
    auto it = files_.find(name);
    return it == files_.end() ? std::string() : it->second.content;
}

bool MemoryFolder::IsReadOnly(const std::string& name) const {
    auto it = files_.find(name);
    return it != files_.end() && it->second.readOnly;
}

std::vector<std::string> MemoryFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, file] : files_) names.push_back(name);
    return names;
}

WholeFile MemoryFolder::ReadWholeFile(const std::string& name, std::size_t limit) const {
    WholeFile whole;
    auto it = files_.find(name);
    whole.err = it == files_.end() ? ENOENT : Planted(FolderCall::OpenToRead, name);
    if (whole.err != 0) return whole;
    whole.opened = true;
    // Tested after the open and before the read, so a refused file uses up a plan for opening but
    // none for reading.
    if (it->second.content.size() > limit) {
        whole.refusal = FileRefusal::TooLarge;
        whole.err = EACCES;
        return whole;
    }
    whole.err = Planted(FolderCall::Read, name);
    if (whole.err == 0) whole.content = it->second.content;
    return whole;
}

void MemoryFolder::AppendDurably(const std::string& name, std::string_view bytes, int& openErr, int& writeErr) const {
    writeErr = 0;
    auto it = files_.find(name);
    // A missing or read-only file is settled before Planted is asked, so it uses up no planted
    // failure.
    openErr = it == files_.end() ? ENOENT : it->second.readOnly ? EACCES : Planted(FolderCall::OpenToAppend, name);
    if (openErr != 0) return;
    writeErr = Planted(FolderCall::Append, name);
    if (writeErr == 0) it->second.content.append(bytes);
}

int MemoryFolder::ReplaceDurably(const std::string& name, std::string_view bytes) const {
    if (int err = Planted(FolderCall::Replace, name); err != 0) return err;
    // The new file is always writable, even where a read-only one stood, as a rename over it on a
    // disk would replace the file and its mode.
    files_[name] = File{std::string(bytes), false};
    return 0;
}

int MemoryFolder::Rename(const std::string& from, const std::string& to) const {
    auto it = files_.find(from);
    if (it == files_.end()) return ENOENT;
    // A plan is matched against the old name, not the new one.
    if (int err = Planted(FolderCall::Rename, from); err != 0) return err;
    File moved = std::move(it->second);
    // Erased before the new name is assigned: with from and to the same, the other order would
    // lose the file.
    files_.erase(it);
    files_[to] = std::move(moved);
    return 0;
}

int MemoryFolder::Remove(const std::string& name) const {
    auto it = files_.find(name);
    if (it == files_.end()) return ENOENT;
    if (int err = Planted(FolderCall::Remove, name); err != 0) return err;
    files_.erase(it);
    return 0;
}

int MemoryFolder::SetFileAttributes(const std::string& name, int attributes) const {
    auto it = files_.find(name);
    if (it == files_.end()) return ENOENT;
    if (int err = Planted(FolderCall::SetAttributes, name); err != 0) return err;
    // Only the lowest bit counts: 33 is 32 + 1 and sets read-only, while 0 clears it.
    it->second.readOnly = (attributes & 1) != 0;
    return 0;
}

int MemoryFolder::SyncFolder() const { return Planted(FolderCall::Sync, ""); }

}  // namespace talven
