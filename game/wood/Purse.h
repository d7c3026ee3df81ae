#pragma once
// Logs and gold change in two places at once: the live counter the interface shows and the
// saved value. Sums saturate at the 32-bit range, so a huge stock can never wrap negative.
#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/core/UserData.h"
#include "game/flow/CampaignRecord.h"

namespace Sylvark::purse {

inline int saturated(long long v) { return sat::clampWide(v); }

inline void addLogs(int n) {
    if (UserData* u = alive(UserData::_instance)) u->TreeNum = saturated(static_cast<long long>(u->TreeNum) + n);
    PlayeData::SetTree(saturated(static_cast<long long>(saved::Tree()) + n));
}

inline void addGold(int n) {
    CampaignRecord::AddGoldEarned(n);
    if (UserData* u = alive(UserData::_instance)) u->GoldNum = saturated(static_cast<long long>(u->GoldNum) + n);
    PlayeData::SetGold(saturated(static_cast<long long>(saved::Gold()) + n));
}

// Live gold, or the saved gold when no counter is in the scene.
inline int liveGold() {
    if (UserData* u = alive(UserData::_instance)) return u->GoldNum;
    return saved::Gold();
}

// Takes `price` gold when both the saved and the live gold cover it.
inline bool payGold(int price) {
    if (saved::Gold() < price || liveGold() < price) return false;
    addGold(-price);
    return true;
}

} // namespace Sylvark::purse
