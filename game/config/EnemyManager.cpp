/*
 * Converts the enemy-mix table to and from its JSON asset. One field list, pairing each JSON name
 * with a member of Enemy, drives writing, reading and the check for missing or unknown fields, so
 * the three cannot drift apart. Loading goes from LoadFile to FromJson to Validate, and OUT is
 * replaced only after the whole table has passed.
 */
#include "game/config/EnemyManager.h"

#include "game/config/AssetJson.h"
#include "game/config/SpawnGroups.h"

namespace Sylvark {
namespace {

constexpr const char* kType = "EnemyManager";

struct Field {
    const char* name;
    int32_t Enemy::*value;
};

// Leve comes first, then the counts in the order of EnemyCounts(). The list is built on the first
// call and kept, so callers may hold the reference.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f{{"Leve", &Enemy::Leve}};
        for (const EnemyCount& c : EnemyCounts()) f.push_back({c.name, c.count});
        return f;
    }();
    return fields;
}

} // namespace

const std::vector<const char*>& EnemyManager::FieldNames() {
    static const std::vector<const char*> names = [] {
        std::vector<const char*> n;
        for (const Field& f : Fields()) n.push_back(f.name);
        return n;
    }();
    return names;
}

std::string EnemyManager::ToJson() const {
    std::vector<eng::Json> records;
    records.reserve(dataArray.size());
    for (const Enemy& e : dataArray) {
        eng::Json r = eng::Json::object();
        for (const Field& f : Fields()) r[f.name] = e.*f.value;
        records.push_back(std::move(r));
    }
    return AssetJson::Write(kType, records);
}

bool EnemyManager::FromJson(std::string_view text, const std::string& file, EnemyManager& out, DataError& error) {
    eng::Json doc;
    const eng::Json* array = nullptr;
    if (!AssetJson::ReadArray(text, file, kType, doc, array, error)) return false;
    EnemyManager table;
    table.dataArray.reserve(array->size());
    int row = 0;
    for (const eng::Json& record : *array) {
        ++row;
        if (!AssetJson::CheckFields(record, FieldNames(), file, row, error)) return false;
        Enemy e;
        // CheckFields has confirmed that every name in this list is present, which ReadInt relies
        // on; the member pointer then sends the value to its place in the row.
        for (const Field& f : Fields())
            if (!AssetJson::ReadInt(record, f.name, file, row, e.*f.value, error)) return false;
        table.dataArray.push_back(e);
    }
    if (!table.Validate(file, error)) return false;
    out = std::move(table);
    return true;
}

bool EnemyManager::LoadFile(const std::filesystem::path& file, EnemyManager& out, DataError& error) {
    std::string text;
    if (!AssetJson::ReadFile(file, text, error)) return false;
    return FromJson(text, file.string(), out, error);
}

bool EnemyManager::Validate(const std::string& file, DataError& error) const {
    for (std::size_t i = 0; i < dataArray.size(); ++i) {
        // Walks the counts only; Leve is read but has no range check. Element i is reported as row
        // i + 1.
        for (const EnemyCount& c : EnemyCounts()) {
            const int32_t n = dataArray[i].*c.count;
            if (n < 0) {
                error = {file, static_cast<int>(i + 1), c.name, std::to_string(n) + " is negative"};
                return false;
            }
            if (n > kMaxMonstersOfAKind) {
                error = {file, static_cast<int>(i + 1), c.name,
                         std::to_string(n) + " is more than " + std::to_string(kMaxMonstersOfAKind) + " monsters"};
                return false;
            }
        }
    }
    return true;
}

} // namespace Sylvark
