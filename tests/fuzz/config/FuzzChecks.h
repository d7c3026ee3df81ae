#pragma once
// What every fuzz target checks once an input was accepted: the records survive the asset
// file form unchanged.
#include "game/config/EnemyManager.h"
#include "game/config/ItemManager.h"

#include <cstdlib>

namespace fuzz {

inline void roundTrip(const Sylvark::ItemManager& levels) {
    Sylvark::DataError error;
    if (!levels.Validate("fuzz", error)) return;
    Sylvark::ItemManager back;
    if (!Sylvark::ItemManager::FromJson(levels.ToJson(), "fuzz", back, error) || back.dataArray != levels.dataArray) std::abort();
}

inline void roundTrip(const Sylvark::EnemyManager& enemies) {
    Sylvark::DataError error;
    if (!enemies.Validate("fuzz", error)) return;
    Sylvark::EnemyManager back;
    if (!Sylvark::EnemyManager::FromJson(enemies.ToJson(), "fuzz", back, error) || back.dataArray != enemies.dataArray) std::abort();
}

} // namespace fuzz
