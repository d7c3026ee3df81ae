/*
 * Feeds the heads-up display from three directions: gold arrives by message, logs and the level
 * bar are polled in update, and hit points are pushed in through ShowHeroHp. The callback
 * registered in awake is removed in onDestroy, so the message centre keeps no pointer to a dead
 * display.
 */
#include "game/flow/UiMain.h"

#include "game/core/Alive.h"
#include "game/core/MessageCenter.h"
#include "game/core/MessageName.h"
#include "game/core/PlayeData.h"
#include "game/core/SavedValue.h"
#include "game/core/UserData.h"
#include "game/flow/GameManger.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace Sylvark {

eng::Handle<UiMain> UiMain::_instance;

void UiMain::awake() {
    if (!alive(_instance)) _instance = this;
    MessageCenter::Instance()->Register(MessageName::GOLD_NUM_CHANGE, {this, &UiMain::OnGoldChange});
}

void UiMain::onDestroy() {
    MessageCenter::Instance()->Remove(MessageName::GOLD_NUM_CHANGE, {this, &UiMain::OnGoldChange});
}

void UiMain::start() {
    if (UserData* user = alive(UserData::_instance)) {
        user->GoldNum = saved::Gold();
        user->TreeNum = saved::Tree();
    }
}

void UiMain::OnGoldChange(const MessageData& data) {
    if (textGoldCount) textGoldCount->text = std::to_string(data.valueInt);
}

void UiMain::update() {
    LevelBar();
    GameManger* gm = alive(GameManger::_instance);
    std::string logs;
    if (gm && gm->IsCopy) {
        logs = std::to_string(gm->CopyTreeNum);
    } else {
        // Logs brought back from a level replace the (then empty) home count.
        if (const int back = saved::CopyTree(); back != 0) {
            PlayeData::SetTree(back);
            // Without this reset each later frame at home would overwrite the log count with the
            // old haul.
            PlayeData::SetCopyTree(0);
        }
        logs = std::to_string(saved::Tree());
    }
    if (textTreeCount) textTreeCount->text = logs;
}

void UiMain::ShowHeroHp(float hp, float maxHp, bool inLevel) {
    eng::ui::Text* label = textHeroHp.get();
    if (!label) return;
    if (eng::Transform* chip = label->transform().parent(); chip && chip->gameObject().activeSelf() != inLevel)
        chip->gameObject().setActive(inLevel);
    if (!inLevel) return;
    // Fractions are cut off, so 0.6 points left reads 0, and a negative value also reads 0.
    const int now = static_cast<int>(std::max(hp, 0.0f)), full = static_cast<int>(maxHp);
    // The remembered values start at -1, which now cannot be, so the first call in a level writes
    // the text.
    if (now == shownHp_ && full == shownMaxHp_) return;  // a new text only when it changes
    shownHp_ = now;
    shownMaxHp_ = full;
    label->setText("{} / {}", now, full);
}

void UiMain::LevelBar() {
    if (!isPlay) return;
    // 5 deaths of 20 fill a quarter; a duration of 0 counts as full, which also avoids the
    // division.
    const float fill = duration > 0.0f ? Enemydeath / duration : 1.0f;
    if (bar) bar->setFillAmount(std::clamp(fill, 0.0f, 1.0f));
    if (Enemydeath >= duration) {
        if (LevelProgress) LevelProgress->setActive(false);
        // Ends the polling until isPlay is set again, with the death count back at zero for that
        // run.
        isPlay = false;
        Enemydeath = 0.0f;
    }
    if (leveltxt) leveltxt->setText("Level {}", saved::Level());
}

} // namespace Sylvark
