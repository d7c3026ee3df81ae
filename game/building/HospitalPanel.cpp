/*
 * Keeps the price label and buy button current and takes the gold. A paid purchase only raises
 * IsAddHp; Hospital::update() reads that flag and spawns the pickup.
 */
#include "game/building/HospitalPanel.h"

#include "game/core/PlayeData.h"
#include "game/player/Health.h"
#include "game/wood/Purse.h"
#include "game/core/Alive.h"
#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>

namespace Sylvark {

bool HospitalPanel::IsAddHp = false;
bool HospitalPanel::IsBuy = false;

void HospitalPanel::update() {
    // True means full health, so it blocks buying. It keeps its last value while the hero or his
    // Health is absent.
    if (PlayerController* h = alive(PlayerController::_instance))
        if (auto* hp = h->getComponent<Health>()) IsBuy = !(hp->MaxHp > hp->Hp);
    const int price = Price(PlayeData::GetShield());
    if (Gold) Gold->text = std::to_string(price);
    if (BuyHp) BuyHp->interactable = PlayeData::GetGold() >= price && !IsBuy;
}

void HospitalPanel::OnBuyHp() {
    BuyGold = Price(PlayeData::GetShield());
    // The flag goes up only if the payment succeeds; shield level 2 costs 60.
    if (purse::payGold(BuyGold)) IsAddHp = true;
}

void HospitalPanel::OnClose() { gameObject().setActive(false); }

} // namespace Sylvark
