/*
 * Reads stored integers and brings each into the range its users can handle. Most getters go
 * through read, which fetches the value and hands it to checked; the others fetch it themselves
 * because zero or the key needs separate treatment. All reports share one set of key and value
 * pairs, and nothing here writes to the store.
 */
#include "game/core/SavedValue.h"

#include "game/core/GameDataManager.h"
#include "game/core/PlayeData.h"

#include "engine/core/Log.h"

#include <set>
#include <string>
#include <utility>

namespace Sylvark::saved {
namespace {

std::set<std::pair<std::string, int>>& reported() {
    static std::set<std::pair<std::string, int>> keys;
    return keys;
}

// A missing key gives 0, which lies inside every range passed here, so it is never reported.
int read(const char* key, int lo, int hi) { return checked(key, GameDataManager::GetInt(key), lo, hi); }

} // namespace

int checked(const char* key, int value, int lo, int hi) {
    if (value >= lo && value <= hi) return value;
    const int used = value < lo ? lo : hi;
    // The insertion succeeds only for a new pair: a stage of 12 reads as 8 and warns once, while a
    // later 13 warns again.
    if (reported().emplace(key, value).second)
        eng::Log::warn("saved value {}={} is outside {}..{}; reading it as {}", key, value, lo, hi, used);
    return used;
}

int BuildStage() { return read(PlayeData::BuildStage, 0, kLastStage); }
// A missing level, or 0, is level 1; the wake-up stores 1 for it.
int Level() {
    const int level = GameDataManager::GetInt(PlayeData::Level);
    // Only 0 skips the check: -3 is reported and read as 1, 40 as 31.
    return level == 0 ? 1 : checked(PlayeData::Level, level, 1, kLastLevel);
}
int MainBasel() { return read(PlayeData::MainBaselData, 0, kLastKeep); }
int LoggingField() { return read(PlayeData::LoggingFieldData, 0, INT_MAX); }
int MinLoggingField() { return read(PlayeData::MinLoggingFieldData, 0, INT_MAX); }
int Arms() { return read(PlayeData::ArmsData, 0, INT_MAX); }
int Shield() { return read(PlayeData::ShieldData, 0, INT_MAX); }
// 0 stays 0: the hero chooses the first model for it (and stores it) when he first shows one.
static int model(const char* key) {
    const int loop = GameDataManager::GetInt(key);
    return loop == 0 ? 0 : checked(key, loop, 1, kModels);
}
int ArmsLoop() { return model(PlayeData::ArmsLoopData); }
int ShieldLoop() { return model(PlayeData::ShieldLoopData); }
int DefenseTowerAttack() { return read(PlayeData::DefenseTowerAttackData, 0, INT_MAX); }
int DefenseTowerHP() { return read(PlayeData::DefenseTowerHPData, 0, INT_MAX); }
int BartizanBase(const char* slot) {
    // The key is rebuilt for the report only; the value itself comes through PlayeData.
    const std::string key = std::string(slot) + "Type";
    return checked(key.c_str(), PlayeData::GetBartizanBase(slot), 0, kTowerKinds);
}
int LoggingYardData() { return read(PlayeData::LoggingYardData, 0, 1); }
int Tree() { return read(PlayeData::TreeData, 0, INT_MAX); }
int DropTree() { return read(PlayeData::DropTreeData, 0, INT_MAX); }
int CopyTree() { return read(PlayeData::CopyTreeData, 0, INT_MAX); }
int Gold() { return read(PlayeData::GoldData, 0, INT_MAX); }

void forgetReports() { reported().clear(); }

} // namespace Sylvark::saved
