/*
 * Pays the reward on enable and, on closing, leads either to the victory screen or straight to the
 * exit portals.
 */
#include "game/flow/WinPanel.h"

#include "game/core/Alive.h"
#include "game/core/MissingLink.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/core/UserData.h"
#include "game/flow/CampaignRecord.h"
#include "game/flow/GameManger.h"
#include "game/flow/VictoryPanel.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

void WinPanel::onEnable() {
    // After winning level 7 the stored level is 8, which pays 5 * 8 + 45 = 85.
    Reward = RewardFor(saved::Level());
    if (Gold) Gold->text = std::to_string(Reward);
    else reportMissing(missingGold_, *this, "Gold", "showing the reward");
    UserData* user = alive(UserData::_instance);
    // The live count is preferred over the stored one, and the sum goes to both so they agree.
    const int gold = sat::add(user ? user->GoldNum : saved::Gold(), Reward);
    if (user) user->GoldNum = gold;
    PlayeData::SetGold(gold);
    CampaignRecord::AddGoldEarned(Reward);
}

void WinPanel::OnClose() {
    if (mCamera) mCamera->fieldOfView = 60.0f;
    else reportMissing(missingCamera_, *this, "mCamera", "restoring the field of view");
    gameObject().setActive(false);
    if (PlayeData::GetLevel() == VictoryPanel::kCampaignWon && Victory) {
        Victory->setActive(true);
        // The exits stay hidden for now; VictoryPanel::OnClose opens them.
        return;
    }
    OpenExits();
}

void WinPanel::OpenExits() {
    GameManger* gm = alive(GameManger::_instance);
    if (!gm) return;
    const auto& portals = gm->WinExportlDor;
    if (saved::Level() >= VictoryPanel::kCampaignWon) {
        // Entry 1 is the way home; entry 0 would lead past the last level.
        if (portals.size() > 1 && portals[1]) portals[1]->setActive(true);
        return;
    }
    for (const auto& p : portals)
        if (p) p->setActive(true);
}

} // namespace Sylvark
