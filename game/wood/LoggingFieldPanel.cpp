/*
 * Shows and sells capacity levels for the yard kind in Type. refresh rebuilds the texts and button
 * states from the saved values every frame, so the fields hold only what was last shown. Both ways
 * to buy end in UpLevel: OnLevel checks the gold first, and OnAds calls it once the video's
 * callback runs. UpLevel itself checks nothing.
 */
#include "game/wood/LoggingFieldPanel.h"

#include "game/core/MessageCenter.h"
#include "game/core/MessageName.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/core/UserData.h"
#include "game/services/ads/IronManager.h"
#include "game/wood/LoggingField.h"
#include "game/wood/Purse.h"
#include "game/core/Saturated.h"
#include "game/core/Alive.h"
#include "game/presentation/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

void LoggingFieldPanel::awake() {
    MessageCenter::Instance()->Register(MessageName::LOGGHIN_LEVEL_CHANGE, {this, &LoggingFieldPanel::OnLevelChange});
}

void LoggingFieldPanel::onDestroy() {
    MessageCenter::Instance()->Remove(MessageName::LOGGHIN_LEVEL_CHANGE, {this, &LoggingFieldPanel::OnLevelChange});
}

// A level bought (here or by a video reward after the panel closed) shows at once.
void LoggingFieldPanel::OnLevelChange(const MessageData&) { refresh(); }

// Only the first opening copies the saved level; after that UpLevel keeps the count in UserData
// itself.
void LoggingFieldPanel::onEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (UserData* u = alive(UserData::_instance)) u->LoggingLevel = saved::LoggingField();
}

void LoggingFieldPanel::update() { refresh(); }

// At level 0 the main yard shows 120 logs, a price of 20 and level 1, since the level on screen is
// one above the saved one.
void LoggingFieldPanel::refresh() {
    const int level = LoggingField::SavedLevel(Type);
    RateNum = LoggingField::Capacity(Type, level);
    LoggingFieldGold = LoggingField::UpgradePrice(level);
    LoggingFieldLevel = LoggingFieldLevel_1 = sat::add(level, 1);
    if (auto* t = RateText.get()) t->text = std::to_string(RateNum) + LoggingField::CapacitySuffix(Type);
    if (auto* b = UpBut.get()) b->interactable = saved::Gold() >= LoggingFieldGold;
    if (auto* b = AdsBut.get()) b->interactable = IronManager::VideoAvailable();
    if (auto* t = LoggingFieldTxt.get()) t->text = std::to_string(LoggingFieldGold);
    if (auto* t = textHeart_1.get()) t->text = std::to_string(LoggingFieldLevel);
    if (auto* t = textHeartCount_1.get()) t->text = std::to_string(LoggingFieldLevel_1);
}

void LoggingFieldPanel::OnLevel() {
    const int price = LoggingField::UpgradePrice(LoggingField::SavedLevel(Type));
    // Checked again at the click, since the button's state dates from the last refresh. Both the
    // saved and the live gold must cover the price.
    if (saved::Gold() >= price && purse::liveGold() >= price) UpLevel(0);
}

void LoggingFieldPanel::OnAds() {
    IronManager* iron = IronManager::Instance();
    if (!iron) return;
    // The panel may be gone when the video ends; the handle then gives null and the callback does
    // nothing.
    eng::Handle<LoggingFieldPanel> self(this);
    iron->showVideo([self] {
        if (LoggingFieldPanel* p = self.get()) p->UpLevel(1);
    });
}

void LoggingFieldPanel::OnClose() { gameObject().setActive(false); }

void LoggingFieldPanel::UpLevel(int index) {
    const int level = LoggingField::SavedLevel(Type);
    // Taken before the new level is saved: going from level 1 to 2 costs 40, while a price read
    // afterwards would be 60.
    const int price = LoggingField::UpgradePrice(level);
    if (Type == 1) PlayeData::SetMinLoggingField(sat::add(level, 1));
    else PlayeData::SetLoggingField(sat::add(level, 1));
    // Index 0 is the paid upgrade; the video passes 1 and costs no gold.
    if (index == 0) purse::addGold(-price);
    if (UserData* u = alive(UserData::_instance)) u->LoggingLevel = sat::add(u->LoggingLevel, 1);
    if (auto* audio = alive(AudioManager::_instance)) audio->PlaylButtonClick();
    if (saved::LoggingField() % 3 == 0) {
        eng::Log::info("铁匠铺插屏");
        if (IronManager* iron = IronManager::Instance()) iron->showChaping();
    }
}

} // namespace Sylvark
