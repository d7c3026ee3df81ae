#pragma once
// What keeps the store's file beyond the process. On the desktop, the disk. In the browser the
// file lives in memory and every commit is copied into IndexedDB, which takes whole files: the
// log is folded into the file at every commit there, so each copy stays small.
#include <filesystem>

namespace eng::store {

// The log is folded into the file after every commit instead of growing up to a threshold.
bool smallLog();
// A commit (or a sync) of FILE reached the file; the browser starts its copy into IndexedDB,
// whose outcome comes back through Prefs::persisted().
void committed(const std::filesystem::path& file);

} // namespace eng::store
