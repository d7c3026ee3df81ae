#pragma once
// The level and enemy-mix tables the game runs on, loaded once at start-up from the content
// folder and checked against each other, so a data error stops the game before any level.
#include "game/config/BuildCosts.h"
#include "game/config/DataError.h"
#include "game/config/EnemyManager.h"
#include "game/config/ItemManager.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Sylvark {

class DataAssets {
public:
    // The highest level the portals let the hero enter; the level table needs a row for each.
    static constexpr int kMinLevels = 30;

    // contentDir / ResourcePath + ".json".
    static std::filesystem::path FileOf(const std::filesystem::path& contentDir, const char* resourcePath);

    // Loads the level and enemy-mix tables and the build costs from eng::Paths::contentDir()
    // (or CONTENTDIR) and validates them.
    // On failure nothing already loaded changes and ERROR names the file, row and field.
    // Warnings (such as an EnemyNum that differs from what the level spawns) go to the log.
    static bool Load(DataError& error);
    static bool Load(const std::filesystem::path& contentDir, DataError& error);
    // Installs tables directly (tests, tools); they are not validated here.
    static void Set(ItemManager levels, EnemyManager enemies);
    static bool IsLoaded();
    // Forgets every table, as before the first Load.
    static void Unload();

    static const ItemManager& LevelDispose();
    static const EnemyManager& EnemyDispose();
    // dataArray[level - 1] of the level table, or nullptr beyond it.
    static const Item* LevelRecord(int level);
    // The logs a site of building type TYPE (0 to 9) asks for. Read from the content folder on
    // first use when Load has not run (prefabs built outside the runner); a missing or broken
    // asset there throws std::runtime_error naming it, as the runner refuses to start without it.
    static int BuildCost(int type);
    static void SetBuildCosts(const BuildCosts& costs);
    // dataArray[birth - 1] of the enemy-mix table, or nullptr beyond it.
    static const Enemy* EnemyRecord(int birth);

    // Cross-table rules: at least kMinLevels level rows; every group whose time is above 0
    // names an enemy-mix row that exists. WARNINGS (optional) receives one line per level
    // whose EnemyNum differs from the monsters its groups spawn.
    static bool Validate(const ItemManager& levels, const EnemyManager& enemies, const std::string& levelFile,
                         DataError& error, std::vector<std::string>* warnings = nullptr);

    // Monsters level row ITEM spawns outside retry mode (groups naming missing rows count 0).
    static long long LevelMonsterTotal(const Item& item, const EnemyManager& enemies);
    // Of them, those of one kind (0 melee, 1 long-range, 2 self-exploding, 3 back-stab).
    static long long LevelMonstersOfKind(const Item& item, const EnemyManager& enemies, int kind);
    // The hit points of all the monsters the level spawns, from the templates of their tiers
    // and kinds at the level's number: how much there is to fell.
    static double LevelHitPoints(const Item& item, const EnemyManager& enemies);
};

} // namespace Sylvark
