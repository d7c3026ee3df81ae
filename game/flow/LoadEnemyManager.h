#pragma once
// Runs one level: reads the level's row of the level table, counts down the spawn groups of
// three seats over two waves, spawns each group's monsters one per second in three parallel
// streams (one per tier), shows a countdown marker per waiting group, and decides the win.
// After a death on the same level the next attempt spawns about half the monsters.
#include "game/config/Enemy.h"
#include "game/config/Item.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"

#include <array>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class TextMesh;
} // namespace eng

namespace Sylvark {

class LoadEnemyManager : public eng::Component {
public:
    using ObjectRef = eng::Handle<eng::GameObject>;

    // 1 during wave 1, 2 during wave 2 (when that wave has a first group at seat 1), 0 after a win.
    static int WaveNumber;
    // A spawn group of the current wave has spawned.
    static bool IsLoadEnemy;

    // Monster resources by tier (row) and kind (melee, long-range, self-exploding, back-stab).
    static const char* const kEnemyPaths[3][4];
    static constexpr const char* kProcessPath = "Sylvark/UI/ProcessBut";
    // The title over a level, the same before and after its win ("Level 6").
    static std::string LevelTitle(int level) { return "Level " + std::to_string(level); }

    // Scene fields.
    std::vector<ObjectRef> BeWeird;     // spawn seats 1, 2, 3
    std::vector<ObjectRef> WinExportl;  // exit portals, hidden: 0 next level, 1 return
    eng::Handle<eng::TextMesh> LevelTxt;
    int Type = 0;  // 1: the home ground is hidden while the level runs
    // The resources it creates (the game's own unless a scene says otherwise).
    std::array<std::array<std::string, 4>, 3> EnemyPaths = defaultEnemyPaths();
    std::string ProcessPath = kProcessPath;

    // Per seat: the seconds left of group 1 (entry 0) and group 2 (entry 1) of the current wave
    // (0: no group, or spawned), and their enemy-mix rows.
    std::vector<float> TimeLevel_1, TimeLevel_2, TimeLevel_3;
    std::vector<int> EnemyLevel_1, EnemyLevel_2, EnemyLevel_3;
    std::vector<ObjectRef> Ui;  // countdown markers of this level

    // Run state.
    Item dataArray1;
    Enemy dataArray2;
    bool IsLevelFail = false;    // retry mode
    bool IsOneNumber = false;    // wave 2 has been set up
    bool LoadComplete = false;   // a tier-1 spawn stream has finished
    bool IsOneWaveEnemy = false; // the wave-1 start tip has been shown
    bool Progress1_1 = false, Progress1_2 = false, Progress2_1 = false, Progress2_2 = false, Progress3_1 = false,
         Progress3_2 = false;
    int EnemyTotal = 0;  // retry mode: monsters of the groups spawned so far
    bool OnIsWin = false;

    void start() override;
    void update() override;
    // The markers sit on the screen canvas, outside the level: they go with their level run,
    // or every run would leave its hidden markers behind for the rest of the game.
    void onDestroy() override;

    void SetLevelData(int a);
    void SetTwoLevelData(int a);
    void ResetLevel();
    void LoadTwoEnemy();
    void Seat_1();
    void Seat_2();
    void Seat_3();
    void SetOneEnemyData(int index, const ObjectRef& pos);
    void LevelFail(std::vector<int>& Enemy_1, std::vector<int>& Enemy_2, std::vector<int>& Enemy_3);
    void LoadEnemy(const std::vector<int>& enemy1, const std::vector<int>& enemy2, const std::vector<int>& enemy3,
                   const ObjectRef& pos);
    void LoadProcess(float time, int Type);
    void Reposition();
    void OpenLevelBar(int Total);
    void OnLevelWin();
    void OnWin();

    // Spawn streams still creating monsters, of either wave. The win waits for all of them:
    // a tier-2 or tier-3 stream longer than the tier-1 one would otherwise still be spawning
    // after the win.
    int RunningStreams() const { return runningStreams_; }

private:
    static std::array<std::array<std::string, 4>, 3> defaultEnemyPaths();
    eng::Routine LoadOneEnemy(std::vector<int> counts, ObjectRef pos);
    eng::Routine LoadTwoEnemy(std::vector<int> counts, ObjectRef pos);
    eng::Routine LoadThreeEnemy(std::vector<int> counts, ObjectRef pos);
    eng::Routine spawnStream(int tier, std::vector<int> counts, ObjectRef pos);
    void spawnOne(int tier, int kind, const ObjectRef& pos);
    void seat(int n, std::vector<float>& times, const std::vector<int>& rows, bool& marker1, bool& marker2);
    bool allTimersZero() const;
    int level_ = 1;
    int runningStreams_ = 0;
    bool missingSeat_ = false, missingMarkerParent_ = false, missingTitle_ = false;
    std::array<std::array<eng::Prefab, 4>, 3> prefabs_;
    bool prefabsLoaded_ = false;
};

} // namespace Sylvark
