#include "game/player/CoinProp.h"

#include "game/core/Alive.h"
#include "game/core/PlayeData.h"
#include "game/core/UserData.h"
#include "game/flow/CampaignRecord.h"

namespace Sylvark {

void CoinProp::Collect(eng::GameObject&) {
    if (UserData* user = alive(UserData::_instance)) user->GoldNum += kWorth;
    PlayeData::SetGold(PlayeData::GetGold() + kWorth);
    CampaignRecord::AddGoldEarned(kWorth);
}

} // namespace Sylvark
