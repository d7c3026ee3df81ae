#pragma once
// The JSON form shared by the level and enemy-mix assets:
//   {
//     "type": "ItemManager",
//     "dataArray": [
//       {"Level":1,"EnemyNum":7,...},      <- one record per line, fields in declaration order
//       ...
//     ]
//   }
#include "engine/data/Json.h"
#include "game/config/DataError.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Sylvark::AssetJson {

// Asset files above this size are refused unread.
inline constexpr std::size_t kMaxAssetBytes = 16u << 20;

std::string Write(std::string_view type, const std::vector<eng::Json>& records);

// Parses TEXT and checks its envelope; on success ARRAY points into DOC's "dataArray".
bool ReadArray(std::string_view text, const std::string& file, std::string_view type, eng::Json& doc,
               const eng::Json*& array, DataError& error);

// Checks that RECORD (row ROW) is an object holding exactly the fields NAMES.
bool CheckFields(const eng::Json& record, const std::vector<const char*>& names, const std::string& file, int row,
                 DataError& error);

bool ReadInt(const eng::Json& record, const char* name, const std::string& file, int row, int32_t& out, DataError& error);
bool ReadFloat(const eng::Json& record, const char* name, const std::string& file, int row, float& out, DataError& error);

bool ReadFile(const std::filesystem::path& file, std::string& text, DataError& error);

} // namespace Sylvark::AssetJson
