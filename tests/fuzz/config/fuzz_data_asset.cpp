// Asset files as the game loads them. The first byte picks the level ('L') or enemy-mix
// asset; accepted tables are also checked against each other.
#include "FuzzChecks.h"

#include "game/config/DataAssets.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    Sylvark::DataError error;
    if (data[0] == 'L') {
        Sylvark::ItemManager levels;
        if (!Sylvark::ItemManager::FromJson(text, "fuzz", levels, error)) return 0;
        fuzz::roundTrip(levels);
        Sylvark::EnemyManager enemies;
        enemies.dataArray.resize(5);
        std::vector<std::string> warnings;
        Sylvark::DataAssets::Validate(levels, enemies, "fuzz", error, &warnings);
    } else {
        Sylvark::EnemyManager enemies;
        if (!Sylvark::EnemyManager::FromJson(text, "fuzz", enemies, error)) return 0;
        fuzz::roundTrip(enemies);
    }
    return 0;
}
