#include "engine/prefs/StoreMedium.h"

namespace eng::store {

// The disk keeps what was written; a helper thread folds the log into the file now and then.
bool smallLog() { return false; }
void committed(const std::filesystem::path&) {}

} // namespace eng::store
