#include "game/core/PlayeData.h"

#include "game/core/DateTimeText.h"
#include "game/core/GameDataManager.h"

#include <array>

namespace Sylvark {

int PlayeData::GetFirstLanding() { return GameDataManager::GetInt(FirstLandingData); }
void PlayeData::SetFirstLanding(int value) { GameDataManager::SetInt(FirstLandingData, value); }
int PlayeData::GetTree() { return GameDataManager::GetInt(TreeData); }
void PlayeData::SetTree(int value) { GameDataManager::SetInt(TreeData, value); }
int PlayeData::GetDropTree() { return GameDataManager::GetInt(DropTreeData); }
void PlayeData::SetDropTree(int value) { GameDataManager::SetInt(DropTreeData, value); }
int PlayeData::GetCopyTree() { return GameDataManager::GetInt(CopyTreeData); }
void PlayeData::SetCopyTree(int value) { GameDataManager::SetInt(CopyTreeData, value); }
int PlayeData::GetGold() { return GameDataManager::GetInt(GoldData); }
void PlayeData::SetGold(int value) { GameDataManager::SetInt(GoldData, value); }
int PlayeData::GetMainBasel() { return GameDataManager::GetInt(MainBaselData); }
void PlayeData::SetMainBasel(int value) { GameDataManager::SetInt(MainBaselData, value); }
int PlayeData::GetLoggingField() { return GameDataManager::GetInt(LoggingFieldData); }
void PlayeData::SetLoggingField(int value) { GameDataManager::SetInt(LoggingFieldData, value); }
int PlayeData::GetMinLoggingField() { return GameDataManager::GetInt(MinLoggingFieldData); }
void PlayeData::SetMinLoggingField(int value) { GameDataManager::SetInt(MinLoggingFieldData, value); }
int PlayeData::GetBuildStage() { return GameDataManager::GetInt(BuildStage); }
void PlayeData::SetBuildStage(int value) { GameDataManager::SetInt(BuildStage, value); }
int PlayeData::GetLevel() { return GameDataManager::GetInt(Level); }
void PlayeData::SetLevel(int value) { GameDataManager::SetInt(Level, value); }
int PlayeData::GetLevelFail() { return GameDataManager::GetInt(LevelFail); }
void PlayeData::SetLevelFail(int value) { GameDataManager::SetInt(LevelFail, value); }
int PlayeData::GetCopy() { return GameDataManager::GetInt(OpenCopy); }
void PlayeData::SetCopy(int value) { GameDataManager::SetInt(OpenCopy, value); }
int PlayeData::GetHospitalData() { return GameDataManager::GetInt(HospitalData); }
void PlayeData::SetHospitalData(int value) { GameDataManager::SetInt(HospitalData, value); }
int PlayeData::GetLoggingYardData() { return GameDataManager::GetInt(LoggingYardData); }
void PlayeData::SetLoggingYardData(int value) { GameDataManager::SetInt(LoggingYardData, value); }
int PlayeData::GetTowerCollegeData() { return GameDataManager::GetInt(TowerCollegeData); }
void PlayeData::SetTowerCollegeData(int value) { GameDataManager::SetInt(TowerCollegeData, value); }
int PlayeData::GetEnclosingWallData() { return GameDataManager::GetInt(EnclosingWallData); }
void PlayeData::SetEnclosingWallData(int value) { GameDataManager::SetInt(EnclosingWallData, value); }
int PlayeData::GetArms() { return GameDataManager::GetInt(ArmsData); }
void PlayeData::SetArms(int value) { GameDataManager::SetInt(ArmsData, value); }
int PlayeData::GetArmsLoop() { return GameDataManager::GetInt(ArmsLoopData); }
void PlayeData::SetArmsLoop(int value) { GameDataManager::SetInt(ArmsLoopData, value); }
int PlayeData::GetShield() { return GameDataManager::GetInt(ShieldData); }
void PlayeData::SetShield(int value) { GameDataManager::SetInt(ShieldData, value); }
int PlayeData::GetShieldLoop() { return GameDataManager::GetInt(ShieldLoopData); }
void PlayeData::SetShieldLoop(int value) { GameDataManager::SetInt(ShieldLoopData, value); }
int PlayeData::GetDefenseTowerAttack() { return GameDataManager::GetInt(DefenseTowerAttackData); }
void PlayeData::SetDefenseTowerAttack(int value) { GameDataManager::SetInt(DefenseTowerAttackData, value); }
int PlayeData::GetDefenseTowerHP() { return GameDataManager::GetInt(DefenseTowerHPData); }
void PlayeData::SetDefenseTowerHP(int value) { GameDataManager::SetInt(DefenseTowerHPData, value); }

namespace {

// Slot name -> its storage key.
const char* slotKey(std::string_view dir) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 6> kSlots{{
        {PlayeData::TopLeft, PlayeData::TopLeftType},
        {PlayeData::LowerLeft, PlayeData::LowerLeftType},
        {PlayeData::TopRight, PlayeData::TopRightType},
        {PlayeData::lowerRight, PlayeData::lowerRightType},
        {PlayeData::MiddleLeft, PlayeData::MiddleLeftType},
        {PlayeData::MiddleRight, PlayeData::MiddleRightType},
    }};
    for (const auto& [name, key] : kSlots)
        if (name == dir) return key;
    return nullptr;
}

} // namespace

void PlayeData::SetBartizanBase(int Type, std::string_view Dir) {
    if (const char* key = slotKey(Dir)) GameDataManager::SetInt(key, Type);
}

int PlayeData::GetBartizanBase(std::string_view Dir) {
    const char* key = slotKey(Dir);
    return key ? GameDataManager::GetInt(key) : 0;
}

std::string PlayeData::GetTimeNowData() { return GameDataManager::GetString(TimeNowData, DateTimeText::MinValue); }

void PlayeData::SetTimeNowData(std::string_view index) { GameDataManager::SetString(TimeNowData, index); }

} // namespace Sylvark
