/*
 * Pays a collected coin into the live counter, the saved gold and the campaign record.
 */
#include "game/player/CoinProp.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/Saturated.h"
#include "game/core/SavedValue.h"
#include "game/core/UserData.h"
#include "game/flow/CampaignRecord.h"

namespace Sylvark {

void CoinProp::Collect(eng::GameObject&) {
    // Without live UserData the saved gold and the record are still credited.
    if (UserData* user = alive(UserData::_instance)) user->GoldNum = sat::add(user->GoldNum, kWorth);
    PlayeData::SetGold(sat::add(saved::Gold(), kWorth));
    CampaignRecord::AddGoldEarned(kWorth);
}

} // namespace Sylvark
