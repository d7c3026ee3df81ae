/*
 * Holds the level, enemy-mix and build-cost tables that the game shares, and answers lookups and
 * head counts from them. Load reads the three assets into locals, checks the levels against the
 * mixes, and then moves the results into the shared variables, so a failure at any step leaves the
 * earlier tables in place. Lookups turn 1-based numbers into vector elements. The monster totals
 * share one walk over a level's spawn groups, and Validate uses such a total to limit a level and
 * to compare it with EnemyNum.
 */
#include "game/config/DataAssets.h"

#include "game/config/MonsterTemplates.h"
#include "game/config/SpawnGroups.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <stdexcept>

namespace Sylvark {
namespace {

ItemManager g_levels;
EnemyManager g_enemies;
// Kept apart from g_costsLoaded because the build costs can arrive alone, through BuildCost or
// SetBuildCosts, while the two tables are still empty.
bool g_loaded = false;
BuildCosts g_costs;
bool g_costsLoaded = false;

} // namespace

std::filesystem::path DataAssets::FileOf(const std::filesystem::path& contentDir, const char* resourcePath) {
    // The slashes in a resource path become folders: "Sylvark/DataAssets/BuildCosts" gives
    // contentDir/Sylvark/DataAssets/BuildCosts.json.
    return contentDir / (std::string(resourcePath) + ".json");
}

bool DataAssets::Load(DataError& error) { return Load(eng::Paths::contentDir(), error); }

bool DataAssets::Load(const std::filesystem::path& contentDir, DataError& error) {
    const std::filesystem::path levelFile = FileOf(contentDir, ItemManager::ResourcePath);
    const std::filesystem::path enemyFile = FileOf(contentDir, EnemyManager::ResourcePath);
    BuildCosts costs;
    if (!BuildCosts::LoadFile(FileOf(contentDir, BuildCosts::ResourcePath), costs, error)) return false;
    EnemyManager enemies;
    if (!EnemyManager::LoadFile(enemyFile, enemies, error)) return false;
    ItemManager levels;
    if (!ItemManager::LoadFile(levelFile, levels, error)) return false;
    std::vector<std::string> warnings;
    // Warnings are gathered first and logged after validation passes, so a refused load reports
    // its error alone.
    if (!Validate(levels, enemies, levelFile.string(), error, &warnings)) return false;
    for (const std::string& w : warnings) eng::Log::warn("{}", w);
    // Nothing from here on can return false, which is what keeps the old tables whole on failure;
    // a new check belongs above this line.
    g_levels = std::move(levels);
    g_enemies = std::move(enemies);
    g_loaded = true;
    SetBuildCosts(costs);
    return true;
}

int DataAssets::BuildCost(int type) {
    // After Unload this flag is false again, so the next call rereads the asset. Set does not
    // touch it.
    if (!g_costsLoaded) {
        DataError error;
        BuildCosts costs;
        if (!BuildCosts::LoadFile(FileOf(eng::Paths::contentDir(), BuildCosts::ResourcePath), costs, error))
            throw std::runtime_error(error.ToString());
        SetBuildCosts(costs);
    }
    // Tested after the load, so with a broken asset even a bad type reports the asset's error
    // first. Types 0 to 9 pass; 10 throws.
    if (type < 0 || type >= BuildCosts::kSiteTypes) throw std::out_of_range("no site raises building type " + std::to_string(type));
    return g_costs.Num[static_cast<std::size_t>(type)];
}

void DataAssets::SetBuildCosts(const BuildCosts& costs) {
    g_costs = costs;
    g_costsLoaded = true;
}

void DataAssets::Set(ItemManager levels, EnemyManager enemies) {
    g_levels = std::move(levels);
    g_enemies = std::move(enemies);
    g_loaded = true;
}

bool DataAssets::IsLoaded() { return g_loaded; }

void DataAssets::Unload() {
    g_levels = {};
    g_enemies = {};
    g_loaded = false;
    g_costs = {};
    g_costsLoaded = false;
}
// The reference is to the shared table itself: empty before a load, and its contents change under
// the caller on Load, Set or Unload.
const ItemManager& DataAssets::LevelDispose() { return g_levels; }
const EnemyManager& DataAssets::EnemyDispose() { return g_enemies; }

const Item* DataAssets::LevelRecord(int level) {
    // Level 0 must be refused here, since it would pass the size test and then index element -1.
    // With 30 rows, level 30 gives element 29 and level 31 gives nullptr. The pointer is good
    // until the tables are next replaced or unloaded.
    if (level < 1 || static_cast<std::size_t>(level) > g_levels.dataArray.size()) return nullptr;
    return &g_levels.dataArray[static_cast<std::size_t>(level - 1)];
}

const Enemy* DataAssets::EnemyRecord(int birth) {
    if (birth < 1 || static_cast<std::size_t>(birth) > g_enemies.dataArray.size()) return nullptr;
    return &g_enemies.dataArray[static_cast<std::size_t>(birth - 1)];
}

namespace {
// Calls `f` with the enemy-mix row of every group the level spawns (groups naming missing rows
// spawn nothing).
template <class F>
void forEachSpawnedMix(const Item& item, const EnemyManager& enemies, F&& f) {
    // Two groups that name the same row call f twice, so its monsters count twice, once for each
    // spawn.
    for (const SpawnGroup& g : SpawnGroups()) {
        const int32_t b = item.*g.birth;
        if (item.*g.time > 0 && b >= 1 && static_cast<std::size_t>(b) <= enemies.dataArray.size())
            f(enemies.dataArray[static_cast<std::size_t>(b - 1)]);
    }
}
} // namespace

long long DataAssets::LevelMonsterTotal(const Item& item, const EnemyManager& enemies) {
    long long total = 0;
    forEachSpawnedMix(item, enemies, [&](const Enemy& mix) { total += MonsterTotal(mix); });
    return total;
}

long long DataAssets::LevelMonstersOfKind(const Item& item, const EnemyManager& enemies, int kind) {
    long long total = 0;
    forEachSpawnedMix(item, enemies, [&](const Enemy& mix) {
        // A kind appears once in each tier, so this adds three counts per mix.
        for (const EnemyCount& c : EnemyCounts())
            if (c.kind == kind) total += mix.*c.count;
    });
    return total;
}

double DataAssets::LevelHitPoints(const Item& item, const EnemyManager& enemies) {
    double total = 0.0;
    forEachSpawnedMix(item, enemies, [&](const Enemy& mix) {
        // Each count is weighted by one monster's hit points at the row's Level. For example, 3
        // tier 2 melee monsters at level 2 add 3 * (350 + 25 * 2) = 1200.
        for (const EnemyCount& c : EnemyCounts())
            total += static_cast<double>(mix.*c.count) * MonsterHp(c.tier, c.kind, item.Level);
    });
    return total;
}

bool DataAssets::Validate(const ItemManager& levels, const EnemyManager& enemies, const std::string& levelFile,
                          DataError& error, std::vector<std::string>* warnings) {
    const std::size_t mixes = enemies.dataArray.size();
    for (std::size_t i = 0; i < levels.dataArray.size(); ++i) {
        const Item& item = levels.dataArray[i];
        const int row = static_cast<int>(i + 1);
        for (const SpawnGroup& g : SpawnGroups()) {
            const int32_t b = item.*g.birth;
            // A group with time 0 may name any row, since it does not spawn. This test has to come
            // before the total below, because the total skips missing rows silently and would hide
            // the mistake.
            if (item.*g.time > 0 && (b < 1 || static_cast<std::size_t>(b) > mixes)) {
                error = {levelFile, row, g.birthName,
                         "enemy-mix row " + std::to_string(b) + " does not exist (the enemy-mix table has " +
                             std::to_string(mixes) + " rows) for a group whose " + g.timeName + " is above 0"};
                return false;
            }
        }
        const long long total = LevelMonsterTotal(item, enemies);
        if (total > kMaxLevelMonsters) {
            error = {levelFile, row, "",
                     "the level spawns " + std::to_string(total) + " monsters, more than " +
                         std::to_string(kMaxLevelMonsters)};
            return false;
        }
        // A mismatch does not fail the load; it is recorded only if the caller passed a list.
        if (warnings && total != item.EnemyNum)
            warnings->push_back(levelFile + ": row " + std::to_string(row) + ", field EnemyNum: " +
                                std::to_string(item.EnemyNum) + " but the level spawns " + std::to_string(total) +
                                " monsters (the level bar will not match)");
    }
    // Checked last, so a fault in a particular row is reported ahead of a short table. Row 0 marks
    // an error that belongs to the table as a whole.
    if (levels.dataArray.size() < static_cast<std::size_t>(kMinLevels)) {
        error = {levelFile, 0, "dataArray",
                 std::to_string(levels.dataArray.size()) + " level rows; levels 1 to " + std::to_string(kMinLevels) +
                     " can be entered, so at least " + std::to_string(kMinLevels) + " are needed"};
        return false;
    }
    return true;
}

} // namespace Sylvark
