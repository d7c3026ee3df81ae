#pragma once
// The level table asset: element 0 is level 1.
#include "game/config/DataError.h"
#include "game/config/Item.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Sylvark {

class ItemManager {
public:
    static constexpr const char* ResourcePath = "Sylvark/DataAssets/LevelDispose";

    std::vector<Item> dataArray;

    // The asset file's text (see AssetJson.h); equal tables give equal text.
    std::string ToJson() const;

    // Reads an asset's text; FILE only names it in errors. Checks the envelope, the fields of
    // every row and the rules one row must keep (see Validate). OUT is left unchanged on failure.
    static bool FromJson(std::string_view text, const std::string& file, ItemManager& out, DataError& error);
    static bool LoadFile(const std::filesystem::path& file, ItemManager& out, DataError& error);

    // Rules of a single row: times are whole seconds from 0 up to 2^24 (exact in a float),
    // EnemyNum is not negative. The cross-table rules are DataAssets::Validate.
    bool Validate(const std::string& file, DataError& error) const;

    // Field names in declaration order.
    static const std::vector<const char*>& FieldNames();
};

} // namespace Sylvark
