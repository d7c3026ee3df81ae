#pragma once
// The logs each construction site asks for, by the type of building it raises (0 and 1 the
// watchtowers of the base's slots, 2 the keep ... 9 the tower college). Designers tune these
// with the level tables, so they live in a data asset of the same JSON form:
//   {"type": "BuildCosts", "dataArray": [{"Type":0,"Num":120}, ...]}
// with one record for every site type, each asking for at least one log.
#include "game/config/DataError.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace Sylvark {

class BuildCosts {
public:
    static constexpr const char* ResourcePath = "Sylvark/DataAssets/BuildCosts";
    static constexpr int kSiteTypes = 10;

    std::array<int32_t, kSiteTypes> Num{};

    static bool FromJson(std::string_view text, const std::string& file, BuildCosts& out, DataError& error);
    static bool LoadFile(const std::filesystem::path& file, BuildCosts& out, DataError& error);
};

} // namespace Sylvark
