#pragma once
// The enemy-mix table asset: element 0 is enemy-mix row 1.
#include "game/config/DataError.h"
#include "game/config/Enemy.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Sylvark {

class EnemyManager {
public:
    static constexpr const char* ResourcePath = "Sylvark/DataAssets/EnemyDispose";

    std::vector<Enemy> dataArray;

    std::string ToJson() const;
    static bool FromJson(std::string_view text, const std::string& file, EnemyManager& out, DataError& error);
    static bool LoadFile(const std::filesystem::path& file, EnemyManager& out, DataError& error);

    // Every monster count is 0 or more.
    bool Validate(const std::string& file, DataError& error) const;

    static const std::vector<const char*>& FieldNames();
};

} // namespace Sylvark
