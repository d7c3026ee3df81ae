/*
 * Reads the build-cost asset into an array indexed by building type. FromJson checks envelope,
 * fields, type range, duplicates and the log count record by record, then makes sure no type was
 * left out. It works on a local table and assigns OUT at the end, so a refused asset leaves the
 * caller's costs as they were.
 */
#include "game/config/BuildCosts.h"

#include "game/config/AssetJson.h"

#include <vector>

namespace Sylvark {
namespace {

constexpr const char* kType = "BuildCosts";
const std::vector<const char*> kFields = {"Type", "Num"};

} // namespace

bool BuildCosts::FromJson(std::string_view text, const std::string& file, BuildCosts& out, DataError& error) {
    eng::Json doc;
    const eng::Json* array = nullptr;
    if (!AssetJson::ReadArray(text, file, kType, doc, array, error)) return false;
    BuildCosts costs;
    // Records may come in any order; this marks the types already read, which catches a second
    // record for a type and, after the loop, a type with none.
    std::array<bool, kSiteTypes> seen{};
    int row = 0;
    for (const eng::Json& record : *array) {
        ++row;
        int32_t type = 0, num = 0;
        if (!AssetJson::CheckFields(record, kFields, file, row, error) ||
            !AssetJson::ReadInt(record, "Type", file, row, type, error) ||
            !AssetJson::ReadInt(record, "Num", file, row, num, error))
            return false;
        // Tested before the value serves as an index: with ten site types, 0 to 9 pass and 10 is
        // refused.
        if (type < 0 || type >= kSiteTypes) {
            error = {file, row, "Type", "no site raises building type " + std::to_string(type)};
            return false;
        }
        if (seen[static_cast<std::size_t>(type)]) {
            error = {file, row, "Type", "building type " + std::to_string(type) + " is listed twice"};
            return false;
        }
        // A site asking for nothing would finish the moment the hero stepped onto its pad.
        if (num < 1) {
            error = {file, row, "Num", std::to_string(num) + " logs; a site asks for at least one"};
            return false;
        }
        seen[static_cast<std::size_t>(type)] = true;
        costs.Num[static_cast<std::size_t>(type)] = num;
    }
    for (int t = 0; t < kSiteTypes; ++t)
        if (!seen[static_cast<std::size_t>(t)]) {
            error = {file, 0, "dataArray", "no record for building type " + std::to_string(t)};
            return false;
        }
    out = costs;
    return true;
}

bool BuildCosts::LoadFile(const std::filesystem::path& file, BuildCosts& out, DataError& error) {
    std::string text;
    if (!AssetJson::ReadFile(file, text, error)) return false;
    return FromJson(text, file.string(), out, error);
}

} // namespace Sylvark
