/*
 * Empties, in one straight pass, the statics that outlive a scene: component handles first, then
 * flags and counters, then ad, analytics and clock hooks, and last messages, pools and tables.
 * Nothing here branches or returns early, so one call goes through the whole list.
 */
#include "game/SharedState.h"

#include "game/building/Blacksmith.h"
#include "game/building/BlacksmithPanel.h"
#include "game/building/Hospital.h"
#include "game/building/HospitalPanel.h"
#include "game/building/Shop.h"
#include "game/building/TowerCollegePanel.h"
#include "game/config/DataAssets.h"
#include "game/config/ExcelConfig.h"
#include "game/core/MessageCenter.h"
#include "game/core/PoolControl.h"
#include "game/core/TimeFreeze.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"
#include "game/flow/LoadEnemyManager.h"
#include "game/flow/PausePanel.h"
#include "game/flow/UIManger.h"
#include "game/flow/UiMain.h"
#include "game/links/HeroLink.h"
#include "game/links/MusicLink.h"
#include "game/links/WaveSkip.h"
#include "game/monsters/BaseBrushMonster.h"
#include "game/player/AtHome.h"
#include "game/player/CoinAnimation.h"
#include "game/player/PlayerController.h"
#include "game/presentation/AdvanceTips.h"
#include "game/presentation/AudioManager.h"
#include "game/services/ConstApp.h"
#include "game/services/ServiceSettings.h"
#include "game/services/ads/AdNetwork.h"
#include "game/services/ads/IronManager.h"
#include "game/services/ads/ShowInterstitialScript.h"
#include "game/services/ads/ShowOfferwallScript.h"
#include "game/services/ads/ShowRewardedVideoScript.h"
#include "game/services/analytics/AnalyticsBackend.h"
#include "game/services/analytics/TdScenes.h"
#include "game/services/gameinfo/InAppReview.h"
#include "game/services/promotion/GifNet.h"
#include "game/wood/LoggingField.h"

namespace Sylvark {

// Belongs between scenes, not inside a running one: a panel such as BlacksmithPanel sets its
// handle only in awake, so after a reset the smith's update would no longer find it and would stop
// taking orders.
void resetSharedState() {
    // Shared instances: handles to components of a scene that has gone.
    UserData::_instance.reset();
    GameManger::_instance.reset();
    UiMain::_instance.reset();
    UIManger::_instance.reset();
    PausePanel::_instance.reset();
    AudioManager::_instance.reset();
    AdvanceTips::_instance.reset();
    PlayerController::_instance.reset();
    CoinAnimation::Instance.reset();
    Hospital::_instance.reset();
    // Blacksmith::start takes this slot only when no live object holds it, and
    // BlacksmithPanel::awake does the same, so a handle left on a living object would shut out its
    // successor.
    Blacksmith::_instance.reset();
    BlacksmithPanel::_instance.reset();
    HeroLink::current.reset();
    MusicLink::current.reset();
    IronManager::instance.reset();
    TdScenes::instance.reset();
    GifNet::instance.reset();
    ShowInterstitialScript::instance.reset();
    ShowRewardedVideoScript::instance.reset();

    // Flags and counters.
    LoadEnemyManager::WaveNumber = 0;
    LoadEnemyManager::IsLoadEnemy = false;
    WaveSkip::IsAdvance_1 = false;
    WaveSkip::IsAdvance_2 = false;
    AtHome::IsBrush = false;
    BaseBrushMonster::IsBaseBrushMonster = false;
    Shop::IsShopCountDown = false;
    Shop::RefreshProportionNum = 1;
    // Static, so they outlive their panel; BlacksmithPanel's IsArmsUp and IsShieldUp are members
    // and go with the object.
    HospitalPanel::IsAddHp = false;
    HospitalPanel::IsBuy = false;
    TowerCollegePanel::IsUpTowerCollege = false;

    // Services and their callbacks.
    ShowInterstitialScript::IntersShowCallback = nullptr;
    // A callback kept from one run could still be called in the next, when what it refers to may
    // be gone.
    ShowInterstitialScript::IntersCloseCallback = nullptr;
    ShowRewardedVideoScript::callback = nullptr;
    ShowOfferwallScript::callback = nullptr;
    AdNetwork::uninstall();
    AnalyticsBackend::uninstall();
    ServiceClock::set(nullptr);
    ServiceSettings::resetCurrent();
    ConstApp::Forget();
    IronManager::IronGameUrl.clear();
    IronManager::IronGamePHP.clear();
    ReviewManager::installFactory(nullptr);
    LoggingField::WallClock = nullptr;

    // Messages, pools and tables.
    MessageCenter::Instance()->Clear();
    // Spawn hands pooled objects out again, as with BuildController's flying logs, so none from a
    // gone scene may stay behind.
    PoolControl::Instance().Clear();
    TimeFreeze::reset();
    DataAssets::Unload();
    ExcelConfig::ResetToContentDir();
}

} // namespace Sylvark
