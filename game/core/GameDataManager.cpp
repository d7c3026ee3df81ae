/*
 * Forwards each call to the engine's shared preference store and keeps no copy of its own.
 */
#include "game/core/GameDataManager.h"

#include "engine/prefs/Prefs.h"

namespace Sylvark {

void GameDataManager::SetInt(std::string_view key, int value) { eng::Prefs::instance().setInt(key, value); }

// A stored 0 and a missing key look the same to the caller.
int GameDataManager::GetInt(std::string_view key) { return eng::Prefs::instance().getInt(key, 0); }

void GameDataManager::SetString(std::string_view key, std::string_view value) {
    eng::Prefs::instance().setString(key, value);
}

std::string GameDataManager::GetString(std::string_view key, std::string_view Time) {
    return eng::Prefs::instance().getString(key, Time);
}

} // namespace Sylvark
