/*
 * Runs the monster waves of one level, from the countdowns to the win. start loads the first
 * wave's times and mix rows for three seats, and update counts them down; a countdown that ends
 * looks up its mix row and starts three coroutines, one per monster tier, which add monsters to
 * the game manager's mEnemyList. Once all times are zero and that list is empty, the second wave's
 * data replaces the first, and from then on each frame tests for the win. A retry of a failed
 * level halves the groups and builds the level bar's total as they arrive.
 */
#include "game/flow/LoadEnemyManager.h"

#include "game/config/DataAssets.h"
#include "game/config/SpawnGroups.h"
#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/flow/CircleProcess.h"
#include "game/flow/GameManger.h"
#include "game/flow/UIManger.h"
#include "game/flow/UiMain.h"
#include "game/links/HeroLink.h"
#include "game/links/WaveSkip.h"
#include "game/services/analytics/TdScenes.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <string>

namespace Sylvark {

// Holds 1 from start, 2 once a second wave is set up and 0 after a win. It is static and outlives
// a manager, so start must set it again.
int LoadEnemyManager::WaveNumber = 0;
bool LoadEnemyManager::IsLoadEnemy = false;

// Indexed by tier less one, then by kind, the layout spawnOne reads too: tier 2, kind 0 is kulou5.
const char* const LoadEnemyManager::kEnemyPaths[3][4] = {
    {"Sylvark/Enemy/kulou1", "Sylvark/Enemy/kulou2", "Sylvark/Enemy/kulou3", "Sylvark/Enemy/kulou4"},
    {"Sylvark/Enemy/kulou5", "Sylvark/Enemy/kulou6", "Sylvark/Enemy/kulou7", "Sylvark/Enemy/kulou8"},
    {"Sylvark/Enemy/kulou9", "Sylvark/Enemy/kulou10", "Sylvark/Enemy/kulou11", "Sylvark/Enemy/kulou12"},
};

std::array<std::array<std::string, 4>, 3> LoadEnemyManager::defaultEnemyPaths() {
    std::array<std::array<std::string, 4>, 3> paths;
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 4; ++k) paths[t][k] = kEnemyPaths[t][k];
    return paths;
}

namespace {

void setShown(const eng::Handle<eng::GameObject>& g, bool shown) {
    if (g) g->setActive(shown);
}

std::string mission(int level) { return "关卡" + std::to_string(level); }

} // namespace

// --- set-up -------------------------------------------------------------------------------

void LoadEnemyManager::start() {
    IsOneWaveEnemy = false;
    IsLoadEnemy = false;
    UIManger* ui = alive(UIManger::_instance);
    if (ui) setShown(ui->GetIntoTisp, true);
    WaveNumber = 1;

    GameManger* gm = alive(GameManger::_instance);
    if (gm) gm->WinExportlDor = WinExportl;
    level_ = saved::Level();
    // The title is on screen, so English; the mission id keeps the name analytics reports.
    if (LevelTxt) LevelTxt->setText(LevelTitle(level_));
    else reportMissing(missingTitle_, *this, "LevelTxt", "the level title");
    // Must be known before SetLevelData, which leaves the level bar closed on a retry.
    IsLevelFail = PlayeData::GetLevelFail() == level_;
    SetLevelData(level_ - 1);
    ResetLevel();
    if (gm) setShown(gm->GroundLv, Type != 1);
}

// Takes a zero-based level and adds one for the table: level 5 arrives as 4 and reads row 5.
void LoadEnemyManager::SetLevelData(int a) {
    const Item* row = DataAssets::LevelRecord(a + 1);
    if (!row) {
        eng::Log::warn("level {} has no row in the level table; no monsters will come", a + 1);
        return;
    }
    dataArray1 = *row;
    // Each seat gets two times and two mix rows, paired by position: the first time releases the
    // first row.
    TimeLevel_1.insert(TimeLevel_1.end(), {row->Time_1_1, row->Time_1_2});
    EnemyLevel_1.insert(EnemyLevel_1.end(), {row->Birth_1_1, row->Birth_1_2});
    TimeLevel_2.insert(TimeLevel_2.end(), {row->Time_2_1, row->Time_2_2});
    EnemyLevel_2.insert(EnemyLevel_2.end(), {row->Birth_2_1, row->Birth_2_2});
    TimeLevel_3.insert(TimeLevel_3.end(), {row->Time_3_1, row->Time_3_2});
    EnemyLevel_3.insert(EnemyLevel_3.end(), {row->Birth_3_1, row->Birth_3_2});
    // A first try knows its full monster count from the table; a retry opens the bar group by
    // group in SetOneEnemyData.
    if (!IsLevelFail) OpenLevelBar(row->EnemyNum);
}

void LoadEnemyManager::SetTwoLevelData(int a) {
    // Cleared before the lookup, so a missing row leaves empty lists, which seat skips and
    // allTimersZero counts as finished.
    for (auto* list : {&TimeLevel_1, &TimeLevel_2, &TimeLevel_3}) list->clear();
    for (auto* list : {&EnemyLevel_1, &EnemyLevel_2, &EnemyLevel_3}) list->clear();
    const Item* row = DataAssets::LevelRecord(a + 1);
    if (!row) return;
    TimeLevel_1 = {row->Time_2_1_1, row->Time_2_1_2};
    EnemyLevel_1 = {row->Birth_2_1_1, row->Birth_2_1_2};
    TimeLevel_2 = {row->Time_2_2_1, row->Time_2_2_2};
    EnemyLevel_2 = {row->Birth_2_2_1, row->Birth_2_2_2};
    TimeLevel_3 = {row->Time_2_3_1, row->Time_2_3_2};
    EnemyLevel_3 = {row->Birth_2_3_1, row->Birth_2_3_2};
    // Only a positive first time for seat 1 marks a new wave. At 0, LoadComplete keeps its value
    // from the first wave, so the level can be won without another spawn if the other times are 0
    // too.
    if (TimeLevel_1[0] > 0.0f) {
        IsLoadEnemy = false;
        WaveNumber = 2;
        LoadComplete = false;
    }
}

void LoadEnemyManager::ResetLevel() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm) return;
    // Keeps the hero and drops the towers and walls of the home base from the list. The size test
    // matters: resize(1) on an empty list would add an empty handle.
    if (gm->mAttackTager.size() > 1) gm->mAttackTager.resize(1);
    if (gm->TreesylvarkPar)
        for (eng::Transform* child : gm->TreesylvarkPar->children()) scene().destroy(&child->gameObject());
}

// --- every frame --------------------------------------------------------------------------

void LoadEnemyManager::update() {
    // Runs before the seats, so a wave loaded here starts counting down in the same frame.
    LoadTwoEnemy();
    Seat_1();
    Seat_2();
    Seat_3();
    // Prunes the targets only; mEnemyList, which the wave and win tests read, is left alone.
    if (GameManger* gm = alive(GameManger::_instance))
        std::erase_if(gm->mAttackTager, [](const ObjectRef& g) { return !g || g->destroyed(); });
}

// The exact comparison works because seat writes a plain 0 when a countdown ends, instead of
// leaving the small negative rest.
bool LoadEnemyManager::allTimersZero() const {
    for (const auto* list : {&TimeLevel_1, &TimeLevel_2, &TimeLevel_3})
        for (float t : *list)
            if (t != 0.0f) return false;
    return true;
}

void LoadEnemyManager::LoadTwoEnemy() {
    // Set once the second wave has been loaded, so that load happens a single time and later
    // frames go straight to the win test.
    if (IsOneNumber) {
        OnLevelWin();
        return;
    }
    GameManger* gm = alive(GameManger::_instance);
    if (!allTimersZero() || (gm && !gm->mEnemyList.empty())) return;
    if (LoadComplete)
        if (UIManger* ui = alive(UIManger::_instance); ui && !ui->Wave.empty()) setShown(ui->Wave[0], true);
    SetTwoLevelData(level_ - 1);
    IsOneNumber = true;
    eng::Log::info("开始第二波");
}

void LoadEnemyManager::Seat_1() { seat(1, TimeLevel_1, EnemyLevel_1, Progress1_1, Progress1_2); }
void LoadEnemyManager::Seat_2() { seat(2, TimeLevel_2, EnemyLevel_2, Progress2_1, Progress2_2); }
void LoadEnemyManager::Seat_3() { seat(3, TimeLevel_3, EnemyLevel_3, Progress3_1, Progress3_2); }

// The two countdowns run side by side, not one after the other: times of 5 and 12 release groups 5
// and 12 seconds after the wave starts. A time of 0 means unused or already released.
void LoadEnemyManager::seat(int n, std::vector<float>& times, const std::vector<int>& rows, bool& marker1,
                            bool& marker2) {
    if (times.size() < 2 || rows.size() < 2) return;
    // Seats are numbered from 1; a number without an entry gives an empty handle, which spawnOne
    // reports.
    const ObjectRef seatObj = n - 1 < static_cast<int>(BeWeird.size()) ? BeWeird[n - 1] : ObjectRef();
    const float dt = eng::Time::deltaTime();

    if (times[0] != 0.0f) {
        // Skipping zeroes the time, and the subtraction below then brings it to zero or less, so
        // the group comes in this same frame. The second countdown has no such shortcut.
        if ((WaveNumber == 2 && WaveSkip::IsAdvance_2) || (WaveNumber == 1 && WaveSkip::IsAdvance_1))
            times[0] = 0.0f;
        // The flag gives a countdown one marker instead of one per frame; it is cleared at the end
        // so the next wave's countdown gets its own.
        if (!marker1) {
            LoadProcess(times[0], n);
            marker1 = true;
        }
        times[0] -= dt;
        if (times[0] <= 0.0f) {
            // Whichever seat finishes first in wave 1 swaps the tips; the flag keeps the others
            // from doing it again.
            if (WaveNumber == 1 && !IsOneWaveEnemy) {
                IsOneWaveEnemy = true;
                // The wave's banner takes the arrival tip's band: called at once, it came on top.
                if (UIManger* ui = alive(UIManger::_instance)) {
                    setShown(ui->GetIntoTisp, false);
                    setShown(ui->StartTisp, true);
                }
            }
            if (n == 1) eng::Log::info("加载位置1第一次");
            else if (n == 2) eng::Log::info("加载位置2第一次");
            SetOneEnemyData(rows[0], seatObj);
            // A last step such as 0.010 - 0.016 leaves -0.006, which is not 0 and would release
            // the group again next frame.
            times[0] = 0.0f;
            marker1 = false;
        }
    }
    if (times[1] != 0.0f) {
        if (!marker2) {
            LoadProcess(times[1], n);
            marker2 = true;
        }
        times[1] -= dt;
        if (times[1] <= 0.0f) {
            if (n == 2) eng::Log::info("加载位置2第二次");
            SetOneEnemyData(rows[1], seatObj);
            times[1] = 0.0f;
            marker2 = false;
        }
    }
}

// --- spawning -----------------------------------------------------------------------------

void LoadEnemyManager::SetOneEnemyData(int index, const ObjectRef& pos) {
    const Enemy* mix = DataAssets::EnemyRecord(index);
    if (!mix) {
        eng::Log::warn("level {}: enemy-mix row {} does not exist; the group is skipped", level_, index);
        return;
    }
    dataArray2 = *mix;
    std::vector<int> tiers[3];
    // Tiers count from 1 and the vectors from 0. The order of EnemyCounts within a tier decides
    // which kind each number stands for in spawnStream.
    for (const EnemyCount& c : EnemyCounts()) tiers[c.tier - 1].push_back(mix->*c.count);
    if (IsLevelFail) {
        LevelFail(tiers[0], tiers[1], tiers[2]);
        // EnemyTotal grows with each group, so halved groups of 10 and then 6 set the bar to 10
        // and then 16.
        OpenLevelBar(EnemyTotal);
        eng::Log::info("失败怪物数量{}", EnemyTotal);
    }
    IsLoadEnemy = true;
    LoadEnemy(tiers[0], tiers[1], tiers[2], pos);
}

// Halves the counts in place, so the spawning that follows uses them: 7 becomes 3 and 2 becomes 1.
// A count of 1 is kept, as halving would remove that kind altogether.
void LoadEnemyManager::LevelFail(std::vector<int>& Enemy_1, std::vector<int>& Enemy_2, std::vector<int>& Enemy_3) {
    for (auto* tier : {&Enemy_1, &Enemy_2, &Enemy_3})
        for (int& count : *tier) {
            if (count != 0 && count != 1) count /= 2;
            EnemyTotal += count;
        }
}

void LoadEnemyManager::LoadEnemy(const std::vector<int>& enemy1, const std::vector<int>& enemy2,
                                 const std::vector<int>& enemy3, const ObjectRef& pos) {
    // The three tiers spawn at the same time, so one group can bring up to three monsters a
    // second.
    startCoroutine(LoadOneEnemy(enemy1, pos));
    startCoroutine(LoadTwoEnemy(enemy2, pos));
    startCoroutine(LoadThreeEnemy(enemy3, pos));
}

eng::Routine LoadEnemyManager::LoadOneEnemy(std::vector<int> counts, ObjectRef pos) {
    co_await spawnStream(1, std::move(counts), std::move(pos));
    // Only the tier 1 stream sets this flag; OnLevelWin covers the other tiers through
    // runningStreams_.
    LoadComplete = true;
    eng::Log::info("加载完成{}", LoadComplete ? "True" : "False");
}

// Shares its name with the per-frame wave check, but this overload spawns tier 2.
eng::Routine LoadEnemyManager::LoadTwoEnemy(std::vector<int> counts, ObjectRef pos) {
    co_await spawnStream(2, std::move(counts), std::move(pos));
}

eng::Routine LoadEnemyManager::LoadThreeEnemy(std::vector<int> counts, ObjectRef pos) {
    co_await spawnStream(3, std::move(counts), std::move(pos));
}

// Takes its arguments by value because the coroutine goes on after the caller's local vectors are
// gone.
eng::Routine LoadEnemyManager::spawnStream(int tier, std::vector<int> counts, ObjectRef pos) {
    ++runningStreams_;
    for (int kind = 0; kind < 4 && kind < static_cast<int>(counts.size()); ++kind)
        for (int i = 0; i < counts[kind]; ++i) {
            spawnOne(tier, kind, pos);
            // The wait follows the last monster too, and kinds with a count of 0 take no time:
            // counts 2, 0, 1, 0 spawn at 0, 1 and 2 seconds and end at 3.
            co_await eng::seconds(1.0);
        }
    --runningStreams_;
}

void LoadEnemyManager::spawnOne(int tier, int kind, const ObjectRef& pos) {
    if (!prefabsLoaded_) {
        // Set before loading, so a missing resource is warned about once and not at every spawn.
        prefabsLoaded_ = true;
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < 4; ++k)
                if (eng::Resources::exists(EnemyPaths[t][k])) prefabs_[t][k] = eng::Resources::load(EnemyPaths[t][k]);
                else eng::Log::warn("monster resource {} is missing; its monsters are skipped", EnemyPaths[t][k]);
    }
    const eng::Prefab& prefab = prefabs_[tier - 1][kind];
    if (!prefab) return;
    if (!pos) {
        reportMissing(missingSeat_, *this, "a spawn seat (BeWeird)", "the monsters of that seat");
        return;
    }
    eng::GameObject* monster = nullptr;
    // Tier 1, kind 3 is placed at the seat's world position without a parent; the other monsters
    // become children of the seat.
    if (tier == 1 && kind == 3) {
        monster = scene().instantiate(prefab);
        if (monster) monster->transform().setPosition(pos->transform().position());
    } else {
        monster = scene().instantiate(prefab, &pos->transform());
        if (monster) monster->transform().setLocalPosition(eng::Vec3(0.0f));
    }
    if (!monster) return;
    // While this entry stays in the list, neither the second wave nor the win can come.
    if (GameManger* gm = alive(GameManger::_instance)) gm->mEnemyList.emplace_back(monster);
}

// --- countdown markers and the level bar --------------------------------------------------

void LoadEnemyManager::LoadProcess(float time, int Type) {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm || !gm->ProcessPar) {
        reportMissing(missingMarkerParent_, *this, "the game manager's ProcessPar", "countdown markers");
        return;
    }
    eng::Prefab prefab = eng::Resources::load(ProcessPath);
    if (!prefab) return;
    eng::GameObject* marker = scene().instantiate(prefab, gm->ProcessPar);
    if (!marker) return;
    if (auto* circle = marker->getComponent<CircleProcess>()) circle->duration = time;
    // The name carries the seat number, which Reposition reads back to find the marker's target.
    marker->setName(std::to_string(Type));
    Ui.emplace_back(marker);
    Reposition();
}

// The markers hang under the game manager's ProcessPar, not under this object, so they have to be
// destroyed here.
void LoadEnemyManager::onDestroy() {
    for (const ObjectRef& marker : Ui)
        if (eng::GameObject* m = marker.get()) scene().destroy(m);
    Ui.clear();
}

void LoadEnemyManager::Reposition() {
    for (const ObjectRef& marker : Ui) {
        if (!marker) continue;
        auto* circle = marker->getComponent<CircleProcess>();
        if (!circle) continue;
        const std::string& name = marker->name();
        // Any other name gives -1, and that marker keeps the target it has.
        const int seatIndex = name == "1" ? 0 : name == "2" ? 1 : name == "3" ? 2 : -1;
        if (seatIndex >= 0 && seatIndex < static_cast<int>(BeWeird.size()) && BeWeird[seatIndex])
            circle->Target = BeWeird[seatIndex];
    }
}

void LoadEnemyManager::OpenLevelBar(int Total) {
    UiMain* hud = alive(UiMain::_instance);
    if (!hud) return;
    setShown(hud->LevelProgress, true);
    hud->isPlay = true;
    // Sets only the full length of the bar; the kills counted so far stay, so a retry can call
    // this again for each group.
    hud->duration = static_cast<float>(Total);
}

// --- outcome ------------------------------------------------------------------------------

void LoadEnemyManager::OnLevelWin() {
    // Tested every frame once the second wave has been loaded. The stream count is needed because
    // the monster list can be empty while a stream waits out its second before the next spawn.
    if (OnIsWin || !allTimersZero() || !LoadComplete || runningStreams_ > 0) return;
    GameManger* gm = alive(GameManger::_instance);
    if (gm && !gm->mEnemyList.empty()) return;
    OnWin();
}

void LoadEnemyManager::OnWin() {
    eng::Log::info("胜利");
    eng::Log::info("统计关卡胜利{}", level_);
    UIManger* ui = alive(UIManger::_instance);
    // Has to read WaveNumber before it is zeroed below; a level won without a second wave shows no
    // banner here.
    if (WaveNumber == 2 && ui && ui->Wave.size() > 1) setShown(ui->Wave[1], true);
    WaveNumber = 0;
    TdScenes::event_lv(TdScenes::LV_COMPLET, mission(level_), "");
    PlayeData::SetLevel(level_ + 1);
    if (LevelTxt) LevelTxt->setText(LevelTitle(level_ + 1));
    // Saved levels start at 1, so 0 matches none and the next start is not treated as a retry.
    PlayeData::SetLevelFail(0);
    if (ui) setShown(ui->FoundationPanel, false);

    GameManger* gm = alive(GameManger::_instance);
    if (gm) {
        gm->IsWin = true;
        gm->BuildNum = 20;
    }
    OnIsWin = true;

    if (HeroLink* hero = alive(HeroLink::current)) {
        // The jump plays on the running controller; stopping it would freeze the hero.
        if (auto* a = hero->gameObject().getComponent<eng::Animator>()) a->setBool("Tiao", true);
        hero->transform().setLocalEulerAngles(eng::Vec3(0.0f, -180.0f, 0.0f));
    }
    if (!gm) return;
    for (const ObjectRef& entry : gm->mAttackTager) {
        if (!entry || entry->compareTag("Player")) continue;
        eng::Transform* parent = entry->transform().parent();
        // Takes the parent along when there is one, so the whole structure goes and not just the
        // listed part. The entries stay in the list until update prunes them.
        scene().destroy(parent ? &parent->gameObject() : entry.get());
    }
}

} // namespace Sylvark
