/*
 * Converts the level table to and from its JSON asset and checks the rules that a single row must
 * keep. One field list, built from the spawn-group table, drives the writer, the reader and the
 * field-name check, so the three agree on names and order. Reading goes from file text to
 * envelope, then field by field into a local table, then through Validate, and the caller's table
 * is replaced at the very end.
 */
#include "game/config/ItemManager.h"

#include "game/config/AssetJson.h"
#include "game/config/SpawnGroups.h"

#include <cmath>

namespace Sylvark {
namespace {

// Written into the envelope by ToJson and handed to ReadArray by FromJson, so changing it affects
// assets already saved.
constexpr const char* kType = "ItemManager";
// Whole numbers above this are no longer exact in a float.
// An hour: far above any wave a level has waited for (under a minute), and well inside what a
// countdown of frame times can count down. From 2^24 s on, subtracting a frame leaves a float
// unchanged and the group would never come.
constexpr float kMaxTime = 3600.0f;

// Exactly one of the two member pointers is set; the other is null. Readers of the list test
// integer and otherwise use time, so an entry with both null would dereference a null member
// pointer.
struct Field {
    const char* name;
    int32_t Item::*integer;
    float Item::*time;
};

const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f;
        f.push_back({"Level", &Item::Level, nullptr});
        f.push_back({"EnemyNum", &Item::EnemyNum, nullptr});
        f.push_back({"WaveNumber_1", &Item::WaveNumber_1, nullptr});
        const auto& groups = SpawnGroups();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // WaveNumber_2 sits between the waves in Item, after the six groups of wave 1 (3 seats
            // x 2 groups). The index relies on SpawnGroups listing wave 1 first. The whole list
            // has 3 + 12 * 2 + 1 = 28 entries, one for each member of Item, so a new member needs
            // an entry here too.
            if (i == 6) f.push_back({"WaveNumber_2", &Item::WaveNumber_2, nullptr});
            f.push_back({groups[i].timeName, nullptr, groups[i].time});
            f.push_back({groups[i].birthName, groups[i].birth, nullptr});
        }
        return f;
    }();
    return fields;
}

} // namespace

const std::vector<const char*>& ItemManager::FieldNames() {
    // Built once from Fields; the pointers are to the same name strings, so nothing is copied or
    // freed.
    static const std::vector<const char*> names = [] {
        std::vector<const char*> n;
        for (const Field& f : Fields()) n.push_back(f.name);
        return n;
    }();
    return names;
}

std::string ItemManager::ToJson() const {
    std::vector<eng::Json> records;
    records.reserve(dataArray.size());
    for (const Item& item : dataArray) {
        eng::Json r = eng::Json::object();
        for (const Field& f : Fields()) {
            if (f.integer) r[f.name] = item.*f.integer;
            else r[f.name] = item.*f.time;
        }
        records.push_back(std::move(r));
    }
    return AssetJson::Write(kType, records);
}

bool ItemManager::FromJson(std::string_view text, const std::string& file, ItemManager& out, DataError& error) {
    // Must outlive the loop below, because array points into it.
    eng::Json doc;
    const eng::Json* array = nullptr;
    if (!AssetJson::ReadArray(text, file, kType, doc, array, error)) return false;
    ItemManager table;
    table.dataArray.reserve(array->size());
    int row = 0;
    for (const eng::Json& record : *array) {
        // Raised before the first check, so errors count rows from 1.
        ++row;
        // Run before any value is read, so a missing or extra field is reported as such.
        if (!AssetJson::CheckFields(record, FieldNames(), file, row, error)) return false;
        Item item;
        for (const Field& f : Fields()) {
            const bool ok = f.integer ? AssetJson::ReadInt(record, f.name, file, row, item.*f.integer, error)
                                      : AssetJson::ReadFloat(record, f.name, file, row, item.*f.time, error);
            if (!ok) return false;
        }
        table.dataArray.push_back(item);
    }
    // Row rules are applied to the finished table, so a wrong field in a late row is reported
    // before a broken rule in an early one.
    if (!table.Validate(file, error)) return false;
    out = std::move(table);
    return true;
}

bool ItemManager::LoadFile(const std::filesystem::path& file, ItemManager& out, DataError& error) {
    std::string text;
    if (!AssetJson::ReadFile(file, text, error)) return false;
    return FromJson(text, file.string(), out, error);
}

// Stops at the first fault and describes it in error. An empty table passes here; the minimum
// number of levels is a matter for DataAssets::Validate.
bool ItemManager::Validate(const std::string& file, DataError& error) const {
    for (std::size_t i = 0; i < dataArray.size(); ++i) {
        const Item& item = dataArray[i];
        const int row = static_cast<int>(i + 1);
        if (item.EnemyNum < 0) {
            error = {file, row, "EnemyNum", std::to_string(item.EnemyNum) + " is negative"};
            return false;
        }
        if (item.EnemyNum > kMaxLevelMonsters) {
            error = {file, row, "EnemyNum",
                     std::to_string(item.EnemyNum) + " is more than " + std::to_string(kMaxLevelMonsters) + " monsters"};
            return false;
        }
        for (const SpawnGroup& g : SpawnGroups()) {
            const float t = item.*g.time;
            // Written as !(t >= 0) so that NaN, which fails every comparison, is refused along
            // with negatives. 3600 passes, 3601 is too long, and 2.5 fails because it truncates to
            // 2.
            if (!(t >= 0.0f) || t > kMaxTime || std::trunc(t) != t) {
                error = {file, row, g.timeName,
                         eng::Json(t).dump() + " is not a whole number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxTime))};
                return false;
            }
        }
        // The run wins after both waves have spawned and been beaten; a wave with no group never
        // spawns, and wave 2 is loaded only through its first seat's first group.
        bool firstWave = false;
        // Any seat or group of wave 1 will do, unlike wave 2 below, which depends on one
        // particular group.
        for (const SpawnGroup& g : SpawnGroups()) firstWave = firstWave || (g.wave == 1 && item.*g.time > 0.0f);
        if (!firstWave) {
            error = {file, row, "Time_1_1", "every spawn time of wave 1 is 0: the level could never be won"};
            return false;
        }
        // Negative and NaN times were refused above, so failing here means exactly 0, as the
        // message says.
        if (!(item.Time_2_1_1 > 0.0f)) {
            error = {file, row, "Time_2_1_1", "is 0, so wave 2 would never come and the level could never be won"};
            return false;
        }
    }
    return true;
}

} // namespace Sylvark
