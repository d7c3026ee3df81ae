/*
 * Sells the keep's upgrades for logs, at full price or at a lower one after a rewarded video.
 * update refreshes prices and buttons from the saved level and log count, while OnUpgrade and
 * OnAds check both again and pay before calling UpLevel. UpLevel takes no payment itself; it saves
 * the new level, then opens pads and swaps walls through GameManger.
 */
#include "game/building/KeepPanel.h"

#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/flow/GameManger.h"
#include "game/services/ads/IronManager.h"
#include "game/wood/Purse.h"
#include "game/core/Alive.h"
#include "game/core/Shown.h"
#include "game/flow/GameManger.h"
#include "game/presentation/AudioManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

namespace {
void setText(const eng::Handle<eng::ui::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void setButton(const eng::Handle<eng::ui::Button>& b, bool interactable) {
    if (b) b->interactable = interactable;
}
void showAt(const std::vector<GameManger::ObjectRef>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size())) setShown(list[index], true);
}
} // namespace

int KeepPanel::Price(int level) { return level == 0 ? 2000 : level == 1 ? 5000 : 0; }
std::string KeepPanel::LevelText(int level) { return level <= 0 ? std::string("Keep") : "Keep level " + std::to_string(level); }
int KeepPanel::AdsPrice(int level) { return level == 0 ? 1600 : level == 1 ? 4000 : 0; }

void KeepPanel::update() {
    const int level = saved::MainBasel();
    // The prices must be set before the two switches below, which compare the saved logs with
    // TreeNum and AdsTreeNum.
    if (level < kMaxLevel) {
        TreeNum = Price(level);
        AdsTreeNum = AdsPrice(level);
    }
    if (level >= kMaxLevel) {
        if (AdsBut) setShown(&AdsBut->gameObject(), false);
        if (But) setShown(&But->gameObject(), false);
        setShown(NoUpobj, false);
        setShown(MaxLevel, true);
        return;
    }
    setShown(MaxLevel, false);
    if (AdsBut) setShown(&AdsBut->gameObject(), true);
    if (But) setShown(&But->gameObject(), true);
    // Both switches write NoUpobj, so the later one decides: at level 0 with 1700 logs the video
    // price of 1600 is met, but the 2000 of ButSwitch leaves NoUpobj shown.
    AdsButSwitch();
    ButSwitch();
    setText(Level, LevelText(level));
    setText(AdsLevel, std::to_string(level));
    setText(Gold, std::to_string(TreeNum));
    setText(AdsNum, std::to_string(AdsTreeNum));
}

void KeepPanel::AdsButSwitch() {
    const bool can = saved::Tree() >= AdsTreeNum && saved::MainBasel() <= 1;
    setShown(AdsUpobj, can);
    setShown(NoUpobj, !can);
    // AdsUpobj depends on logs and level alone; the button also needs a video ready.
    setButton(AdsBut, can && IronManager::VideoAvailable());
}

void KeepPanel::ButSwitch() {
    const bool can = saved::Tree() >= TreeNum && saved::MainBasel() <= 1;
    setShown(Upobj, can);
    setShown(NoUpobj, !can);
    setButton(But, can);
}

void KeepPanel::OnUpgrade() {
    const int level = saved::MainBasel();
    if (level >= kMaxLevel) return;
    const int price = Price(level);
    if (saved::Tree() < price) return;
    purse::addLogs(-price);
    UpLevel();
}

void KeepPanel::OnAds() {
    const int level = saved::MainBasel();
    if (level >= kMaxLevel || saved::Tree() < AdsPrice(level)) return;
    IronManager* iron = IronManager::Instance();
    if (!iron) return;
    // The video may outlast the panel, so the callback holds a handle, which reads null once the
    // panel is gone, instead of a bare this.
    eng::Handle<KeepPanel> self(this);
    iron->showVideo([self, level] {
        KeepPanel* p = self.get();
        // A late reward after the keep has moved on, or without the logs any more, buys nothing.
        if (!p || saved::MainBasel() != level || saved::Tree() < AdsPrice(level)) return;
        purse::addLogs(-AdsPrice(level));
        p->UpLevel();
    });
}

void KeepPanel::OnClose() { gameObject().setActive(false); }

void KeepPanel::UpLevel() {
    // The level being left is read before the new one is saved, and the branches below go by it: 0
    // is the step to 1.
    const int level = saved::MainBasel();
    if (level <= 0) PlayeData::SetBuildStage(8);
    setShown(Foundation, true);
    if (auto* audio = alive(AudioManager::_instance)) audio->PlaylButtonClick();
    PlayeData::SetMainBasel(level + 1);
    GameManger* gm = alive(GameManger::_instance);
    // The new level is already saved here, so without a GameManger only the pads and walls go
    // unchanged.
    if (!gm) return;
    if (level == 0) {
        for (int i : {11, 12, 13}) showAt(gm->Foundation, i);
        setShown(gm->LevelWall, false);
        setShown(gm->LevelWall_1, true);
        setShown(gm->LevelWall_2, false);
    } else if (level == 1) {
        for (int i : {7, 8, 9, 10}) showAt(gm->Foundation, i);
        setShown(gm->LevelWall, false);
        setShown(gm->LevelWall_1, true);
        setShown(gm->LevelWall_2, true);
        PlayeData::SetEnclosingWallData(1);
    }
}

} // namespace Sylvark
